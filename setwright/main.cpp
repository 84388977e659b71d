// Setwright: the game's launcher. Edits the game's settings, starts the game
// and the tools, and installs sets of order-of-battle files.
#include <QApplication>
#include <exception>

#include "setwright/main_window.h"
#include "toolkit_qt/desktop.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Hexmarch Game Options");
  try {
    TFormGCP window(QCoreApplication::applicationFilePath());
    window.show();
    return app.exec();
  } catch (const std::exception& e) {
    toolkit::TheDesktop().ShowMessage(nullptr, toolkit::MessageKind::Error,
                                      QString::fromLocal8Bit(e.what()), toolkit::kButtonOk,
                                      QApplication::applicationName());
    return 1;
  }
}
