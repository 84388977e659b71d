// The splash window: stands for three seconds, or until a key is released
// or a mouse button pressed on it; the main window is created after it.
#pragma once
#include <QWidget>

class QTimer;

class TSplash : public QWidget {
 public:
  explicit TSplash(QWidget* parent = nullptr);
  // The splash still stands while its timer runs.
  bool Standing() const;
  QTimer* Timer1() const { return timer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Timer1Timer();
  QTimer* timer_ = nullptr;
  QImage picture_;
};

// The editor's title picture (640 x 480), drawn rather than shipped.
QImage SplashPicture();
// Shows the splash, paints it and handles events until it ends.
void RunSplash(TSplash& splash);
