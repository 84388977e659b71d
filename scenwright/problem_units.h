// The list of units whose weapons, ammunition or type do not fit.
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormListProblemUnits : public QDialog {
 public:
  explicit TFormListProblemUnits(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
