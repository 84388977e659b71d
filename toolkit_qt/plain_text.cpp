#include "toolkit_qt/plain_text.h"

#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace toolkit {

QLabel* PlainLabel(QWidget* parent) { return PlainLabel(QString(), parent); }

QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  // The format first: a text set while the format is still automatic would
  // already be laid out as markup.
  KeepPlain(label);
  label->setText(text);
  return label;
}

void KeepPlain(QLabel* label) { label->setTextFormat(Qt::PlainText); }

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  // Markup that says, escaped, exactly the text; line breaks kept.
  return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

void SetPlainToolTip(QWidget* widget, const QString& text) { widget->setToolTip(PlainToolTip(text)); }

void SetPlainWindowTitle(QWidget* window, const QString& text) {
  QString title = text;
  // "[*][*]" is Qt's way of saying a "[*]" that is no mark.
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  window->setWindowTitle(title);
}

}  // namespace toolkit
