// The pick-list dialog: every value of a kind (a unit, formation, weapon,
// nation, class, page or type) with its name; the caller puts the chosen
// number into its edit.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

enum PickListKind : int {
  kPickUnit = 0,
  kPickFormation = 1,
  kPickMoveClass = 2,
  kPickFormationType = 3,
  kPickNation = 4,
  kPickUnitClass = 5,
  kPickUnitWeapon = 6,
  kPickWeaponClass = 7,
  kPickPurchasePage = 8,
};

inline constexpr char kInvalidChoice[] = "XX INVALID CHOICE XX";

// Window caption and lines of a kind ("007 - name"); empty for an unknown
// kind. The formation list marks what may not be a sub-formation of a
// formation of gCurrentFormationType.
const char* PickListCaption(int kind);
std::vector<std::string> PickListLines(int kind);

class TPickForm : public QDialog {
 public:
  explicit TPickForm(QWidget* parent = nullptr);

  // Shows the list of `kind` modally: -2 on Cancel, else the number of the
  // chosen entry (its line index); 0 for an "XX INVALID CHOICE XX" line and
  // -1 when no line was chosen.
  int PickFromList(int kind);

  void FillPickList();
  // The result for the line selected now.
  void StoreSelection();
  int result() const { return result_; }
  QListWidget* ListBox1() const { return list_; }
  QPushButton* OKBtn() const { return ok_; }
  QPushButton* CancelBtn() const { return cancel_; }

 private:
  int kind_ = 0;
  int result_ = -1;
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
