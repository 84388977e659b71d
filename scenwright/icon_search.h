// Icon search and replace over the loaded scenario's units (not modal).
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormSearchIcon : public QDialog {
 public:
  explicit TFormSearchIcon(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
