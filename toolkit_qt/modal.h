// A tool's modal dialogs run through one replaceable runner, so a test can
// work a dialog's controls and close it instead of waiting in its event
// loop.
#pragma once
#include <functional>

class QDialog;

using ModalRunner = std::function<int(QDialog&)>;

// The dialog's result (QDialog::Accepted or Rejected).
int RunModal(QDialog& dialog);
// An empty runner puts back the real one (QDialog::exec); returns the one
// installed before.
ModalRunner InstallModalRunner(ModalRunner runner);
