// Reclassify, transparent colour and delete-by-nation, and the checking
// window with its scratchpad.
#include "rosterwright/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "formats/oob.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "rosterwright/check_window.h"
#include "rosterwright/editor_state.h"
#include "tests/rosterwright/check_fixture.h"
#include "tests/rosterwright/editor_fixture.h"
#include "tests/support/stopped_change.h"

namespace rwtest {
namespace {

using Dialogs = EditorTest;

TEST_F(Dialogs, ReclassifyCountsAndASecondRunChangesNothing) {
  Settings("[UnitClassNames]\nUnitClass0=Fort\n");
  auto w = Opened();
  for (int n = 1; n <= 999; ++n)
    gOobUnits[n].unitClass =
        n <= 3 ? 120 : (gOobUnits[n].unitClass == 120 ? 0 : gOobUnits[n].unitClass);
  TFormReclassify dialog(w.get(), w->PickForm());
  EXPECT_EQ(dialog.EditFromdesc()->text(), "Fort");
  dialog.EditFrom()->setText("120");
  dialog.EditTo()->setText("x13");  // digits only
  dialog.BitBtn1Click();
  EXPECT_EQ(dialog.StatusText(), "Reclassified : 3 Units");
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(gOobUnits[n].unitClass, 13);
  dialog.BitBtn1Click();
  EXPECT_EQ(dialog.StatusText(), "Reclassified : 0");

  // From 0 takes in the empty slots of class 0 too.
  const auto d = FaultyFile();
  EXPECT_EQ(ReclassifyUnits(d.get(), 0, 5), 999 - 8 + 1);
  EXPECT_EQ(d->units[500].unitClass, 5);
}

TEST_F(Dialogs, TransparentColourPreviewsAndCancelRestores) {
  auto w = Opened();
  gGraphicsDir = (testenv::SampleDataDir() / "game data" / "graphics").string();
  gTransparentColour = 240;
  gOobUnits[1].unitClass = 12;
  gOobUnits[1].icon = 0;
  w->ShowUnit();
  // The shape's empty corner shows the transparent colour as loaded.
  const auto corner = [&w] {
    const QImage picture = w->Label("HullImage")->property("iconPicture").value<QImage>();
    return picture.pixel(0, picture.height() - 1);
  };
  EXPECT_EQ(corner(), qRgb(239, 171, 35));
  TFormColour dialog(w.get());
  dialog.FormShow();
  dialog.SpinEdit1()->setValue(15);
  EXPECT_EQ(gTransparentColour, 15);
  EXPECT_EQ(corner(), qRgb(210, 0, 0));  // redrawn at once
  dialog.Button2Click();
  EXPECT_EQ(gTransparentColour, 240);
  EXPECT_EQ(corner(), qRgb(239, 171, 35));
  dialog.FormShow();
  dialog.SpinEdit1()->setValue(16);
  dialog.Button1Click();
  EXPECT_EQ(gTransparentColour, 16);
}

// The colour's preview redraws the icon without showing the unit's record
// again: fields typed on the Units page and not committed stay.
TEST_F(Dialogs, TransparentColourKeepsTypedUnitFields) {
  auto w = Opened();
  gGraphicsDir = (testenv::SampleDataDir() / "game data" / "graphics").string();
  gTransparentColour = 240;
  w->ShowPage(kPageUnits);
  const int cost = gOobUnits[gCurrentUnit].cost;
  ASSERT_NE(cost, 45);
  w->Edit("UnitCostEdit")->setText("45");
  TFormColour dialog(w.get());
  dialog.FormShow();
  dialog.SpinEdit1()->setValue(15);
  EXPECT_EQ(w->Edit("UnitCostEdit")->text(), "45");
  dialog.Button2Click();
  EXPECT_EQ(w->Edit("UnitCostEdit")->text(), "45");
  EXPECT_EQ(gOobUnits[gCurrentUnit].cost, cost);
  EXPECT_TRUE(w->PageHasTypedEdits(kPageUnits));
}

TEST_F(Dialogs, DeleteByNationEmptiesWhatIsTicked) {
  auto w = Opened();
  TFormDeleteAll dialog(w.get(), w->PickForm());
  EXPECT_TRUE(dialog.CheckBoxDelUnits()->isChecked());
  gOobUnits[10].nation = 12;
  gOobUnits[10].ew = 3;
  gOobFormations[10].nation = 12;
  gOobFormations[11].nation = 12;
  dialog.RenatFromEdit()->setText("12");

  // No leaves the dialog open and nothing deleted.
  desktop_.AnswerMessage(toolkit::kButtonNo);
  dialog.BitBtn1Click();
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(desktop_.calls().back().text, "Really delete these items?");
  EXPECT_EQ(desktop_.calls().back().caption, "Confirm Delete");

  dialog.CheckBoxDelUnits()->setChecked(false);
  desktop_.AnswerMessage(toolkit::kButtonYes);
  dialog.BitBtn1Click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  DeleteMarked(dialog);
  EXPECT_EQ(gOobUnits[10].nation, 12);
  EXPECT_STREQ(gOobFormations[10].name, "");
  EXPECT_EQ(gOobFormations[11].nation, 0);

  // With units ticked they go too, keeping their EW value.
  const std::string name = gOobUnits[10].name;
  ASSERT_FALSE(name.empty());
  DeleteNationRecords(&gObatData, 12, true, false);
  EXPECT_STREQ(gOobUnits[10].name, "");
  EXPECT_EQ(gOobUnits[10].nation, 0);
  EXPECT_EQ(gOobUnits[10].ew, 3);
}

TEST_F(Dialogs, CheckWindowOpensOnceFillsItsListsAndRunsChecks) {
  auto w = Opened();
  CheckNames names;
  gObatData = *FaultyFile();
  w->Action("Findform")->trigger();
  auto* window = static_cast<TFormFormSearch*>(w->findChild<QWidget*>("FormFormSearch"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(w->Action("Findform")->isEnabled());
  EXPECT_EQ(window->List("ListBox1")->count(), 256);
  EXPECT_EQ(window->List("ListBox1")->item(12)->text(), "12 - Medium Tank");
  EXPECT_EQ(window->List("ListBoxWpns1")->count(), 249);
  EXPECT_TRUE(window->Memo("Memo6")->toPlainText().contains("Foreign Tank"));

  // The find button selects the next matching class and lists its formations.
  window->Edit("EditFindUnitClass")->setText("atgm");
  window->BitBtnFindUCClick();
  EXPECT_EQ(window->SearchedClass(), 20);
  EXPECT_TRUE(window->Memo("Memo2")->toPlainText().endsWith("1 formations found using UC 20"));

  // Entering the X3 tab runs its check.
  window->Pages("PageControl1")->setCurrentIndex(5);
  EXPECT_EQ(window->StatusText(),
            "Find all formations with an X3 template unit where dates conflict");
  EXPECT_TRUE(window->Memo("Memo7")->toPlainText().contains("Odd Plt Slot 2 ATGM Team"));
  window->Button2Click();
  EXPECT_TRUE(
      window->Memo("Memo10")->toPlainText().endsWith("============ run complete =========\n"));

  // Clearing weapons asks first.
  desktop_.AnswerMessage(toolkit::kButtonYes);
  window->BitBtnUnusedWeponDeleteClick();
  EXPECT_STREQ(gOobWeapons[6].name, "");

  window->close();
  EXPECT_TRUE(w->Action("Findform")->isEnabled());
  fs::create_directories(testenv::ArtefactsDir());
  window->show();
  EXPECT_TRUE(window->grab().save(Q(testenv::ArtefactsDir() / "rosterwright_check_window.png")));
}

// The scratchpad reads only a plain text file, and no larger than any
// text file is; it writes only as a plain file. A pipe under the name holds
// nothing (neither read nor written), a file past the bound is refused,
// and each is named in a box while the pad keeps what it held.
TEST_F(Dialogs, TheScratchpadReadsAndWritesOnlyPlainFilesWithinTheirBound) {
  auto w = Opened();
  auto* window = static_cast<TFormFormSearch*>(w->findChild<QWidget*>("FormFormSearch"));
  QPlainTextEdit* memo = window->Memo("MemoScratch");
  memo->setPlainText("kept notes");
  const fs::path pipe = Game() / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const fs::path large = Game() / "large.txt";
  std::ofstream(large, std::ios::binary) << "x";
  fs::resize_file(large, kLargestTextFile + 1);
  const struct {
    fs::path file;
    const char* told;
  } loads[] = {
      {pipe, "pipe.txt"},
      {large, "large.txt is larger than any file of its kind"},
  };
  for (const auto& l : loads) {
    SCOPED_TRACE(l.file.string());
    desktop_.ClearCalls();
    desktop_.AnswerFile(Q(l.file));
    window->SpeedButtonloadClick();
    EXPECT_EQ(memo->toPlainText(), "kept notes");
    ASSERT_EQ(desktop_.MessageTexts().size(), 1);
    EXPECT_TRUE(desktop_.MessageTexts()[0].contains(l.told)) << desktop_.MessageTexts()[0].toStdString();
  }

  // A reader waits at the pipe's other end: a save that opened it would
  // pour the pad into it.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  desktop_.ClearCalls();
  desktop_.AnswerFile(Q(pipe));
  window->SpeedButtonSaveClick();
  char got[16];
  EXPECT_LE(::read(reader, got, sizeof got), 0) << "nothing written into the pipe";
  ::close(reader);
  EXPECT_NE(window->StatusText(), "Text file saved");
  ASSERT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_TRUE(desktop_.MessageTexts()[0].contains("pipe.txt"));
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(Dialogs, ScratchpadLoadsSavesAndPrintsToPdf) {
  auto w = Opened();
  auto* window = static_cast<TFormFormSearch*>(w->findChild<QWidget*>("FormFormSearch"));
  const fs::path todo = Game() / "todo.txt";
  std::ofstream(todo, std::ios::binary) << "first line\r\nsecond line\r\n";
  desktop_.AnswerFile(Q(todo));
  window->SpeedButtonloadClick();
  QPlainTextEdit* memo = window->Memo("MemoScratch");
  EXPECT_EQ(memo->toPlainText().remove('\r'), "first line\nsecond line\n");

  const fs::path copy = Game() / "copy.txt";
  desktop_.AnswerFile(Q(copy));
  window->SpeedButtonSaveClick();
  EXPECT_EQ(window->StatusText(), "Text file saved");
  EXPECT_TRUE(fs::exists(copy));
  // The save dialog starts at the file last opened.
  EXPECT_EQ(desktop_.calls().back().dialog.startFolder, Q(todo));

  // With text selected the box asks whether to print only that.
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  memo->setTextCursor(cursor);
  const fs::path pdf = Game() / "printed.pdf";
  desktop_.AnswerMessage(toolkit::kButtonYes);
  desktop_.AnswerFile(Q(pdf));
  window->SpeedButtonPrintClick();
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(testenv::FileContents(pdf).substr(0, 4), "%PDF");
  EXPECT_EQ(desktop_.calls()[desktop_.calls().size() - 2].caption, "Print Selection");

  // Cancel prints nothing.
  fs::remove(pdf);
  desktop_.AnswerMessage(toolkit::kButtonNo);
  desktop_.AnswerFile(std::nullopt);
  window->SpeedButtonPrintClick();
  EXPECT_FALSE(fs::exists(pdf));

  QFont font("DejaVu Sans", 11);
  font.setBold(true);
  window->SetPrinterFont(font);
  EXPECT_EQ(window->PrinterFontCaption(), "Printer Font DejaVu Sans 11 pt Bold");
}

// The PDF a print makes is a file the user names: written through a link
// only to a file that exists, never where a link to nothing points, and
// never into a pipe; a refusal is told with its reason.
TEST_F(Dialogs, PrintWritesThroughALinkOnlyToAFileThatExists) {
  auto w = Opened();
  auto* window = static_cast<TFormFormSearch*>(w->findChild<QWidget*>("FormFormSearch"));
  window->Memo("MemoScratch")->setPlainText("first line");
  const fs::path outside = Game() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "own.pdf") << "the user's file";
  const fs::path own = Game() / "own.pdf", nothing = Game() / "nothing.pdf", pipe = Game() / "pipe.pdf";
  fs::create_symlink(outside / "own.pdf", own);
  fs::create_symlink(outside / "nothing.pdf", nothing);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

  desktop_.AnswerFile(Q(own));
  window->SpeedButtonPrintClick();
  EXPECT_EQ(testenv::FileContents(outside / "own.pdf").substr(0, 4), "%PDF");
  EXPECT_TRUE(fs::is_symlink(own));

  const size_t before = desktop_.calls().size();
  desktop_.AnswerFile(Q(nothing));
  window->SpeedButtonPrintClick();
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "nothing.pdf")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(nothing)));
  ASSERT_GT(desktop_.calls().size(), before + 1);
  EXPECT_TRUE(desktop_.calls().back().text.contains(kLinkToNothing)) << desktop_.calls().back().text.toStdString();

  desktop_.AnswerFile(Q(pipe));
  EXPECT_EQ(stopped::WithinLimit([&] {
              window->SpeedButtonPrintClick();
              return std::string();
            }),
            "");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(desktop_.calls().back().text.contains("pipe.pdf")) << desktop_.calls().back().text.toStdString();
  // Nothing of the print is left beside the names.
  for (const fs::path& folder : {Game(), outside})
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

}  // namespace
}  // namespace rwtest
