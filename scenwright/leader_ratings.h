// Morale, experience and leader ratings set fixed or at random within ranges.
#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFormScenutilMain;
class UpDown;

class TFormLeaderRandom : public QDialog {
 public:
  explicit TFormLeaderRandom(TFormScenutilMain* main);

  // The six ratings in the order they are read and applied.
  enum Rating { kMorale, kExperience, kRally, kInfCommand, kArmCommand, kArtCommand, kRatings };
  struct Row {
    QCheckBox* check = nullptr;
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
    UpDown* lowUpDown = nullptr;
    UpDown* highUpDown = nullptr;
    QCheckBox* range = nullptr;
  };

  // OK: ApplyRatings, and the dialog closes with OK whatever happened.
  void ButtonOKClick();
  // False (after a message, no table changed) when a ticked rating's value
  // is not a whole number or does not fit in its byte.
  bool ApplyRatings();

  QLineEdit* EditNatOne = nullptr;
  UpDown* UpDown2 = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;
  Row Rows[kRatings];
};
