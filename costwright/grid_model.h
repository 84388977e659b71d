// Shows a TextGrid in a table view. With a header row, row 0 of the grid
// becomes the column headers; an editable column writes back to the grid.
#pragma once
#include <QAbstractTableModel>

#include "costwright/text_grid.h"

class GridModel : public QAbstractTableModel {
 public:
  GridModel(TextGrid* grid, bool headerRow, int editableColumn, QObject* parent)
      : QAbstractTableModel(parent), grid_(grid), headerRow_(headerRow), editable_(editableColumn) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : grid_->rows() - (headerRow_ ? 1 : 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid_->columns(); }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // After the grid changed under the view.
  void Refresh() {
    beginResetModel();
    endResetModel();
  }

 private:
  int GridRow(int row) const { return row + (headerRow_ ? 1 : 0); }

  TextGrid* grid_;
  bool headerRow_;
  int editable_;
};
