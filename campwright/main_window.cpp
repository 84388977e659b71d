#include "campwright/main_window.h"

TFormCampwrightMain::TFormCampwrightMain(QWidget* parent) : QMainWindow(parent) {}
