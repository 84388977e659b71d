// Costwright: recomputes the purchase cost of every unit of an
// order-of-battle file.
#include <QApplication>

#include "costwright/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Voskworks Points Calculator");
  TFormMain window(QCoreApplication::applicationFilePath());
  window.show();
  return app.exec();
}
