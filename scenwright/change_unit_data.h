// Changing ticked units to another type of their side, at a cost.
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormCUD : public QDialog {
 public:
  explicit TFormCUD(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
