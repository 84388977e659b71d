#include "scenwright/problem_units.h"

#include "scenwright/main_window.h"

TFormListProblemUnits::TFormListProblemUnits(TFormScenutilMain* main) : QDialog(main), main_(main) {}
