/*
 * Builds the arrow pair as two auto-repeating tool buttons stacked without margins, each click
 * calling Step. Step starts from the number typed in the edit, clamped to the range, or from the
 * stored position when the text does not parse. SetPosition clamps again and writes the result
 * back into the edit.
 */
#include "scenwright/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "toolkit_qt/number_text.h"

UpDown::UpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent)
    : QWidget(parent), associate_(associate), min_(min), max_(max), position_(min) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setObjectName("Up");
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setObjectName("Down");
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(16, 11);
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { StepUp(); });
  connect(down_, &QToolButton::clicked, this, [this] { StepDown(); });
  SetPosition(position);
}

void UpDown::SetPosition(int position) {
  // With range 1..12, 15 becomes 12 and 0 becomes 1.
  position_ = position < min_ ? min_ : (position > max_ ? max_ : position);
  if (associate_) associate_->setText(QString::number(position_));
}

void UpDown::Step(int delta) {
  // A number typed into the edit is where the arrows start from.
  int from = position_;
  if (associate_) {
    if (const auto typed = toolkit::ParseWholeNumber(associate_->text().trimmed()))
      from = *typed < min_ ? min_ : (*typed > max_ ? max_ : *typed);
  }
  SetPosition(from + delta);
}
