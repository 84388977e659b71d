// What the windowed tools' tests check of the labels a window shows: each
// shows its text as plain text, never as markup a file's text could carry.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>
#include <string>

#include "tests/support/stopped_change.h"

namespace testenv {

// The labels of `root` and of every window and dialog below it that would
// lay their text out as markup, a line each with object name and text;
// empty when none.
inline std::string LabelsReadingMarkup(const QWidget& root) {
  QList<const QLabel*> labels;
  if (const auto* self = qobject_cast<const QLabel*>(&root)) labels << self;
  for (const QLabel* label : root.findChildren<QLabel*>()) labels << label;
  QStringList found;
  for (const QLabel* label : labels) {
    // Qt's own tool tip label reads markup; what the tools hand it is
    // escaped (toolkit::PlainToolTip).
    if (label->objectName() == QLatin1String("qtooltip_label")) continue;
    if (label->textFormat() != Qt::PlainText) found << label->objectName() + ": " + label->text();
  }
  return found.join('\n').toStdString();
}

// The widget's tool tip says `text` as it is, and showing it (as a hover
// does) ends within the limit: a picture named in it is not read.
inline void ExpectToolTipShowsAsItIs(QWidget* widget, const QString& text) {
  QTextDocument tip;
  tip.setHtml(widget->toolTip());
  EXPECT_EQ(tip.toPlainText().toStdString(), text.toStdString());
  stopped::WithinLimit([&] {
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &hover);
    widget->window()->grab();
    return std::string();
  });
}

}  // namespace testenv
