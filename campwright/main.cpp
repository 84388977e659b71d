// Campwright: converts old campaigns, renumbers campaigns and extracts
// their battles as scenarios. Runs in the game folder.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "campwright/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Campwright - Hexmarch");
  try {
    TFormcampUtils window;
    window.show();
    return app.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), e.what());
    return 1;
  }
}
