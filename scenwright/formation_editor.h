// The formation editor: formations in a check list, sub-units, level and leaders.
#pragma once
#include <QDialog>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QLabel;
class TFormScenutilMain;

class TFormFormeditor : public QDialog {
 public:
  explicit TFormFormeditor(TFormScenutilMain* main);
  ~TFormFormeditor() override;

  // Decimal leader number of each row of ListBoxSubUnits.
  QStringList SubUnitLeaders;
  // Leader at which the last "Find Leader" stopped.
  int32_t LeaderSearchPos = 0;

  void FillFormationList();
  void ShowFormation(int n);
  int FillSubUnitList(int n);
  void FillLeaderGrid();

  void FormShow();
  void CheckListBoxformsClick();
  void SpeedButtonSetFormationnameClick();
  void BitBtnCheckedClick();
  // Writes the grid back; false (after a message, nothing written) when a
  // cell holds a number its field cannot take or a name is too long.
  bool SpeedButtonSaveLeaderClick();
  void SpeedButtoncancelleaderClick();
  void ListBoxSubUnitsDblClick();
  void SpeedButtonLeaderSearchClick();
  void SpeedButtonRenatClick();
  void SpeedButtonRandomLeadersClick();
  // The leaders' renationalise once the dialog said OK: every leader in use
  // of nation `from` takes `to`. False (after a message, nothing changed)
  // for a `to` that is no nation number.
  bool ApplyLeaderRenationalise(int from, int to);

  // Leader cells typed since the grid was last filled or saved.
  bool HasTypedLeaderCells() const;
  // Every close ends here: typed leader cells are asked about first.
  void done(int result) override;

  QTabWidget* PageControl1 = nullptr;
  QListWidget* CheckListBoxforms = nullptr;
  QListWidget* ListBoxSubUnits = nullptr;
  QLabel* PanelFormname = nullptr;
  QLineEdit* EditShowleaderID = nullptr;
  QLineEdit* EditShowleaderrank = nullptr;
  QLineEdit* EditShowleaderrankString = nullptr;
  QLineEdit* EditShowleadername = nullptr;
  QLineEdit* EditFormName = nullptr;
  QLineEdit* EditCmdUnitID = nullptr;
  QLineEdit* EditCmdUnitName = nullptr;
  QComboBox* ComboBoxFormLevel = nullptr;
  QPushButton* SpeedButtonSetFormationname = nullptr;
  QPushButton* BitBtnChecked = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* SpeedButtonSaveLeader = nullptr;
  QPushButton* SpeedButtoncancelleader = nullptr;
  QPushButton* SpeedButtonRenat = nullptr;
  QPushButton* SpeedButtonRandomLeaders = nullptr;
  QLineEdit* EditLeaderFind = nullptr;
  QPushButton* SpeedButtonLeaderSearch = nullptr;
  QTableWidget* StringGridLeaders = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The level the combo box names: its entry's index, "2 = UNUSED!" as 1;
  // -1 when no entry is chosen.
  int ChosenLevel() const;
  // The texts of the cells Save writes back, row by row.
  QStringList LeaderCellTexts() const;
  // Before typed leader cells would be dropped: Yes saves them, No lets
  // them go, Cancel keeps them. True to go on.
  bool SettleTypedLeaderCells();

  QStringList filledLeaders_;

  // The name box and level of the formation shown, as ShowFormation left
  // them; what differs was typed and not Set.
  QStringList FormationFieldTexts() const;
  bool HasTypedFormationFields() const;
  // Before a typed name or level would be dropped: Yes sets them, No lets
  // them go, Cancel keeps them. True to go on.
  bool SettleTypedFormationFields();
  // Stores the name box and level in formation n; false after the box
  // when the level is none of the entries.
  bool SetFormation(int n);
  // Formation n shown again after its tables changed; a name or level
  // typed for it and not Set stays as typed.
  void ShowFormationAgain(int n);

  int shownFormation_ = -1;
  QStringList filledFormation_;

  TFormScenutilMain* main_;
};
