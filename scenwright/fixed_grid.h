// The report and the leader grid keep their first row (the column headers)
// and first column (the record numbers) in view however far they scroll:
// those cells stay in the grid, where the dialogs read and write them, but
// are shown by the grid's own headers, which do not scroll.
#pragma once

class QTableWidget;

// Hides row 0 and column 0 and shows their texts in the grid's headers from
// now on (column 0's header in the corner); every column is made at least
// wide enough for its header whenever a header text changes.
void FreezeFixedRowAndColumn(QTableWidget* grid);
