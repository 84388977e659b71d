/*
 * Provides a window of database checks arranged as nested tab pages, plus a scratchpad. Each tab
 * pairs a list or a run button with a memo. A list click, button press or tab change calls a check
 * function over the shared globals gObatData and gCurrentNation, then shows the returned lines in
 * that tab's memo. Handlers find widgets by the object names given in Build, so a name must match
 * in both places. Opening the window disables the owner's "Findform" action, and closing it
 * re-enables that action. The scratchpad can load and save text files and print to a PDF.
 */
#include "rosterwright/check_window.h"

#include <cerrno>
#include <cstring>

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include "formats/oob.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "rosterwright/checks.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

using toolkit::MessageKind;
using toolkit::TheDesktop;

namespace {

// Formation tabs, left to right.
enum FormationTab {
  // Each value is a tab index, so the order must match the order of the addTab calls for
  // PageControl1 in Build.
  kCheckUnitClass,
  kBrokenLinks,
  kTemplateUnits,
  kPlatoons,
  kCompanies,
  kX3Dates,
  kDateCheck,
  kPlatoonInPlatoon
};
// These indices must match the addTab order of PageControlUnits and PageControlwpns.
enum UnitTab { kFindUnits, kForeignUnits, kOrphanClasses, kBadAmmo };
enum WeaponTab { kWeaponUsers, kWeaponsByClass, kUnusedWeapons };

// Converts each byte line through Latin1 and joins the lines with newlines, replacing whatever the
// memo held before.
void Show(QPlainTextEdit* memo, const CheckLines& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Latin1(line);
  memo->setPlainText(text.join('\n'));
}

// Clears the list first, so refilling it on each tab change or open never duplicates entries.
void Fill(QListWidget* list, const CheckLines& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(Latin1(line));
}

// Converts the shown text back through Bytes, so FindInList searches the same bytes the check
// functions produced.
CheckLines LinesOf(const QListWidget* list) {
  CheckLines lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(Bytes(list->item(i)->text()));
  return lines;
}

// Read-only memos get the grey background that the window's top label refers to. The scratchpad
// memo is created editable and keeps the default background.
QPlainTextEdit* NewMemo(QWidget* parent, const char* name, bool readOnly = true) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(readOnly);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  if (readOnly) memo->setStyleSheet("background: #d4d0c8;");
  return memo;
}

QListWidget* NewList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setFixedWidth(260);
  return list;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// A tab: optional labels on top, then a list (and find edit) beside a memo.
QWidget* Tab(QWidget* parent, std::initializer_list<const char*> labels, QWidget* left,
             QWidget* memo, std::initializer_list<QWidget*> controls = {}) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  for (const char* text : labels) {
    auto* l = toolkit::PlainLabel(text, page);
    l->setWordWrap(true);
    layout->addWidget(l);
  }
  if (controls.size()) {
    auto* row = new QHBoxLayout;
    for (QWidget* c : controls) {
      c->setParent(page);
      row->addWidget(c);
    }
    row->addStretch();
    layout->addLayout(row);
  }
  auto* body = new QHBoxLayout;
  if (left) {
    left->setParent(page);
    body->addWidget(left);
  }
  memo->setParent(page);
  body->addWidget(memo, 1);
  layout->addLayout(body, 1);
  return page;
}

// A class list with its find edit and button above it.
QWidget* FindColumn(QWidget* parent, const char* list, const char* edit, const char* button,
                    const char* caption) {
  // The edit and its button share a row above the list, and the list takes the remaining height.
  // The column is fixed at 270 pixels while its list is 260.
  auto* column = new QWidget(parent);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  auto* e = new QLineEdit(column);
  e->setObjectName(edit);
  row->addWidget(e);
  row->addWidget(NewButton(column, button, caption));
  layout->addLayout(row);
  layout->addWidget(NewList(column, list), 1);
  column->setFixedWidth(270);
  return column;
}

// Returns -1 when no row is current. Callers either clamp this with max(0, …) or add 1, which
// turns -1 into 0.
int Row(const QListWidget* list) { return list->currentRow(); }

}  // namespace

// Build must run before any lookup, because Pages and Memo find widgets created there by name.
TFormFormSearch::TFormFormSearch(TSDIAppForm* owner) : QWidget(owner, Qt::Window), owner_(owner) {
  setObjectName("FormFormSearch");
  setWindowTitle("Database Checking Utilities");
  Build();
  // Created once at start-up.
  Pages("PageControl1")->setCurrentIndex(kCheckUnitClass);
  // Called directly so the first tab's status text is shown even if setting the already-current
  // index emits no change signal.
  FormationTabChanged(kCheckUnitClass);
  move(16, 16);
  for (const char* memo : {"MemoScratch", "MemoFoundUnits", "Memo2", "Memo3", "Memo4", "Memo1",
                           "Memo5", "Memo8", "Memo9"})
    Memo(memo)->clear();
  // printerFont_ exists only after Build. The print font starts as the scratchpad memo's font.
  SetPrinterFont(Memo("MemoScratch")->font());
}

void TFormFormSearch::Build() {
  resize(780, 560);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(
      toolkit::PlainLabel(
          "Grey list panels are read-only memo components - right click for actions", this),
      1);
  // Closing the window goes through closeEvent, which re-enables the owner's action.
  QPushButton* close = NewButton(this, "Button1", "Close");
  top->addWidget(close);
  layout->addLayout(top);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* main = new QTabWidget(this);
  main->setObjectName("PageControlMain");
  layout->addWidget(main, 1);
  status_ = new QStatusBar(this);
  status_->setObjectName("StatusBar1");
  status_->setSizeGripEnabled(false);
  layout->addWidget(status_);

  // Formation checks.
  auto* formations = new QTabWidget(main);
  formations->setObjectName("PageControl1");
  formations->addTab(
      Tab(formations, {},
          FindColumn(formations, "ListBox1", "EditFindUnitClass", "BitBtnFindUC", "Find UC"),
          NewMemo(formations, "Memo2")),
      "Check Unit Class");
  formations->addTab(Tab(formations, {}, nullptr, NewMemo(formations, "Memo3"),
                         {NewButton(formations, "BitBtn1", "Run Search")}),
                     "Broken Links");
  formations->addTab(
      Tab(formations, {}, NewList(formations, "ListBoxUnits"), NewMemo(formations, "Memo4")),
      "Template Unit Finder");
  formations->addTab(
      Tab(formations, {}, NewList(formations, "ListBoxPlatoons"), NewMemo(formations, "Memo1")),
      "Platoon Finder");
  formations->addTab(
      Tab(formations, {}, NewList(formations, "ListBoxCompanies"), NewMemo(formations, "Memo5")),
      "Company Finder");
  formations->addTab(
      Tab(formations,
          {"Any formation which uses a template unit with an X3 radio code where that tempalte "
           "unit is not available ",
           "100% of the formation's lifespan will cause severe problems - any formation listed "
           "here has such a problem"},
          nullptr, NewMemo(formations, "Memo7"), {NewButton(formations, "BitBtn2", "Run Search")}),
      "X3 Dates Check");
  formations->addTab(
      Tab(formations,
          {"Check all formations for gaps (no unit available at date)",
           "This reports only highlight possible problems  -  eg a formation may be designed to "
           "only use infantry SAM "
           "when available"},
          nullptr, NewMemo(formations, "Memo10"), {NewButton(formations, "Button2", "Run Check")}),
      "Formation Date Check");
  formations->addTab(
      Tab(formations, {"Check for any platoons containing platoons (which should be Companies)"},
          nullptr, NewMemo(formations, "Memo11"),
          {NewButton(formations, "ButtonPlCheck", "Run Check")}),
      "Platoon In Platoon");
  main->addTab(formations, "Formation Checks");

  // Unit checks.
  auto* units = new QTabWidget(main);
  units->setObjectName("PageControlUnits");
  units->addTab(Tab(units, {},
                    FindColumn(units, "ListBoxIndUnitFind", "EditFindUCInUC", "BitBtn3", "Find UC"),
                    NewMemo(units, "MemoFoundUnits")),
                "Find Units");
  units->addTab(Tab(units, {}, nullptr, NewMemo(units, "Memo6")), "Find Foreign Units");
  units->addTab(Tab(units,
                    {"NB - Crew and assault boat are always \"orphans\" - these 2 must never be in "
                     "a formation. Barge "
                     "may be (if only present as a generated unit from a barge carrier)"},
                    nullptr, NewMemo(units, "Memo12")),
                "Find Orphan Unit Classes");
  units->addTab(Tab(units, {"Find Units with bad ammo loads (AP ammo with no effect etc)"}, nullptr,
                    NewMemo(units, "Memo14")),
                "Bad Ammo");
  main->addTab(units, "Unit Checks");

  // Weapon checks.
  auto* weapons = new QTabWidget(main);
  weapons->setObjectName("PageControlwpns");
  weapons->addTab(
      Tab(weapons, {}, FindColumn(weapons, "ListBoxWpns1", "EditWpnName", "BitBtn4", "Find Wpn"),
          NewMemo(weapons, "Memo8")),
      "Find Weapon Users");
  weapons->addTab(
      Tab(weapons, {}, NewList(weapons, "ListBoxWpnsClasses"), NewMemo(weapons, "Memo9")),
      "Weapons by Class");
  weapons->addTab(Tab(weapons, {}, nullptr, NewMemo(weapons, "Memo13"),
                      {NewButton(weapons, "BitBtnUnusedWeponDelete", "Clear Unused Weapons?")}),
                  "Find Unused Weapons");
  main->addTab(weapons, "Weapons Check");

  // Scratchpad.
  auto* scratch = new QWidget(main);
  auto* scratchLayout = new QVBoxLayout(scratch);
  auto* buttons = new QHBoxLayout;
  QPushButton* load = NewButton(scratch, "SpeedButtonload", "Load");
  QPushButton* save = NewButton(scratch, "SpeedButtonSave", "Save");
  QPushButton* print = NewButton(scratch, "SpeedButtonPrint", "Print");
  printerFont_ = NewButton(scratch, "SpeedButtonprinterfont", "Printer Font");
  for (QPushButton* b : {load, save, print, printerFont_}) buttons->addWidget(b);
  buttons->addStretch();
  scratchLayout->addLayout(buttons);
  scratchLayout->addWidget(NewMemo(scratch, "MemoScratch", false), 1);
  main->addTab(scratch, "Scratchpad");

  // Each button is found by object name and connected to a member handler through a pointer to
  // member. The name must match one given above.
  const auto click = [this](const char* button, void (TFormFormSearch::*handler)()) {
    connect(findChild<QPushButton*>(button), &QPushButton::clicked, this,
            [this, handler] { (this->*handler)(); });
  };
  click("BitBtnFindUC", &TFormFormSearch::BitBtnFindUCClick);
  click("BitBtn1", &TFormFormSearch::BitBtn1Click);
  click("BitBtn2", &TFormFormSearch::CheckX3Dates);
  click("Button2", &TFormFormSearch::Button2Click);
  click("ButtonPlCheck", &TFormFormSearch::ButtonPlCheckClick);
  click("BitBtn3", &TFormFormSearch::BitBtn3Click);
  click("BitBtn4", &TFormFormSearch::BitBtn4Click);
  click("BitBtnUnusedWeponDelete", &TFormFormSearch::BitBtnUnusedWeponDeleteClick);
  click("SpeedButtonload", &TFormFormSearch::SpeedButtonloadClick);
  click("SpeedButtonSave", &TFormFormSearch::SpeedButtonSaveClick);
  click("SpeedButtonPrint", &TFormFormSearch::SpeedButtonPrintClick);
  click("SpeedButtonprinterfont", &TFormFormSearch::SpeedButtonprinterfontClick);
  const auto listClick = [this](const char* list, void (TFormFormSearch::*handler)()) {
    connect(List(list), &QListWidget::itemClicked, this, [this, handler] { (this->*handler)(); });
  };
  listClick("ListBox1", &TFormFormSearch::ListBox1Click);
  listClick("ListBoxUnits", &TFormFormSearch::ListBoxUnitsClick);
  listClick("ListBoxPlatoons", &TFormFormSearch::ListBoxPlatoonsClick);
  listClick("ListBoxCompanies", &TFormFormSearch::ListBoxCompaniesClick);
  listClick("ListBoxIndUnitFind", &TFormFormSearch::ListBoxIndUnitFindClick);
  listClick("ListBoxWpns1", &TFormFormSearch::ListBoxWpns1Click);
  listClick("ListBoxWpnsClasses", &TFormFormSearch::ListBoxWpnsClassesClick);
  connect(formations, &QTabWidget::currentChanged, this,
          [this](int tab) { FormationTabChanged(tab); });
  connect(units, &QTabWidget::currentChanged, this, [this](int tab) { UnitTabChanged(tab); });
  connect(weapons, &QTabWidget::currentChanged, this, [this](int tab) { WeaponTabChanged(tab); });
  // The scratchpad has no tab handler of its own, so its hint is set only when it becomes the
  // current main tab. Switching to another main tab keeps the previous message.
  connect(main, &QTabWidget::currentChanged, this, [this, main, scratch](int) {
    if (main->currentWidget() == scratch) SetStatus("Use as you like - e.g. for a to-do list");
  });
}

// These lookups return null when no child has the given name.
QPlainTextEdit* TFormFormSearch::Memo(const QString& name) const {
  return findChild<QPlainTextEdit*>(name);
}
QListWidget* TFormFormSearch::List(const QString& name) const {
  return findChild<QListWidget*>(name);
}
QLineEdit* TFormFormSearch::Edit(const QString& name) const { return findChild<QLineEdit*>(name); }
QTabWidget* TFormFormSearch::Pages(const QString& name) const {
  return findChild<QTabWidget*>(name);
}
QString TFormFormSearch::StatusText() const { return status_->currentMessage(); }
QString TFormFormSearch::PrinterFontCaption() const { return printerFont_->text(); }
void TFormFormSearch::SetStatus(const QString& text) { status_->showMessage(text); }

// Returns at once if the window is already showing. Otherwise the lists are refilled before
// showing, so they reflect the data as it is now.
void TFormFormSearch::Open() {
  if (isVisible()) return;
  owner_->Action("Findform")->setEnabled(false);
  FillCheckLists();
  show();
  raise();
}

void TFormFormSearch::closeEvent(QCloseEvent* event) {
  owner_->Action("Findform")->setEnabled(true);
  QWidget::closeEvent(event);
}

// Both class lists receive the same lines and start on row 0. searchedClass_ is reset to match,
// and the result memos are cleared so no stale output remains. The foreign-unit check also runs
// here, so its memo is filled on open.
void TFormFormSearch::FillCheckLists() {
  const CheckLines classes = FillClassList();
  for (const char* name : {"ListBox1", "ListBoxIndUnitFind"}) {
    Fill(List(name), classes);
    List(name)->setCurrentRow(0);
  }
  Memo("Memo2")->clear();
  searchedClass_ = 0;
  Fill(List("ListBoxUnits"), FillTemplateUnitList(gObatData));
  Memo("Memo4")->clear();
  Fill(List("ListBoxPlatoons"), FillPlatoonList(gObatData, gCurrentNation));
  Memo("Memo1")->clear();
  Fill(List("ListBoxCompanies"), FillCompanyList(gObatData, gCurrentNation));
  Memo("Memo5")->clear();
  FindForeignUnits();
  Fill(List("ListBoxWpns1"), FillWeaponList(gObatData));
  Fill(List("ListBoxWpnsClasses"), FillWeaponClassList());
}

// Tabs whose lists depend on the data refill them and clear their memo on each visit. The X3 check
// runs at once. The date-check and platoon-in-platoon tabs fall to default and wait for their
// buttons.
void TFormFormSearch::FormationTabChanged(int tab) {
  switch (tab) {
    case kCheckUnitClass:
      SetStatus("Find formations using a particular unit class");
      break;
    case kBrokenLinks:
      SetStatus("Find Formations with broken links (unit or sub-formation)");
      break;
    case kTemplateUnits:
      SetStatus("Find any Formations which use the specified unit as a template unit");
      Fill(List("ListBoxUnits"), FillTemplateUnitList(gObatData));
      Memo("Memo4")->clear();
      break;
    case kPlatoons:
      SetStatus(
          "Find any Coy type Formations which use the specified platoon as a subordinate "
          "formation");
      Fill(List("ListBoxPlatoons"), FillPlatoonList(gObatData, gCurrentNation));
      Memo("Memo1")->clear();
      break;
    case kCompanies:
      SetStatus("Find All Coys and list subordinate platoons");
      Fill(List("ListBoxCompanies"), FillCompanyList(gObatData, gCurrentNation));
      Memo("Memo5")->clear();
      break;
    case kX3Dates:
      SetStatus("Find all formations with an X3 template unit where dates conflict");
      CheckX3Dates();
      break;
    default:
      break;
  }
}

// The foreign-unit, orphan and bad-ammo checks run on every visit to their tab; the find tab only
// sets its hint.
void TFormFormSearch::UnitTabChanged(int tab) {
  switch (tab) {
    case kFindUnits:
      SetStatus("Find all units of this class in the Unit database");
      break;
    case kForeignUnits:
      SetStatus("list all units which are not assigned to the current nationality");
      FindForeignUnits();
      break;
    case kOrphanClasses:
      SetStatus("list all unit classes which are not assigned to any formation (orphans)");
      FindOrphanClasses();
      break;
    case kBadAmmo:
      SetStatus("list all units with bad ammo loads (innefective HEAT etc)");
      FindBadAmmo();
      break;
    default:
      break;
  }
}

void TFormFormSearch::WeaponTabChanged(int tab) {
  switch (tab) {
    case kWeaponUsers:
      SetStatus("Find all users of a particular weapon ID");
      Fill(List("ListBoxWpns1"), FillWeaponList(gObatData));
      break;
    case kWeaponsByClass:
      SetStatus("Find all Weapons of a specified Weapon Class in the weapons D/B");
      Fill(List("ListBoxWpnsClasses"), FillWeaponClassList());
      break;
    case kUnusedWeapons:
      SetStatus("Find all Weapons which are unused");
      ListUnusedWeapons();
      break;
    default:
      break;
  }
}

// Searches from the current row for the edit's text and selects the returned row. An empty list is
// left alone.
void TFormFormSearch::FindIn(const char* listName, const char* edit) {
  QListWidget* list = List(listName);
  if (list->count() == 0) return;
  list->setCurrentRow(FindInList(LinesOf(list), Row(list), Bytes(Edit(edit)->text())));
}

void TFormFormSearch::ListBox1Click() {
  // With no selection, Row gives -1, which max turns into class 0.
  searchedClass_ = std::max(0, Row(List("ListBox1")));
  Show(Memo("Memo2"), FindFormationsByClass(gObatData, searchedClass_));
}

void TFormFormSearch::BitBtnFindUCClick() {
  FindIn("ListBox1", "EditFindUnitClass");
  ListBox1Click();
}

// The current time in the locale's short format is passed to the broken-link check.
void TFormFormSearch::BitBtn1Click() {
  const QString now = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  Show(Memo("Memo3"), CheckBrokenLinks(gObatData, gCurrentNation, Bytes(now)));
}

void TFormFormSearch::ListBoxUnitsClick() {
  // List rows count from 0 but the record index passed counts from 1, so row 0 becomes 1. An empty
  // result leaves the memo as it was.
  const CheckLines lines = ShowUnitUsers(gObatData, Row(List("ListBoxUnits")) + 1);
  if (!lines.empty()) Show(Memo("Memo4"), lines);
}

void TFormFormSearch::ListBoxPlatoonsClick() {
  QListWidget* list = List("ListBoxPlatoons");
  // Entries containing *INVALID*, compared upper-cased after trimming, are ignored and the memo is
  // left unchanged.
  if (!list->currentItem() || list->currentItem()->text().trimmed().toUpper().contains("*INVALID*"))
    return;
  Show(Memo("Memo1"), ShowPlatoonUsers(gObatData, Row(list) + 1));
}

void TFormFormSearch::ListBoxCompaniesClick() {
  QListWidget* list = List("ListBoxCompanies");
  if (!list->currentItem() || list->currentItem()->text().trimmed().toUpper().contains("*INVALID*"))
    return;
  Show(Memo("Memo5"), ShowCompanyParts(gObatData, gCurrentNation, Row(list) + 1));
}

void TFormFormSearch::CheckX3Dates() { Show(Memo("Memo7"), ::CheckX3Dates(gObatData)); }

void TFormFormSearch::Button2Click() {
  // The window takes input while the check runs; a second run must not
  // start inside the first.
  QPushButton* run = findChild<QPushButton*>("Button2");
  if (!run->isEnabled()) return;
  run->setEnabled(false);
  // The busy cursor lasts until the method returns. The second progress callback processes pending
  // events, which is what lets the window take input during the check.
  toolkit::BusyCursor busy;
  CheckProgress progress{[this](const std::string& s) { SetStatus(Latin1(s)); },
                         [] { toolkit::ProcessPendingEvents(); }};
  Show(Memo("Memo10"), FormationDateCheck(gObatData, progress));
  // Re-enabled only after the result is shown, which ends the guard against a second run.
  run->setEnabled(true);
}

void TFormFormSearch::ButtonPlCheckClick() {
  // No event callback is given, so the window does not process input while this check runs.
  CheckProgress progress{[this](const std::string& s) { SetStatus(Latin1(s)); }, {}};
  Show(Memo("Memo11"), PlatoonInPlatoon(gObatData, progress));
}

void TFormFormSearch::ListBoxIndUnitFindClick() {
  Show(Memo("MemoFoundUnits"),
       FindUnitsOfClass(gObatData, std::max(0, Row(List("ListBoxIndUnitFind")))));
}

void TFormFormSearch::BitBtn3Click() {
  FindIn("ListBoxIndUnitFind", "EditFindUCInUC");
  ListBoxIndUnitFindClick();
}

void TFormFormSearch::FindForeignUnits() {
  Show(Memo("Memo6"), ::FindForeignUnits(gObatData, gCurrentNation));
}
void TFormFormSearch::FindOrphanClasses() {
  Show(Memo("Memo12"), ::FindOrphanClasses(gObatData, gCurrentNation));
}
void TFormFormSearch::FindBadAmmo() { Show(Memo("Memo14"), ::FindBadAmmo(gObatData)); }

void TFormFormSearch::ListBoxWpns1Click() {
  // A missing selection gives -1 + 1 = 0, which fails the range test. Only weapons 1 to 249 with a
  // non-blank trimmed name are looked up.
  const int w = Row(List("ListBoxWpns1")) + 1;
  if (w < 1 || w > 249 || TrimmedName(gOobWeapons[w].name).empty()) return;
  Show(Memo("Memo8"), ShowWeaponUsers(gObatData, w));
}

void TFormFormSearch::BitBtn4Click() {
  FindIn("ListBoxWpns1", "EditWpnName");
  ListBoxWpns1Click();
}

void TFormFormSearch::ListBoxWpnsClassesClick() {
  Show(Memo("Memo9"), ListWeaponsOfClass(gObatData, Row(List("ListBoxWpnsClasses")) + 1));
}

void TFormFormSearch::ListUnusedWeapons() {
  CheckProgress progress{[this](const std::string& s) { SetStatus(Latin1(s)); }, {}};
  Show(Memo("Memo13"), ::ListUnusedWeapons(gObatData, progress));
}

// The weapons in use are those of the unit records: a weapon typed on the
// Units page is committed (or let go) before the check, as the Weapons
// page is before its records change.
void TFormFormSearch::BitBtnUnusedWeponDeleteClick() {
  // The confirmation is asked inside the callback. Answering anything but Yes returns without
  // touching the data.
  owner_->ChangeRecords({kPageUnits, kPageWeapons}, [this] {
    if (TheDesktop().ShowMessage(this, MessageKind::Question, "Delete ALL Unused Weapons?",
                                 toolkit::kButtonYes | toolkit::kButtonNo,
                                 "Confirm Delete") != toolkit::kButtonYes)
      return;
    // ClearUnusedWeapons gets the data's address because it changes the records; its report
    // replaces the memo.
    Show(Memo("Memo13"), ClearUnusedWeapons(&gObatData));
  });
}

void TFormFormSearch::SpeedButtonloadClick() {
  toolkit::FileDialogSpec spec;
  spec.title = "Load text File";
  spec.filter = "Text Files|*.txt";
  spec.startFolder = PathText(gExeDir);
  const std::optional<QString> chosen = TheDesktop().ChooseOpenFile(this, spec);
  if (!chosen) return;
  // Remembered even if the read fails below, and used as the starting folder for the next save.
  lastOpened_ = *chosen;
  // Read without waiting and within a text file's bound: a pipe under the
  // name would hold the window, a file far larger would exhaust memory.
  const std::string path = QFile::encodeName(*chosen).toStdString();
  std::string bytes;
  if (!ReadFileNoWait(path, &bytes, kLargestTextFile)) {
    // EFBIG from the bounded read gives the size message; any other failure shows the system's
    // text for errno.
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             errno == EFBIG ? QString::fromStdString(TooLargeLine(path, kLargestTextFile))
                                            : "Cannot open file \"" + *chosen + "\". " + std::strerror(errno));
    return;
  }
  // The bytes are decoded as Latin-1, the same single-byte form the save writes.
  Memo("MemoScratch")->setPlainText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void TFormFormSearch::SpeedButtonSaveClick() {
  toolkit::FileDialogSpec spec;
  spec.title = "SaveText File";
  spec.filter = "Text Files|*.txt";
  spec.defaultExtension = "txt";
  spec.startFolder = lastOpened_.isEmpty() ? PathText(gExeDir) : lastOpened_;
  const std::optional<QString> chosen = TheDesktop().ChooseSaveFile(this, spec);
  if (!chosen) return;
  QString text = Memo("MemoScratch")->toPlainText();
  // A final newline is added to non-empty text, then every newline becomes CR LF. For example,
  // "a\nb" is written as "a\r\nb\r\n".
  if (!text.isEmpty()) text += '\n';
  const QByteArray bytes = text.replace('\n', "\r\n").toLatin1();
  // Only a plain file is written: a pipe or a device under the name is
  // refused and named.
  std::string why;
  if (!ReplaceFileContents(QFile::encodeName(*chosen).toStdString(), bytes.constData(),
                           static_cast<size_t>(bytes.size()), &why)) {
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             "Cannot create file \"" + *chosen + "\". " + QString::fromStdString(why));
    return;
  }
  SetStatus("Text file saved");
}

// Printing goes to a PDF file: the "printer" is the file the user names.
void TFormFormSearch::SpeedButtonPrintClick() {
  QPlainTextEdit* memo = Memo("MemoScratch");
  QString text = memo->toPlainText();
  const QString selected = memo->textCursor().selectedText();
  if (!selected.isEmpty() &&
      TheDesktop().ShowMessage(this, MessageKind::Question, "Print Selected text Only?",
                               toolkit::kButtonYes | toolkit::kButtonNo,
                               "Print Selection") == toolkit::kButtonYes) {
    text = selected;
    // Qt reports line breaks inside a selection as paragraph separators, so they are turned back
    // into newlines before splitting.
    text.replace(QChar::ParagraphSeparator, '\n');
  }
  toolkit::FileDialogSpec spec;
  spec.title = "Print";
  spec.filter = "PDF Files|*.pdf";
  spec.defaultExtension = "pdf";
  spec.startFolder = PathText(gExeDir);
  const std::optional<QString> chosen = TheDesktop().ChooseSaveFile(this, spec);
  if (!chosen) return;
  // The pages are made in a file of the program's own and then replace the
  // chosen file whole, as every save does: a link to a file that does not
  // exist is not written through, and a pipe under the name is not opened.
  const QTemporaryDir pages;
  const QString made = pages.filePath("printed.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(made);
  QPainter painter;
  // An invalid temporary folder and a printer that will not start share one message.
  if (!pages.isValid() || !painter.begin(&printer)) {
    TheDesktop().ShowMessage(this, MessageKind::Error, "Printer selected is not valid: " + *chosen);
    return;
  }
  // Rebuilding the font for the printer gives metrics at the printer's resolution, so the line
  // height is in printer pixels.
  painter.setFont(QFont(printFont_, &printer));
  const int lineHeight = painter.fontMetrics().lineSpacing();
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  int y = lineHeight;
  for (const QString& line : text.split('\n')) {
    if (y > page.height()) {
      printer.newPage();
      y = lineHeight;
    }
    painter.drawText(0, y, line);
    y += lineHeight;
  }
  painter.end();
  QFile printed(made);
  // This default reason is shown when the PDF cannot be read back. An empty read also counts as
  // failure, so an empty file never replaces the chosen one.
  std::string why = "the printed pages could not be read back";
  const QByteArray bytes = printed.open(QIODevice::ReadOnly) ? printed.readAll() : QByteArray();
  if (bytes.isEmpty() || !ReplaceFileContents(QFile::encodeName(*chosen).toStdString(), bytes.constData(),
                                              static_cast<size_t>(bytes.size()), &why))
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             "Cannot create file \"" + *chosen + "\". " + QString::fromStdString(why));
}

void TFormFormSearch::SpeedButtonprinterfontClick() {
  bool ok = false;
  // Starts from the current print font. Cancelling leaves it unchanged.
  const QFont font = QFontDialog::getFont(&ok, printFont_, this);
  if (ok) SetPrinterFont(font);
}

void TFormFormSearch::SetPrinterFont(const QFont& font) {
  printFont_ = font;
  // For a bold 10 point font of family Serif, the caption reads "Printer Font Serif 10 pt Bold".
  QString caption =
      "Printer Font " + font.family() + " " + QString::number(font.pointSize()) + " pt";
  if (font.bold()) caption += " Bold";
  if (font.italic()) caption += " Italic";
  printerFont_->setText(caption);
}

TFormFormSearch* InstallCheckWindow(TSDIAppForm& w) {
  // The window is a child of the main form and lives as long as it does. Each trigger calls Open,
  // which ignores the call while the window is visible.
  auto* window = new TFormFormSearch(&w);
  QObject::connect(w.Action("Findform"), &QAction::triggered, window, [window] { window->Open(); });
  return window;
}
