// Renationalising units, leaders, flags and victory hexes: the dialog asks
// for the nation to replace, the one to put in its place and two choices;
// its callers apply the answer.
#pragma once
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFormScenutilMain;
class UpDown;

class TFormRenationalise : public QDialog {
 public:
  explicit TFormRenationalise(TFormScenutilMain* main);

  // The answer of the last OK; Cancel leaves them as they were.
  int32_t FromNation = 0;
  int32_t ToNation = 0;
  bool ChangeIdTag = true;
  bool ChangeVictoryHexes = true;

  void ButtonOKClick();
  void ButtonCancelClick();

  QLineEdit* EditNatOne = nullptr;
  UpDown* UpDown2 = nullptr;
  QLineEdit* EditNatTwo = nullptr;
  UpDown* UpDown1 = nullptr;
  QCheckBox* CheckBoxIDTag = nullptr;
  QCheckBox* CheckBoxChangeVictoryHexes = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;
};
