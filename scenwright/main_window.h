// Scenwright's main window: the scenario slot list, the report grid of
// every unit with its problem flags, load and save, the dialogs' buttons,
// and the Renumber tab.
#pragma once
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

class FileTransaction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class TFormRenationalise;
class TFormScenRenameUnits;
class TFormScenarioData;
class TFormFormeditor;
class TFormSearchIcon;
class TFormLeaderRandom;
class TFormListProblemUnits;
class TFormCUD;

// The standard, desert and winter icon of each unit as written into the
// report; the save compares against them.
extern uint16_t gSavedIcons[3][1000];

// Columns of the report grid; row u + 1 shows unit u.
enum ReportColumn : int {
  kColUnit = 0,
  kColName = 1,
  kColPlayer = 2,
  kColOob = 3,
  kColNation = 4,
  kColChanged = 5,
  kColAuxiliary = 6,
  kColIdTag = 7,
  kColIcon = 8,
  kColDesertIcon = 9,
  kColWinterIcon = 10,
  kColFormation = 11,
  kColFormLeader = 12,
  kColExperience = 13,
  kColMorale = 14,
  kColMen = 15,
  kColOobIndex = 16,
  kColProblem = 17,
  kReportColumns = 18,
};
constexpr int kReportRows = 1001;

class TFormScenutilMain : public QMainWindow {
 public:
  explicit TFormScenutilMain(QWidget* parent = nullptr);
  ~TFormScenutilMain() override;

  int32_t LoadedSlot = -1;
  bool ProblemFound = false;
  int32_t NameSearchPos = 0;
  int32_t BadWeapon[1000][4];
  uint8_t BadAmmo[1000][4][4];
  int32_t SourceSlot = -1, TargetSlot = -1;

  QTableWidget* StringGridReport = nullptr;

  // The eight dialogs, one each for the whole run.
  TFormRenationalise* FormRenationalise = nullptr;
  TFormScenRenameUnits* FormScenRenameUnits = nullptr;
  TFormScenarioData* FormScenarioData = nullptr;
  TFormFormeditor* FormFormeditor = nullptr;
  TFormSearchIcon* FormSearchIcon = nullptr;
  TFormLeaderRandom* FormLeaderRandom = nullptr;
  TFormListProblemUnits* FormListProblemUnits = nullptr;
  TFormCUD* FormCUD = nullptr;

  void FillScenarioList();
  bool LoadScenarioSlot(int slot);
  void ResetReportGrid();
  void FillReport();
  // A dialog changed the tables: the report is built again from them, and
  // what the user typed into it and did not save yet is kept, except in a
  // cell whose field the dialog itself changed (the later change wins).
  void RebuildReport();
  // The loaded scenario has changes that no Save wrote: typed into the
  // report or the name box, made by the dialogs in the tables, or a
  // briefing kept with OK in Scenario Data; or a scenario this window
  // saved whose files another program replaced or removed since.
  bool HasUnsavedEdits() const;
  // True when there is nothing unsaved to lose, or the user agrees to lose
  // it.
  bool ConfirmDiscardEdits();
  // The nations, battle date and length of the scenario header.
  void ShowScenarioLabels();
  void CheckWeaponsAndAmmo();
  bool IsOobTypeMissing(int nation, int index);
  static bool IsFighterAircraftClass(int unitClass);
  void RefreshRatingColumns();
  void ApplyRenationalise();
  bool StoreReportAndSave(int slot);

  // The grid's text of a cell, empty when the cell has none.
  QString Cell(int row, int column) const;
  void SetCell(int row, int column, const QString& text);
  // The input limit of a cell, by its column header: "ccccccccccccccc;0; "
  // under "Name*", "99;0; " under "OOB*" and "id tag*", else empty.
  QString StringGridReportGetEditMask(int column, int row) const;
  // The first cell of a unit in use that holds a whole number its field
  // cannot take; false when every number fits. The message names it.
  bool FindOutOfRangeCell(int* row, int* column, QString* message) const;

  // Scenario Fixer handlers.
  void FormCreate();
  void ListBoxScennamesClick();
  void ListBoxScennamesDblClick();
  void ButtonTestClick();
  void SpeedButtonEditClick();
  void SpeedButtonRenameClick();
  void SpeedButtonScenariodataClick();
  void SpeedButtonScenFormationEditClick();
  void SpeedButtonIconSearchClick();
  void SpeedButtonRandomLeadersClick();
  void SpeedButtonCUDClick();
  void SpeedButtonproblemListClick();
  void SpeedButton1Click();
  void SpeedButtonSaveClick();
  void BitBtnCloseClick();
  // The rename of units after the rename dialog's OK.
  void ApplyRename();
  // Loads the selected row's slot without asking about unsaved changes.
  void LoadSelectedSlot();

  // Renumber tab.
  void FillSlotLists();
  bool DeleteScenarioFiles(int slot);
  bool MoveScenarioFiles(int from, int to);
  bool CopyScenarioFiles(int from, int to);
  void ListViewMoveSourceClick();
  void ListViewMoveTargetClick();
  void SpeedButtonDeleteScenarioClick();
  void SpeedButtonMoveScenClick();
  void SpeedButtonCopyScenClick();

  // Controls, for the dialogs and the tests.
  QTabWidget* PageControl1 = nullptr;
  QListWidget* ListBoxScennames = nullptr;
  QLabel* LabelSelected = nullptr;
  QLabel* LabelLoaded = nullptr;
  QLabel* LabelNat1Name = nullptr;
  QLabel* LabelNat2Name = nullptr;
  QLabel* LabelBattleDate = nullptr;
  QLabel* LabelLength = nullptr;
  QLabel* LabelProblem = nullptr;
  QPushButton* ButtonTest = nullptr;
  QPushButton* SpeedButtonEdit = nullptr;
  QPushButton* SpeedButtonRename = nullptr;
  QPushButton* SpeedButtonScenariodata = nullptr;
  QPushButton* SpeedButtonScenFormationEdit = nullptr;
  QPushButton* SpeedButtonIconSearch = nullptr;
  QPushButton* SpeedButtonRandomLeaders = nullptr;
  QPushButton* SpeedButtonCUD = nullptr;
  QPushButton* SpeedButtonSave = nullptr;
  QPushButton* SpeedButtonproblemList = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QLineEdit* EditNameSearch = nullptr;
  QLineEdit* EditScenarioName = nullptr;
  QPushButton* BitBtnClose = nullptr;
  QTreeWidget* ListViewMoveSource = nullptr;
  QTreeWidget* ListViewMoveTarget = nullptr;
  QLabel* PanelSourceScenario = nullptr;
  QLabel* PaneltargetSlot = nullptr;
  QPushButton* SpeedButtonDeleteScenario = nullptr;
  QPushButton* SpeedButtonMoveScen = nullptr;
  QPushButton* SpeedButtonCopyScen = nullptr;

 protected:
  // Closing with unsaved changes asks first; then the dialogs left open
  // beside the report close with the window.
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TypedCell {
    int row, column;
    QString text;   // as typed
    QString shown;  // as the report had written it
  };
  // The cells whose text differs from what the report wrote there.
  std::vector<TypedCell> TypedCells() const;
  // Puts typed texts back where the report still shows what it showed
  // when they were typed, for units in use.
  void RestoreTypedCells(const std::vector<TypedCell>& cells);
  // The tables a Save writes, as bytes, to tell changes by the dialogs.
  static std::vector<uint8_t> TableBytes();
  // After a rebuild: the given columns of the units' rows show the
  // tables' values, in place of anything typed there before.
  void ShowChangedRows(const std::vector<int>& units, std::initializer_list<int> columns);
  // The no-slot state after a failed load or a loaded slot that is gone.
  void ShowNoSlotLoaded();
  // The dialogs left open beside the report (Change Unit Data, Icon
  // Search, the problem list) show the scenario now loaded; with none
  // loaded they close. Their rows never stand for another scenario's units.
  void FollowLoadedScenario();
  void CloseOpenDialogs();
  // A renumbering that replaces or removes the loaded slot's files drops
  // the loaded scenario; false when the user keeps its unsaved changes.
  bool MayDropLoadedSlot(int slot);
  // The slot's files as planned steps: moved or copied to the other
  // slot's names, with every file of the other slot that they do not
  // replace removed. False when the slot lacks its container or title.
  bool PlanSlotPlacement(FileTransaction& tx, int from, int to, bool move);
  bool CommitSlotChange(FileTransaction& tx);
  void BuildFixerTab(QWidget* page);

  std::vector<QString> shown_;
  std::vector<uint8_t> loadedTables_;
  // The slot's title as its file held it when loaded, and the name box as
  // the load left it (the title cut to the box, its first line only): an
  // unchanged box is no edit, and a Save writes the title back whole.
  QByteArray loadedTitle_;
  QString loadedName_;
  // The loaded scenario holds edits this window saved, not only what it
  // loaded: its files, replaced or removed since, hold them no more.
  bool savedHere_ = false;
  // The reason the last file operation of the Renumber tab failed.
  QString renumberError_;


  void BuildRenumberTab(QWidget* page);
  void EnableLoadedButtons(bool loaded);
  // The selection a move or copy button needs ("move", "copy"), told
  // when missing, and the overwrite of an existing target asked; true to go
  // on. A target another program changed while the questions were open is
  // refused, told as nothing `done` ("moved", "copied").
  bool ReadyToPlaceScenario(const char* verb, const char* done);

 public:
  // --- Used by the formation, icon, ratings, problem and change-unit
  // dialogs; declared and built with them. ---
  // The caption of LabelLoaded: the loaded slot's row, or "None Loaded".
  QString LoadedCaption() const;
  // The report column whose header in row 0 is `header`; before row 0 holds
  // the headers, the column the report is laid out with.
  int ReportColumn(const QString& header) const;
};
