// The report and the leader grid keep their column headers and record
// numbers in view however far they scroll, and show every header whole.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include "scenwright/formation_editor.h"
#include "tests/scenwright_dialogs/dialog_fixture.h"

namespace scentest {
namespace {

using FixedGrid = DialogTest;
using scendlg::CellText;

// Row 0 (the headers) and column 0 (the numbers) stand in the grid's own
// headers, which do not scroll, and no header is cut.
void ExpectFrozen(QTableWidget* g, const QString& firstHeader) {
  g->resize(500, 300);
  g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
  g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
  EXPECT_TRUE(g->isRowHidden(0));
  EXPECT_TRUE(g->isColumnHidden(0));
  EXPECT_TRUE(g->horizontalHeader()->isVisibleTo(g));
  EXPECT_TRUE(g->verticalHeader()->isVisibleTo(g));
  EXPECT_EQ(CellText(g, 0, 0), firstHeader);
  for (int c = 1; c < g->columnCount(); ++c) {
    const QTableWidgetItem* header = g->horizontalHeaderItem(c);
    ASSERT_NE(header, nullptr) << c;
    EXPECT_EQ(header->text(), CellText(g, 0, c));
    EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c))
        << "the header " << CellText(g, 0, c).toStdString() << " is cut";
  }
  for (int r : {1, 2, 500, 1000}) {
    const QTableWidgetItem* number = g->verticalHeaderItem(r);
    ASSERT_NE(number, nullptr) << r;
    EXPECT_EQ(number->text(), QString::number(r - 1));
  }
}

TEST_F(FixedGrid, TheReportKeepsItsHeadersAndUnitNumbersInView) {
  window_->ResetReportGrid();
  window_->FillReport();
  ExpectFrozen(Report(), "Unit");
}

TEST_F(FixedGrid, TheLeaderGridKeepsItsHeadersAndLeaderNumbersInView) {
  TFormFormeditor editor(window_.get());
  editor.FormShow();
  ExpectFrozen(editor.StringGridLeaders, "Leader ID");
}

}  // namespace
}  // namespace scentest
