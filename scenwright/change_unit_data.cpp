#include "scenwright/change_unit_data.h"

#include "scenwright/main_window.h"

TFormCUD::TFormCUD(TFormScenutilMain* main) : QDialog(main), main_(main) {}
