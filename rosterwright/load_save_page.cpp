// The Load/Save page: the order-of-battle files of a folder, the folder
// list that picks the folder, opening a file and saving it.
#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "formats/known_files.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/obat_file.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

using toolkit::MessageKind;
using toolkit::TheDesktop;

QWidget* TSDIAppForm::BuildLoadSavePage() {
  auto* page = new QWidget(viewer_);
  auto* row = new QHBoxLayout(page);
  kobList_ = new QListWidget(page);
  kobList_->setObjectName("KobListBox");
  QFont bold = font();
  bold.setPixelSize(12);
  bold.setBold(true);
  kobList_->setFont(bold);
  // Three columns of file lines, filled top to bottom.
  kobList_->setFlow(QListView::TopToBottom);
  kobList_->setWrapping(true);
  kobList_->setResizeMode(QListView::Adjust);
  kobList_->setGridSize(QSize(180, 18));
  kobList_->setStyleSheet("QListWidget { background: palette(button); }");
  row->addWidget(kobList_, 1);
  connect(kobList_, &QListWidget::itemDoubleClicked, this, [this] { KobListBoxDblClick(); });

  auto* sidePanel = new QWidget(page);
  sidePanel->setFixedWidth(230);
  auto* side = new QVBoxLayout(sidePanel);
  side->setContentsMargins(0, 0, 0, 0);
  auto* folderLabel = toolkit::PlainLabel(page);
  folderLabel->setObjectName("FolderLabel");
  folderLabel->setWordWrap(true);
  side->addWidget(folderLabel);
  folderList_ = new QListWidget(page);
  folderList_->setObjectName("DirectoryListBox1");
  side->addWidget(folderList_, 1);
  connect(folderList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The double-clicked name is joined to gOobsDir and cleaned. Example: ".." under "/a/b/oobs"
    // gives "/a/b".
    const QString folder = QDir::cleanPath(QDir(PathText(gOobsDir)).filePath(item->text()));
    DirectoryListBox1Change(folder);
  });
  auto* buttons = new QGridLayout;
  auto add = [&](const char* name, const char* caption, int r, int c) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(name);
    buttons->addWidget(b, r, c);
    return b;
  };
  QPushButton* open = add("OpenBtn", "Open", 0, 0);
  open->setDefault(true);
  toolkit::SetPlainToolTip(open, "Load the selected kob (Or, double-click on a kob to open it)");
  QPushButton* save = add("SaveBtn", "Save", 0, 1);
  QPushButton* saveAs = add("SaveAsBtn", "Save As..", 1, 0);
  QPushButton* dump = add("ExportBtn", "Dump CSV", 1, 1);
  QPushButton* help = add("Button1", "Help", 2, 0);
  QPushButton* exit = add("ExitButton", "Exit", 2, 1);
  side->addLayout(buttons);
  row->addWidget(sidePanel);
  connect(open, &QPushButton::clicked, this, [this] { KobListBoxDblClick(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  toolkit::SetPlainToolTip(save, "Save your edits to disk, overwriting the selected kob");
  toolkit::SetPlainToolTip(
      saveAs, "Save your edits to disk, overwriting the selected rwob as another filename");
  toolkit::SetPlainToolTip(dump, "Print data from currently loaded tqob as 3 csv files");
  connect(saveAs, &QPushButton::clicked, this, [this] { SaveAsBtnClick(); });
  connect(dump, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
  connect(help, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(exit, &QPushButton::clicked, this, [this] { ExitItemClick(); });
  return page;
}

void TSDIAppForm::FillFolderList() {
  folderList_->clear();
  Label("FolderLabel")->setText(PathText(gOobsDir));
  const QDir dir(PathText(gOobsDir));
  // ".." is offered everywhere except at a root folder.
  if (!dir.isRoot()) folderList_->addItem("..");
  folderList_->addItems(
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

// Every file routine works with gOobsDir's absolute path, so the process's
// current folder stays where it was: nothing else depends on where the
// folder list stands.
void TSDIAppForm::DirectoryListBox1Change(const QString& folder) {
  // gOobsDir takes the new folder before the check. When the check fails, both lists keep the
  // entries of the folder shown before.
  gOobsDir = PathBytes(QDir(folder).absolutePath());
  const QDir dir(folder);
  if (!dir.exists() || !dir.isReadable()) {
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             "I/O error: cannot open the folder " + folder);
    return;
  }
  FillFolderList();
  SetList();
  SetStatus("Searching in " + PathText(gOobsDir));
}

void TSDIAppForm::SetList() {
  kobList_->clear();
  bool any = false;
  for (int n = 1; n <= 99; ++n) {
    // fileExists_ uses indexes 1..99, and KobListBoxDblClick reads it at row + 1.
    fileExists_[n] = ObatFileExists(n);
    any = any || fileExists_[n];
  }
  // With no file found, the list stays empty, so Open and double-click find no row.
  if (!any) return;
  int first = -1;
  QStringList lines;
  for (int n = 1; n <= 99; ++n) {
    char number[8];
    // Always two digits: 7 gives "07". Every nation gets a line, missing ones marked " ? ", so row
    // n-1 always stands for nation n.
    std::snprintf(number, sizeof number, "%.2d", n);
    const std::string text = std::string(fileExists_[n] ? "obat" : " ? obat") + number + " - " +
                             NationName(static_cast<int16_t>(n));
    lines << Latin1(text);
    // The first existing file is selected. If none existed, the function has already returned
    // above.
    if (fileExists_[n] && first < 0) first = n - 1;
  }
  kobList_->addItems(lines);
  kobList_->setCurrentRow(first);
}

void TSDIAppForm::KobListBoxDblClick() {
  const int row = kobList_->currentRow();
  if (row < 0) return;
  const int n = row + 1;
  if (!fileExists_[n]) {
    TheDesktop().ShowMessage(this, MessageKind::Plain, "Try changing your current directory !",
                             toolkit::kButtonOk, "File Not Found");
    return;
  }
  if (!ConfirmDiscardEdits()) return;
  // A nonzero result means the load failed, and the current state is left as it was.
  if (LoadObat(n, this) != 0) return;
  // The file in hand as read: a save asks before it writes over what
  // another program saves there meanwhile.
  NoteFileBytes(ResolvePath(JoinWinPath(gObatFolder, gObatFileName)), gObatImage.data(), gObatImage.size());
  MarkFileSaved();
  shownTexts_.clear();
  openedFile_ = PathText(gObatFileName);
  const QString line = kobList_->item(row)->text();
  // The loaded file's number becomes the current nation, and each page starts again at record 1.
  gCurrentNation = static_cast<int16_t>(n);
  toolkit::SetPlainWindowTitle(this, "Rosterwright for Hexmarch : - " + line);
  gCurrentWeapon = gCurrentUnit = gCurrentFormation = 1;
  SetStatus("Loaded " + PathText(gOobsDir) + "/" + line);
  gObatLoaded = true;
  SetFileCommands(true);
  Action("Findform")->setEnabled(true);
  SetRecordTabsVisible(true);
  ShowPage(kPageUnits);
}

void TSDIAppForm::SaveBtnClick() { SaveIntoObatFolder(false); }

// Into the folder the file came from: the folder list may show another one
// by now. The status line names the file written, or (for the menu's Save
// Current File) its number in two digits.
void TSDIAppForm::SaveIntoObatFolder(bool twoDigitName) {
  if (!gObatLoaded) {
    TheDesktop().ShowMessage(this, MessageKind::Plain, "Please load a file first!!");
    return;
  }
  if (!toolkit::MayWriteOver(this, ResolvePath(JoinWinPath(gObatFolder, OobFileName(gCurrentNation))))) {
    SetStatus("Not saved: " + PathText(OobFileName(gCurrentNation)) + " was changed by another program");
    return;
  }
  std::string error;
  // A failed save reports its error both in a message box and on the status line.
  if (SaveObat(gCurrentNation, gObatFolder, &error) != 0) {
    TheDesktop().ShowMessage(this, MessageKind::Error, PathText(error));
    SetStatus("Not saved: " + PathText(error));
    return;
  }
  // Only a successful save marks the file saved and updates the status line.
  MarkFileSaved(ResolvePath(JoinWinPath(gObatFolder, gObatFileName)));
  // Named only now: the file list's look-ups leave another name behind.
  const QString shownName = twoDigitName
                                ? QString("obat%1").arg(gCurrentNation, 2, 10, QChar('0'))
                                : PathText(gObatFileName);
  SetStatus("Saved " + PathText(gObatFolder) + "/" + shownName);
}
