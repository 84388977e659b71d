/*
 * Runs the formations editor over the global gForm, gUnit and gLeader tables. The Formations tab
 * lists each formation slot with a check box, together with the sub-units and the commander, name
 * and level of the formation shown. The Leaders tab holds one grid row per leader record. Edits
 * stay in the widgets until Set or Save writes them into the tables. filledFormation_ and
 * filledLeaders_ hold the texts as last filled, so closing, picking another formation,
 * Renationalise and Ratings can ask about typed work first; after each write the affected views
 * are refilled so both tabs agree.
 */
#include "scenwright/formation_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "formats/oob_texts.h"
#include "scenwright/dialog_cells.h"
#include "scenwright/fixed_grid.h"
#include "scenwright/leader_ratings.h"
#include "scenwright/main_window.h"
#include "scenwright/modal_runner.h"
#include "scenwright/renationalise.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"
#include "world/units.h"

using scendlg::CellText;
using scendlg::Latin1;
using scendlg::NameToLineFeed;
using scendlg::SetCell;

namespace {

constexpr int kLeaderColumns = 15;
// Row 0 holds the column headers, so leader l sits on grid row l + 1 everywhere in this file.
constexpr int kGridRows = kMaxUnits + 1;

// Indexed by rank 0 to 10; RankTitle gives an empty text for any other rank.
const char* const kRankTitles[11] = {"Pvt.", "L/Cpl.", "Cpl.", "Sgt.", "2nd Lt.", "Lt.",
                                     "Cpt.", "Maj.", "Lt. Col.", "Col.", "Brigader"};

// These texts go into grid row 0, which the frozen grid shows in its headers.
const char* const kLeaderHeaders[kLeaderColumns] = {
    "Leader ID", "Active?",  "*Name",    "Nat ID", "Nation",          "*Rank",       "*Rally",
    "*Inf Cmd",  "*Arm Cmd", "*Art Cmd", "*Kills", "Unit ID", "Associated Unit", "Unit Morale",
    "Unit Exp."};
const int kLeaderWidths[kLeaderColumns] = {64, 45, 111, 35, 108, 64, 64, 64,
                                           64, 64, 64,  64, 100, 64, 64};

QString RankTitle(int rank) { return rank >= 0 && rank < 11 ? kRankTitles[rank] : QString(); }

// Level 2 and every value other than 0, 1 or 3 read "UNKNOWN!".
QString LevelName(int level) {
  switch (level) {
    case 0: return "Platoon";
    case 1: return "Company";
    case 3: return "Force HQ";
    default: return "UNKNOWN!";
  }
}

QString Letter(int formation) { return Latin1(FormationLetter(static_cast<int16_t>(formation)), 4); }

QString NationText(int nation) { return Latin1(NationName(static_cast<int16_t>(nation))); }

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // A tooltip is set only when the hint is non-empty.
  if (!hint.isEmpty()) toolkit::SetPlainToolTip(b, hint);
  return b;
}

QLineEdit* Edit(QWidget* parent, const char* name, bool readOnly, int maxLength = 0) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  // A maxLength of 0 or less keeps the line edit's default limit.
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

}  // namespace

// Builds both tabs and connects each control to its handler. Nothing is read from the tables here;
// showEvent fills the lists and the grid.
TFormFormeditor::TFormFormeditor(TFormScenutilMain* main) : QDialog(main), main_(main) {
  setObjectName("FormFormeditor");
  setWindowTitle("Formations Editor");
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  resize(980, 620);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  layout->addWidget(PageControl1);

  // "Formations" tab.
  auto* forms = new QWidget;
  forms->setObjectName("TabSheetFormations");
  auto* formsLayout = new QHBoxLayout(forms);
  CheckListBoxforms = new QListWidget(forms);
  CheckListBoxforms->setObjectName("CheckListBoxforms");
  formsLayout->addWidget(CheckListBoxforms, 3);
  auto* right = new QVBoxLayout;
  formsLayout->addLayout(right, 4);
  PanelFormname = toolkit::PlainLabel(forms);
  PanelFormname->setObjectName("PanelFormname");
  PanelFormname->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  right->addWidget(PanelFormname);
  ListBoxSubUnits = new QListWidget(forms);
  ListBoxSubUnits->setObjectName("ListBoxSubUnits");
  right->addWidget(ListBoxSubUnits, 1);
  auto* grid = new QGridLayout;
  right->addLayout(grid);
  EditShowleaderID = Edit(forms, "EditShowleaderID", true);
  EditShowleaderrank = Edit(forms, "EditShowleaderrank", false);
  EditShowleaderrankString = Edit(forms, "EditShowleaderrankString", true);
  EditShowleadername = Edit(forms, "EditShowleadername", false, 16);
  EditFormName = Edit(forms, "EditFormName", false, 15);
  EditCmdUnitID = Edit(forms, "EditCmdUnitID", true);
  EditCmdUnitName = Edit(forms, "EditCmdUnitName", true);
  ComboBoxFormLevel = new QComboBox(forms);
  ComboBoxFormLevel->setObjectName("ComboBoxFormLevel");
  ComboBoxFormLevel->setEditable(true);
  // NoInsert means typed text is never added as an entry; ChosenLevel matches the typed text
  // against the four fixed entries.
  ComboBoxFormLevel->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxFormLevel->addItems({"0 = Platoon", "1 = Company", "2 = UNUSED!", "3 = Force HQ"});
  // No entry is chosen until a formation is shown.
  ComboBoxFormLevel->setCurrentIndex(-1);
  grid->addWidget(scendlg::NamedLabel(forms, "Label1", "Leader ID"), 0, 0);
  grid->addWidget(EditShowleaderID, 0, 1);
  grid->addWidget(scendlg::NamedLabel(forms, "Label2", "Rank"), 1, 0);
  grid->addWidget(EditShowleaderrank, 1, 1);
  grid->addWidget(EditShowleaderrankString, 1, 2);
  grid->addWidget(scendlg::NamedLabel(forms, "Label3", "Name"), 2, 0);
  grid->addWidget(EditShowleadername, 2, 1, 1, 2);
  grid->addWidget(scendlg::NamedLabel(forms, "Label4", "Formation Name"), 3, 0);
  grid->addWidget(EditFormName, 3, 1, 1, 2);
  grid->addWidget(scendlg::NamedLabel(forms, "Label5", "Command Unit"), 4, 0);
  grid->addWidget(EditCmdUnitID, 4, 1);
  grid->addWidget(EditCmdUnitName, 4, 2);
  grid->addWidget(scendlg::NamedLabel(forms, "Label6", "Formation Level"), 5, 0);
  grid->addWidget(ComboBoxFormLevel, 5, 1, 1, 2);
  SpeedButtonSetFormationname = Button(forms, "SpeedButtonSetFormationname", "Set", "Save leader data");
  grid->addWidget(SpeedButtonSetFormationname, 3, 3);
  BitBtnChecked = Button(forms, "BitBtnChecked", "Update Checked to level",
                         "Update all CHECKED formations to the above level");
  grid->addWidget(BitBtnChecked, 6, 1, 1, 2);
  // SpeedButton1 on the Formations tab and SpeedButtonSaveLeader on the Leaders tab both run the
  // same leader save.
  SpeedButton1 = Button(forms, "SpeedButton1", "Save", "Save leader data");
  grid->addWidget(SpeedButton1, 0, 3);
  ButtonOK = Button(forms, "ButtonOK", "OK", {});
  QFont bold = ButtonOK->font();
  bold.setBold(true);
  ButtonOK->setFont(bold);
  right->addWidget(ButtonOK, 0, Qt::AlignRight);
  PageControl1->addTab(forms, "Formations");

  // "Leaders" tab.
  auto* leaders = new QWidget;
  leaders->setObjectName("TabSheetLeaders");
  auto* leadersLayout = new QVBoxLayout(leaders);
  auto* tools = new QHBoxLayout;
  leadersLayout->addLayout(tools);
  SpeedButtonSaveLeader = Button(leaders, "SpeedButtonSaveLeader", "Save", "Save leader data");
  SpeedButtoncancelleader = Button(leaders, "SpeedButtoncancelleader", "Reset",
                                   "Reset leader changes to last saved values");
  SpeedButtonRenat = Button(leaders, "SpeedButtonRenat", "Renationalise",
                            "Block change nation ID to new nationality");
  SpeedButtonRandomLeaders = Button(leaders, "SpeedButtonRandomLeaders", "Ratings",
                                    "Adjust Morale, Experience and leader ratings");
  EditLeaderFind = Edit(leaders, "EditLeaderFind", false);
  SpeedButtonLeaderSearch = Button(leaders, "SpeedButtonLeaderSearch", "Find Leader",
                                   "Adjust Morale, Experience and leader ratings");
  for (QWidget* w : {static_cast<QWidget*>(SpeedButtonSaveLeader),
                     static_cast<QWidget*>(SpeedButtoncancelleader),
                     static_cast<QWidget*>(SpeedButtonRenat),
                     static_cast<QWidget*>(SpeedButtonRandomLeaders),
                     static_cast<QWidget*>(EditLeaderFind),
                     static_cast<QWidget*>(SpeedButtonLeaderSearch)})
    tools->addWidget(w);
  tools->addStretch();
  // kGridRows rows: the header row plus one row per leader.
  StringGridLeaders = new QTableWidget(kGridRows, kLeaderColumns, leaders);
  StringGridLeaders->setObjectName("StringGridLeaders");
  StringGridLeaders->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGridLeaders->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StringGridLeaders->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  for (int c = 0; c < kLeaderColumns; ++c) StringGridLeaders->setColumnWidth(c, kLeaderWidths[c]);
  // Widths are set before freezing, because freezing may widen a column so that its header text
  // fits.
  FreezeFixedRowAndColumn(StringGridLeaders);
  leadersLayout->addWidget(StringGridLeaders, 1);
  PageControl1->addTab(leaders, "Leaders");
  PageControl1->setCurrentIndex(1);

  connect(CheckListBoxforms, &QListWidget::itemClicked, this, [this] { CheckListBoxformsClick(); });
  connect(ListBoxSubUnits, &QListWidget::itemDoubleClicked, this,
          [this] { ListBoxSubUnitsDblClick(); });
  connect(SpeedButtonSetFormationname, &QPushButton::clicked, this,
          [this] { SpeedButtonSetFormationnameClick(); });
  connect(BitBtnChecked, &QPushButton::clicked, this, [this] { BitBtnCheckedClick(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButtonSaveLeaderClick(); });
  connect(SpeedButtonSaveLeader, &QPushButton::clicked, this,
          [this] { SpeedButtonSaveLeaderClick(); });
  connect(SpeedButtoncancelleader, &QPushButton::clicked, this,
          [this] { SpeedButtoncancelleaderClick(); });
  connect(SpeedButtonRenat, &QPushButton::clicked, this, [this] { SpeedButtonRenatClick(); });
  connect(SpeedButtonRandomLeaders, &QPushButton::clicked, this,
          [this] { SpeedButtonRandomLeadersClick(); });
  connect(SpeedButtonLeaderSearch, &QPushButton::clicked, this,
          [this] { SpeedButtonLeaderSearchClick(); });
  // accept ends in done, so OK also settles typed work first.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

TFormFormeditor::~TFormFormeditor() = default;

void TFormFormeditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only non-spontaneous show events refill. A show that comes from the window system, such as
  // restoring a minimised window, keeps any typed cells.
  if (!event->spontaneous()) FormShow();
}

void TFormFormeditor::FormShow() {
  // -1 means no formation is shown, so HasTypedFormationFields reports nothing typed until
  // ShowFormation runs.
  shownFormation_ = -1;
  FillFormationList();
  FillLeaderGrid();
}

// Adds one row per formation slot in slot order, so a row index is a formation number;
// ShowFormation, SetFormation and BitBtnCheckedClick rely on this. Rebuilding the list clears
// every check mark.
void TFormFormeditor::FillFormationList() {
  CheckListBoxforms->clear();
  ListBoxSubUnits->clear();
  PanelFormname->clear();
  for (int n = 0; n < kMaxFormations; ++n) {
    const FormationRecord& f = gForm[n];
    QString text;
    if (f.inUse) {
      const int level = f.kind;
      // For example, formation 5 in use at level 1 reads "5 - <letter> -> <name> level = 1
      // Company".
      text = QString::number(n) + " - " + Letter(n) + " -> " + Latin1(f.name, 15) + " level = " +
             QString::number(level) + " " + LevelName(level);
    } else {
      text = QString::number(n) + " - INACTIVE - ";
    }
    auto* item = new QListWidgetItem(text, CheckListBoxforms);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // No row is current after a refill; callers that need one select it again.
  CheckListBoxforms->setCurrentRow(-1);
}

// Lists the units in use that belong to formation n, in unit order, and returns how many there
// are. k is also the unit's position within the formation, shown after the letter. For an
// out-of-range n the lists are cleared, SubUnitLeaders keeps its old contents, and -1 is returned.
int TFormFormeditor::FillSubUnitList(int n) {
  ListBoxSubUnits->clear();
  PanelFormname->clear();
  if (n < 0 || n >= kMaxFormations) return -1;
  SubUnitLeaders.clear();
  int k = 0;
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& unit = gUnit[u];
    if (!unit.inUse || unit.formation != n) continue;
    const int leader = unit.leader;
    // The leader number comes from the file: only a number inside the table
    // names a record.
    const QString leaderName =
        IsUnitIndex(leader) ? NameToLineFeed(gLeader[leader].name, 15) : QString();
    ListBoxSubUnits->addItem(QString::number(u) + " - " + Letter(unit.formation) +
                             QString::number(k) + "> " + Latin1(unit.name, 15) + " : " +
                             NationText(unit.nation) + " (Leader " + QString::number(leader) +
                             " " + leaderName + ")");
    // The raw number is kept even when it names no record; ListBoxSubUnitsDblClick checks it
    // again.
    SubUnitLeaders.append(QString::number(leader));
    ++k;
  }
  return k;
}

// Fills the Formations tab's fields for formation n. Afterwards it records n as shown, and records
// the field texts as untyped.
void TFormFormeditor::ShowFormation(int n) {
  const int count = FillSubUnitList(n);
  // For an out-of-range n the lists are already cleared, and the fields and shownFormation_ keep
  // their previous values.
  if (n < 0 || n >= kMaxFormations) return;
  const FormationRecord& f = gForm[n];
  PanelFormname->setText(QString::number(n) + " - " + Letter(n) + " -> " + Latin1(f.name, 15) +
                         " Units= " + QString::number(count));
  const int commander = f.commander;
  EditShowleaderID->setText(QString::number(commander));
  // The commander's name and rank are filled only when IsUnitIndex accepts the number; otherwise
  // they are cleared while the raw ID still shows.
  if (IsUnitIndex(commander)) {
    const int rank = gLeader[commander].rank;
    EditShowleadername->setText(NameToLineFeed(gLeader[commander].name, 16));
    EditShowleaderrank->setText(QString::number(rank));
    EditShowleaderrankString->setText(RankTitle(rank));
  } else {
    EditShowleadername->clear();
    EditShowleaderrank->clear();
    EditShowleaderrankString->clear();
  }
  EditFormName->setText(Latin1(f.name, 15));
  const int hq = f.hqUnit;
  EditCmdUnitID->setText(QString::number(hq));
  EditCmdUnitName->setText(IsUnitIndex(hq) ? Latin1(gUnit[hq].name, 15) : QString());
  const int level = f.kind;
  // Levels 0 to 3 select the matching entry; a larger value leaves no entry chosen and an empty
  // edit text.
  ComboBoxFormLevel->setCurrentIndex(level <= 3 ? level : -1);
  if (level > 3) ComboBoxFormLevel->setEditText(QString());
  shownFormation_ = n;
  // The snapshot is taken after the fields are filled, so a formation just shown counts as
  // untyped.
  filledFormation_ = FormationFieldTexts();
}

QStringList TFormFormeditor::FormationFieldTexts() const {
  return {EditFormName->text(), ComboBoxFormLevel->currentText()};
}

bool TFormFormeditor::HasTypedFormationFields() const {
  return shownFormation_ >= 0 && FormationFieldTexts() != filledFormation_;
}

bool TFormFormeditor::SettleTypedFormationFields() {
  // shownFormation_ is used, not the list's current row, because the typed fields belong to the
  // formation on display.
  return !HasTypedFormationFields() ||
         toolkit::SettleTypedWork(this, "The formation name and level are not set.\nSet them?",
                                  [this] { return SetFormation(shownFormation_); });
}

void TFormFormeditor::ShowFormationAgain(int n) {
  // keep is decided before ShowFormation replaces the fields and the snapshot; after that call the
  // two would always match. Typed text is kept only when the same formation is shown again.
  const bool keep = n == shownFormation_ && HasTypedFormationFields();
  const QString name = EditFormName->text();
  const int index = ComboBoxFormLevel->currentIndex();
  const QString levelText = ComboBoxFormLevel->currentText();
  // ShowFormation records the stored values as untyped, so putting back the typed ones afterwards
  // leaves them still counted as typed.
  ShowFormation(n);
  if (!keep) return;
  EditFormName->setText(name);
  ComboBoxFormLevel->setCurrentIndex(index);
  // setCurrentIndex replaces the edit text, so the typed text is written back last.
  if (ComboBoxFormLevel->isEditable()) ComboBoxFormLevel->setEditText(levelText);
}

// Rebuilds every cell from the tables, so typed cells are lost; callers settle them first.
void TFormFormeditor::FillLeaderGrid() {
  QTableWidget* g = StringGridLeaders;
  g->setRowCount(kGridRows);
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kLeaderColumns; ++c) SetCell(g, r, c, QString());
  for (int c = 0; c < kLeaderColumns; ++c) SetCell(g, 0, c, kLeaderHeaders[c]);
  // The unit each leader belongs to: the last unit in use that names it.
  int unitOf[kMaxUnits];
  // -1 marks a leader that no unit names; its row leaves columns 11 to 14 blank.
  for (int& u : unitOf) u = -1;
  for (int u = 0; u < kMaxUnits; ++u) {
    const int leader = gUnit[u].leader;
    // Later units overwrite earlier ones: if units 4 and 9 both name leader 7, row 8 shows unit 9.
    // The IsUnitIndex check keeps the index inside unitOf.
    if (gUnit[u].inUse && IsUnitIndex(leader)) unitOf[leader] = u;
  }
  for (int l = 0; l < kMaxUnits; ++l) {
    const int row = l + 1;
    SetCell(g, row, 0, QString::number(l));
    LeaderRecord& leader = gLeader[l];
    // A leader not in use shows only its number and "No".
    if (!leader.inUse) {
      SetCell(g, row, 1, "No");
      continue;
    }
    SetCell(g, row, 1, "Yes");
    SetCell(g, row, 2, NameToLineFeed(leader.name, 15));
    SetCell(g, row, 3, QString::number(leader.nation));
    // Column 3 shows the stored number. A nation above 99 is then reset to 0 in the record itself,
    // so column 4 names nation 0.
    if (leader.nation > 99) leader.nation = 0;
    SetCell(g, row, 4, NationText(leader.nation));
    SetCell(g, row, 5, QString::number(leader.rank));
    SetCell(g, row, 6, QString::number(leader.rally));
    SetCell(g, row, 7, QString::number(leader.infantryCommand));
    SetCell(g, row, 8, QString::number(leader.armourCommand));
    SetCell(g, row, 9, QString::number(leader.artilleryCommand));
    const unsigned kills = leader.kills;
    SetCell(g, row, 10, QString::number(kills));
    const int u = unitOf[l];
    if (u >= 0) {
      SetCell(g, row, 11, QString::number(u));
      SetCell(g, row, 12, Latin1(gUnit[u].name, 15));
      SetCell(g, row, 13, QString::number(gUnit[u].morale));
      SetCell(g, row, 14, QString::number(gUnit[u].experience));
    }
  }
  filledLeaders_ = LeaderCellTexts();
}

// Compares only the name and the six number columns (2 and 5 to 10), which are the cells Save
// writes; other columns can be typed in without counting as unsaved. The list holds 7 texts per
// leader row, in row order, including rows of leaders not in use.
QStringList TFormFormeditor::LeaderCellTexts() const {
  QStringList texts;
  for (int row = 1; row <= kMaxUnits; ++row)
    for (const int column : {2, 5, 6, 7, 8, 9, 10})
      texts.append(CellText(StringGridLeaders, row, column));
  return texts;
}

bool TFormFormeditor::HasTypedLeaderCells() const { return LeaderCellTexts() != filledLeaders_; }

bool TFormFormeditor::SettleTypedLeaderCells() {
  return !HasTypedLeaderCells() ||
         toolkit::SettleTypedWork(this, "The leader changes are not saved.\nSave them?",
                                  [this] { return SpeedButtonSaveLeaderClick(); });
}

void TFormFormeditor::done(int result) {
  // Leader cells are settled before the formation fields. A Cancel on either keeps the dialog
  // open, and the other question is not asked.
  if (!SettleTypedLeaderCells() || !SettleTypedFormationFields()) return;
  QDialog::done(result);
}

// Uses two passes over the leaders in use. The first pass checks every row and stops at the first
// bad cell. The second pass writes the rows only after every row has passed the check.
bool TFormFormeditor::SpeedButtonSaveLeaderClick() {
  struct Field {
    int column;
    const char* name;
    int low, high;
  };
  // Kills are a 16-bit count: a leader's whole tally is kept, whatever it
  // is, so that one veteran cannot block the save of every other leader.
  static const Field kFields[] = {{5, "Rank", 0, 10},        {6, "Rally", 0, 255},
                                  {7, "Inf Cmd", 0, 255},    {8, "Arm Cmd", 0, 255},
                                  {9, "Art Cmd", 0, 255},    {10, "Kills", 0, 65535}};
  QTableWidget* g = StringGridLeaders;
  // Everything is checked before anything is written: an entry the field
  // cannot take is refused rather than cut down to fit or passed over.
  for (int l = 0; l < kMaxUnits; ++l) {
    if (!gLeader[l].inUse) continue;
    const int row = l + 1;
    if (CellText(g, row, 2).size() > 15) {
      // The offending cell is made current so the user lands on it.
      g->setCurrentCell(row, 2);
      toolkit::TheDesktop().ShowMessage(
          this, toolkit::MessageKind::Error,
          QString("Leader %1: a name holds at most 15 characters. Nothing was saved.").arg(l));
      return false;
    }
    for (const Field& f : kFields) {
      const QString text = CellText(g, row, f.column);
      // For example, a rally of 300 fails the 0 to 255 range, and the message names that leader
      // and that field.
      if (scendlg::CellFits(text, f.low, f.high)) continue;
      g->setCurrentCell(row, f.column);
      toolkit::TheDesktop().ShowMessage(
          this, toolkit::MessageKind::Error,
          scendlg::RefusedEntry(QString("Leader %1").arg(l), f.name, text, f.low, f.high));
      return false;
    }
  }
  for (int l = 0; l < kMaxUnits; ++l) {
    LeaderRecord& leader = gLeader[l];
    if (!leader.inUse) continue;
    const int row = l + 1;
    scendlg::StoreName(leader.name, 15, CellText(g, row, 2));
    // CellNumber yields an optional; when it has no value, the stored field is left unchanged. The
    // casts cannot cut a value, because the first pass has bounded every number.
    const auto number = [&](int col) { return scendlg::CellNumber(CellText(g, row, col)); };
    if (auto v = number(5)) leader.rank = static_cast<uint8_t>(*v);
    if (auto v = number(6)) leader.rally = static_cast<uint8_t>(*v);
    if (auto v = number(7)) leader.infantryCommand = static_cast<uint8_t>(*v);
    if (auto v = number(8)) leader.armourCommand = static_cast<uint8_t>(*v);
    if (auto v = number(9)) leader.artilleryCommand = static_cast<uint8_t>(*v);
    if (auto v = number(10)) leader.kills = static_cast<uint16_t>(*v);
  }
  // A new snapshot, so the saved grid counts as untyped.
  filledLeaders_ = LeaderCellTexts();
  // The Formations tab shows the leaders as they now are.
  const int shown = CheckListBoxforms->currentRow();
  // ShowFormationAgain refreshes the commander's name and rank while keeping a formation name or
  // level that was typed and not yet Set.
  if (shown >= 0 && shown < kMaxFormations) ShowFormationAgain(shown);
  return true;
}

void TFormFormeditor::SpeedButtoncancelleaderClick() { FillLeaderGrid(); }

int TFormFormeditor::ChosenLevel() const {
  // A typed text counts when it is one of the entries.
  int index = ComboBoxFormLevel->currentIndex();
  const int typed = ComboBoxFormLevel->findText(ComboBoxFormLevel->currentText());
  if (ComboBoxFormLevel->isEditable()) index = typed;
  if (index < 0 || index > 3) return -1;
  // Entry 2, "2 = UNUSED!", is stored as level 1.
  return index == 2 ? 1 : index;
}

void TFormFormeditor::SpeedButtonSetFormationnameClick() {
  // The list's current row is -1 when no row is chosen, and SetFormation refuses that without a
  // message.
  SetFormation(CheckListBoxforms->currentRow());
}

bool TFormFormeditor::SetFormation(int n) {
  if (n < 0 || n >= kMaxFormations) return false;
  const int level = ChosenLevel();
  // No level byte is better than one the game does not know.
  if (level < 0) {
    toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Error,
                                      "Choose a formation level from the list.");
    return false;
  }
  // The name is written first, then the level. The list is then refilled so the row shows both,
  // which clears the current row; that row is selected again, and ShowFormation records the new
  // values as untyped.
  scendlg::StoreName(gForm[n].name, 15, EditFormName->text());
  gForm[n].kind = static_cast<uint8_t>(level);
  FillFormationList();
  CheckListBoxforms->setCurrentRow(n);
  ShowFormation(n);
  return true;
}

// Gives every checked formation the chosen level. Refilling the list clears all check marks, and
// the selected formation is shown again with its typed fields kept.
void TFormFormeditor::BitBtnCheckedClick() {
  const int level = ChosenLevel();
  if (level < 0) {
    toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Error,
                                      "Choose a formation level from the list.");
    return;
  }
  const int selected = CheckListBoxforms->currentRow();
  // The loop is bounded both by the list's length and by the number of formation slots.
  for (int n = 0; n < CheckListBoxforms->count() && n < kMaxFormations; ++n)
    if (CheckListBoxforms->item(n)->checkState() == Qt::Checked)
      gForm[n].kind = static_cast<uint8_t>(level);
  FillFormationList();
  if (selected >= 0 && selected < kMaxFormations) {
    CheckListBoxforms->setCurrentRow(selected);
    ShowFormationAgain(selected);
  }
}

void TFormFormeditor::CheckListBoxformsClick() {
  // The clicked row is read first, because settling may call SetFormation, which refills the list
  // and moves the current row.
  const int clicked = CheckListBoxforms->currentRow();
  if (clicked != shownFormation_ && !SettleTypedFormationFields()) {
    // On Cancel the list goes back to the shown formation; when that is -1, no row is selected.
    CheckListBoxforms->setCurrentRow(shownFormation_);
    return;
  }
  CheckListBoxforms->setCurrentRow(clicked);
  ShowFormation(clicked);
}

void TFormFormeditor::ListBoxSubUnitsDblClick() {
  const int row = ListBoxSubUnits->currentRow();
  // Rejects no selection (-1) and any row beyond the recorded leader numbers.
  if (row < 0 || row >= SubUnitLeaders.size()) return;
  bool ok = false;
  const int leader = SubUnitLeaders[row].toInt(&ok);
  // A leader number from the file that names no record has no row to show.
  if (!ok || !IsUnitIndex(leader)) return;
  PageControl1->setCurrentIndex(1);
  QTableWidget* g = StringGridLeaders;
  // Leader l is on grid row l + 1; column 1 is used so that the row comes into view together with
  // its "Active?" cell.
  g->setCurrentCell(leader + 1, 1);
  g->scrollToItem(g->item(leader + 1, 1), QAbstractItemView::PositionAtTop);
  // Scrolls to the left edge so the leader's first columns are visible.
  g->horizontalScrollBar()->setValue(0);
}

// The search wraps. It runs from just after LeaderSearchPos to the last leader, then from 0 up to,
// but not including, LeaderSearchPos. With matches at leaders 3 and 40 and the position at 3, a
// press finds 40; the next press wraps round to 3.
void TFormFormeditor::SpeedButtonLeaderSearchClick() {
  if (EditLeaderFind->text().isEmpty()) return;
  // Both sides are lowercased, so the match ignores case. A key of only spaces trims to empty and
  // matches nothing. The grid's cell text is searched, so typed, unsaved names are found too.
  const QString key = EditLeaderFind->text().trimmed().toLower();
  const auto matches = [&](int l) {
    return !key.isEmpty() && CellText(StringGridLeaders, l + 1, 2).toLower().contains(key);
  };
  const int p = LeaderSearchPos;
  bool found = false;
  for (int l = p + 1; l < kMaxUnits && !found; ++l) {
    LeaderSearchPos = l;
    found = matches(l);
  }
  for (int l = 0; l < p && !found; ++l) {
    LeaderSearchPos = l;
    found = matches(l);
  }
  if (!found) return;
  StringGridLeaders->setCurrentCell(LeaderSearchPos + 1, 2);
  StringGridLeaders->setFocus();
}

bool TFormFormeditor::ApplyLeaderRenationalise(int from, int to) {
  // A leader's nation names its rank titles and names: a number past the
  // nations would be reset to 0 behind the user's back.
  if (to < 0 || to > 99) {
    toolkit::TheDesktop().ShowMessage(
        this, toolkit::MessageKind::Error,
        QString("Nation %1 is out of range (0 to 99). No leader was changed.").arg(to));
    return false;
  }
  // from is not range-checked; a from that no leader in use has changes nothing.
  for (LeaderRecord& l : gLeader)
    if (l.inUse && l.nation == from) l.nation = static_cast<uint8_t>(to);
  return true;
}

void TFormFormeditor::SpeedButtonRenatClick() {
  TFormRenationalise* dialog = main_->FormRenationalise;
  if (!dialog) return;
  // This caller renames leaders only: the units' choices are greyed.
  const QList<QCheckBox*> choices = {dialog->CheckBoxIDTag, dialog->CheckBoxChangeVictoryHexes};
  // Typed cells are settled before the dialog opens, because an accepted run refills the grid. On
  // Cancel the check boxes are left untouched.
  if (!SettleTypedLeaderCells()) return;
  for (QCheckBox* box : choices)
    if (box) box->setEnabled(false);
  if (scenwright::RunModal(*dialog) == QDialog::Accepted) {
    const auto nation = [](const QLineEdit* edit) {
      // A missing line edit counts as nation 0.
      return edit ? toolkit::WholeNumberOr(edit->text().trimmed(), 0) : 0;
    };
    // The grid is refilled only when the change was applied.
    if (ApplyLeaderRenationalise(nation(dialog->EditNatOne), nation(dialog->EditNatTwo))) FillLeaderGrid();
  }
  // The boxes are enabled again whether the dialog was accepted or not.
  for (QCheckBox* box : choices)
    if (box) box->setEnabled(true);
}

void TFormFormeditor::SpeedButtonRandomLeadersClick() {
  QDialog* dialog = main_->FormLeaderRandom;
  // The ratings dialog changes the tables outside the grid, so typed cells are settled first.
  // After OK, the grid is refilled and the main window's rating columns are refreshed.
  if (!dialog || !SettleTypedLeaderCells()) return;
  if (scenwright::RunModal(*dialog) != QDialog::Accepted) return;
  FillLeaderGrid();
  main_->RefreshRatingColumns();
}
