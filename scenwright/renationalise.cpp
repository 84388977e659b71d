#include "scenwright/renationalise.h"

#include "scenwright/main_window.h"

TFormRenationalise::TFormRenationalise(TFormScenutilMain* main) : QDialog(main), main_(main) {}
