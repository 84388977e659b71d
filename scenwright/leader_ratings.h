// Morale, experience and leader ratings set fixed or at random within ranges.
#pragma once
#include <QDialog>

class TFormScenutilMain;

class TFormLeaderRandom : public QDialog {
 public:
  explicit TFormLeaderRandom(TFormScenutilMain* main);

 private:
  TFormScenutilMain* main_;
};
