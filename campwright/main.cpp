// Campwright: converts old campaigns, renumbers campaigns and extracts
// their battles as scenarios. Runs in the game folder.
#include <QApplication>
#include <exception>

#include "campwright/main_window.h"
#include "toolkit_qt/desktop.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Campwright - Hexmarch");
  try {
    TFormcampUtils window;
    window.show();
    return app.exec();
  } catch (const std::exception& e) {
    toolkit::TheDesktop().ShowMessage(nullptr, toolkit::MessageKind::Error,
                                      QString::fromLocal8Bit(e.what()), toolkit::kButtonOk,
                                      QApplication::applicationName());
    return 1;
  }
}
