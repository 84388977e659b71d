/*
 * Keeps one replaceable runner in a function-local static; RunModal uses it when set, else
 * QDialog::exec.
 */
#include "toolkit_qt/modal.h"

#include <QDialog>
#include <utility>

namespace {

ModalRunner& Installed() {
  static ModalRunner runner;
  return runner;
}

}  // namespace

int RunModal(QDialog& dialog) {
  if (Installed()) return Installed()(dialog);
  return dialog.exec();
}

ModalRunner InstallModalRunner(ModalRunner runner) {
  return std::exchange(Installed(), std::move(runner));
}
