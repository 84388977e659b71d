// The paste-buffer dialog: pick a slot to copy the page's record into or
// to paste from, copy or paste a whole buffer (All), or clear all three.
#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

enum PasteKind : int { kPasteWeapons = 0, kPasteUnits = 1, kPasteFormations = 2 };
enum PasteMode : int { kPasteFromBuffer = 1, kCopyToBuffer = 2 };

// Results besides QDialog::Accepted (1) and Rejected (0).
inline constexpr int kPasterAll = 8;
inline constexpr int kPasterCleared = 6;

class TPasterDlg : public QDialog {
 public:
  explicit TPasterDlg(QWidget* parent = nullptr);

  // Set-up for one use; each refills the list. The formation set-up also
  // unticks both options.
  void InitWeaponPaster(int mode);
  void InitUnitPaster(int mode);
  void InitFormationPaster(int mode);

  // Slot n of the kind's buffer := the transfer record, in use.
  void StoreWeaponSlot(int n);
  void StoreUnitSlot(int n);
  void StoreFormationSlot(int n);
  // The transfer record := slot n's record when the slot is in use.
  void FetchWeaponSlot(int n);
  void FetchUnitSlot(int n);
  void FetchFormationSlot(int n);

  void RefreshBufferList();
  void FillBufferList();

  // The buttons.
  void OKbtnClick();
  void CopyAllBtnClick();
  void BitBtnclrPasteClick();

  int kind() const { return kind_; }
  int mode() const { return mode_; }
  QLabel* LabelStatus() const { return status_; }
  QListWidget* ListBox1() const { return list_; }
  QCheckBox* CheckBoxPasteArmour() const { return armour_; }
  QCheckBox* CheckBoxPasteAsnation() const { return asNation_; }

 private:
  void Init(int kind, int mode);

  int kind_ = kPasteWeapons;
  int mode_ = kPasteFromBuffer;
  QLabel* status_ = nullptr;
  QCheckBox* armour_ = nullptr;
  QCheckBox* asNation_ = nullptr;
  QListWidget* list_ = nullptr;
};
