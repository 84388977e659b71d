// Rosterwright: the order-of-battle editor.
#include <QApplication>
#include <QDir>
#include <memory>

#include "rosterwright/main_window.h"
#include "rosterwright/splash.h"

// Shows the splash while the main window is built from the program's path and the starting folder,
// then hides and destroys the splash, shows the window and runs the event loop.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  auto splash = std::make_unique<TSplash>();
  RunSplash(*splash);
  QApplication::setApplicationName("Rosterwright - Hexmarch V 1");
  TSDIAppForm window(QCoreApplication::applicationFilePath(), QDir::currentPath());
  splash->hide();
  splash.reset();
  window.show();
  return app.exec();
}
