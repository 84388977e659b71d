// "Pick Nation": chooses the default nation of a player from the names the
// order-of-battle editor's settings file gives, listed by name.
#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QListWidget;
class QListWidgetItem;
class QPushButton;

struct NationDataStruct {
  int32_t nation = 0;
  bool present = false;
  QString name;
  int32_t callerValue = 0;
  int32_t listRow = 0;  // position in the list in order of adding
};

class TFormNationPick : public QDialog {
 public:
  explicit TFormNationPick(QWidget* parent = nullptr);

  // Stores nation n (1..99) and returns n; -123 for n of 0 or less and -321
  // for n above 99, storing nothing.
  int SetNation(int n, bool present, const QString& name, int callerValue);
  // A copy of entry n when it is present.
  bool GetNation(int n, NationDataStruct* entry) const;
  // The list anew from the present entries.
  void FillNationList();

  // -1 until an item is clicked; -1 again after Cancel.
  int ChosenNation() const { return chosenNation_; }

  void FormShow();
  void ListView1Click();
  void ListView1DblClick();
  void BitBtnOKClick();
  void BitBtnCancelClick();

  QListWidget* ListView1() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::array<NationDataStruct, 100> nations_{};
  int chosenNation_ = -1;
  QListWidget* list_ = nullptr;
};
