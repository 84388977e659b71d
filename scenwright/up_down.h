// A pair of arrow buttons attached to an edit: each press moves a position
// one step within its range (no wrapping) and shows it in the edit. The
// edit itself may hold any text; the position is what the arrows produce.
#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
 public:
  UpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent);

  int Position() const { return position_; }
  // Outside the range the nearest bound is taken; the edit shows it.
  void SetPosition(int position);
  void StepUp() { Step(1); }
  void StepDown() { Step(-1); }
  QLineEdit* Associate() const { return associate_; }

 private:
  void Step(int delta);

  QLineEdit* associate_;
  int min_, max_, position_;
  QToolButton* up_;
  QToolButton* down_;
};
