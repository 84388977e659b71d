/*
 * Shows a fixed-size frameless dialog with a splash picture as its background. White captions sit
 * at fixed pixel positions over the picture. Two link labels hand their web addresses to the
 * desktop's document opener. The OK button accepts the dialog.
 */
#include "rosterwright/about_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <functional>

#include "rosterwright/splash.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

namespace {

// A label that acts on a left click, drawn as an underlined link.
class LinkLabel : public QLabel {
 public:
  // Stores the click action for later. Only a left button press runs it; other buttons do nothing.
  LinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
      : QLabel(parent), onClick_(std::move(onClick)) {
    toolkit::KeepPlain(this);
    setText(text);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet("color: #4060ff; background: transparent;");
  }

 protected:
  // The action runs on press, not on release, so it fires as soon as the button goes down.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// Returns the label so the constructor can keep the version caption. The other captions are held
// only through their parent.
QLabel* Caption(const QString& text, QWidget* parent, int x, int y) {
  auto* label = toolkit::PlainLabel(text, parent);
  label->setStyleSheet("color: white; background: transparent;");
  label->move(x, y);
  return label;
}

}  // namespace

TmyAboutBox::TmyAboutBox(QWidget* parent)
    : QDialog(parent),
      picture_(SplashPicture().scaled(454, 298, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) {
  setObjectName("myAboutBox");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(454, 298);
  version_ = Caption("Rosterwright - Hexmarch V 1, December 2026", this, 16, 16);
  version_->setObjectName("VersionLabel");
  Caption("Main help & discussion area for Hexmarch:", this, 16, 150);
  // The lambda captures this safely because the label is a child of the dialog and is destroyed
  // with it.
  auto* forum = new LinkLabel(kHelpForumAddress, this, [this] { Label4Click(); });
  forum->setObjectName("Label4");
  forum->move(16, 170);
  Caption("Main TQ Vosk  information at:", this, 16, 200);
  auto* info = new LinkLabel(kInformationAddress, this, [this] { Label5Click(); });
  info->setObjectName("Label5");
  info->move(16, 220);
  auto* ok = new QToolButton(this);
  ok->setObjectName("SpeedButton1");
  ok->setText("OK");
  ok->setAutoRaise(true);
  ok->setGeometry(374, 258, 64, 26);
  connect(ok, &QToolButton::clicked, this, &QDialog::accept);
}

void TmyAboutBox::Label4Click() { toolkit::TheDesktop().OpenDocument(kHelpForumAddress); }
void TmyAboutBox::Label5Click() { toolkit::TheDesktop().OpenDocument(kInformationAddress); }

// Only the picture is drawn here; the child labels and button paint themselves over it afterwards.
void TmyAboutBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}
