/*
 * The scenario utility's main window: a list of scenario slots, a report grid with one row per
 * unit slot, and buttons that open the editing dialogs. LoadSelectedSlot reads a slot into the
 * global tables, fills the report from gUnit, and then keeps the table bytes, the name box and the
 * title, so HasUnsavedEdits can compare against them later. SetCell records in shown_ the text the
 * program last put in each cell. A cell the user typed over therefore differs from shown_; it is
 * carried across rebuilds and written into gUnit by StoreReportAndSave. After a successful save,
 * the slot list is refilled and the slot is loaded again.
 */
#include "scenwright/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "flow/game_flow.h"
#include "formats/known_files.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "save/save_container.h"
#include "scenwright/change_unit_data.h"
#include "scenwright/dialog_cells.h"
#include "scenwright/fixed_grid.h"
#include "scenwright/formation_editor.h"
#include "scenwright/icon_search.h"
#include "scenwright/leader_ratings.h"
#include "scenwright/modal_runner.h"
#include "scenwright/problem_units.h"
#include "scenwright/rename_units.h"
#include "scenwright/renationalise.h"
#include "scenwright/scenario_data.h"
#include "scenwright/slot_files.h"
#include "screens/slot_screens.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"
#include "world/scenario.h"
#include "world/units.h"

// Each unit's standard, desert and winter icons as FillReport read them, indexed by unit number.
// StoreReportAndSave compares the icons it writes with these to decide whether a unit counts as
// changed.
uint16_t gSavedIcons[3][1000];

namespace {

using toolkit::kButtonCancel;
using toolkit::kButtonOk;
using toolkit::MessageKind;
using toolkit::TheDesktop;

constexpr const char* kCaption = "Scenwright Scenario Utility for Hexmarch V1.02";
// A list caption holding this text marks a slot that ListBoxScennamesClick will not let the user
// load.
constexpr const char* kUnused = " - UNUSED - ";
// The name cell of a unit slot that is not in use; the other cells of that row stay empty.
constexpr const char* kInactive = " - INACTIVE - ";
constexpr int kTitleLength = 33;
// The number of name bytes SetUnitName keeps; the grid's name editor is limited to the same
// length.
constexpr int kUnitNameLength = 15;

struct ColumnSpec {
  const char* header;
  int width;
};

// Headers and widths in column order, indexed by the kCol constants. Every header ending in "*" is
// a column that StoreReportAndSave reads back into gUnit. Headers are matched by their text, so a
// header must not be renamed on its own.
const ColumnSpec kColumns[kReportColumns] = {
    {"Unit", 65},        {"Name*", 142},       {"Player", 46},       {"OOB*", 43},
    {"Nation", 106},     {"Changed?*", 64},    {"Auxiliary?", 64},   {"id tag*", 40},
    {"Icon*", 64},       {"Desert Icon*", 64}, {"Winter Icon*", 73}, {"Formation", 79},
    {"Form Leader? ", 64}, {"Experience*", 64}, {"Morale*", 49},     {"Men*", 43},
    {"OOB Index*", 64},  {"Problem?", 64},
};

// The numbers a column writes back, and the range of the field it goes to:
// a number outside it is refused rather than cut to the field's width. An
// order-of-battle index names one of the file's 1000 unit entries; the
// game refuses to load a scenario with a unit beyond them.
struct NumberField {
  // A column index, with the bounds handed to CellFits and quoted by RefusedEntry.
  int column;
  int low, high;
};

// Name and Changed? are not checked here: a name is cut to its length, and Changed? is read by
// whether it contains a y.
const NumberField kNumberFields[] = {
    {kColOob, 0, 255},          {kColIdTag, 0, 255},         {kColIcon, -32768, 32767},
    {kColDesertIcon, -32768, 32767}, {kColWinterIcon, -32768, 32767}, {kColMorale, 0, 255},
    {kColExperience, 0, 255},   {kColMen, 0, 255},           {kColOobIndex, 0, kOobUnitEntries - 1},
};

// Reads up to the first zero byte, or the whole field when there is none.
QString UnitName(const UnitRecord& unit) {
  return QString::fromLatin1(unit.name, static_cast<int>(strnlen(unit.name, sizeof unit.name)));
}

// Clears the whole field first, so a shorter name leaves no bytes of the old one. At most
// kUnitNameLength Latin-1 bytes are kept.
void SetUnitName(UnitRecord& unit, const QString& text) {
  const QByteArray bytes = text.toLatin1().left(kUnitNameLength);
  std::memset(unit.name, 0, sizeof unit.name);
  std::memcpy(unit.name, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// An empty hint sets no tool tip.
QPushButton* MakeButton(const QString& caption, const char* name, const QString& hint, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (!hint.isEmpty()) toolkit::SetPlainToolTip(b, hint);
  b->setAutoDefault(false);
  return b;
}

QLabel* MakeLabel(const QString& text, const char* name, QWidget* parent) {
  auto* l = toolkit::PlainLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// The input limits of the grid's cells, by the mask its column asks for.
class MaskDelegate : public QStyledItemDelegate {
 public:
  MaskDelegate(TFormScenutilMain* main, QObject* parent) : QStyledItemDelegate(parent), main_(main) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return editor;
    // Only the first characters of the mask count: "c" caps a name at kUnitNameLength characters,
    // and "99" allows up to two digits. Every other column takes any text, and the save check
    // refuses what does not fit.
    const QString mask = main_->StringGridReportGetEditMask(index.column(), index.row());
    if (mask.startsWith('c')) {
      edit->setMaxLength(kUnitNameLength);
    } else if (mask.startsWith("99")) {
      // The pattern allows empty text, so the cell can be cleared while it is being typed in.
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), edit));
    }
    return editor;
  }

 private:
  TFormScenutilMain* main_;
};

// The files a save of the slot writes, resolved: the scenario, its title.
std::vector<std::string> SavedFilesOfSlot(int slot) {
  return {ResolvePath(scenwright::SlotContainerPath(slot)), ResolvePath(scenwright::SlotCompanionPath(slot, ".cmt"))};
}

// The file and the reason of a failed load, for its box; empty for a slot
// that was never used (no file of its own), which the list offers as free.
QString LoadFailureText(int slot) {
  const std::string canonical = scenwright::SlotContainerPath(slot);
  const std::vector<std::string> files = scenwright::SlotFileVariants(canonical);
  // With no file variant on disk, a slot that has neither companion file counts as never used and
  // gets no box. A slot that has a companion file is reported as missing its scenario.
  if (files.empty()) {
    if (!scenwright::SlotFileExists(scenwright::SlotCompanionPath(slot, ".cmt")) &&
        !scenwright::SlotFileExists(scenwright::SlotCompanionPath(slot, ".txt")))
      return {};
    return QString::fromLocal8Bit(canonical + ": " + std::strerror(ENOENT));
  }
  const std::string& file = files.front();
  // The loader leaves its reason for the last failure in gContainerError.
  std::string why = gContainerError;
  // A test for the prefix, not a search anywhere in the reason.
  if (why.rfind("cannot read", 0) == 0) {
    // The loader does not keep the system's reason: asked again here.
    if (FILE* f = OpenFileNoWait(file, "rb"))
      std::fclose(f);
    else
      why = std::strerror(errno);
  }
  // The loader names the file by its canonical name; the box names it once,
  // as it is on disk.
  for (size_t at = why.find(canonical); at != std::string::npos; at = why.find(canonical))
    why.replace(at, canonical.size(), "the file");
  // Worked example: a reason "cannot read X", where X is the canonical path, becomes "cannot read
  // the file". The box then shows "<name on disk>: cannot read the file".
  return QString::fromLocal8Bit(file + ": " + why);
}

}  // namespace

TFormScenutilMain::TFormScenutilMain(QWidget* parent) : QMainWindow(parent) {
  // -1 means the weapon slot has no problem and 0 means the ammunition has none;
  // CheckWeaponsAndAmmo resets both the same way before each check.
  for (auto& u : BadWeapon)
    for (auto& w : u) w = -1;
  for (auto& u : BadAmmo)
    for (auto& w : u)
      for (auto& a : w) a = 0;
  setObjectName("FormScenutilMain");
  setWindowTitle(kCaption);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  auto* fixer = new QWidget(PageControl1);
  fixer->setObjectName("TabSheetFixer");
  auto* renumber = new QWidget(PageControl1);
  renumber->setObjectName("TabSheetRenumber");
  PageControl1->addTab(fixer, "Scenario Fixer");
  PageControl1->addTab(renumber, "Renumber");
  setCentralWidget(PageControl1);
  // Builds the widgets before FormCreate and before the dialogs, because both use the grid, the
  // labels and the buttons.
  BuildFixerTab(fixer);
  BuildRenumberTab(renumber);
  PageControl1->setCurrentIndex(0);
  resize(1100, 760);
  // Centres the window on the primary screen's free area when there is a screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // NameSearchPos and ProblemFound start as declared; the problem label
  // and its button stay hidden until a report finds one.
  LabelProblem->setVisible(false);
  SpeedButtonproblemList->setVisible(false);

  // Each dialog is created once as a child of this window, and every later open reuses it.
  FormRenationalise = new TFormRenationalise(this);
  FormScenRenameUnits = new TFormScenRenameUnits(this);
  FormScenarioData = new TFormScenarioData(this);
  FormFormeditor = new TFormFormeditor(this);
  FormSearchIcon = new TFormSearchIcon(this);
  FormLeaderRandom = new TFormLeaderRandom(this);
  FormListProblemUnits = new TFormListProblemUnits(this);
  FormCUD = new TFormCUD(this);
  FormCreate();
}

TFormScenutilMain::~TFormScenutilMain() = default;

void TFormScenutilMain::BuildFixerTab(QWidget* page) {
  auto* outer = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;

  auto* left = new QVBoxLayout;
  ListBoxScennames = new QListWidget(page);
  ListBoxScennames->setObjectName("ListBoxScennames");
  // Captions run down in columns of fixed 230 by 18 cells, wrapping to a new column as the list is
  // resized.
  ListBoxScennames->setFlow(QListView::TopToBottom);
  ListBoxScennames->setWrapping(true);
  ListBoxScennames->setResizeMode(QListView::Adjust);
  ListBoxScennames->setUniformItemSizes(true);
  ListBoxScennames->setGridSize(QSize(230, 18));
  ListBoxScennames->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBoxScennames->setMinimumSize(700, 200);
  left->addWidget(ListBoxScennames);
  top->addLayout(left, 1);

  auto* right = new QGridLayout;
  ButtonTest = MakeButton("Load", "ButtonTest", "Load a Scenario to Fix", page);
  right->addWidget(ButtonTest, 0, 0);
  right->addWidget(MakeLabel("Selected:", "LabelSelectedCaption", page), 1, 0);
  LabelSelected = MakeLabel("None Selected", "LabelSelected", page);
  right->addWidget(LabelSelected, 1, 1, 1, 3);
  right->addWidget(MakeLabel("Loaded:", "LabelLoadedCaption", page), 2, 0);
  LabelLoaded = MakeLabel("None Selected", "LabelLoaded", page);
  right->addWidget(LabelLoaded, 2, 1, 1, 3);
  LabelNat1Name = MakeLabel("", "LabelNat1Name", page);
  LabelNat2Name = MakeLabel("", "LabelNat2Name", page);
  LabelBattleDate = MakeLabel("", "LabelBattleDate", page);
  LabelLength = MakeLabel("", "LabelLength", page);
  right->addWidget(LabelNat1Name, 3, 0, 1, 2);
  right->addWidget(LabelNat2Name, 3, 2, 1, 2);
  right->addWidget(LabelBattleDate, 4, 0, 1, 2);
  right->addWidget(LabelLength, 4, 2, 1, 2);

  SpeedButtonEdit = MakeButton("Nation", "SpeedButtonEdit", "Renationalise units, flags and victory hexes", page);
  SpeedButtonRename = MakeButton("Rename", "SpeedButtonRename", "Rename units (search and Replace)", page);
  SpeedButtonScenariodata = MakeButton("Scenario", "SpeedButtonScenariodata", "Edit Scenario data", page);
  SpeedButtonScenFormationEdit =
      MakeButton("Formations", "SpeedButtonScenFormationEdit", "Edit Formation and leader data", page);
  SpeedButtonIconSearch = MakeButton("Icon Search", "SpeedButtonIconSearch", "", page);
  SpeedButtonRandomLeaders = MakeButton("Ratings", "SpeedButtonRandomLeaders",
                                    "Adjust Morale, Experience and leader ratings", page);
  SpeedButtonCUD = MakeButton("Change", "SpeedButtonCUD", "Change Unit Data", page);
  SpeedButtonSave = MakeButton("Save", "SpeedButtonSave", "Save your changes", page);
  const QList<QPushButton*> edits = {SpeedButtonEdit,       SpeedButtonRename,
                                     SpeedButtonScenariodata, SpeedButtonScenFormationEdit,
                                     SpeedButtonIconSearch, SpeedButtonRandomLeaders,
                                     SpeedButtonCUD,        SpeedButtonSave};
  // Eight buttons in two grid rows of four, starting at row 5. For example, the sixth button (i =
  // 5) goes to row 6, column 1.
  for (int i = 0; i < edits.size(); ++i) right->addWidget(edits[i], 5 + i / 4, i % 4);

  LabelProblem = MakeLabel("Problem Unit(s) Found", "LabelProblem", page);
  LabelProblem->setStyleSheet("QLabel { color: red; font-weight: bold; }");
  right->addWidget(LabelProblem, 7, 0, 1, 2);
  SpeedButtonproblemList = MakeButton("List Problem Units", "SpeedButtonproblemList", "", page);
  right->addWidget(SpeedButtonproblemList, 7, 2, 1, 2);

  EditNameSearch = new QLineEdit(page);
  EditNameSearch->setObjectName("EditNameSearch");
  right->addWidget(EditNameSearch, 8, 0, 1, 2);
  SpeedButton1 = MakeButton("Name Search", "SpeedButton1", "", page);
  right->addWidget(SpeedButton1, 8, 2);

  right->addWidget(MakeLabel("Scenario Name", "LabelScenarioName", page), 9, 0);
  EditScenarioName = new QLineEdit(page);
  EditScenarioName->setObjectName("EditScenarioName");
  EditScenarioName->setMaxLength(kTitleLength);
  right->addWidget(EditScenarioName, 9, 1, 1, 3);
  BitBtnClose = MakeButton("Close", "BitBtnClose", "", page);
  right->addWidget(BitBtnClose, 10, 3);
  top->addLayout(right);
  outer->addLayout(top);

  // Row 0 holds the headers, and unit u sits on row u + 1; every method here converts between the
  // two this way.
  StringGridReport = new QTableWidget(kReportRows, kReportColumns, page);
  StringGridReport->setObjectName("StringGridReport");
  StringGridReport->verticalHeader()->setDefaultSectionSize(20);
  StringGridReport->setWordWrap(false);
  StringGridReport->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Any cell can be edited by typing. Items in row 0 and column 0 are made not editable when
  // SetCell creates them.
  StringGridReport->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StringGridReport->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // The delegate asks this window for each column's edit mask.
  StringGridReport->setItemDelegate(new MaskDelegate(this, StringGridReport));
  for (int c = 0; c < kReportColumns; ++c) StringGridReport->setColumnWidth(c, kColumns[c].width);
  FreezeFixedRowAndColumn(StringGridReport);
  outer->addWidget(StringGridReport, 1);

  // A selection change updates the Selected label and whether Load is enabled; a double-click
  // loads the slot.
  connect(ListBoxScennames, &QListWidget::itemSelectionChanged, this,
          [this] { ListBoxScennamesClick(); });
  connect(ListBoxScennames, &QListWidget::itemDoubleClicked, this,
          [this] { ListBoxScennamesDblClick(); });
  connect(ButtonTest, &QPushButton::clicked, this, [this] { ButtonTestClick(); });
  connect(SpeedButtonEdit, &QPushButton::clicked, this, [this] { SpeedButtonEditClick(); });
  connect(SpeedButtonRename, &QPushButton::clicked, this, [this] { SpeedButtonRenameClick(); });
  connect(SpeedButtonScenariodata, &QPushButton::clicked, this,
          [this] { SpeedButtonScenariodataClick(); });
  connect(SpeedButtonScenFormationEdit, &QPushButton::clicked, this,
          [this] { SpeedButtonScenFormationEditClick(); });
  connect(SpeedButtonIconSearch, &QPushButton::clicked, this, [this] { SpeedButtonIconSearchClick(); });
  connect(SpeedButtonRandomLeaders, &QPushButton::clicked, this,
          [this] { SpeedButtonRandomLeadersClick(); });
  connect(SpeedButtonCUD, &QPushButton::clicked, this, [this] { SpeedButtonCUDClick(); });
  connect(SpeedButtonproblemList, &QPushButton::clicked, this,
          [this] { SpeedButtonproblemListClick(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButtonSave, &QPushButton::clicked, this, [this] { SpeedButtonSaveClick(); });
  connect(BitBtnClose, &QPushButton::clicked, this, [this] { BitBtnCloseClick(); });
  // Alt+A loads, wherever the focus is.
  auto* loadKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), this);
  // A shortcut of the whole window, so it works from the grid and the boxes too.
  connect(loadKey, &QShortcut::activated, this, [this] { ButtonTestClick(); });
}

void TFormScenutilMain::FormCreate() {
  setToolTipDuration(-1);
  InitGameData();
  FillScenarioList();
  // Setting the row count again keeps the grid at its fixed size before ResetReportGrid fills it.
  StringGridReport->setRowCount(kReportRows);
  ResetReportGrid();
  // Every editing button starts disabled and stays so until a slot loads. Load waits for a
  // loadable slot to be selected.
  for (QPushButton* b : {SpeedButtonEdit, SpeedButtonSave, SpeedButtonRename, SpeedButtonScenariodata})
    b->setEnabled(false);
  // -1 means no scenario is loaded. HasUnsavedEdits, the save and FollowLoadedScenario test for
  // it.
  LoadedSlot = -1;
  FillSlotLists();
  SourceSlot = TargetSlot = -1;
  for (QPushButton* b : {ButtonTest, SpeedButtonScenFormationEdit, SpeedButtonIconSearch,
                         SpeedButtonRandomLeaders, SpeedButtonCUD})
    b->setEnabled(false);
}

// A cell that has never had an item reads as empty text.
QString TFormScenutilMain::Cell(int row, int column) const {
  const QTableWidgetItem* item = StringGridReport->item(row, column);
  return item ? item->text() : QString();
}

// Records the text in shown_, but only for a cell inside the grid. shown_ is sized on the first
// write. Text the user types does not come here, so shown_ and a cell's text differ only where the
// user typed, or where RestoreTypedCells put typed text back.
void TFormScenutilMain::SetCell(int row, int column, const QString& text) {
  if (row >= 0 && row < kReportRows && column >= 0 && column < kReportColumns) {
    if (shown_.empty()) shown_.resize(static_cast<size_t>(kReportRows) * kReportColumns);
    shown_[static_cast<size_t>(row) * kReportColumns + column] = text;
  }
  QTableWidgetItem* item = StringGridReport->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    // The header row and the unit numbers are fixed.
    if (row == 0 || column == 0) {
      // Enabled but neither selectable nor editable, with the button colour, so headers and unit
      // numbers cannot be typed over.
      item->setFlags(Qt::ItemIsEnabled);
      item->setBackground(QApplication::palette().button());
    }
    StringGridReport->setItem(row, column, item);
  }
  item->setText(text);
}

// The mask is chosen by the header text in row 0, not by the column constant; the row is not used.
QString TFormScenutilMain::StringGridReportGetEditMask(int column, int /*row*/) const {
  if (column < 0 || column >= kReportColumns) return {};
  const QString header = Cell(0, column);
  if (header == "Name*") return "ccccccccccccccc;0; ";
  if (header == "OOB*" || header == "id tag*") return "99;0; ";
  return {};
}

// The list's row number is taken as the slot number when loading, so the captions must come one
// per slot, in slot order.
void TFormScenutilMain::FillScenarioList() {
  ListBoxScennames->setUpdatesEnabled(false);
  ListBoxScennames->clear();
  for (const QString& caption : scenwright::SlotCaptions()) ListBoxScennames->addItem(caption);
  ListBoxScennames->setUpdatesEnabled(true);
}

// A slot outside the range fails before anything is read. LoadedSlot changes only when the load
// succeeds.
bool TFormScenutilMain::LoadScenarioSlot(int slot) {
  if (slot < 0 || slot >= scenwright::kScenarioSlots) return false;
  if (!LoadContainer(SAVE_SCENARIO, slot, 0, gDefaultChunks)) return false;
  RefreshLoadedBattle();
  LoadedSlot = slot;
  return true;
}

// Every cell goes through SetCell, so shown_ matches the grid afterwards and no typed cells
// remain. The problem flag, its label and its button are cleared with it.
void TFormScenutilMain::ResetReportGrid() {
  StringGridReport->setUpdatesEnabled(false);
  for (int r = 0; r < StringGridReport->rowCount(); ++r)
    for (int c = 0; c < kReportColumns; ++c) SetCell(r, c, QString());
  for (int c = 0; c < kReportColumns; ++c) SetCell(0, c, kColumns[c].header);
  StringGridReport->setUpdatesEnabled(true);
  LabelProblem->setVisible(false);
  SpeedButtonproblemList->setVisible(false);
  ProblemFound = false;
}

// Callers reset the grid first, so the rows of unused slots keep only their number and the
// INACTIVE name.
void TFormScenutilMain::FillReport() {
  // Cleared first, so unused slots read as icon 0.
  std::memset(gSavedIcons, 0, sizeof gSavedIcons);
  // Run first, so BadWeapon and BadAmmo describe the tables now loaded.
  CheckWeaponsAndAmmo();
  StringGridReport->setUpdatesEnabled(false);
  for (int u = 0; u < kMaxUnits; ++u) {
    const int row = u + 1;
    SetCell(row, kColUnit, QString::number(u));
    UnitRecord& unit = gUnit[u];
    if (!unit.inUse) {
      SetCell(row, kColName, kInactive);
      continue;
    }
    SetCell(row, kColName, UnitName(unit));
    SetCell(row, kColPlayer, QString::number(unit.side));
    // The cell shows the stored nation before it is held in range. For example, a stored 200 (with
    // 200 at or past kNationCount) shows OOB "200", while gUnit gets nation 0 and the Nation
    // column names nation 0. LoadSelectedSlot takes its snapshot after this repair.
    SetCell(row, kColOob, QString::number(unit.nation));
    if (unit.nation >= kNationCount) unit.nation = 0;
    SetCell(row, kColNation, QString::fromStdString(NationName(unit.nation)));
    SetCell(row, kColChanged, unit.edited ? "Yes" : "No");
    SetCell(row, kColAuxiliary, unit.auxiliary ? "Yes" : "No");
    SetCell(row, kColIdTag, QString::number(unit.flagNation));
    // Icons are shown as signed 16-bit numbers and kept as their 16-bit pattern, so -1 shows "-1"
    // and is kept in gSavedIcons as 65535.
    const int16_t icon = unit.icon, desert = unit.desertIcon, winter = unit.winterIcon;
    SetCell(row, kColIcon, QString::number(icon));
    SetCell(row, kColDesertIcon, QString::number(desert));
    SetCell(row, kColWinterIcon, QString::number(winter));
    gSavedIcons[0][u] = static_cast<uint16_t>(icon);
    gSavedIcons[1][u] = static_cast<uint16_t>(desert);
    gSavedIcons[2][u] = static_cast<uint16_t>(winter);

    const int formation = unit.formation;
    // A formation number at or past kMaxFormations is given to FormationLetter as -1.
    const QString letters = QString::fromLatin1(FormationLetter(static_cast<int16_t>(
        formation < kMaxFormations ? formation : -1)));
    // The arguments fill %1, then both %2, then %3. For example, formation 12 with letters "AB"
    // and member 3 gives "12 - AB [AB3]".
    SetCell(row, kColFormation, QString("%1 - %2 [%2%3]").arg(formation).arg(letters).arg(unit.member));
    // A unit leads only when its formation exists and names it as the headquarters unit.
    const bool leads = formation < kMaxFormations && gForm[formation].hqUnit == u;
    SetCell(row, kColFormLeader,
            leads ? QString("Yes [%1 - %2]").arg(formation).arg(letters) : QString("No"));
    SetCell(row, kColExperience, QString::number(unit.experience));
    SetCell(row, kColMorale, QString::number(unit.morale));
    SetCell(row, kColMen, QString::number(unit.men));
    SetCell(row, kColOobIndex, QString::number(unit.oobEntry));

    // The order-of-battle check comes first. A weapon or ammunition problem then replaces the cell
    // with a text that says which kind.
    SetCell(row, kColProblem, IsOobTypeMissing(unit.nation, unit.oobEntry) ? "Yes" : "No");
    bool weaponProblem = false, ammoProblem = false;
    for (int j = 0; j < 4; ++j) {
      if (BadWeapon[u][j] >= 0) weaponProblem = true;
      for (int k = 0; k < 4; ++k)
        if (BadAmmo[u][j][k]) ammoProblem = true;
    }
    // IsOobTypeMissing raises ProblemFound as well, so the label also appears for units whose type
    // is missing.
    if (weaponProblem || ammoProblem) ProblemFound = true;
    if (weaponProblem && ammoProblem)
      SetCell(row, kColProblem, "Yes - Wpn + Ammo");
    else if (ammoProblem)
      SetCell(row, kColProblem, "Yes - Ammo ");
    else if (weaponProblem)
      SetCell(row, kColProblem, "Yes - Wpn ");
  }
  StringGridReport->setUpdatesEnabled(true);
  LabelProblem->setVisible(ProblemFound);
  SpeedButtonproblemList->setVisible(ProblemFound);
}

void TFormScenutilMain::CheckWeaponsAndAmmo() {
  // Each run starts from no problems, so a unit repaired since the last report is no longer
  // flagged.
  for (auto& u : BadWeapon)
    for (auto& w : u) w = -1;
  std::memset(BadAmmo, 0, sizeof BadAmmo);
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& unit = gUnit[u];
    if (!unit.inUse) continue;
    const bool fighter = IsFighterAircraftClass(unit.unitClass);
    for (int j = 0; j < 4; ++j) {
      const int w = unit.weaponSlot[j];
      // A weapon slot number of 0 or below is an empty slot and is not checked.
      if (w <= 0) continue;
      const int he = unit.ammo[j][AMMO_HE], ap = unit.ammo[j][AMMO_AP];
      const int sabot = unit.ammo[j][AMMO_SABOT], heat = unit.ammo[j][AMMO_HEAT];
      const int rounds = he + ap + sabot + heat;
      // A number past the weapon table names no weapon at all.
      if (!IsWeaponIndex(w)) {
        // Not looked up in gWeaponSlots, so a number past the table is never used as an index.
        BadWeapon[u][j] = w;
        continue;
      }
      const WeaponSlot& weapon = gWeaponSlots[w];
      const bool named = weapon.name[0] != 0;
      // A slot is flagged when it has rounds but its weapon has no name, or when its named weapon
      // has no rounds.
      if ((!named && rounds > 0) || (named && rounds == 0)) BadWeapon[u][j] = w;
      const int apPen = weapon.penetration[AMMO_AP];
      // Units of the classes IsFighterAircraftClass accepts are exempt from the AP check.
      if (ap > 0 && !fighter && (apPen == 0 || (apPen == 222 && weapon.penetration[AMMO_HEAT] == 0)))
        BadAmmo[u][j][AMMO_AP] = 1;
      // Sabot and HEAT are checked only in the first weapon slot.
      if (j == 0 && sabot > 0 && weapon.penetration[AMMO_SABOT] == 0) BadAmmo[u][0][AMMO_SABOT] = 1;
      if (j == 0 && heat > 0 && weapon.penetration[AMMO_HEAT] == 0) BadAmmo[u][0][AMMO_HEAT] = 1;
      // HE rounds are flagged when the weapon's HE kill value is 0.
      if (he > 0 && weapon.kill[AMMO_HE] == 0) BadAmmo[u][j][AMMO_HE] = 1;
    }
  }
}

bool TFormScenutilMain::IsOobTypeMissing(int nation, int index) {
  // The index comes from the scenario or from the grid: only an entry of
  // the file's unit columns is looked up. A nation whose file cannot be
  // read has no type to confirm.
  const uint8_t* image = index >= 0 && index < kOobUnitEntries ? LoadOobFile(nation) : nullptr;
  // Each entry's name starts at kOobUnitName plus kOobNameLength times the index. A zero first
  // byte there, a file that cannot be read, or an index out of range all count as missing and
  // raise ProblemFound.
  if (!image || image[kOobUnitName + static_cast<size_t>(kOobNameLength) * index] == 0) {
    ProblemFound = true;
    return true;
  }
  return false;
}

// These four classes are the only ones exempt from the AP penetration check.
bool TFormScenutilMain::IsFighterAircraftClass(int c) { return c == 44 || c == 214 || c == 215 || c == 223; }

// Worked example: the user typed morale 80 over a shown 60. If the Ratings dialog then sets that
// unit to 72, the cell shows 72, because shown_ no longer holds 60. If the dialog left the unit
// alone, the typed 80 comes back.
void TFormScenutilMain::RefreshRatingColumns() {
  const std::vector<TypedCell> typed = TypedCells();
  for (int u = 0; u < kMaxUnits; ++u) {
    const bool used = gUnit[u].inUse;
    // Unused slots get empty cells here, matching what FillReport leaves for them.
    SetCell(u + 1, kColExperience, used ? QString::number(gUnit[u].experience) : QString());
    SetCell(u + 1, kColMorale, used ? QString::number(gUnit[u].morale) : QString());
  }
  RestoreTypedCells(typed);
}

// Used after a dialog changes gUnit: typed cells survive wherever the dialog left the stored value
// as it was.
void TFormScenutilMain::RebuildReport() {
  const std::vector<TypedCell> typed = TypedCells();
  ResetReportGrid();
  FillReport();
  RestoreTypedCells(typed);
}

std::vector<TFormScenutilMain::TypedCell> TFormScenutilMain::TypedCells() const {
  std::vector<TypedCell> cells;
  // Before the first SetCell there is nothing to compare against, so no cell counts as typed.
  if (shown_.empty()) return cells;
  // Row 0 and column 0 are skipped because they cannot be edited.
  for (int r = 1; r < kReportRows; ++r)
    for (int c = 1; c < kReportColumns; ++c) {
      const QString& shown = shown_[static_cast<size_t>(r) * kReportColumns + c];
      const QString text = Cell(r, c);
      // Keeps both the typed text and the text it was typed over, for RestoreTypedCells to check.
      if (text != shown) cells.push_back({r, c, text, shown});
    }
  return cells;
}

void TFormScenutilMain::RestoreTypedCells(const std::vector<TypedCell>& cells) {
  for (const TypedCell& cell : cells) {
    // Text typed on a row whose unit is no longer in use is dropped.
    if (!gUnit[cell.row - 1].inUse) continue;
    // A cell whose shown value changed in the rebuild takes the new value instead of the typed
    // text.
    if (shown_[static_cast<size_t>(cell.row) * kReportColumns + cell.column] != cell.shown) continue;
    // Not through SetCell: the report still shows its own value there, and
    // the cell stays a typed one.
    if (QTableWidgetItem* item = StringGridReport->item(cell.row, cell.column)) item->setText(cell.text);
  }
}

// The raw bytes of the tables a save writes, in a fixed order. Comparing them with loadedTables_
// finds any change a dialog made to them.
std::vector<uint8_t> TFormScenutilMain::TableBytes() {
  std::vector<uint8_t> bytes;
  auto add = [&bytes](const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  add(gUnit, sizeof gUnit);
  add(gForm, sizeof gForm);
  add(gLeader, sizeof gLeader);
  add(&gScenario, sizeof gScenario);
  add(&gMoney, sizeof gMoney);
  add(&gSpent, sizeof gSpent);
  return bytes;
}

bool TFormScenutilMain::HasUnsavedEdits() const {
  // With nothing loaded there is nothing to lose.
  if (LoadedSlot < 0) return false;
  // Save writes a changed name box as the slot's title, so a changed name
  // is an edit like any other.
  if (EditScenarioName->text() != loadedName_) return true;
  // A briefing kept with OK in Scenario Data but not yet written counts as an edit.
  if (FormScenarioData->HasUnsavedBriefing()) return true;
  // Only after a save into this slot: a file that NotedFileReplaced reports as replaced counts as
  // unsaved.
  if (savedHere_)
    for (const std::string& file : SavedFilesOfSlot(LoadedSlot))
      if (NotedFileReplaced(file)) return true;
  // Typed cells are checked before the table bytes, which are compared last.
  return !TypedCells().empty() || TableBytes() != loadedTables_;
}

bool TFormScenutilMain::ConfirmDiscardEdits() {
  if (!HasUnsavedEdits()) return true;
  // Returns what the user chose in the discard question.
  return toolkit::AgreeToDiscard(
      this, QString("The changes to %1 are not saved.\nDiscard them?").arg(LabelLoaded->text()));
}

void TFormScenutilMain::closeEvent(QCloseEvent* event) {
  // An ignored event keeps the window open, with its dialogs and edits as they were.
  if (!ConfirmDiscardEdits()) {
    event->ignore();
    return;
  }
  // The non-modal dialogs are closed before the window closes.
  CloseOpenDialogs();
  QMainWindow::closeEvent(event);
}

void TFormScenutilMain::ApplyRenationalise() {
  const int from = FormRenationalise->FromNation;
  // The target nation is kept as a byte, as the nation fields are.
  const uint8_t to = static_cast<uint8_t>(FormRenationalise->ToNation);
  // A unit goes by the nation its row shows: one typed over the stored
  // value is the user's, and is matched, kept or replaced as shown.
  std::vector<int> changed;
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& unit = gUnit[u];
    if (!unit.inUse) continue;
    // A cell holding no number falls back to the stored nation.
    if (scendlg::CellNumber(Cell(u + 1, kColOob)).value_or(unit.nation) != from) continue;
    unit.nation = to;
    // The flag nation follows only when the dialog asks for it.
    if (FormRenationalise->ChangeIdTag) unit.flagNation = to;
    changed.push_back(u);
  }
  // Every nation in the scenario header, and every objective owner, equal to the source nation is
  // changed, not only those of the moved units.
  if (FormRenationalise->ChangeVictoryHexes) {
    for (uint8_t& nation : gScenario.nation)
      if (nation == from) nation = to;
    for (uint8_t& owner : gScenario.objectiveOwner)
      if (owner == from) owner = to;
  }
  // Rebuilt first, so other typed cells survive. ShowChangedRows then writes the new values over
  // the rows that were changed.
  RebuildReport();
  // -1 matches none of the columns ShowChangedRows handles, so the id tag cells stay as they are.
  ShowChangedRows(changed, {kColOob, FormRenationalise->ChangeIdTag ? kColIdTag : -1});
}

void TFormScenutilMain::ShowChangedRows(const std::vector<int>& units,
                                        std::initializer_list<int> columns) {
  // The rebuild keeps a typed cell whose stored value the dialog left as
  // it was; on a row the dialog changed, its new value is what shows.
  for (const int u : units) {
    const UnitRecord& unit = gUnit[u];
    for (const int column : columns) {
      // Only the Name, OOB and id tag columns are handled; any other column passed in is ignored.
      if (column == kColName) SetCell(u + 1, column, UnitName(unit));
      if (column == kColOob) SetCell(u + 1, column, QString::number(unit.nation));
      if (column == kColIdTag) SetCell(u + 1, column, QString::number(unit.flagNation));
    }
  }
}

void TFormScenutilMain::ApplyRename() {
  const QString target = FormScenRenameUnits->EditTargetName->text().trimmed();
  const QString name = FormScenRenameUnits->EditNewName->text().trimmed();
  // The boxes show the trimmed text that was used.
  FormScenRenameUnits->EditTargetName->setText(target);
  FormScenRenameUnits->EditNewName->setText(name);
  // A unit in use goes by the name its row shows, as for the nations.
  std::vector<int> changed;
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& unit = gUnit[u];
    // A unit not in use has no name on its row, so its stored name is compared. It is renamed as
    // well, but it is not shown.
    const QString shown = unit.inUse ? Cell(u + 1, kColName) : UnitName(unit);
    // The whole name must match, without regard to case. For example, "tank" matches "Tank" but
    // not "Tank Co".
    if (shown.compare(target, Qt::CaseInsensitive) != 0) continue;
    // The new name is cut to kUnitNameLength bytes.
    SetUnitName(unit, name);
    if (unit.inUse) changed.push_back(u);
  }
  RebuildReport();
  ShowChangedRows(changed, {kColName});
}

// Finds the first offending cell, taking units in order and, within a unit, the fields in
// kNumberFields order. Only units in use are checked, and the outputs are written only when a cell
// is found.
bool TFormScenutilMain::FindOutOfRangeCell(int* row, int* column, QString* message) const {
  for (int u = 0; u < kMaxUnits; ++u) {
    if (!gUnit[u].inUse) continue;
    for (const NumberField& f : kNumberFields) {
      const QString text = Cell(u + 1, f.column);
      if (scendlg::CellFits(text, f.low, f.high)) continue;
      *row = u + 1;
      *column = f.column;
      *message = scendlg::RefusedEntry(QString("Unit %1").arg(u), kColumns[f.column].header, text, f.low, f.high);
      return true;
    }
  }
  return false;
}

bool TFormScenutilMain::StoreReportAndSave(int slot) {
  if (slot < 0 || slot >= scenwright::kScenarioSlots) return false;
  int row = 0, column = 0;
  QString message;
  // Refuses without a message here; SpeedButtonSaveClick shows the message and moves to the cell
  // before it calls this.
  if (FindOutOfRangeCell(&row, &column, &message)) return false;
  // Every save sets this header field to 1.
  gScenario.scenarioBattle = 1;
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& unit = gUnit[u];
    if (!unit.inUse) continue;
    const int r = u + 1;
    auto number = [&](int col) { return scendlg::CellNumber(Cell(r, col)); };
    // The name is written from its cell for every unit in use, whether or not it was typed.
    SetUnitName(unit, Cell(r, kColName));
    // A nation at or past kNationCount is stored as 0, as FillReport repairs it.
    if (const auto v = number(kColOob)) unit.nation = static_cast<uint8_t>(*v >= kNationCount ? 0 : *v);
    if (const auto v = number(kColIdTag)) unit.flagNation = static_cast<uint8_t>(*v);
    bool iconChanged = false;
    if (const auto v = number(kColIcon)) unit.icon = static_cast<int16_t>(*v);
    // Compared with the icons FillReport read, not with the cell. For example, an icon typed as
    // 300 over 120, or one replaced by Icon Search, marks the unit changed.
    if (static_cast<uint16_t>(unit.icon) != gSavedIcons[0][u]) iconChanged = true;
    if (const auto v = number(kColDesertIcon)) unit.desertIcon = static_cast<int16_t>(*v);
    if (static_cast<uint16_t>(unit.desertIcon) != gSavedIcons[1][u]) iconChanged = true;
    if (const auto v = number(kColWinterIcon)) unit.winterIcon = static_cast<int16_t>(*v);
    if (static_cast<uint16_t>(unit.winterIcon) != gSavedIcons[2][u]) iconChanged = true;
    if (iconChanged) unit.edited = 1;
    if (const auto v = number(kColMorale)) unit.morale = static_cast<uint8_t>(*v);
    if (const auto v = number(kColExperience)) unit.experience = static_cast<uint8_t>(*v);
    if (const auto v = number(kColMen)) unit.men = static_cast<uint8_t>(*v);
    if (const auto v = number(kColOobIndex)) unit.oobEntry = static_cast<uint16_t>(*v);
    const QString changed = Cell(r, kColChanged);
    // When no icon changed, the Changed? cell decides: any text containing a y in either case
    // gives 1, other text gives 0, and an empty cell keeps the stored flag.
    if (!iconChanged && !changed.isEmpty()) unit.edited = changed.toLower().contains('y') ? 1 : 0;
    // Rewritten through SetCell, so this cell no longer counts as typed.
    SetCell(r, kColOobIndex, QString::number(unit.oobEntry));
  }
  return SaveContainer(SAVE_SCENARIO, slot, 0, gDefaultChunks);
}

// The eight editing buttons only; Load is enabled by the list selection.
void TFormScenutilMain::EnableLoadedButtons(bool loaded) {
  for (QPushButton* b : {SpeedButtonEdit, SpeedButtonSave, SpeedButtonRename, SpeedButtonScenariodata,
                         SpeedButtonScenFormationEdit, SpeedButtonIconSearch, SpeedButtonRandomLeaders,
                         SpeedButtonCUD})
    b->setEnabled(loaded);
}

void TFormScenutilMain::ListBoxScennamesClick() {
  const QList<QListWidgetItem*> selected = ListBoxScennames->selectedItems();
  if (selected.isEmpty()) {
    LabelSelected->setText("None Selected");
    ButtonTest->setEnabled(false);
    return;
  }
  LabelSelected->setText(selected.first()->text());
  // A slot whose caption contains kUnused cannot be loaded.
  ButtonTest->setEnabled(!selected.first()->text().contains(kUnused));
}

void TFormScenutilMain::ListBoxScennamesDblClick() {
  // An exception thrown by a load from a double-click goes no further than this handler.
  try {
    ButtonTestClick();
  } catch (...) {
  }
}

void TFormScenutilMain::ButtonTestClick() {
  if (ListBoxScennames->selectedItems().isEmpty()) return;
  // The briefing is dropped and the slot loaded only after the user agrees to lose the edits.
  if (!ConfirmDiscardEdits()) return;
  FormScenarioData->DropUnsavedBriefing();
  LoadSelectedSlot();
}

void TFormScenutilMain::LoadSelectedSlot() {
  const QList<QListWidgetItem*> selected = ListBoxScennames->selectedItems();
  if (selected.isEmpty()) return;
  // The row number is used as the slot number.
  const int slot = ListBoxScennames->row(selected.first());
  // Reset first, so a failed load leaves an empty report.
  ResetReportGrid();
  // Cleared on every load; SpeedButtonSaveClick sets it again after its reload.
  savedHere_ = false;
  if (!LoadScenarioSlot(slot)) {
    const QString why = LoadFailureText(slot);
    ShowNoSlotLoaded();
    // A slot that was never used fails without a box.
    if (!why.isEmpty()) toolkit::ShowWriteFailure(this, "The scenario could not be loaded.", why);
    return;
  }
  // Named as it stands, not as the list drew it: another program may have
  // saved another scenario there since.
  LabelLoaded->setText(scenwright::SlotCaption(slot));
  ReadScenarioComment(slot);
  // The title file as it stands, for a later save to know whether another
  // program wrote it since (the lists read titles too, but take nothing in
  // hand).
  NoteFileAsItStands(SavedFilesOfSlot(slot)[1]);
  // The title bytes as loaded, which a save keeps when the name box is left unchanged.
  loadedTitle_ = QByteArray(gScenarioTitle, static_cast<qsizetype>(strnlen(gScenarioTitle, sizeof gScenarioTitle)));
  FillReport();
  EnableLoadedButtons(true);
  // Set before the name and the snapshot are taken, and before FollowLoadedScenario, which refills
  // the open dialogs only while a slot is loaded.
  LoadedSlot = slot;
  ShowScenarioLabels();
  EditScenarioName->setText(LabelLoaded->text());
  // The box holds the caption, and loadedName_ matches it, so no name change counts until the user
  // types one.
  loadedName_ = EditScenarioName->text();
  // What a later question about unsaved changes compares against, taken
  // after the report repaired what it repairs.
  loadedTables_ = TableBytes();
  // Open dialogs show the newly loaded scenario.
  FollowLoadedScenario();
}

void TFormScenutilMain::ShowNoSlotLoaded() {
  ResetReportGrid();
  LabelLoaded->setText("None Loaded");
  EnableLoadedButtons(false);
  LoadedSlot = -1;
  savedHere_ = false;
  LabelNat1Name->clear();
  LabelNat2Name->clear();
  LabelBattleDate->clear();
  LabelLength->setText("Length: ");
  EditScenarioName->setText(LabelLoaded->text());
  loadedName_ = EditScenarioName->text();
  // With LoadedSlot at -1, HasUnsavedEdits reports nothing, and FollowLoadedScenario closes the
  // non-modal dialogs.
  loadedTitle_.clear();
  loadedTables_.clear();
  FormScenarioData->DropUnsavedBriefing();
  FollowLoadedScenario();
}

// These three dialogs are the non-modal ones; the others run modally and close before control
// returns here.
void TFormScenutilMain::CloseOpenDialogs() {
  for (QDialog* d : std::initializer_list<QDialog*>{FormCUD, FormSearchIcon, FormListProblemUnits})
    if (d->isVisible()) d->close();
}

void TFormScenutilMain::FollowLoadedScenario() {
  if (LoadedSlot < 0) {
    CloseOpenDialogs();
    return;
  }
  // Filled again as on opening: a ticked row, a search result or a listed
  // problem of the scenario before is gone with it.
  if (FormCUD->isVisible()) FormCUD->ShowLoadedScenario();
  if (FormSearchIcon->isVisible()) FormSearchIcon->FormShow();
  if (FormListProblemUnits->isVisible()) FormListProblemUnits->FormShow();
}

void TFormScenutilMain::ShowScenarioLabels() {
  LabelNat1Name->setText(QString::fromStdString(NationName(gScenario.nation[0])));
  LabelNat2Name->setText(QString::fromStdString(NationName(gScenario.nation[1])));
  const int month = gScenario.month, year = gScenario.year;
  // Years below 100 show as 19xx and later ones as 20xx. For example, month 6 of year 44 shows
  // "06/1944", and of year 105 shows "06/2005".
  LabelBattleDate->setText(year < 100 ? QString::asprintf("%2.2d/19%2.2d", month, year)
                                      : QString::asprintf("%2.2d/20%2.2d", month, year - 100));
  LabelLength->setText(QString("Length: %1").arg(gScenario.gameLength));
}

// The labels show the scenario header as the dialogs leave it.
void TFormScenutilMain::SpeedButtonEditClick() {
  // The changes are applied only when the dialog is accepted.
  if (scenwright::RunModal(*FormRenationalise) == QDialog::Accepted) {
    ApplyRenationalise();
    ShowScenarioLabels();
  }
}

void TFormScenutilMain::SpeedButtonRenameClick() {
  if (scenwright::RunModal(*FormScenRenameUnits) == QDialog::Accepted) ApplyRename();
}

// The labels are refreshed whatever the dialog's result.
void TFormScenutilMain::SpeedButtonScenariodataClick() {
  scenwright::RunModal(*FormScenarioData);
  ShowScenarioLabels();
}

void TFormScenutilMain::SpeedButtonScenFormationEditClick() { scenwright::RunModal(*FormFormeditor); }

void TFormScenutilMain::SpeedButtonIconSearchClick() {
  // An already visible search dialog is left where it is, without being raised.
  if (!FormSearchIcon->isVisible()) FormSearchIcon->show();
}

void TFormScenutilMain::SpeedButtonRandomLeadersClick() {
  if (scenwright::RunModal(*FormLeaderRandom) == QDialog::Accepted) RefreshRatingColumns();
}

void TFormScenutilMain::SpeedButtonCUDClick() {
  if (FormCUD->isVisible()) {
    FormCUD->raise();
    FormCUD->activateWindow();
  } else {
    FormCUD->show();
  }
}

void TFormScenutilMain::SpeedButtonproblemListClick() {
  if (FormListProblemUnits->isVisible()) {
    FormListProblemUnits->raise();
    FormListProblemUnits->activateWindow();
  } else {
    FormListProblemUnits->show();
  }
}

// Worked example: with matches at units 5 and 40 and NameSearchPos at 5, the search finds 40, and
// the next search wraps round to find 5. The unit at the start position is not examined again, so
// a single match is found once and then stays selected. Inactive rows are searched too, by their
// INACTIVE text.
void TFormScenutilMain::SpeedButton1Click() {
  if (EditNameSearch->text().isEmpty()) return;
  // Matches part of a name, without regard to case.
  const QString key = EditNameSearch->text().trimmed().toLower();
  const int start = NameSearchPos;
  bool found = false;
  for (int u = start + 1; u < kMaxUnits && !found; ++u) {
    NameSearchPos = u;
    found = Cell(u + 1, kColName).toLower().contains(key);
  }
  for (int u = 0; u < start && !found; ++u) {
    NameSearchPos = u;
    found = Cell(u + 1, kColName).toLower().contains(key);
  }
  // When nothing matches, NameSearchPos is left on the last unit tried and the current cell does
  // not move.
  if (!found) return;
  StringGridReport->setCurrentCell(NameSearchPos + 1, kColName);
  StringGridReport->setFocus();
}

void TFormScenutilMain::SpeedButtonSaveClick() {
  if (LoadedSlot < 0) return;
  // A scenario (or its title) another program saved since the load is not
  // written over behind a question that does not say so.
  if (!toolkit::MayWriteOver(this, SavedFilesOfSlot(LoadedSlot), [this] {
        // The question to ask before writing over the slot's two files; declining it leaves
        // everything unsaved.
        return TheDesktop().ShowMessage(this, MessageKind::Question, "Save these edits?",
                                        kButtonOk | kButtonCancel, "Save Scenario") == kButtonOk;
      }))
    return;
  int row = 0, column = 0;
  QString message;
  if (FindOutOfRangeCell(&row, &column, &message)) {
    TheDesktop().ShowMessage(this, MessageKind::Warning, message, kButtonOk);
    // Moves to the offending cell so it can be corrected.
    StringGridReport->setCurrentCell(row, column);
    return;
  }
  const int slot = LoadedSlot;
  // Edits saved (now or before, into this slot) are kept in its files alone.
  const bool editsSaved = savedHere_ || HasUnsavedEdits();
  // Taken before the save, because the reload afterwards resets the state it compares against.
  if (!StoreReportAndSave(slot)) {
    toolkit::ShowWriteFailure(this, "Save FAILED!", QString::fromLocal8Bit(gContainerError));
    return;
  }
  std::memset(gScenarioTitle, 0, sizeof gScenarioTitle);
  // An unchanged name box writes back the title bytes exactly as loaded. A changed one is written
  // as Latin-1, cut to leave at least one zero byte in the title.
  const QByteArray title = (EditScenarioName->text() == loadedName_ ? loadedTitle_
                                                                    : EditScenarioName->text().toLatin1())
                               .left(kSlotTitleSize - 1);
  std::memcpy(gScenarioTitle, title.constData(), static_cast<size_t>(title.size()));
  // The scenario itself is saved; its title file keeps the old title, and
  // the name not written stays in its box as an unsaved edit.
  const QString typedName = EditScenarioName->text();
  // The title goes to the .cmt file apart from the scenario container, so either write can fail
  // alone.
  const bool titled = WriteScenarioComment(slot);
  if (!titled)
    toolkit::ShowWriteFailure(this, "The scenario was saved, but its title was not.",
                              QString::fromLocal8Bit(gContainerError));
  // A briefing kept with OK in Scenario Data is part of the edits; one that
  // cannot be written stays unsaved (its box says why).
  FormScenarioData->SaveUnsavedBriefing(this);
  // Refilled and reloaded, so the list, the labels and the snapshot match the saved files.
  FillScenarioList();
  ListBoxScennames->setCurrentRow(slot);
  LoadSelectedSlot();
  // Set only when there was something to save and the reload found the same slot.
  savedHere_ = editsSaved && LoadedSlot == slot;
  // The name the user typed goes back into its box, so HasUnsavedEdits keeps reporting it as
  // unsaved.
  if (!titled && LoadedSlot == slot) EditScenarioName->setText(typedName);
}

// The window's close asks about unsaved changes and closes Change Unit
// Data with it.
void TFormScenutilMain::BitBtnCloseClick() { close(); }
