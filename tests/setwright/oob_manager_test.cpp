// The order-of-battle set manager: listing a set, picking a custom set,
// installing and restoring, with files of the wrong size refused and
// failures reported file by file.
#include "setwright/oob_manager.h"

#include <sys/stat.h>

#include <QLineEdit>
#include <QPushButton>

#include "formats/oob.h"
#include "setwright/globals.h"
#include "tests/setwright/launcher_fixture.h"
#include "tests/support/qt/plain_labels.h"

namespace setwrighttest {
namespace {

using toolkit::DesktopCall;
using toolkit::kButtonNo;
using toolkit::kButtonYes;

// A recognisable order-of-battle file of the right size.
std::string OobBytes(char fill, size_t size = kOobFileSize) { return std::string(size, fill); }

// Builds a game folder whose installed files are filled with 'g', the default set with 'd', the
// Desert set with '1' and the Arctic set with '2', so each assertion can tell from a file's bytes
// which set it came from. Names that differ only in case, such as OBAT011.OBF against obat011.obf,
// check that a file is replaced whatever the case of its name.
class OobManagerTest : public LauncherTest {
 protected:
  // The window is opened and FormShow is called here, so every test starts with the default set
  // listed and Install disabled.
  OobManagerTest() {
    CopyPictures();
    const std::string oobs = "game data/oobs/";
    dir_.Write(oobs + "obat007.obf", OobBytes('g'));
    dir_.Write(oobs + "OBAT011.OBF", OobBytes('g'));
    dir_.Write(oobs + "obat044.obf", OobBytes('g'));
    // A file that is not a set file, which installing and restoring must leave as it is.
    dir_.Write(oobs + "costwright.INI", "[Options]\n");
    dir_.Write(oobs + "default oobs/obat007.obf", OobBytes('d'));
    dir_.Write(oobs + "default oobs/obat011.obf", OobBytes('d'));
    // This is not listed: ListedFiles shows only the two .obf files of the default set.
    dir_.Write(oobs + "default oobs/readme.txt", "not a set file");
    dir_.Write(oobs + "custom oobs/Desert/obat011.obf", OobBytes('1'));
    dir_.Write(oobs + "custom oobs/Desert/Obat007.obf", OobBytes('1'));
    dir_.Write(oobs + "custom oobs/Desert/obat012.obf", OobBytes('1'));
    // This file has the right size, but the install test expects it not to be copied, and Desert's
    // copy count of 3 leaves it out.
    dir_.Write(oobs + "custom oobs/Desert/notes.obf", OobBytes('1'));
    dir_.Write(oobs + "custom oobs/Arctic/obat044.obf", OobBytes('2'));
    window_ = Open();
    manager_ = window_->OobManager();
    manager_->FormShow();
  }
  fs::path Oobs() const { return Game() / "game data" / "oobs"; }
  QString Custom(const char* set) const { return Q(Oobs() / "custom oobs" / set); }
  // The file answer is queued before the action runs, because the action asks the desktop double
  // for a file. The folder of the chosen file, not the file itself, becomes the source.
  void Pick(const char* set, const char* file) {
    desktop_.AnswerFile(Q(Oobs() / "custom oobs" / set / file));
    manager_->ActionPickFolderExecute();
  }
  // For example, installing Desert gives "3 Files copied to" and the game's oobs folder.
  QString CopiedMessage(int count) const {
    return QString("%1 Files copied to %2").arg(count).arg(Q(Oobs()));
  }

  // This owns the launcher. manager_ points into it and is not owned separately.
  std::unique_ptr<TFormGCP> window_;
  TFormOOBManager* manager_ = nullptr;
};

TEST_F(OobManagerTest, EachShowingStartsFromTheDefaultSet) {
  EXPECT_EQ(manager_->SourceFolder(), Q(Oobs() / "default oobs"));
  EXPECT_EQ(manager_->TargetFolder(), Q(Oobs()));
  EXPECT_EQ(manager_->ListedFiles(), QStringList({"obat007.obf", "obat011.obf"}));
  EXPECT_EQ(manager_->EditSource()->text(), "Source Dir: " + Q(Oobs() / "default oobs"));
  EXPECT_FALSE(manager_->BitBtnInstall()->isEnabled());

  // Picking any file of Desert lists the whole folder and enables Install.
  Pick("Desert", "obat012.obf");
  const DesktopCall& dialog = desktop_.calls().back();
  EXPECT_EQ(dialog.dialog.title, "Select OOB Set");
  EXPECT_EQ(dialog.dialog.filter, "OOB Files|*.obf");
  EXPECT_EQ(dialog.dialog.startFolder, Q(Oobs() / "custom oobs"));
  EXPECT_TRUE(dialog.dialog.mustExist);
  EXPECT_EQ(manager_->ListedFiles(), QStringList({"Obat007.obf", "obat011.obf", "obat012.obf"}));
  EXPECT_EQ(manager_->SourceFolder(), Custom("Desert"));
  EXPECT_TRUE(manager_->BitBtnInstall()->isEnabled());

  // Through the launcher's button: shown again, from the default set.
  modal_.Then([&](QDialog& d) {
    // This runs while the manager is shown modally from the launcher. Showing it again resets it
    // to the default set, even though Desert was picked before.
    EXPECT_EQ(manager_->SourceFolder(), Q(Oobs() / "default oobs"));
    EXPECT_FALSE(manager_->BitBtnInstall()->isEnabled());
    // Cancel closes the manager without installing, which is why the game file below still holds
    // 'g'.
    d.findChild<QPushButton*>("BitBtnCancel")->click();
    return d.result();
  });
  window_->Button("ActionManageCustomOOBSets")->click();
  EXPECT_EQ(modal_.shown(), 1);
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat007.obf"), OobBytes('g'));
}

// A set's folder is named by whoever made it: the source field and its
// tool tip show the name as it is, never as markup that reads a picture
// from a pipe of the current folder (which held the window for ever).
TEST_F(OobManagerTest, AFolderNameIsShownAsItIs) {
  // The folder name is shaped like an image tag naming zzp. A fifo of that name is created in the
  // game folder, and the current folder is changed to it. If any label read the name as markup,
  // loading the picture would open the fifo and block.
  dir_.Write("game data/oobs/custom oobs/<img src=zzp>/obat011.obf", OobBytes('3'));
  ASSERT_EQ(::mkfifo((Game() / "zzp").c_str(), 0644), 0);
  // The error_code overloads keep current_path from throwing when the earlier current folder no
  // longer exists. The folder is then restored only if it could be read.
  std::error_code noFolder;  // an earlier test may have left a folder since removed
  const fs::path previous = fs::current_path(noFolder);
  fs::current_path(Game());
  manager_->show();
  Pick("<img src=zzp>", "obat011.obf");
  const QString source = "Source Dir: " + Custom("<img src=zzp>");
  QLineEdit* field = manager_->EditSource();
  EXPECT_EQ(field->text(), source);
  testenv::ExpectToolTipShowsAsItIs(field, source);
  EXPECT_EQ(testenv::LabelsReadingMarkup(*window_), "");
  if (!noFolder) fs::current_path(previous, noFolder);
}

TEST_F(OobManagerTest, InstallCopiesEverySetFileOfThePickedFolder) {
  Pick("Desert", "obat011.obf");
  // Answering No copies nothing, so OBAT011.OBF keeps the installed 'g' bytes.
  desktop_.AnswerMessage(kButtonNo);
  manager_->BitBtnInstallClick();
  EXPECT_EQ(desktop_.calls().back().text, "Install these Custom OOBs?");
  EXPECT_EQ(desktop_.calls().back().caption, "Install");
  EXPECT_EQ(testenv::FileContents(Oobs() / "OBAT011.OBF"), OobBytes('g'));

  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);
  manager_->BitBtnInstallClick();
  // Three files are copied: Obat007, obat011 and obat012.
  EXPECT_EQ(desktop_.MessageTexts(), QStringList({"Install these Custom OOBs?", CopiedMessage(3)}));
  EXPECT_EQ(desktop_.calls().back().caption, "Files Copied");
  // An existing file is replaced whatever the case of its name.
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat007.obf"), OobBytes('1'));
  EXPECT_EQ(testenv::FileContents(Oobs() / "OBAT011.OBF"), OobBytes('1'));
  // The game file keeps its own name: no lowercase or mixed-case twin is created beside it.
  EXPECT_FALSE(fs::exists(Oobs() / "obat011.obf"));
  EXPECT_FALSE(fs::exists(Oobs() / "Obat007.obf"));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat012.obf"), OobBytes('1'));
  // Files outside the set stay as they were.
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat044.obf"), OobBytes('g'));
  EXPECT_FALSE(fs::exists(Oobs() / "notes.obf"));
  EXPECT_EQ(testenv::FileContents(Oobs() / "costwright.INI"), "[Options]\n");
  EXPECT_EQ(manager_->result(), QDialog::Accepted);
  // Every queued desktop answer was consumed, so no question was skipped or asked twice.
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// The sizes sit just below, just above and at zero. Only obat044, at exactly kOobFileSize, is
// copied, so the count is 1. Message 0 is the question, 1 lists the refused files and 2 reports
// the copy.
TEST_F(OobManagerTest, FilesOfAnyOtherSizeAreNotCopied) {
  dir_.Write("game data/oobs/custom oobs/Arctic/obat007.obf", OobBytes('2', 190000));
  dir_.Write("game data/oobs/custom oobs/Arctic/obat011.obf", OobBytes('2', kOobFileSize + 1));
  dir_.Write("game data/oobs/custom oobs/Arctic/obat012.obf", "");
  Pick("Arctic", "obat044.obf");
  desktop_.AnswerMessage(kButtonYes);
  manager_->BitBtnInstallClick();
  const QStringList messages = desktop_.MessageTexts();
  ASSERT_EQ(messages.size(), 3);
  EXPECT_EQ(messages[1],
            "These files are not order-of-battle files of 191,080 bytes and were not copied:\n"
            "obat007.obf is 190,000 bytes\nobat011.obf is 191,081 bytes\nobat012.obf is 0 bytes");
  EXPECT_EQ(messages[2], CopiedMessage(1));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat007.obf"), OobBytes('g'));
  EXPECT_EQ(testenv::FileContents(Oobs() / "OBAT011.OBF"), OobBytes('g'));
  EXPECT_FALSE(fs::exists(Oobs() / "obat012.obf"));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat044.obf"), OobBytes('2'));
  // No file with a .tmp extension may be left in the game folder after refused or finished copies.
  for (const auto& e : fs::directory_iterator(Oobs()))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(OobManagerTest, AFileThatCannotBeReplacedIsReportedAndTheRestCopied) {
  // A folder where the game's file should be cannot be replaced.
  fs::remove(Oobs() / "obat007.obf");
  fs::create_directories(Oobs() / "obat007.obf");
  Pick("Desert", "obat011.obf");
  desktop_.AnswerMessage(kButtonYes);
  manager_->BitBtnInstallClick();
  const QStringList messages = desktop_.MessageTexts();
  ASSERT_EQ(messages.size(), 3);
  EXPECT_EQ(messages[1], "Error copying " + Custom("Desert") + "/Obat007.obf");
  // calls 0 and 1 are the file pick and the question, so the error box is call 2. The copy count
  // of 2 is obat011 and obat012.
  EXPECT_EQ(desktop_.calls()[2].caption, "ERROR!");  // after the pick and the question
  EXPECT_EQ(messages[2], CopiedMessage(2));
  EXPECT_EQ(testenv::FileContents(Oobs() / "OBAT011.OBF"), OobBytes('1'));
}

// A game file made read-only is reported like any other that cannot be
// replaced and keeps its bytes; a game file that is a link to a shared copy
// stays a link, and the copy gets the new bytes.
TEST_F(OobManagerTest, AReadOnlyGameFileIsKeptAndALinkIsWrittenThrough) {
  // The read-only file must fail like the folder above and keep its 'g' bytes.
  fs::permissions(Oobs() / "obat007.obf", fs::perms::owner_read | fs::perms::group_read);
  const fs::path shared = dir_.Write("shared/obat011.obf", OobBytes('s'));
  fs::remove(Oobs() / "OBAT011.OBF");
  // The installed OBAT011.OBF becomes a link to a shared copy. After the install it must still be
  // a link, with the shared file holding Desert's '1' bytes.
  fs::create_symlink(shared, Oobs() / "OBAT011.OBF");
  Pick("Desert", "obat011.obf");
  desktop_.AnswerMessage(kButtonYes);
  manager_->BitBtnInstallClick();
  const QStringList messages = desktop_.MessageTexts();
  ASSERT_EQ(messages.size(), 3);
  EXPECT_EQ(messages[1], "Error copying " + Custom("Desert") + "/Obat007.obf");
  EXPECT_EQ(messages[2], CopiedMessage(2));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat007.obf"), OobBytes('g'));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Oobs() / "OBAT011.OBF")));
  EXPECT_EQ(testenv::FileContents(shared), OobBytes('1'));
}

TEST_F(OobManagerTest, RestoreInstallsTheDefaultSetEvenAfterAPick) {
  Pick("Desert", "obat011.obf");
  desktop_.AnswerMessage(kButtonNo);
  // Answering No to restore leaves the game files and the picked source as they were.
  manager_->ActionRestoreDefaultOOBSExecute();
  EXPECT_EQ(desktop_.calls().back().text, "Restore the default OOB set?");
  EXPECT_EQ(desktop_.calls().back().caption, "Restore");
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat007.obf"), OobBytes('g'));
  EXPECT_EQ(manager_->SourceFolder(), Custom("Desert"));

  desktop_.AnswerMessage(kButtonYes);
  manager_->ActionRestoreDefaultOOBSExecute();
  // Two files are copied from the default set. Its readme.txt is not counted, and obat044, which
  // the default set lacks, keeps 'g'.
  EXPECT_EQ(desktop_.MessageTexts().back(), CopiedMessage(2));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat007.obf"), OobBytes('d'));
  EXPECT_EQ(testenv::FileContents(Oobs() / "OBAT011.OBF"), OobBytes('d'));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat044.obf"), OobBytes('g'));
  // After a restore, Install is disabled again, as on a fresh showing.
  EXPECT_FALSE(manager_->BitBtnInstall()->isEnabled());
}

TEST_F(OobManagerTest, ACancelledPickKeepsTheListAndTheSourceTogether) {
  Pick("Arctic", "obat044.obf");
  // A cancelled second pick must leave both the Arctic source and its listing as they were, so a
  // later install still copies Arctic.
  desktop_.AnswerFile(std::nullopt);
  manager_->ActionPickFolderExecute();
  EXPECT_EQ(manager_->SourceFolder(), Custom("Arctic"));
  EXPECT_EQ(manager_->ListedFiles(), QStringList({"obat044.obf"}));
  EXPECT_TRUE(manager_->BitBtnInstall()->isEnabled());
  desktop_.AnswerMessage(kButtonYes);
  manager_->BitBtnInstallClick();
  EXPECT_EQ(desktop_.MessageTexts().back(), CopiedMessage(1));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat044.obf"), OobBytes('2'));
}

TEST_F(OobManagerTest, AMissingDefaultSetCopiesNothing) {
  // With the default folder removed, showing the manager lists nothing, and restore reports 0
  // copied without touching the game files.
  fs::remove_all(Oobs() / "default oobs");
  manager_->FormShow();
  EXPECT_TRUE(manager_->ListedFiles().isEmpty());
  desktop_.AnswerMessage(kButtonYes);
  manager_->ActionRestoreDefaultOOBSExecute();
  EXPECT_EQ(desktop_.MessageTexts().back(), CopiedMessage(0));
  EXPECT_EQ(testenv::FileContents(Oobs() / "obat007.obf"), OobBytes('g'));
}

}  // namespace
}  // namespace setwrighttest

namespace setwrighttest {
namespace {

TEST_F(LauncherTest, TheSampleSetsInstallAndRestore) {
  CopyPictures();
  const fs::path oobs = Game() / "game data" / "oobs";
  // The shipped sample data is copied in, so the whole round trip runs on real set files rather
  // than filled strings.
  fs::copy(testenv::SampleDataDir() / "game data" / "oobs", oobs, fs::copy_options::recursive);
  auto w = Open();
  TFormOOBManager* manager = w->OobManager();
  const fs::path set = oobs / "custom oobs" / "Costly Armour";
  // The pick and the install run inside the modal callback, because the manager only acts while
  // the launcher shows it.
  modal_.Then([&](QDialog& d) {
    desktop_.AnswerFile(Q(set / "obat012.obf"));
    manager->ActionPickFolderExecute();
    desktop_.AnswerMessage(kButtonYes);
    manager->BitBtnInstallClick();
    return d.result();
  });
  w->ActionManageCustomOOBSetsExecute();
  // Costly Armour holds four set files, and each must arrive byte for byte.
  EXPECT_EQ(desktop_.MessageTexts().back(), QString("4 Files copied to %1").arg(Q(oobs)));
  for (const char* name : {"obat007.obf", "obat011.obf", "obat012.obf", "obat044.obf"})
    EXPECT_EQ(testenv::FileContents(oobs / name), testenv::FileContents(set / name)) << name;

  // A second showing restores the defaults. Each file must then equal the sample's installed copy
  // again.
  modal_.Then([&](QDialog& d) {
    desktop_.AnswerMessage(kButtonYes);
    manager->ActionRestoreDefaultOOBSExecute();
    return d.result();
  });
  w->ActionManageCustomOOBSetsExecute();
  for (const char* name : {"obat007.obf", "obat011.obf", "obat012.obf", "obat044.obf"})
    EXPECT_EQ(testenv::FileContents(oobs / name),
              testenv::FileContents(testenv::SampleDataDir() / "game data" / "oobs" / name))
        << name;
  // Both modal callbacks and every queued desktop answer were used.
  EXPECT_TRUE(modal_.UsedUp());
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

}  // namespace
}  // namespace setwrighttest
