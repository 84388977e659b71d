/*
 * Keeps one HintSettings for the whole process and applies it through an application-wide event
 * filter and a proxy style. Both are installed once, on the first SetApplicationHints call. Both
 * read gHints each time they are asked, so later calls only need to replace the stored value.
 */
#include "rosterwright/hints.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>

namespace {

HintSettings gHints;

// Swallows tool-tip requests while hints are off.
class HintFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true consumes the tool-tip event, so no widget shows a hint.
    if (event->type() == QEvent::ToolTip && !gHints.on) return true;
    return QObject::eventFilter(watched, event);
  }
};

// Gives the style's tool-tip pause from the setting.
class HintStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return gHints.pauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

void InstallOnce() {
  static bool installed = false;
  // Without a QApplication nothing is installed and the flag stays false, so a later call can
  // still install.
  if (installed || qApp == nullptr) return;
  installed = true;
  qApp->installEventFilter(new HintFilter(qApp));
  // The proxy wraps the application's default style and passes every other hint through to it.
  QApplication::setStyle(new HintStyle);
  QPalette tips = QToolTip::palette();
  tips.setColor(QPalette::ToolTipBase, Qt::yellow);
  tips.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(tips);
}

}  // namespace

void SetApplicationHints(const HintSettings& hints) {
  gHints = hints;
  InstallOnce();
}

HintSettings ApplicationHints() { return gHints; }
