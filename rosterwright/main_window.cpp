/*
 * Builds and drives the editor's main window. The constructor builds the menus, the tool bar, the
 * five tab pages and the window shortcuts, and FormCreate then sets the start state: the Load/Save
 * page is in front, the record tabs are hidden, and the file commands and record buttons are
 * disabled. A tab switch runs ViewerChange, which refills the list of the record page in front and
 * shows its current record unless typed edits are waiting there. List picks and the back and
 * forward buttons settle pending edits before the 1-based gCurrentUnit, gCurrentWeapon or
 * gCurrentFormation changes. Widgets and actions are found again by object name, so the names set
 * here must match every lookup.
 */
#include "rosterwright/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "formats/oob.h"
#include "rosterwright/about_box.h"
#include "rosterwright/check_window.h"
#include "rosterwright/dialogs.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/hints.h"
#include "rosterwright/paste_buffers.h"
#include "rosterwright/paster_dialog.h"
#include "rosterwright/pick_list.h"
#include "rosterwright/renat_dialog.h"
#include "rosterwright/search_replace_dialog.h"
#include "rosterwright/settings.h"
#include "rosterwright/ui_text.h"
#include "rosterwright/unit_rules.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

namespace {

// Tabs of the page control, left to right.
enum Tab : int { kTabUnits, kTabWeapons, kTabFormations, kTabInfo, kTabLoadSave };

// A flat tool-bar button that also answers the right mouse button.
class RecordButton : public QToolButton {
 public:
  RecordButton(QWidget* parent, std::function<void()> onRightPress)
      : QToolButton(parent), onRightPress_(std::move(onRightPress)) {}

 protected:
  // A right press runs the callback and returns without the base handler, so the button neither
  // shows itself pressed nor emits clicked; every other button press behaves as on a plain tool
  // button.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::RightButton) {
      onRightPress_();
      return;
    }
    QToolButton::mousePressEvent(event);
  }

 private:
  std::function<void()> onRightPress_;
};

// Menu entries that act on a loaded file.
constexpr const char* kFileCommands[] = {"SaveAs1",     "WriteCSV1",
                                         "Reclassify1", "Renationalise1",
                                         "SaveFileAs1", "ChangeTransparentColour1"};
// SetFileCommands finds these by object name with Button and switches them together with the
// kFileCommands entries.
constexpr const char* kFileButtons[] = {"SaveBtn", "SaveAsBtn", "ExportBtn"};

}  // namespace

// building_ stays true until the last line, so the tab changes made while building and in
// FormCreate do not run ViewerChange. pickForm_ is created before renatDlg_, which takes it.
TSDIAppForm::TSDIAppForm(const QString& programPath, const QString& currentFolder, QWidget* parent)
    : QMainWindow(parent) {
  BuildWindow();
  pickForm_ = new TPickForm(this);
  pasterDlg_ = new TPasterDlg(this);
  aboutBox_ = new TmyAboutBox(this);
  renatDlg_ = new TRenatDlg(this, pickForm_);
  sandRDlg_ = new TFormSandR(this);
  WireFieldRules();
  InstallUnitRules(*this);
  InstallRecordDialogs(*this);
  InstallCheckWindow(*this);
  FormCreate(programPath, currentFolder);
  building_ = false;
}

TSDIAppForm::~TSDIAppForm() = default;

void TSDIAppForm::BuildWindow() {
  setObjectName("SDIAppForm");
  QFont font("Arial");
  font.setPixelSize(13);
  setFont(font);
  // The window is resized before it is centred because the centring uses rect(). FormCreate later
  // makes this 781x656 size the minimum size.
  resize(781, 656);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  BuildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);
  // This must come after setCentralWidget: the tool bar panel is added to
  // centralWidget()->layout(), so it sits above the tab widget that is added next.
  BuildToolBar();

  viewer_ = new QTabWidget(central);
  viewer_->setObjectName("Viewer");
  // BuildRecordPage receives the address of the list member, and the connections below need
  // unitList_, weaponList_ and formationList_ to be set by these calls.
  unitsPage_ = BuildRecordPage(&unitList_, "UnitListBox", BuildUnitEdits());
  weaponsPage_ = BuildRecordPage(&weaponList_, "wpnlistbox", BuildWeaponEdits());
  formationsPage_ = BuildRecordPage(&formationList_, "FormationListBox", BuildFormationEdits());
  infoPage_ = BuildInfoPage();
  loadSavePage_ = BuildLoadSavePage();
  // The tabs are added in the order of enum Tab, because TabOfPage, PageOfTab and
  // SetRecordTabsVisible use those values as tab indices.
  viewer_->addTab(unitsPage_, "Units");
  viewer_->addTab(weaponsPage_, "Weapons");
  viewer_->addTab(formationsPage_, "Formations");
  viewer_->addTab(infoPage_, "Info");
  viewer_->addTab(loadSavePage_, "Load/Save");
  layout->addWidget(viewer_, 1);
  connect(viewer_, &QTabWidget::currentChanged, this, [this] {
    if (!building_) ViewerChange();
  });

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar");
  setStatusBar(status);

  // Both signals are connected. A click on the line that is already current emits only
  // itemClicked, and keyboard moves emit only currentRowChanged. SelectListLine blocks these
  // signals, so selecting a line from code does not re-enter the handlers.
  connect(unitList_, &QListWidget::currentRowChanged, this, [this] { UnitListBoxDblClick(); });
  connect(unitList_, &QListWidget::itemClicked, this, [this] { UnitListBoxDblClick(); });
  connect(weaponList_, &QListWidget::currentRowChanged, this, [this] { wpnlistboxDblClick(); });
  connect(weaponList_, &QListWidget::itemClicked, this, [this] { wpnlistboxDblClick(); });
  connect(formationList_, &QListWidget::currentRowChanged, this,
          [this] { FormationListBoxDblClick(); });
  connect(formationList_, &QListWidget::itemClicked, this, [this] { FormationListBoxDblClick(); });

  // The window sees these keys whichever control has the focus.
  auto shortcut = [this](QKeySequence keys, std::function<void()> action) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, std::move(action));
  };
  shortcut(QKeySequence(Qt::Key_F12), [this] { CommitButtonClick(); });
  shortcut(QKeySequence(Qt::Key_F9), [this] { RestoreButtonClick(); });
  shortcut(QKeySequence(Qt::ALT | Qt::Key_X), [this] { ExitItemClick(); });
  shortcut(QKeySequence(Qt::Key_F1), [this] { Button1Click(); });
  // F3 and F11 both run Find, but only while the find box is enabled. The box is enabled once a
  // record page has been brought to the front.
  for (const auto key : {Qt::Key_F3, Qt::Key_F11}) {
    shortcut(QKeySequence(key), [this] {
      if (editFind_->isEnabled()) SpeedButtonFindClick();
    });
  }
  // The icon dump answers F5 through its menu entry.
  shortcut(QKeySequence(Qt::Key_F5), [this] { Action("DumpIconBitmapsF51")->trigger(); });
}

// Each table entry becomes one action, named so that it can be found with Action. An entry that
// has a command is connected here, and an all-null entry makes a separator.
void TSDIAppForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("FileMenu");
  struct Entry {
    const char* name;
    const char* caption;
    const char* hint;
    void (TSDIAppForm::*command)();
  };
  // Entries without a command here are connected where their routines are
  // built (icons, reclassify, transparent colour, checks, delete by nation).
  static const Entry kFileEntries[] = {
      {"SaveAs1", "&Save Current File", "Save current file, witout going to Load/Save page",
       &TSDIAppForm::SaveAs1Click},
      {nullptr, nullptr, nullptr, nullptr},
      {"WriteCSV1", "Write CSV Files", "Write comma separated data file",
       &TSDIAppForm::ExportBtnClick},
      {"Reclassify1", "Reclassify", "", nullptr},
      {"Renationalise1", "Renationalise (Renumber units, formations to another nation's ID)", "",
       &TSDIAppForm::Renationalise1Click},
      {"ResetAllIcons1", "Reset All Icons", "Initialise all Winter and Desert Icons", nullptr},
      {"SaveFileAs1", "Save File As..", "", &TSDIAppForm::SaveAsBtnClick},
      {"ChangeTransparentColour1", "Change Transparent Colour", "", nullptr},
      {"Findform", "Database Check Utilities", "Tools to check formations", nullptr},
      {"DeleteAllMarked1", "Delete All Marked", "", nullptr},
      {"DumpIconBitmapsF51", "Dump Icon Bitmaps [F5]", "", nullptr},
  };
  for (const Entry& e : kFileEntries) {
    if (!e.name) {
      file->addSeparator();
      continue;
    }
    QAction* action = file->addAction(e.caption);
    action->setObjectName(e.name);
    // An empty hint sets no status tip. The separator entry returns at the check above, so its
    // null hint is never read here.
    if (*e.hint) action->setStatusTip(e.hint);
    if (e.command) {
      // The member pointer is captured by value per entry, so each action calls its own command on
      // this window.
      connect(action, &QAction::triggered, this, [this, c = e.command] { (this->*c)(); });
    }
  }
  // Ctrl+S saves the current file from any control in the window, like the other window shortcuts.
  Action("SaveAs1")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Action("SaveAs1")->setShortcutContext(Qt::WindowShortcut);
  file->addSeparator();
  QAction* exit = file->addAction("E&xit");
  exit->setObjectName("ExitItem");
  exit->setStatusTip("Exit application");
  connect(exit, &QAction::triggered, this, [this] { ExitItemClick(); });
  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("Help1");
  QAction* helpItem = help->addAction("Help");
  helpItem->setObjectName("Help2");
  connect(helpItem, &QAction::triggered, this, [this] { Button1Click(); });
  help->addSeparator();
  QAction* about = help->addAction("&About...");
  about->setObjectName("About1");
  connect(about, &QAction::triggered, this, [this] { About1Click(); });
}

void TSDIAppForm::BuildToolBar() {
  auto* panel = new QWidget(centralWidget());
  panel->setObjectName("SpeedPanel");
  panel->setFixedHeight(30);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(2, 1, 2, 1);
  // The lambda returns the button so that the caller can keep it for connecting. The calls that
  // discard it find their buttons again with ToolButton below.
  auto add = [&](QToolButton* b, const char* name, const char* text, const char* hint) {
    b->setObjectName(name);
    b->setText(text);
    toolkit::SetPlainToolTip(b, hint);
    b->setAutoRaise(true);
    row->addWidget(b);
    return b;
  };
  add(new QToolButton(panel), "EraseButton", "Clear", "Clear this form");
  add(new QToolButton(panel), "CopyButton", "Copy", "Copy to Paste Buffer");
  add(new QToolButton(panel), "PasteButton", "Paste", "Paste from Buffer");
  add(new QToolButton(panel), "SpeedButton_Move", "Move", "Move this item to another slot number");
  // A left click reaches clicked and moves by one record; a right press runs Back1BtnMouseDown and
  // moves ten back. The Fwd1Btn button works the same way forwards.
  QToolButton* back = add(new RecordButton(panel, [this] { Back1BtnMouseDown(); }), "Back1Btn", "<",
                          "Right click << 10 ");
  QToolButton* fwd = add(new RecordButton(panel, [this] { Fwd1BtnMouseDown(); }), "Fwd1Btn", ">",
                         "Right click >> 10");
  QToolButton* restore =
      add(new QToolButton(panel), "RestoreButton", "Restore", "Restore to last Commit action [F9]");
  QToolButton* commit =
      add(new QToolButton(panel), "CommitButton", "Commit", "Commit your changes [F12]");
  connect(ToolButton("EraseButton"), &QToolButton::clicked, this, [this] { EraseButtonClick(); });
  connect(ToolButton("CopyButton"), &QToolButton::clicked, this, [this] { CopyButtonClick(); });
  connect(ToolButton("PasteButton"), &QToolButton::clicked, this, [this] { PasteButtonClick(); });
  connect(ToolButton("SpeedButton_Move"), &QToolButton::clicked, this,
          [this] { SpeedButton_MoveClick(); });
  connect(back, &QToolButton::clicked, this, [this] { Back1BtnClick(); });
  connect(fwd, &QToolButton::clicked, this, [this] { Fwd1BtnClick(); });
  connect(restore, &QToolButton::clicked, this, [this] { RestoreButtonClick(); });
  connect(commit, &QToolButton::clicked, this, [this] { CommitButtonClick(); });
  row->addSpacing(12);
  row->addWidget(toolkit::PlainLabel("Find:", panel));
  editFind_ = new QComboBox(panel);
  editFind_->setObjectName("EditFind");
  editFind_->setEditable(true);
  editFind_->setMaxVisibleItems(24);
  editFind_->setMinimumWidth(180);
  toolkit::SetPlainToolTip(editFind_,
                           "Enter search text or select a previously entered search string");
  row->addWidget(editFind_);
  // NoInsert keeps the combo from adding typed text to its list itself.
  editFind_->setInsertPolicy(QComboBox::NoInsert);
  QToolButton* find = add(new QToolButton(panel), "SpeedButtonFind", "Find",
                          "[F11,F3] Find next item containing search sub-string");
  QToolButton* sandR =
      add(new QToolButton(panel), "SpeedButtonSandR", "S&&R", "Search and replce Names");
  connect(find, &QToolButton::clicked, this, [this] { SpeedButtonFindClick(); });
  connect(sandR, &QToolButton::clicked, this, [this] { SpeedButtonSandRClick(); });
  // Enter in the find text runs Find as the button does.
  connect(editFind_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { SpeedButtonFindClick(); });
  row->addStretch();
  centralWidget()->layout()->addWidget(panel);
}

void TSDIAppForm::FormCreate(const QString& programPath, const QString& currentFolder) {
  if (QAction* check = Action("Findform")) check->setEnabled(false);
  gTransparentColour = 240;
  editFind_->clearEditText();
  // The find controls stay disabled until ViewerChange enables them on a record page.
  editFind_->setEnabled(false);
  ToolButton("SpeedButtonFind")->setEnabled(false);
  ToolButton("SpeedButtonSandR")->setEnabled(false);
  SetApplicationHints({true, 3000});
  InitPasteBuffers();
  // This happens while building_ is still true, so ViewerChange does not run and gCurrentPage is
  // set by hand on the next line.
  viewer_->setCurrentIndex(kTabLoadSave);
  gCurrentPage = kPageLoadSave;
  SetButtons(false);
  SetFileCommands(false);
  SetRecordTabsVisible(false);
  gObatLoaded = false;
  // Record numbers start at 1, matching list row 0.
  gCurrentWeapon = gCurrentUnit = gCurrentFormation = 1;
  setMinimumSize(size());
  gExeDir = ProgramFolderOf(PathBytes(programPath));
  readinifile();
  setWindowTitle("Rosterwright for Hexmarch : No File Loaded ");
  // The data folders come from the starting folder. The Load/Save page then lists the
  // order-of-battle folder that they set.
  SetDataFolders(GameFolderOf(PathBytes(currentFolder)));
  DirectoryListBox1Change(PathText(gOobsDir));
  toolkit::RecoverStoppedChanges(this, gGameDir);
}

void TSDIAppForm::SetButtons(bool enabled) {
  for (const char* name : {"Back1Btn", "Fwd1Btn", "EraseButton", "CopyButton", "PasteButton",
                           "RestoreButton", "CommitButton", "SpeedButton_Move"}) {
    ToolButton(name)->setEnabled(enabled);
  }
}

void TSDIAppForm::SetFileCommands(bool enabled) {
  // Only the actions named in kFileCommands are switched here. ResetAllIcons1, Findform,
  // DeleteAllMarked1, DumpIconBitmapsF51 and ExitItem keep their own state.
  for (const char* name : kFileCommands) Action(name)->setEnabled(enabled);
  for (const char* name : kFileButtons) Button(name)->setEnabled(enabled);
}

void TSDIAppForm::SetRecordTabsVisible(bool visible) {
  // The Load/Save tab is not in this set, so it stays visible at all times.
  for (int tab : {kTabUnits, kTabWeapons, kTabFormations, kTabInfo})
    viewer_->setTabVisible(tab, visible);
}

// Maps a gCurrentPage number to its tab index. Any other number maps to the Load/Save tab, and
// PageOfTab does the reverse, so the two round-trip.
int TSDIAppForm::TabOfPage(int page) const {
  switch (page) {
    case kPageWeapons:
      return kTabWeapons;
    case kPageUnits:
      return kTabUnits;
    case kPageFormations:
      return kTabFormations;
    case kPageInfo:
      return kTabInfo;
    default:
      return kTabLoadSave;
  }
}

int TSDIAppForm::PageOfTab(int tab) const {
  switch (tab) {
    case kTabWeapons:
      return kPageWeapons;
    case kTabUnits:
      return kPageUnits;
    case kTabFormations:
      return kPageFormations;
    case kTabInfo:
      return kPageInfo;
    default:
      return kPageLoadSave;
  }
}

void TSDIAppForm::ShowPage(int page) {
  const int tab = TabOfPage(page);
  // Setting the index that is already current emits no currentChanged, so the page switch is
  // called directly to get the same refresh.
  if (viewer_->currentIndex() == tab) {
    ViewerChange();
  } else {
    viewer_->setCurrentIndex(tab);  // runs the page switch
  }
}

void TSDIAppForm::ViewerChange() {
  gCurrentPage = PageOfTab(viewer_->currentIndex());
  auto enableFind = [this] {
    editFind_->setEnabled(true);
    ToolButton("SpeedButtonFind")->setEnabled(editFind_->isEnabled());
    ToolButton("SpeedButtonSandR")->setEnabled(editFind_->isEnabled());
  };
  switch (gCurrentPage) {
    // A page left with uncommitted edits shows them again on return.
    case kPageInfo:
      // When no typed edits are waiting, the comment is reloaded from gOobComment. MarkPageShown
      // then records what the page shows as the text its record holds.
      if (!PageHasTypedEdits(kPageInfo)) {
        commentEdit_->setText(Latin1(gOobComment));
        MarkPageShown(kPageInfo);
      }
      break;
    case kPageUnits:
      // The list is refilled and the record buttons are enabled only once a file is loaded. Before
      // that the record is still shown, unless typed edits are waiting.
      if (gObatLoaded) {
        UnitlistboxInit(gCurrentUnit);
        SetButtons(true);
      }
      if (!PageHasTypedEdits(kPageUnits)) ShowUnit();
      enableFind();
      break;
    case kPageWeapons:
      if (gObatLoaded) {
        wpnlistboxInit(gCurrentWeapon);
        SetButtons(true);
      }
      if (!PageHasTypedEdits(kPageWeapons)) ShowWeapon();
      enableFind();
      break;
    case kPageFormations:
      if (gObatLoaded) {
        SetButtons(true);
        FormationlistboxInit(gCurrentFormation);
      }
      if (!PageHasTypedEdits(kPageFormations)) ShowFormation();
      enableFind();
      break;
    default:
      // Leaving for Load/Save disables the record buttons. The find controls keep whatever state
      // they had.
      SetButtons(false);
      break;
  }
}

// n is a 1-based record number, so record n is on row n-1. Blocking signals keeps this selection
// from running the list's pick handlers.
void TSDIAppForm::SelectListLine(QListWidget* list, int n) {
  const QSignalBlocker quiet(list);
  list->setCurrentRow(n - 1);
}

namespace {

template <typename Record>
void FillRecordList(QListWidget* list, const Record* records, int count, bool trimNames) {
  const QSignalBlocker quiet(list);
  list->clear();
  QStringList lines;
  for (int n = 1; n <= count; ++n) {
    QString name = QString::fromLatin1(records[n].name);
    if (trimNames) name = name.trimmed();
    lines << QString::asprintf("%3.3d  ", n) + name;
  }
  list->addItems(lines);
}

}  // namespace

void TSDIAppForm::wpnlistboxInit(int n) {
  // Passing the entry count minus one lists records 1 to kOobWeaponEntries-1. Slot 0 is left out.
  FillRecordList(weaponList_, gOobWeapons, kOobWeaponEntries - 1, false);
  SelectListLine(weaponList_, n);
  weaponList_->setFocus();
}

void TSDIAppForm::UnitlistboxInit(int n) {
  FillRecordList(unitList_, gOobUnits, kOobUnitEntries - 1, false);
  SelectListLine(unitList_, n);
  unitList_->setFocus();
}

void TSDIAppForm::FormationlistboxInit(int n) {
  FillRecordList(formationList_, gOobFormations, kOobFormationEntries - 1, true);
  SelectListLine(formationList_, n);
  formationList_->setFocus();
}

// A pick of another record in a list first settles the edits of the one
// shown; kept, the list goes back to it. The record shown, picked again (the
// release of a click that was refused), is not shown anew over fields typed
// on it.
bool TSDIAppForm::MayShowListRecord(QListWidget* list, int current) {
  // The return value gates the caller from updating the current record number and showing the
  // record. Picking the record already shown redraws it only when nothing typed would be lost.
  if (list->currentRow() + 1 == current) return !PageHasTypedEdits(gCurrentPage);
  if (SettlePageEdits()) return true;
  SelectListLine(list, current);
  // A mouse press goes on to highlight the line it pressed once this
  // returns: the line of the record shown is highlighted again after it.
  QTimer::singleShot(0, list, [this, list, current] { SelectListLine(list, current); });
  return false;
}

void TSDIAppForm::wpnlistboxDblClick() {
  const int row = weaponList_->currentRow();
  // row is -1 when the list has no current line, for example after it is cleared. Row r picks
  // record r+1.
  if (row < 0 || !MayShowListRecord(weaponList_, gCurrentWeapon)) return;
  gCurrentWeapon = static_cast<int16_t>(row + 1);
  ShowWeapon();
}

void TSDIAppForm::UnitListBoxDblClick() {
  const int row = unitList_->currentRow();
  if (row < 0 || !MayShowListRecord(unitList_, gCurrentUnit)) return;
  gCurrentUnit = static_cast<int16_t>(row + 1);
  ShowUnit();
}

void TSDIAppForm::FormationListBoxDblClick() {
  const int row = formationList_->currentRow();
  if (row < 0 || !MayShowListRecord(formationList_, gCurrentFormation)) return;
  gCurrentFormation = static_cast<int16_t>(row + 1);
  ShowFormation();
}

// delta: +1, -1, +10 or -10 records on the page in front.
void TSDIAppForm::Move(int delta) {
  int16_t* current = nullptr;
  int last = 0;
  QListWidget* list = nullptr;
  switch (gCurrentPage) {
    case kPageWeapons:
      current = &gCurrentWeapon;
      last = kOobWeaponEntries - 1;
      list = weaponList_;
      break;
    case kPageUnits:
      current = &gCurrentUnit;
      last = kOobUnitEntries - 1;
      list = unitList_;
      break;
    case kPageFormations:
      current = &gCurrentFormation;
      last = kOobFormationEntries - 1;
      list = formationList_;
      break;
    default:
      update();
      return;
  }
  // Pending edits are settled before the current number changes. A Cancel leaves both the record
  // and the list line as they were.
  if (!SettlePageEdits()) return;
  // The position stays within 1..last. For example, with last 999, 995+10 gives 999. At 1, -1
  // leaves 1, and at 10, -10 leaves 10, while 11 goes back to 1.
  int n = *current;
  if (delta > 0) {
    n = std::min(n + delta, last);
  } else if (n > -delta) {
    // Ten back only from above 10: the record stays rather than going to 1.
    n += delta;
  }
  *current = static_cast<int16_t>(n);
  SelectListLine(list, n);
  RestoreButtonClick();  // shows the record now current on the page
  update();
}

void TSDIAppForm::Fwd1BtnClick() { Move(1); }
void TSDIAppForm::Back1BtnClick() { Move(-1); }
void TSDIAppForm::Fwd1BtnMouseDown() { Move(10); }
void TSDIAppForm::Back1BtnMouseDown() { Move(-10); }

void TSDIAppForm::About1Click() { aboutBox_->exec(); }

void TSDIAppForm::ExitItemClick() { close(); }

// The current status bar message is returned, and SetStatus replaces it.
QString TSDIAppForm::StatusText() const { return statusBar()->currentMessage(); }
void TSDIAppForm::SetStatus(const QString& text) { statusBar()->showMessage(text); }

// Each lookup searches this window's descendants for the first object of that type with that name,
// and returns null when there is none. Button accepts any widget type.
QLineEdit* TSDIAppForm::Edit(const QString& name) const { return findChild<QLineEdit*>(name); }
QLabel* TSDIAppForm::Label(const QString& name) const { return findChild<QLabel*>(name); }
QToolButton* TSDIAppForm::ToolButton(const QString& name) const {
  return findChild<QToolButton*>(name);
}
QAction* TSDIAppForm::Action(const QString& name) const { return findChild<QAction*>(name); }
QWidget* TSDIAppForm::Button(const QString& name) const { return findChild<QWidget*>(name); }
