#include "scenwright/rename_units.h"

#include "scenwright/main_window.h"

TFormScenRenameUnits::TFormScenRenameUnits(TFormScenutilMain* main) : QDialog(main), main_(main) {}
