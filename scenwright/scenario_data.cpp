#include "scenwright/scenario_data.h"

#include "scenwright/main_window.h"

TFormScenarioData::TFormScenarioData(TFormScenutilMain* main) : QDialog(main), main_(main) {}
