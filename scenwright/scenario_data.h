// The scenario's data: location, length, sides, date, visibility, briefing.
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormScenarioData : public QDialog {
 public:
  explicit TFormScenarioData(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
