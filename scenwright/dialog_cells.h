// Small pieces the scenario utility's dialogs share: texts between the game
// tables and the widgets, named labels, and grid cells.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"

namespace scendlg {

// Names in the tables are bytes; they are shown as Latin-1 so every byte
// survives a show and a store.
inline QString Latin1(const char* bytes, size_t max) {
  size_t n = 0;
  while (n < max && bytes[n]) ++n;
  return QString::fromLatin1(bytes, static_cast<qsizetype>(n));
}
inline QString Latin1(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
// At most `max` characters, cut at the first line feed.
inline QString NameToLineFeed(const char* bytes, size_t max) {
  size_t n = 0;
  while (n < max && bytes[n] && bytes[n] != '\n') ++n;
  return QString::fromLatin1(bytes, static_cast<qsizetype>(n));
}
// Writes the first `max` characters of text into a field of max + 1 bytes,
// terminated.
inline void StoreName(char* field, size_t max, const QString& text) {
  const QByteArray bytes = text.left(static_cast<qsizetype>(max)).toLatin1();
  std::memset(field, 0, max + 1);
  std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A label with the object name the dialog's tests find it by.
inline QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* l = toolkit::PlainLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// A number typed into a grid cell, blanks around it allowed.
inline std::optional<int> CellNumber(const QString& text) { return toolkit::ParseWholeNumber(text.trimmed()); }

// The one message for an entry a number field cannot take: text that is no
// whole number and a number out of the field's range alike.
inline QString RefusedEntry(const QString& record, const QString& field, const QString& text, int low, int high) {
  return QString("%1: %2 takes a whole number from %3 to %4, not \"%5\". Nothing was saved.")
      .arg(record, field)
      .arg(low)
      .arg(high)
      .arg(text);
}

// True when the text of a cell is a number the field can hold or is empty
// (an empty cell leaves the field as it is).
inline bool CellFits(const QString& text, int low, int high) {
  if (text.trimmed().isEmpty()) return true;
  const std::optional<int> v = CellNumber(text);
  return v && *v >= low && *v <= high;
}

inline QString CellText(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* item = grid ? grid->item(row, col) : nullptr;
  return item ? item->text() : QString();
}
// Sets a cell, making its item when the grid has none there yet. Cells of
// row 0 and column 0 are the fixed ones: shown, not edited.
inline void SetCell(QTableWidget* grid, int row, int col, const QString& text) {
  if (!grid || row < 0 || col < 0 || row >= grid->rowCount() || col >= grid->columnCount()) return;
  if (QTableWidgetItem* item = grid->item(row, col)) {
    item->setText(text);
    return;
  }
  auto* item = new QTableWidgetItem(text);
  if (row == 0 || col == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  grid->setItem(row, col, item);
}

}  // namespace scendlg
