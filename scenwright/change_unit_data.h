// Changing ticked units to another type of their side, at a cost.
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TFormScenutilMain;

// Order-of-battle index of the type shown in each row of ListBoxTargetTypes:
// room for every type a nation's file can hold.
extern int16_t gTargetTypeRows[1000];
// By unit class: 1 when a listed problem unit of the chosen side has it.
extern uint8_t gProblemClasses[256];

class TFormCUD : public QDialog {
 public:
  explicit TFormCUD(TFormScenutilMain* main);

  void FillLists(int side);
  // Rebuilds unit u from the selected type. False (the unit as it was,
  // nothing paid) when the type cannot be had.
  bool ReplaceUnit(int u);

  void FormShow();
  // Another scenario was loaded while the window stayed open: its lists
  // are filled again and the details of the units picked before go.
  void ShowLoadedScenario();
  void ComboBoxNatSelChange();
  void CheckBoxShowProblemUnitsClick();
  void CheckBoxShowOnlyProblemClassesClick();
  void ListBoxTargetTypesClick();
  void CheckListBoxUnitClick();
  void BitBtnOKClick();
  void BitBtnCloseClick();

  QComboBox* ComboBoxNatSel = nullptr;
  QLabel* LabelName1 = nullptr;
  QLabel* Labelclass1 = nullptr;
  QLabel* Labelcrew1 = nullptr;
  QLabel* LabelCost1 = nullptr;
  QLabel* Labelweapon1a[4] = {};  // Labelweapon1a .. Labelweapon4a
  QListWidget* CheckListBoxUnit = nullptr;
  QCheckBox* CheckBoxShowProblemUnits = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* Labelclass = nullptr;
  QLabel* Labelcrew = nullptr;
  QLabel* LabelCost = nullptr;
  QLabel* LabelOOBSlot = nullptr;
  QLabel* Labelweapon[4] = {};  // Labelweapon1, LabelWeapon2 .. LabelWeapon4
  QListWidget* ListBoxTargetTypes = nullptr;
  QCheckBox* CheckBoxKeepUnitNames = nullptr;
  QCheckBox* CheckBoxShowOnlyProblemClasses = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int SelectedSide() const;

  TFormScenutilMain* main_;
};
