// Every text a tool shows may come from a file of the game folder, and any
// such file may have been written by a stranger: a scenario title, a unit or
// weapon name, a nation name, a folder's name. Qt lays a label's text out as
// markup when it looks like markup (a label's default format, and every
// tool tip), and markup can read a picture from any path (a pipe or a
// device blocks the tool for ever) or make a name look like something else.
// So the tools make their labels, tool tips and window titles here, and
// these show their text exactly as it is. No tool shows markup: a text the
// program itself writes with markup would need a helper of its own here,
// and text from a file never goes into it.
#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace toolkit {

// A label that shows its text as plain text, now and after any setText.
QLabel* PlainLabel(QWidget* parent);
QLabel* PlainLabel(const QString& text, QWidget* parent);
// The same for a label of a class of its own, before its first text.
void KeepPlain(QLabel* label);

// A tool tip that shows `text` as it is: Qt shows a tool tip as markup
// whenever the text looks like markup, so such a text is handed over
// escaped.
QString PlainToolTip(const QString& text);
void SetPlainToolTip(QWidget* widget, const QString& text);

// A window title that shows `text` as it is: Qt takes "[*]" in a title for
// the mark of unsaved work.
void SetPlainWindowTitle(QWidget* window, const QString& text);

}  // namespace toolkit
