#include "scenwright/icon_search.h"

#include "scenwright/main_window.h"

TFormSearchIcon::TFormSearchIcon(TFormScenutilMain* main) : QDialog(main), main_(main) {}
