#include "scenwright/icon_search.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "scenwright/dialog_cells.h"
#include "scenwright/main_window.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "world/units.h"

namespace {

QString UnitLine(int u) {
  const UnitRecord& unit = gUnit[u];
  const uint16_t icon = static_cast<uint16_t>(unit.icon);
  const uint16_t desert = static_cast<uint16_t>(unit.desertIcon);
  const uint16_t winter = static_cast<uint16_t>(unit.winterIcon);
  return QString::asprintf("%3.3d", u) + " - " + scendlg::Latin1(unit.name, 15) + "  - i" +
         QString::number(icon) + " d" + QString::number(desert) + " w" + QString::number(winter) +
         " -";
}

}  // namespace

TFormSearchIcon::TFormSearchIcon(TFormScenutilMain* main) : QDialog(main), main_(main) {
  setObjectName("FormSearchIcon");
  setWindowTitle("Search For Icon");
  // A tool window of the main window: it stays above the report it is
  // left open beside, but not above the other dialogs (Change Unit Data
  // would be hidden behind it).
  setWindowFlags(Qt::Tool);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  layout->addWidget(PageControl1);

  auto* search = new QWidget;
  search->setObjectName("TabSheetSearch");
  auto* searchGrid = new QGridLayout(search);
  searchGrid->addWidget(scendlg::NamedLabel(search, "Label1", "Icon No."), 0, 0);
  EditFindIcon = new QLineEdit(search);
  EditFindIcon->setObjectName("EditFindIcon");
  searchGrid->addWidget(EditFindIcon, 0, 1);
  BitBtnGo = new QPushButton("Search", search);
  BitBtnGo->setObjectName("BitBtnGo");
  searchGrid->addWidget(BitBtnGo, 0, 2);
  PageControl1->addTab(search, "Search for Icons");

  auto* replace = new QWidget;
  replace->setObjectName("TabSheetReplace");
  auto* replaceGrid = new QGridLayout(replace);
  replaceGrid->addWidget(scendlg::NamedLabel(replace, "Label2", "Icon No."), 0, 0);
  EditTargetIcon = new QLineEdit(replace);
  EditTargetIcon->setObjectName("EditTargetIcon");
  replaceGrid->addWidget(EditTargetIcon, 0, 1);
  replaceGrid->addWidget(scendlg::NamedLabel(replace, "Label4", "to Replace"), 0, 2);
  replaceGrid->addWidget(scendlg::NamedLabel(replace, "Label5", "With"), 1, 0);
  EditNewIcon = new QLineEdit(replace);
  EditNewIcon->setObjectName("EditNewIcon");
  replaceGrid->addWidget(EditNewIcon, 1, 1);
  replaceGrid->addWidget(scendlg::NamedLabel(replace, "Label3", "Icon No."), 1, 2);
  CheckBoxIcon = new QCheckBox("Standard Icon", replace);
  CheckBoxIcon->setObjectName("CheckBoxIcon");
  CheckBoxDesert = new QCheckBox("Desert Icon", replace);
  CheckBoxDesert->setObjectName("CheckBoxDesert");
  CheckBoxWinter = new QCheckBox("Winter Icon", replace);
  CheckBoxWinter->setObjectName("CheckBoxWinter");
  int line = 2;
  for (QCheckBox* box : {CheckBoxIcon, CheckBoxDesert, CheckBoxWinter}) {
    box->setChecked(true);
    replaceGrid->addWidget(box, line++, 1);
  }
  BitBtnReplace = new QPushButton("Replace", replace);
  BitBtnReplace->setObjectName("BitBtnReplace");
  replaceGrid->addWidget(BitBtnReplace, line, 2);
  PageControl1->addTab(replace, "Replace Icons");
  PageControl1->setCurrentIndex(0);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(Memo1, 1);

  connect(BitBtnGo, &QPushButton::clicked, this, [this] { BitBtnGoClick(); });
  connect(BitBtnReplace, &QPushButton::clicked, this, [this] { BitBtnReplaceClick(); });
}

void TFormSearchIcon::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormSearchIcon::FormShow() {
  Memo1->clear();
  EditFindIcon->setText("0");
}

namespace {

// An icon number from an edit: text that is no number reads as 0 and the
// edit says so. Numbers a 16-bit icon cannot hold are refused with a
// message (nothing), rather than searched or stored as another icon.
std::optional<uint16_t> IconNumber(QWidget* parent, QLineEdit* edit) {
  const std::optional<int> v = toolkit::ParseWholeNumber(edit->text());
  if (!v) {
    edit->setText("0");
    return 0;
  }
  if (*v < 0 || *v > 65535) {
    toolkit::TheDesktop().ShowMessage(
        parent, toolkit::MessageKind::Error,
        QString("Icon %1 is out of range (0 to 65535).").arg(*v));
    return std::nullopt;
  }
  return static_cast<uint16_t>(*v);
}

}  // namespace

void TFormSearchIcon::BitBtnGoClick() {
  const std::optional<uint16_t> n = IconNumber(this, EditFindIcon);
  if (!n) return;
  Memo1->clear();
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& unit = gUnit[u];
    if (!unit.inUse) continue;
    if (static_cast<uint16_t>(unit.desertIcon) == *n ||
        static_cast<uint16_t>(unit.winterIcon) == *n || static_cast<uint16_t>(unit.icon) == *n)
      Memo1->appendPlainText(UnitLine(u));
  }
}

void TFormSearchIcon::BitBtnReplaceClick() {
  const std::optional<uint16_t> a = IconNumber(this, EditTargetIcon);
  if (!a) return;
  const std::optional<uint16_t> b = IconNumber(this, EditNewIcon);
  if (!b) return;
  if (toolkit::TheDesktop().ShowMessage(
          this, toolkit::MessageKind::Question,
          "Replace instances of " + QString::number(*a) + "\nwith " + QString::number(*b) + " ?",
          toolkit::kButtonOk | toolkit::kButtonCancel, "Confirm") != toolkit::kButtonOk)
    return;
  Memo1->clear();
  QTableWidget* report = main_ ? main_->StringGridReport : nullptr;
  const int iconCol = main_ ? main_->ReportColumn("Icon*") : -1;
  const int desertCol = main_ ? main_->ReportColumn("Desert Icon*") : -1;
  const int winterCol = main_ ? main_->ReportColumn("Winter Icon*") : -1;
  const int changedCol = main_ ? main_->ReportColumn("Changed?*") : -1;
  const int16_t to = static_cast<int16_t>(*b);
  int changed = 0;
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& unit = gUnit[u];
    if (!unit.inUse) continue;
    // An icon typed into the report is the one the unit shows and the one
    // a save stores: it is matched, not the value it was typed over.
    auto shown = [&](int column, int16_t stored) {
      const std::optional<int> typed =
          scendlg::CellNumber(scendlg::CellText(report, u + 1, column));
      return typed ? static_cast<uint16_t>(*typed) : static_cast<uint16_t>(stored);
    };
    bool any = false;
    if (shown(iconCol, unit.icon) == *a && CheckBoxIcon->isChecked()) {
      unit.icon = to;
      scendlg::SetCell(report, u + 1, iconCol, QString::number(*b));
      any = true;
    }
    if (shown(desertCol, unit.desertIcon) == *a && CheckBoxDesert->isChecked()) {
      unit.desertIcon = to;
      scendlg::SetCell(report, u + 1, desertCol, QString::number(*b));
      any = true;
    }
    if (shown(winterCol, unit.winterIcon) == *a && CheckBoxWinter->isChecked()) {
      unit.winterIcon = to;
      scendlg::SetCell(report, u + 1, winterCol, QString::number(*b));
      any = true;
    }
    if (any) {
      // The unit keeps its own icons from now on: a report rebuilt before
      // the save (Change Unit Data rebuilds it) forgets which icons the
      // report showed first, and loading takes the type's icons back for a
      // unit not marked changed.
      unit.edited = 1;
      scendlg::SetCell(report, u + 1, changedCol, "Yes");
      ++changed;
      Memo1->appendPlainText(UnitLine(u));
    }
  }
  Memo1->appendPlainText("Changed " + QString::number(changed));
}
