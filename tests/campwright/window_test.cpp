// The window at its first showing, its settings file and the folder picker.
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <cstdlib>
#include <map>

#include "campwright/campaign_files.h"
#include "campwright/select_dir.h"
#include "formats/file_transaction.h"
#include "formats/ini_profile.h"
#include "tests/campwright/campwright_fixture.h"
#include "tests/support/qt/plain_labels.h"
#include "tests/support/stopped_change.h"

namespace campwrighttest {
namespace {

std::string Key(const fs::path& ini, const char* key) {
  return IniGetString("Form", key, "(missing)", ini.string().c_str());
}

std::string GameFolderText() { return (fs::current_path() / "campaigns").string() + "/"; }

// The Renumber tab starts on the game's campaign folder; the Convert tab on
// the root, never on the game's own campaigns.
TEST_F(CampwrightTest, FirstStartUsesTheGameCampaignFolderAndWritesBothKeys) {
  ASSERT_FALSE(fs::exists(SettingsPath().parent_path()));
  TFormcampUtils window(Q(SettingsPath()));
  window.FormShow();
  EXPECT_EQ(window.windowTitle(), "Campwright (Hexmarch) v1.01");
  EXPECT_EQ(window.EditSourceDir->text().toStdString(), "/");
  EXPECT_EQ(window.EditRenumberSourceDir->text().toStdString(), GameFolderText());
  EXPECT_TRUE(window.EditSourceDir->isReadOnly());
  EXPECT_EQ(Key(SettingsPath(), kConvertDirKey), "/");
  EXPECT_EQ(Key(SettingsPath(), kRenumberDirKey), GameFolderText());
  EXPECT_EQ(window.PageControl1->currentWidget(), window.TabSheetRenumber);
  EXPECT_EQ(window.PageControl1->tabText(0), "Convert DOS Campaigns");
  EXPECT_EQ(window.PageControl1->tabText(1), "Renumber Campaigns");
  EXPECT_EQ(window.PageControl1->tabText(2), "Extract Scenarios");
  EXPECT_EQ(window.CheckListBoxCampsToConvert->count(), 0);
  for (QListWidget* list : {window.ListBoxRenumberSource, window.ListBoxTarget, window.ListBoxCampsToExtract}) {
    ASSERT_EQ(list->count(), 1000);
    EXPECT_EQ(list->item(8)->text(), "008  - UNUSED -");
    EXPECT_TRUE(list->selectedItems().isEmpty());
  }
  EXPECT_EQ(window.UpDown1->value(), 800);
  EXPECT_EQ(window.UpDown1->minimum(), 500);
  EXPECT_EQ(window.UpDown1->maximum(), 900);
  EXPECT_EQ(window.UpDown1->singleStep(), 10);
  EXPECT_FALSE(window.UpDown1->wrapping());
  EXPECT_TRUE(window.Edit1->isReadOnly());
  EXPECT_TRUE(desktop_.calls().empty());
}

TEST_F(CampwrightTest, SettingsLiveInTheUsersSettingsFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_CONFIG_HOME", (dir_.path() / "xdg").c_str(), 1);
  const QString path = CampwrightSettingsPath();
  if (old) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(path.toStdString(), (dir_.path() / "xdg" / "hexmarch" / "campwright.INI").string());
}

TEST_F(CampwrightTest, StoredFoldersAreShownAndListed) {
  const auto campaign = MakeCampaign("Kept", {0});
  WriteRecord(Outside() / "UCAMP004.DAT", campaign.get(), sizeof *campaign);
  WriteRecord(Outside() / "ucamp021.dat", campaign.get(), sizeof *campaign);
  auto window = Open(Outside(), Outside());
  EXPECT_EQ(window->EditSourceDir->text().toStdString(), Outside().string() + "/");
  ASSERT_EQ(window->CheckListBoxCampsToConvert->count(), 2);
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(0)->text(), "UCAMP004.DAT");
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(1)->text(), "UCAMP021.DAT");
  EXPECT_EQ(gConvertSlots[0], 4);
  EXPECT_EQ(gConvertSlots[1], 21);
  EXPECT_EQ(window->CheckListBoxCampsToConvert->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(window->ListBoxRenumberSource->item(4)->text(), "004 UCAMP004.DAT");
  EXPECT_EQ(window->ListBoxTarget->item(21)->text(), "021 UCAMP021.DAT");
  EXPECT_EQ(window->ListBoxCampsToExtract->item(22)->text(), "022  - UNUSED -");
}

TEST_F(CampwrightTest, FolderPickerWalksTheTreeAndReturnsTheChosenFolder) {
  fs::create_directories(Outside() / "old" / "deeper");
  TFormSelectDir picker;
  EXPECT_EQ(picker.windowTitle(), "Select Directory");
  EXPECT_EQ(picker.SpeedButtonOK->toolTip(), "OK");
  EXPECT_EQ(picker.SpeedButtoncancel->toolTip(), "Cancel");
  EXPECT_TRUE(picker.ChosenDir.isEmpty());
  picker.SetDirectory(Q(Outside()));
  ASSERT_EQ(picker.DirectoryListBox1->count(), 2);  // ".." and "old"
  picker.DirectoryListBox1Click(picker.DirectoryListBox1->item(1));
  EXPECT_EQ(picker.Directory().toStdString(), (Outside() / "old").string());
  EXPECT_EQ(picker.Labeldir->text().toStdString(), (Outside() / "old").string());
  picker.DirectoryListBox1Click(picker.DirectoryListBox1->item(0));
  EXPECT_EQ(picker.Directory().toStdString(), Outside().string());
  picker.SetDirectory(Q(Outside() / "gone" / "away"));
  EXPECT_EQ(picker.Directory().toStdString(), Outside().string()) << "the nearest folder that exists";
  picker.SpeedButtonOKClick();
  EXPECT_EQ(picker.ChosenDir.toStdString(), Outside().string());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  picker.SpeedButtoncancelClick();
  EXPECT_TRUE(picker.ChosenDir.isEmpty());
  EXPECT_EQ(picker.result(), QDialog::Rejected);
}

// A folder is named by whoever made it: the picker shows its path as it
// is, never as markup that reads a picture from a pipe of the current
// folder (which held the window for ever); the main window's labels too.
TEST_F(CampwrightTest, AFolderNameIsShownAsItIs) {
  const fs::path odd = Outside() / "<img src=zzp>";
  fs::create_directories(odd);
  ASSERT_EQ(::mkfifo((fs::current_path() / "zzp").c_str(), 0644), 0);  // the game folder
  auto window = Open(odd, odd);
  TFormSelectDir picker;
  picker.show();
  stopped::WithinLimit([&] {
    picker.SetDirectory(Q(odd));
    picker.grab();
    window->show();
    window->grab();
    return std::string();
  });
  EXPECT_EQ(picker.Labeldir->text().toStdString(), odd.string());
  EXPECT_EQ(testenv::LabelsReadingMarkup(picker), "");
  EXPECT_EQ(testenv::LabelsReadingMarkup(*window), "");
}

// Each folder opens at its top, ".." in sight, whatever the list before
// was scrolled to.
TEST_F(CampwrightTest, EachFolderOpensScrolledToTheTop) {
  for (int n = 0; n < 60; ++n) {
    fs::create_directories(Outside() / ("a" + std::to_string(100 + n)));
    fs::create_directories(Outside() / "z_last" / ("b" + std::to_string(100 + n)));
  }
  TFormSelectDir picker;
  picker.show();
  picker.SetDirectory(Q(Outside()));
  QListWidget* list = picker.DirectoryListBox1;
  list->scrollToBottom();
  ASSERT_GT(list->verticalScrollBar()->value(), 0) << "the list is long enough to scroll";
  picker.DirectoryListBox1Click(list->item(list->count() - 1));
  ASSERT_EQ(picker.Directory().toStdString(), (Outside() / "z_last").string());
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  EXPECT_EQ(list->item(0)->text(), "..");
}

// The files of a folder with their contents.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = testenv::FileContents(e.path());
  return out;
}

std::map<std::string, std::string> gStopped;

// At its start the window puts right only a change stopped in the game's
// campaign or scenario folder, from its journal, and tells the user in a
// line; the user's own files named like kept copies and temporaries are
// left exactly as they are, and nothing is told of them.
TEST_F(CampwrightTest, OnlyAStoppedChangeIsPutRightAtStart) {
  const auto campaign = MakeCampaign("Seven", {});
  WriteRecord(Campaigns() / "ucamp007.dat.old", campaign.get(), sizeof *campaign);
  WriteRecord(Campaigns() / "U007i000.txt.tmp", "the user's", 10);
  WriteRecord(Scenarios() / "tqscn801.txt.old", "briefing", 8);
  const auto campaigns = Files(Campaigns());
  auto window = Open();
  EXPECT_TRUE(desktop_.calls().empty()) << desktop_.MessageTexts().join("|").toStdString();
  EXPECT_EQ(Files(Campaigns()), campaigns);
  EXPECT_EQ(window->ListBoxRenumberSource->item(7)->text(), "007  - UNUSED -");

  // An extraction into a used slot, stopped once the slot's old container
  // was kept aside: the folder as it stood then.
  const auto three = MakeCampaign("Three", {1}, {"Night Raid"});
  WriteRecord(Campaigns() / "ucamp003.dat", three.get(), sizeof *three);
  StoreBattle(3, 1, 21);
  StoreScenario(801, 99);
  const auto scenarios = Files(Scenarios());
  window->FillExtractList();
  window->ListBoxCampsToExtract->setCurrentRow(3);
  desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801?
  gStopped.clear();
  gFileTransactionStepDone = [] {
    const auto now = Files(fs::current_path() / "scenarios");
    if (gStopped.empty() && now.count("tqscn801.dat.old")) gStopped = now;
  };
  window->BitBtnExtractClick();
  gFileTransactionStepDone = nullptr;
  ASSERT_FALSE(gStopped.empty());
  window.reset();
  for (const auto& e : fs::directory_iterator(Scenarios())) fs::remove(e.path());
  for (const auto& [name, contents] : gStopped) WriteRecord(Scenarios() / name, contents.data(), contents.size());
  desktop_.ClearCalls();
  window = Open();
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList{"The extraction of campaign 3 into scenario slot 801 was stopped; scenario slot 801 is as it "
                        "was."});
  EXPECT_EQ(Files(Scenarios()), scenarios);
}

// The game's campaign folder, which earlier versions stored as the Convert
// tab's default, is not offered for conversion: its current campaigns
// would all be listed, ticked and refused one box at a time.
TEST_F(CampwrightTest, TheConvertTabDoesNotOpenOnTheGamesOwnCampaigns) {
  for (const int number : {3, 12}) {
    const auto campaign = MakeCampaign("Current", {0});
    WriteRecord(Campaigns() / campwright::NumberedName("ucamp%3.3d.dat", number), campaign.get(), sizeof *campaign);
  }
  auto window = Open(Campaigns());
  EXPECT_EQ(window->EditSourceDir->text().toStdString(), "/");
  EXPECT_EQ(Key(SettingsPath(), kConvertDirKey), "/");
  EXPECT_EQ(window->CheckListBoxCampsToConvert->count(), 0);
  window->BitBtnConvertClick();
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList{"Please select a directory containing DOS Hexmarch user campaigns\nto convert to Hexmarch format!"});
  EXPECT_EQ(window->ListBoxRenumberSource->item(12)->text(), "012 UCAMP012.DAT") << "renumbering works there";
}

// A double-click opens the folder clicked, and only that one: its second
// press lands on the new list and opens nothing more.
TEST_F(CampwrightTest, ADoubleClickInTheFolderPickerOpensOneFolder) {
  fs::create_directories(Outside() / "a" / "inner");
  fs::create_directories(Outside() / "b");
  TFormSelectDir picker;
  picker.resize(360, 420);
  picker.show();
  picker.SetDirectory(Q(Outside()));
  ASSERT_EQ(picker.DirectoryListBox1->item(1)->text(), "a");
  QWidget* view = picker.DirectoryListBox1->viewport();
  const QPoint at = picker.DirectoryListBox1->visualItemRect(picker.DirectoryListBox1->item(1)).center();
  // What the window system sends for a double-click: press, release, the
  // double-click press, release.
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
  EXPECT_EQ(picker.Directory().toStdString(), (Outside() / "a").string());
  picker.hide();
}

TEST_F(CampwrightTest, ChoosingAFolderUpdatesEditSettingsAndLists) {
  const auto campaign = MakeCampaign("Moved", {0});
  WriteRecord(Outside() / "old" / "ucamp003.dat", campaign.get(), sizeof *campaign);
  WriteRecord(Outside() / "old" / "UCAMP009.DAT", campaign.get(), sizeof *campaign);
  auto window = Open();
  const std::string chosen = (Outside() / "old").string() + "/";

  modal_.Then([&](QDialog& d) {
    auto& picker = static_cast<TFormSelectDir&>(d);
    EXPECT_EQ(picker.Directory().toStdString(), "/") << "starts at the tab's folder";
    picker.SetDirectory(Q(Outside()));
    for (int i = 0; i < picker.DirectoryListBox1->count(); ++i)
      if (picker.DirectoryListBox1->item(i)->text() == "old") picker.DirectoryListBox1Click(picker.DirectoryListBox1->item(i));
    picker.SpeedButtonOKClick();
    return picker.result();
  });
  window->BitBtnSelectSourceDirClick();
  EXPECT_EQ(window->EditSourceDir->text().toStdString(), chosen);
  EXPECT_EQ(Key(SettingsPath(), kConvertDirKey), chosen);
  EXPECT_EQ(window->CheckListBoxCampsToConvert->count(), 2);
  EXPECT_EQ(window->EditRenumberSourceDir->text().toStdString(), GameFolderText()) << "the other tab keeps its own";

  // Cancel changes nothing.
  modal_.Then([](QDialog& d) {
    auto& picker = static_cast<TFormSelectDir&>(d);
    picker.SetDirectory("/");
    picker.SpeedButtoncancelClick();
    return picker.result();
  });
  window->BitBtnSelectSourceDirClick();
  EXPECT_EQ(window->EditSourceDir->text().toStdString(), chosen);
  EXPECT_EQ(Key(SettingsPath(), kConvertDirKey), chosen);
  EXPECT_EQ(window->CheckListBoxCampsToConvert->count(), 2);

  // The Renumber folder fills the Renumber and Extract lists.
  modal_.Then([&](QDialog& d) {
    auto& picker = static_cast<TFormSelectDir&>(d);
    picker.SetDirectory(Q(Outside() / "old"));
    picker.SpeedButtonOKClick();
    return picker.result();
  });
  window->BitBtnConvertSourceDirClick();
  EXPECT_EQ(Key(SettingsPath(), kRenumberDirKey), chosen);
  EXPECT_EQ(window->ListBoxRenumberSource->item(3)->text(), "003 UCAMP003.DAT");
  EXPECT_EQ(window->ListBoxTarget->item(9)->text(), "009 UCAMP009.DAT");
  EXPECT_EQ(window->ListBoxCampsToExtract->item(9)->text(), "009 UCAMP009.DAT");

  // The root is "/", not "//".
  modal_.Then([](QDialog& d) {
    auto& picker = static_cast<TFormSelectDir&>(d);
    picker.SetDirectory("/");
    picker.SpeedButtonOKClick();
    return picker.result();
  });
  window->BitBtnConvertSourceDirClick();
  EXPECT_EQ(window->EditRenumberSourceDir->text(), "/");
  EXPECT_EQ(Key(SettingsPath(), kRenumberDirKey), "/");
  EXPECT_TRUE(modal_.UsedUp());
  EXPECT_EQ(modal_.shown(), 4);
}

TEST_F(CampwrightTest, CloseButtonClosesTheWindow) {
  auto window = Open();
  window->show();
  window->SpeedButtonCloseClick();
  EXPECT_TRUE(window->Closed());
}

TEST(CampaignFiles, TrailingSlashIsNeverDoubled) {
  EXPECT_EQ(campwright::WithTrailingSlash("/"), "/");
  EXPECT_EQ(campwright::WithTrailingSlash("//"), "/");
  EXPECT_EQ(campwright::WithTrailingSlash("/a/b"), "/a/b/");
  EXPECT_EQ(campwright::WithTrailingSlash("/a/b//"), "/a/b/");
  EXPECT_EQ(campwright::WithTrailingSlash(""), "");
}

// A change stopped in the game folder's scenario or campaign folder, by
// this program or another, is put right at the start and told.
TEST_F(CampwrightTest, AStartPutsRightAChangeStoppedInTheGameFolder) {
  stopped::ExpectStartPutsStoppedChangesRight(Game(), [this] {
    desktop_.ClearCalls();
    Open();
    return desktop_.MessageTexts().join("\n").toStdString();
  });
}

// Whatever a stranger left in the game folder's scenario, campaign or
// saved games folder (under the journal's or the lock's name, or a pipe
// under a slot's), the start ends at once, acts on nothing damaged and
// says what it found in plain, short lines.
TEST_F(CampwrightTest, AStartEndsAndTellsWhateverAStrangerLeftInTheGameFolder) {
  stopped::ExpectStartSurvivesHostileFiles(Game(), [this] {
    desktop_.ClearCalls();
    Open();
    return desktop_.MessageTexts().join("\n").toStdString();
  });
}

}  // namespace
}  // namespace campwrighttest
