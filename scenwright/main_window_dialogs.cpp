// The main window's services for the formation, icon, ratings, problem and
// change-unit dialogs.
#include <QLabel>
#include <QTableWidget>

#include "scenwright/dialog_cells.h"
#include "scenwright/main_window.h"

QString TFormScenutilMain::LoadedCaption() const {
  const auto* label = findChild<QLabel*>("LabelLoaded");
  return label ? label->text() : QString();
}

// The header row of the report grid is searched first, so a moved column is still found; matching
// is exact, case and spaces included ("Form Leader? " keeps its trailing space).
int TFormScenutilMain::ReportColumn(const QString& header) const {
  static const char* const kHeaders[18] = {
      "Unit",       "Name*",        "Player",       "OOB*",      "Nation",        "Changed?*",
      "Auxiliary?", "id tag*",      "Icon*",        "Desert Icon*", "Winter Icon*", "Formation",
      "Form Leader? ", "Experience*", "Morale*",    "Men*",      "OOB Index*",    "Problem?"};
  if (StringGridReport)
    for (int c = 0; c < StringGridReport->columnCount(); ++c)
      if (scendlg::CellText(StringGridReport, 0, c) == header) return c;
  // Without a report, or when its header row lacks the name, the fixed order gives the column; -1
  // when neither has it.
  for (int c = 0; c < 18; ++c)
    if (header == kHeaders[c]) return c;
  return -1;
}
