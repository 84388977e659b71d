// Setwright: the game's launcher. Edits the game's settings, starts the game
// and the tools, and installs sets of order-of-battle files.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "setwright/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Hexmarch Game Options");
  try {
    TFormGCP window(QCoreApplication::applicationFilePath());
    window.show();
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), e.what());
    return 1;
  }
}
