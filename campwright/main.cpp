#include <QApplication>

#include "campwright/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TFormCampwrightMain window;
  window.show();
  return app.exec();
}
