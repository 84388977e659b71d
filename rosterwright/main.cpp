// Rosterwright: the order-of-battle editor.
#include <QApplication>
#include <QDir>

#include "rosterwright/main_window.h"
#include "rosterwright/splash.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  {
    TSplash splash;
    RunSplash(splash);
  }
  QApplication::setApplicationName("Rosterwright - Hexmarch V 1");
  TSDIAppForm window(QCoreApplication::applicationFilePath(), QDir::currentPath());
  window.show();
  return app.exec();
}
