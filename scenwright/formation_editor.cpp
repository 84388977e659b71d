#include "scenwright/formation_editor.h"

#include "scenwright/main_window.h"

TFormFormeditor::TFormFormeditor(TFormScenutilMain* main) : QDialog(main), main_(main) {}
