/*
 * Maps view rows onto grid rows past an optional header row and shows cells as Latin-1 text. Edits
 * are written back only in the one editable column.
 */
#include "costwright/grid_model.h"

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::fromLatin1(grid_->Cell(index.column(), GridRow(index.row())));
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Models given -1 match no column, so the cost and weapon grids stay read-only.
  if (!index.isValid() || role != Qt::EditRole || index.column() != editable_) return false;
  grid_->SetCell(index.column(), GridRow(index.row()), value.toString().toLatin1().toStdString());
  Q_EMIT dataChanged(index, index);
  return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == editable_) f |= Qt::ItemIsEditable;
  return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Vertical headers stay empty, and without a header row so do horizontal ones.
  if (orientation == Qt::Horizontal && headerRow_) return QString::fromLatin1(grid_->Cell(section, 0));
  return {};
}
