// Renationalising units, leaders, flags and victory hexes.
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormRenationalise : public QDialog {
 public:
  explicit TFormRenationalise(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
