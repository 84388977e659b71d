// The formation editor: formations in a check list, sub-units, level and leaders.
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormFormeditor : public QDialog {
 public:
  explicit TFormFormeditor(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
