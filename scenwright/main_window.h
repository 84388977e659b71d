// Scenwright's main window: the scenario slot list, the report grid of
// every unit with its problem flags, load and save, the dialogs' buttons,
// and the Renumber tab.
#pragma once
#include <QMainWindow>
#include <cstdint>

class QTableWidget;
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
  void CheckWeaponsAndAmmo();
  bool IsOobTypeMissing(int nation, int index);
  static bool IsFighterAircraftClass(int unitClass);
  void RefreshRatingColumns();
  void ApplyRenationalise();
  bool StoreReportAndSave(int slot);

  // --- Used by the formation, icon, ratings, problem and change-unit
  // dialogs; declared and built with them. ---
  // The caption of LabelLoaded: the loaded slot's row, or "None Loaded".
  QString LoadedCaption() const;
  // The report column whose header in row 0 is `header`; before row 0 holds
  // the headers, the column the report is laid out with.
  int ReportColumn(const QString& header) const;
};
