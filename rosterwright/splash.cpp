/*
 * Shows a drawn title picture in a frameless window centred on the primary screen while a 3000 ms
 * single-shot timer runs. The timer is the window's only state: the timeout, a key release and a
 * mouse press each just stop it. RunSplash keeps handling events until Standing sees the timer
 * stopped, and only then does its caller go on.
 */
#include "rosterwright/splash.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

TSplash::TSplash(QWidget* parent) : QWidget(parent), picture_(SplashPicture()) {
  setObjectName("Splash");
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setFixedSize(picture_.size());
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setSingleShot(true);
  timer_->setInterval(3000);
  connect(timer_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  // The timer starts in the constructor, so the three seconds count from construction, not from
  // show.
  timer_->start();
  // With no primary screen the window keeps its default position.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
}

bool TSplash::Standing() const { return timer_->isActive(); }

// Every way out only stops the timer; the program block notices.
void TSplash::Timer1Timer() { timer_->stop(); }
void TSplash::keyReleaseEvent(QKeyEvent*) { timer_->stop(); }
void TSplash::mousePressEvent(QMouseEvent*) { timer_->stop(); }

void TSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

QImage SplashPicture() {
  QImage image(640, 480, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 480);
  sky.setColorAt(0, QColor(46, 62, 40));
  sky.setColorAt(1, QColor(14, 20, 12));
  p.fillRect(image.rect(), sky);
  p.setPen(QColor(200, 180, 110));
  // Short slanted strokes every 32 pixels across the width, each rising 16 pixels over 16.
  for (int x = 0; x < 640; x += 32) p.drawLine(x, 360, x + 16, 344);
  QFont title("Arial", 40, QFont::Bold);
  p.setFont(title);
  p.drawText(QRect(0, 150, 640, 70), Qt::AlignCenter, "Rosterwright");
  p.setFont(QFont("Arial", 16));
  p.drawText(QRect(0, 225, 640, 40), Qt::AlignCenter, "Order of battle editor for Hexmarch");
  return image;
}

void RunSplash(TSplash& splash) {
  splash.show();
  // Painted at once rather than queued. The loop then waits for events, the timer's timeout among
  // them, and ends as soon as any way out has stopped the timer.
  splash.repaint();
  while (splash.Standing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
