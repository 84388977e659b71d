// The small "..." button beside an edit that fills it from a pick list. The
// formation slot buttons also answer the right mouse button.
#pragma once
#include <QMouseEvent>
#include <QToolButton>
#include <functional>

class PickButton : public QToolButton {
 public:
  explicit PickButton(QWidget* parent) : QToolButton(parent) {
    setText("...");
    setFixedSize(20, 20);
  }
  void SetRightPress(std::function<void()> action) { onRightPress_ = std::move(action); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::RightButton) {
      if (onRightPress_) onRightPress_();
      return;
    }
    QToolButton::mousePressEvent(event);
  }

 private:
  std::function<void()> onRightPress_;
};
