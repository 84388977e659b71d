/*
 * Keeps a table's first row and first column in view while scrolling: they are hidden, and their
 * item texts are copied into the horizontal header, the vertical header and the corner button.
 * FreezeFixedRowAndColumn copies the row-0 and column-0 cells that already exist, then follows
 * itemChanged so every later edit of those cells reaches ShowHeader. The corner is painted by a
 * CornerLabel filter that reads cell (0,0) each time it paints.
 */
#include "scenwright/fixed_grid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableWidget>

namespace {

// Paints the corner button as a header section bearing column 0's header.
class CornerLabel : public QObject {
 public:
  // The filter is parented to the corner button, so Qt deletes it together with the button.
  CornerLabel(QTableWidget* grid, QAbstractButton* corner) : QObject(corner), grid_(grid), corner_(corner) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events for any other object, and events of any other type, pass through untouched.
    if (watched != corner_ || event->type() != QEvent::Paint) return false;
    // Cell (0,0) is read at every paint, so its newest text shows without a copy being kept; with
    // no item there, an empty section is painted.
    const QTableWidgetItem* item = grid_->item(0, 0);
    QStyleOptionHeader option;
    option.initFrom(corner_);
    option.state |= QStyle::State_Enabled;  // the button is off, its label is not
    option.rect = corner_->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = item ? item->text() : QString();
    option.textAlignment = Qt::AlignCenter;
    QPainter painter(corner_);
    corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
    // Returning true stops the button's own painting, which would otherwise draw over the header
    // section.
    return true;
  }

 private:
  QTableWidget* grid_;
  QAbstractButton* corner_;
};

// Row 0, column c feeds horizontal header c, and column 0, row r feeds vertical header r. Cell
// (0,0) only asks the corner to repaint, because CornerLabel reads that cell itself.
void ShowHeader(QTableWidget* grid, int row, int column, const QString& text) {
  if (row == 0 && column > 0) {
    QTableWidgetItem* header = grid->horizontalHeaderItem(column);
    // A header item is created the first time it is needed and reused after that.
    if (!header) {
      header = new QTableWidgetItem;
      grid->setHorizontalHeaderItem(column, header);
    }
    header->setText(text);
    // A header is shown whole, however narrow the column was made.
    const int need = grid->horizontalHeader()->sectionSizeHint(column);
    if (grid->columnWidth(column) < need) grid->setColumnWidth(column, need);
  } else if (column == 0 && row > 0) {
    QTableWidgetItem* header = grid->verticalHeaderItem(row);
    if (!header) {
      header = new QTableWidgetItem;
      grid->setVerticalHeaderItem(row, header);
    }
    header->setText(text);
  } else if (row == 0 && column == 0) {
    // The corner is taken to be the first QAbstractButton child that findChild returns.
    if (auto* corner = grid->findChild<QAbstractButton*>()) corner->update();
  }
}

}  // namespace

void FreezeFixedRowAndColumn(QTableWidget* grid) {
  grid->horizontalHeader()->setVisible(true);
  grid->verticalHeader()->setVisible(true);
  grid->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->setRowHidden(0, true);
  grid->setColumnHidden(0, true);
  if (auto* corner = grid->findChild<QAbstractButton*>()) {
    // A disabled button emits no clicks, so the corner no longer selects the whole table;
    // CornerLabel still paints it as enabled.
    corner->setEnabled(false);
    corner->installEventFilter(new CornerLabel(grid, corner));
  }
  // This pass covers cells filled before the call; the connection below keeps later changes in
  // step.
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if ((r == 0 || c == 0) && grid->item(r, c)) ShowHeader(grid, r, c, grid->item(r, c)->text());
  // Using grid as the connection's context ends the connection when the grid is destroyed.
  QObject::connect(grid, &QTableWidget::itemChanged, grid, [grid](QTableWidgetItem* item) {
    if (item->row() == 0 || item->column() == 0) ShowHeader(grid, item->row(), item->column(), item->text());
  });
}
