/*
 * Copies a whole set of order-of-battle files into the game's oobs folder. FormShow points the
 * source at the default set and the target at the game folder, then lists the source's files.
 * Picking any file in a custom folder makes that folder the source and enables Install. Install
 * and Restore each ask first; ActionCopyFilesExecute then copies every listed name through
 * CopySetFile, reports wrong-sized files together and failures one at a time, and accepts. Every
 * way of closing through done sets the current folder back to the game folder.
 */
#include "setwright/oob_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "formats/oob.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "setwright/globals.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

namespace {

using toolkit::kButtonNo;
using toolkit::kButtonOk;
using toolkit::kButtonYes;
using toolkit::MessageKind;
using toolkit::TheDesktop;

QString DefaultSetFolder() { return ExePath("\\game data\\oobs\\default oobs"); }
QString GameOobFolder() { return ExePath("\\game data\\oobs"); }

// The path functions below take std::string, so names pass through the local 8-bit encoding.
std::string Local(const QString& s) { return s.toLocal8Bit().toStdString(); }

// The names of the set: ordinary files named "obat*.obf" in any case,
// sorted by name without regard to case. Hidden files are left out.
QStringList SetFiles(const QString& folder) {
  QDir dir(folder);
  QStringList names = dir.entryList({"obat*.obf"}, QDir::Files | QDir::NoDotAndDotDot);
  // Comparing without case puts obat1.obf before OBAT2.obf, where a plain comparison would put the
  // upper-case name first.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

enum class CopyResult { Copied, WrongSize, Failed };

// An order-of-battle file is copied only when it has the one size every
// reader expects, and its bytes reach the game's file through a file beside
// it that is renamed over it, so a failed copy leaves the old file whole.
CopyResult CopySetFile(const QString& from, const QString& to, qint64* size) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return CopyResult::Failed;
  *size = in.size();
  // A file of the wrong size is refused before any byte is read; *size then carries its size for
  // the skipped-files warning.
  if (*size != static_cast<qint64>(kOobFileSize)) return CopyResult::WrongSize;
  // Reading one byte more than expected catches a file whose length changed after size() was
  // taken: the count then differs from kOobFileSize and becomes the size the warning reports.
  const QByteArray bytes = in.read(static_cast<qint64>(kOobFileSize) + 1);
  if (bytes.size() != static_cast<qsizetype>(kOobFileSize)) {
    *size = bytes.size();
    return CopyResult::WrongSize;
  }
  const std::string target = ResolvePath(Local(to));
  // A false return from the replace counts as a failed copy, not as a wrong size.
  if (!ReplaceFileContents(target, bytes.constData(), static_cast<size_t>(bytes.size()), nullptr))
    return CopyResult::Failed;
  return CopyResult::Copied;
}

}  // namespace

TFormOOBManager::TFormOOBManager(QWidget* parent) : QDialog(parent) {
  setWindowTitle("OOB Manager");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto addButton = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    toolkit::SetPlainToolTip(b, hint);
    // setAutoDefault(false) keeps these buttons from becoming the default button when they take
    // focus, so Enter does not click Install or Restore.
    b->setAutoDefault(false);
    top->addWidget(b);
    return b;
  };
  QPushButton* restore = addButton("BitBtnRestore", "Restore Default OOBS",
                                   "Restore the OOB set to the factory default");
  QPushButton* pick = addButton("BitBtn1", "Pick Custom OOB Set", "Select the custom OOB folder");
  install_ = addButton("BitBtnInstall", "Install",
                       "INSTALL the selected custom OOB set to the game OOB folder");
  QPushButton* cancel = addButton("BitBtnCancel", "Cancel", "Exit the OOB Manager");
  layout->addLayout(top);
  editSource_ = new QLineEdit(this);
  editSource_->setObjectName("EditSource");
  editSource_->setReadOnly(true);
  QFont bold = editSource_->font();
  bold.setBold(true);
  editSource_->setFont(bold);
  layout->addWidget(editSource_);
  files_ = new QListWidget(this);
  files_->setObjectName("ListBoxFiles");
  files_->setFlow(QListView::TopToBottom);
  files_->setWrapping(true);
  files_->setResizeMode(QListView::Adjust);
  files_->setGridSize(QSize(110, 18));
  layout->addWidget(files_, 1);
  connect(restore, &QPushButton::clicked, this, [this] { ActionRestoreDefaultOOBSExecute(); });
  connect(pick, &QPushButton::clicked, this, [this] { ActionPickFolderExecute(); });
  connect(install_, &QPushButton::clicked, this, [this] { BitBtnInstallClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  resize(600, 340);
}

void TFormOOBManager::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// Every show starts on the default set with Install disabled; Install is enabled only after a file
// in a custom folder is chosen.
void TFormOOBManager::FormShow() {
  source_ = DefaultSetFolder();
  target_ = GameOobFolder();
  ActionSelectFilesExecute();
  install_->setEnabled(false);
}

QStringList TFormOOBManager::ListedFiles() const {
  QStringList names;
  for (int i = 0; i < files_->count(); ++i) names << files_->item(i)->text();
  return names;
}

void TFormOOBManager::ActionSelectFilesExecute() {
  // Clearing first means a folder with no set files leaves the list empty, and ListedFiles then
  // gives nothing to copy.
  files_->clear();
  const QString text = "Source Dir: " + source_;
  editSource_->setText(text);
  toolkit::SetPlainToolTip(editSource_, text);
  files_->addItems(SetFiles(source_));
}

void TFormOOBManager::ActionPickFolderExecute() {
  toolkit::FileDialogSpec spec;
  spec.title = "Select OOB Set";
  spec.filter = "OOB Files|*.obf";
  spec.defaultExtension = "obf";
  spec.mustExist = true;
  spec.startFolder = ExePath("\\game data\\oobs\\custom oobs");
  const std::optional<QString> chosen = TheDesktop().ChooseOpenFile(this, spec);
  // The source changes only with a chosen file, so the list always shows
  // the folder that Install copies from.
  if (!chosen) return;
  // Only the chosen file's folder is kept: every set file in it is listed and later copied, not
  // just the one picked.
  source_ = QFileInfo(*chosen).absolutePath();
  ActionSelectFilesExecute();
  install_->setEnabled(true);
}

void TFormOOBManager::BitBtnInstallClick() {
  if (TheDesktop().ShowMessage(this, MessageKind::Question, "Install these Custom OOBs?",
                               kButtonYes | kButtonNo, "Install") != kButtonYes)
    return;
  ActionCopyFilesExecute();
}

void TFormOOBManager::ActionRestoreDefaultOOBSExecute() {
  if (TheDesktop().ShowMessage(this, MessageKind::Question, "Restore the default OOB set?",
                               kButtonYes | kButtonNo, "Restore") != kButtonYes)
    return;
  ActionSetFactoryDefaultsExecute();
}

void TFormOOBManager::ActionSetFactoryDefaultsExecute() {
  // Restore copies the default set at once; the question comes only from
  // ActionRestoreDefaultOOBSExecute, not from here.
  install_->setEnabled(false);
  source_ = DefaultSetFolder();
  target_ = GameOobFolder();
  ActionSelectFilesExecute();
  ActionCopyFilesExecute();
}

void TFormOOBManager::ActionCopyFilesExecute() {
  int copied = 0;
  QStringList skipped;
  const QLocale english(QLocale::English);
  // The copy works from the names listed, not a fresh read of the folder; each name is joined to
  // source_ and target_ with '/'.
  for (const QString& name : ListedFiles()) {
    // The source line is left showing the last file copied, since the dialog is accepted
    // afterwards.
    editSource_->setText("Copying File : " + name);
    const QString from = source_ + '/' + name;
    qint64 size = 0;
    switch (CopySetFile(from, target_ + '/' + name, &size)) {
      case CopyResult::Copied:
        ++copied;
        break;
      case CopyResult::WrongSize:
        // Wrong sizes are only gathered here and shown once after the loop, the size in English
        // digit grouping, e.g. "obat9.obf is 12,345 bytes".
        skipped << QString("%1 is %2 bytes").arg(name, english.toString(size));
        break;
      case CopyResult::Failed:
        // A failed open or replace stops nothing: the error is shown for that file and the loop
        // goes on.
        TheDesktop().ShowMessage(this, MessageKind::Error, QString("Error copying %1").arg(from),
                                 kButtonOk, "ERROR!");
        break;
    }
    // Pending events are handled between files, letting the changed text show while the loop runs.
    toolkit::ProcessPendingEvents();
  }
  if (!skipped.isEmpty())
    TheDesktop().ShowMessage(this, MessageKind::Warning,
                             "These files are not order-of-battle files of " +
                                 english.toString(static_cast<qint64>(kOobFileSize)) +
                                 " bytes and were not copied:\n" + skipped.join('\n'),
                             kButtonOk, "Files Skipped");
  // The count is only of files copied: three listed, one wrong-sized and one failed gives "1 Files
  // copied to …". The dialog accepts even when nothing was copied.
  TheDesktop().ShowMessage(this, MessageKind::Information,
                           QString("%1 Files copied to %2").arg(copied).arg(target_), kButtonOk,
                           "Files Copied");
  accept();
}

void TFormOOBManager::BitBtnCancelClick() { reject(); }

void TFormOOBManager::done(int result) {
  // The file dialog may have moved the current folder.
  if (!gExeFolder.isEmpty()) QDir::setCurrent(gExeFolder);
  QDialog::done(result);
}
