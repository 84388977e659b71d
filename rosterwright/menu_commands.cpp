// Commands of the File and Help menus and the Load/Save page that have no
// other home: saving the current file, the text tables, Save As,
// renationalise, help and the question before the window closes.
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <memory>

#include "formats/oob.h"
#include "formats/winpath.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/obat_file.h"
#include "rosterwright/renat_dialog.h"
#include "rosterwright/text_tables.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"

using toolkit::MessageKind;
using toolkit::TheDesktop;

// Save As on the File menu is the same routine as the Save As button on the Load/Save page, called
// with true.
void TSDIAppForm::SaveAs1Click() {
  SaveIntoObatFolder(true);
}

void TSDIAppForm::ExportBtnClick() {
  // Without a loaded file there is nothing to report from, so the message box is the only effect.
  if (!gObatLoaded) {
    TheDesktop().ShowMessage(this, MessageKind::Plain, "Load an Obat to report from first!",
                             toolkit::kButtonOk, "NO FILE");
    return;
  }
  const auto answer =
      TheDesktop().ShowMessage(this, MessageKind::Question, "Dump all OOB CSV files?",
                               toolkit::kButtonYes | toolkit::kButtonNo, "Dump All?");
  // Only Yes dumps files 1..99. No, or closing the box, dumps just the current nation's file into
  // gOobsDir.
  if (answer == toolkit::kButtonYes) {
    DumpAllObats();
  } else {
    DumpObatCsv(gCurrentNation, gOobsDir);
  }
  // The status names the folder whichever branch ran, even if some files in a full dump failed to
  // load.
  SetStatus("Text files written to " + PathText(gOobsDir));
}

// Every file 1..99 passes through the records in turn. The file that was
// open comes back afterwards exactly as it was, unsaved edits included, so
// a later Save writes that file and not the last one dumped.
void TSDIAppForm::DumpAllObats() {
  // Each LoadObat below overwrites gObatData, gObatFileName, gObatFolder and gObatImageSize, so
  // all four and the nation are copied here and put back after the loop.
  const auto kept = std::make_unique<OobFileData>(gObatData);
  const int16_t nation = gCurrentNation;
  const std::string fileName = gObatFileName, folder = gObatFolder;
  const size_t imageSize = gObatImageSize;
  for (int n = 1; n <= 99; ++n) {
    gCurrentNation = static_cast<int16_t>(n);
    // A file that fails to load has already shown its error box and is skipped; the loop carries
    // on with the next number.
    if (LoadObat(n, this) == 0) DumpObatCsv(n, gOobsDir);
    SetStatus(QString("Processing OOB Number %1").arg(n));
    // Pending events are handled after each file so the status text for that file can be shown
    // during the long loop.
    toolkit::ProcessPendingEvents();
  }
  gObatData = *kept;
  gCurrentNation = nation;
  gObatFileName = fileName;
  gObatFolder = folder;
  gObatImageSize = imageSize;
}

void TSDIAppForm::SaveAsBtnClick() {
  if (!gObatLoaded) {
    TheDesktop().ShowMessage(this, MessageKind::Plain, "Load an Obat to overwrite first!",
                             toolkit::kButtonOk, "NO FILE");
    return;
  }
  toolkit::FileDialogSpec spec;
  spec.filter = "obat Files|obat*.obf|All Files|*.*";
  spec.startFolder = PathText(gOobsDir);
  const std::optional<QString> chosen = TheDesktop().ChooseSaveFile(this, spec);
  // Cancelling the file dialog saves nothing and leaves the list as it was.
  if (!chosen) return;
  const QFileInfo info(*chosen);
  const std::string name = PathBytes(info.fileName());
  // The chosen folder and name are joined and resolved to the file on disk; if MayWriteOver
  // refuses, nothing is written and only the status line says so.
  if (!toolkit::MayWriteOver(this, ResolvePath(JoinWinPath(PathBytes(info.absolutePath()), name)))) {
    SetStatus("Not saved: " + info.fileName() + " was changed by another program");
    return;
  }
  std::string error;
  // SaveObatAs makes the chosen name the current file name, even when the write then fails.
  if (SaveObatAs(name, PathBytes(info.absolutePath()), &error) != 0) {
    TheDesktop().ShowMessage(this, MessageKind::Error, PathText(error));
    SetStatus("Not saved: " + PathText(error));
  } else {
    // Only a successful write marks the resolved path as saved.
    MarkFileSaved(ResolvePath(JoinWinPath(PathBytes(info.absolutePath()), name)));
  }
  // The list is refreshed after a failed save as well as a successful one.
  SetList();
  update();
}

void TSDIAppForm::Renationalise1Click() {
  if (!gObatLoaded) {
    TheDesktop().ShowMessage(this, MessageKind::Plain, "Please load a file first!!");
    return;
  }
  // The renationalise dialog is started from the current nation and run through ChangeRecords,
  // which is given the unit and formation pages.
  ChangeRecords({kPageUnits, kPageFormations}, [this] {
    renatDlg_->init(gCurrentNation);
    renatDlg_->exec();
  });
  update();
}

void TSDIAppForm::Button1Click() {
  // The help page is looked up beside the executable, in gExeDir.
  TheDesktop().OpenDocument(PathText(ResolvePath(gExeDir + "RWHXMHelp.htm")));
}

bool TSDIAppForm::FormCloseQuery() {
  // No question is asked when there is nothing unsaved. Otherwise only Yes lets the window close;
  // No, or closing the box, keeps it open.
  if (!HasUnsavedEdits()) return true;
  return TheDesktop().ShowMessage(
             this, MessageKind::Question,
             "Do you really want to quit?\r\n\r\n - Have you saved all your edits?",
             toolkit::kButtonYes | toolkit::kButtonNo, "Program Exit") == toolkit::kButtonYes;
}

void TSDIAppForm::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
  } else {
    // Ignoring the close event keeps the window open.
    event->ignore();
  }
}
