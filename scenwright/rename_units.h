// Renaming units by search and replace.
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormScenRenameUnits : public QDialog {
 public:
  explicit TFormScenRenameUnits(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
