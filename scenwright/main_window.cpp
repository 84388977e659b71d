#include "scenwright/main_window.h"

#include <QTableWidget>

#include "scenwright/change_unit_data.h"
#include "scenwright/formation_editor.h"
#include "scenwright/icon_search.h"
#include "scenwright/leader_ratings.h"
#include "scenwright/problem_units.h"
#include "scenwright/renationalise.h"
#include "scenwright/rename_units.h"
#include "scenwright/scenario_data.h"

uint16_t gSavedIcons[3][1000];

TFormScenutilMain::TFormScenutilMain(QWidget* parent) : QMainWindow(parent) {
  for (auto& u : BadWeapon)
    for (auto& w : u) w = -1;
  for (auto& u : BadAmmo)
    for (auto& w : u)
      for (auto& a : w) a = 0;
  StringGridReport = new QTableWidget(1001, 18, this);
  setCentralWidget(StringGridReport);
  FormRenationalise = new TFormRenationalise(this);
  FormScenRenameUnits = new TFormScenRenameUnits(this);
  FormScenarioData = new TFormScenarioData(this);
  FormFormeditor = new TFormFormeditor(this);
  FormSearchIcon = new TFormSearchIcon(this);
  FormLeaderRandom = new TFormLeaderRandom(this);
  FormListProblemUnits = new TFormListProblemUnits(this);
  FormCUD = new TFormCUD(this);
}

TFormScenutilMain::~TFormScenutilMain() = default;

void TFormScenutilMain::FillScenarioList() {}
bool TFormScenutilMain::LoadScenarioSlot(int) { return false; }
void TFormScenutilMain::ResetReportGrid() {}
void TFormScenutilMain::FillReport() {}
void TFormScenutilMain::CheckWeaponsAndAmmo() {}
bool TFormScenutilMain::IsOobTypeMissing(int, int) { return false; }
bool TFormScenutilMain::IsFighterAircraftClass(int c) { return c == 44 || c == 214 || c == 215 || c == 223; }
void TFormScenutilMain::RefreshRatingColumns() {}
void TFormScenutilMain::ApplyRenationalise() {}
bool TFormScenutilMain::StoreReportAndSave(int) { return false; }
