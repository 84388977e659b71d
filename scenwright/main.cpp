/*
 * Runs the scenario utility's main window in a Qt application until it closes.
 */
#include <QApplication>

#include "scenwright/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Hexmarch Scenwright");
  TFormScenutilMain window;
  window.show();
  return app.exec();
}
