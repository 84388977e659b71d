// Renaming units by search and replace: the dialog collects the name to
// look for and the new name; the main window renames.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class TFormScenutilMain;

class TFormScenRenameUnits : public QDialog {
 public:
  explicit TFormScenRenameUnits(TFormScenutilMain* main);

  QLineEdit* EditTargetName = nullptr;
  QLineEdit* EditNewName = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnCancel = nullptr;
};
