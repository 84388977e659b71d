/*
 * Measures a window's title in bold, plus the title bar's fixed room, and raises, never lowers,
 * the window's minimum width to fit.
 */
#include "setwright/dialog_title.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

int TitleWidth(const QWidget& window) {
  QFont font = window.font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
}

void KeepTitleWhole(QWidget& window) {
  window.setMinimumWidth(std::max(window.minimumWidth(), TitleWidth(window)));
}
