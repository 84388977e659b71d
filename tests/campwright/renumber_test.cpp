// "Renumber Campaigns": a campaign moves to a free number with its texts and
// battles; every refusal and question.
#include <QListWidget>
#include <QPlainTextEdit>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <sys/stat.h>

#include "formats/file_transaction.h"
#include "formats/winpath.h"
#include "save/save_container.h"
#include "tests/campwright/campwright_fixture.h"
#include "tests/support/stopped_change.h"
#include "world/scenario.h"

namespace campwrighttest {
namespace {

class RenumberTest : public CampwrightTest {
 protected:
  // Campaign 7 in `folder` with battles at nodes 0 and 5 (stored in the
  // game folder) and some of its texts.
  void MakeCampaignSeven(const fs::path& folder) {
    const auto campaign = MakeCampaign("Seven", {0, 5}, {"First", "Fifth"});
    WriteRecord(folder / "ucamp007.dat", campaign.get(), sizeof *campaign);
    WriteText(folder / "ucamp007.txt", "campaign text");
    WriteText(folder / "U007i000.txt", "before node 0");
    WriteText(folder / "U007e005.txt", "after node 5, decisive victory");
    WriteText(folder / "U012i000.txt", "stale text of 12");
    WriteText(folder / "U008i000.txt", "another campaign's text");
  }
  static void WriteText(const fs::path& path, const std::string& text) { WriteRecord(path, text.data(), text.size()); }
  // Moves campaign 7 to slot 12 and answers the question with Ok.
  void RenumberSevenToTwelve(TFormcampUtils& w) {
    w.FillRenumberLists();
    SelectRow(w.ListBoxRenumberSource, 7);
    SelectRow(w.ListBoxTarget, 12);
    desktop_.AnswerMessage(toolkit::kButtonOk);
    w.BitBtnRenumberClick();
  }
  std::string Log(const TFormcampUtils& w) const { return w.MemoRenumber->toPlainText().toStdString(); }
  // Every file of a folder with its bytes; folders, links and pipes marked
  // (a pipe is never read).
  static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      std::string& what = out[fs::relative(e.path(), folder).string()];
      if (e.is_symlink())
        what = "<link to " + fs::read_symlink(e.path()).string() + ">";
      else if (e.is_fifo())
        what = "<pipe>";
      else
        what = e.is_directory() ? "<folder>" : testenv::FileContents(e.path());
    }
    return out;
  }
};

TEST_F(RenumberTest, MovesTheCampaignWithItsTextsAndBattles) {
  MakeCampaignSeven(Campaigns());
  // Texts of the new number that campaign 7 has no text for: the game
  // would show them as campaign 12's.
  WriteText(Campaigns() / "U012b005.txt", "a stale text 7 has none for");
  WriteText(Campaigns() / "u012A000.TXT", "another, in capitals");
  auto window = Open();
  StoreBattle(7, 0, 11);
  StoreBattle(7, 5, 15);
  RenumberSevenToTwelve(*window);

  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].text, "Renumber Campaign \n007 UCAMP007.DAT\nto slot 12 ? ");
  EXPECT_EQ(desktop_.calls()[0].caption, "Proceed?");
  EXPECT_EQ(window->ListBoxRenumberSource->item(7)->text(), "007  - UNUSED -");
  EXPECT_EQ(window->ListBoxTarget->item(12)->text(), "012 UCAMP012.DAT");
  EXPECT_EQ(window->ListBoxCampsToExtract->item(12)->text(), "012 UCAMP012.DAT");
  EXPECT_FALSE(fs::exists(Campaigns() / "ucamp007.dat"));
  EXPECT_EQ(fs::file_size(Campaigns() / "ucamp012.dat"), 140905u);
  EXPECT_EQ(testenv::FileContents(Campaigns() / "ucamp012.txt"), "campaign text");
  EXPECT_EQ(testenv::FileContents(Campaigns() / "U012i000.txt"), "before node 0") << "the stale text is replaced";
  EXPECT_EQ(testenv::FileContents(Campaigns() / "U012e005.txt"), "after node 5, decisive victory");
  EXPECT_FALSE(fs::exists(Campaigns() / "U007i000.txt"));
  EXPECT_TRUE(fs::exists(Campaigns() / "U008i000.txt"));
  EXPECT_FALSE(fs::exists(Campaigns() / "U012b005.txt")) << "a stale text is cleared as the battles are";
  EXPECT_FALSE(fs::exists(Campaigns() / "u012A000.TXT"));
  EXPECT_FALSE(fs::exists(Campaigns() / "C007s000.dat"));
  EXPECT_FALSE(fs::exists(Campaigns() / "C007s005.dat"));

  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_CAMPAIGN_BATTLE, chunks);
  ASSERT_TRUE(LoadContainer(SAVE_CAMPAIGN_BATTLE, 12, 5, chunks)) << gContainerError;
  EXPECT_EQ(+gScenario.userCampaignNumber, 12);
  EXPECT_EQ(+gScenario.visibility, 15);

  const std::string log = Log(*window);
  const std::string folder = (fs::current_path() / "campaigns").string() + "/";
  for (const std::string& line :
       {"Loading file header " + folder + "ucamp007.dat", std::string("Saving new file header to slot 12"),
        "Deleting OLD file header " + folder + "ucamp007.dat", std::string("\nMoving text files\n"),
        "MOVED text file " + folder + "ucamp007.txt to " + folder + "ucamp012.txt",
        "MOVED text file " + folder + "U007i000.txt to " + folder + "U012i000.txt",
        "REMOVED stale text file " + folder + "U012b005.txt", std::string("Moved scenario 0"),
        std::string("Moved scenario 5")}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nlog:\n" << log;
  }
}

// A text stored under two letter cases moves whole: no variant is left
// under the old number, each keeps its contents, and the one the game
// reads under the new number is the one it read under the old.
TEST_F(RenumberTest, EveryLetterCaseVariantOfATextMoves) {
  MakeCampaignSeven(Campaigns());
  WriteText(Campaigns() / "u007I000.TXT", "a second copy");
  WriteText(Campaigns() / "UCAMP007.TXT", "the campaign text in capitals");
  WriteText(Campaigns() / "u012i000.TXT", "another stale text of 12");
  auto window = Open();
  StoreBattle(7, 0, 11);
  RenumberSevenToTwelve(*window);
  ASSERT_EQ(desktop_.calls().size(), 1u) << desktop_.MessageTexts().join("|").toStdString();
  std::map<std::string, std::string> texts;
  for (const auto& e : fs::directory_iterator(Campaigns())) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".txt" || e.path().extension() == ".TXT") texts[name] = testenv::FileContents(e.path());
  }
  const std::map<std::string, std::string> expected = {
      {"ucamp012.txt", "campaign text"},
      {"UCAMP012.TXT", "the campaign text in capitals"},
      {"U012i000.txt", "before node 0"},
      {"u012I000.TXT", "a second copy"},
      {"U012e005.txt", "after node 5, decisive victory"},
      {"U008i000.txt", "another campaign's text"},
  };
  EXPECT_EQ(texts, expected);
}

// With no text under the game's own name, the game reads the first
// variant its folder lists; that text is the one it reads under the new
// number too, whichever case the others have.
TEST_F(RenumberTest, TheTextTheGameReadsStaysTheOneItReadsWithoutAnExactName) {
  MakeCampaignSeven(Campaigns());
  fs::remove(Campaigns() / "ucamp007.txt");
  const std::map<std::string, std::string> variants = {
      {"UCAMP007.TXT", "capitals"}, {"Ucamp007.txt", "title case"}, {"uCAMP007.Txt", "mixed"}};
  for (const auto& [name, text] : variants) WriteText(Campaigns() / name, text);
  const std::string read = testenv::FileContents(ResolvePath((Campaigns() / "ucamp007.txt").string()));
  auto window = Open();
  StoreBattle(7, 0, 11);
  StoreBattle(7, 5, 12);
  RenumberSevenToTwelve(*window);
  ASSERT_EQ(desktop_.calls().size(), 1u) << desktop_.MessageTexts().join("|").toStdString();
  EXPECT_EQ(testenv::FileContents(ResolvePath((Campaigns() / "ucamp012.txt").string())), read);
  std::multiset<std::string> moved;
  for (const auto& e : fs::directory_iterator(Campaigns())) {
    std::string lower = e.path().filename().string();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower, "ucamp007.txt") << "left under the old number: " << e.path();
    if (lower == "ucamp012.txt") moved.insert(testenv::FileContents(e.path()));
  }
  EXPECT_EQ(moved, (std::multiset<std::string>{"capitals", "mixed", "title case"}));
}

TEST_F(RenumberTest, AMissingBattleIsLoggedAndTheRestGoesOn) {
  MakeCampaignSeven(Campaigns());
  auto window = Open();
  StoreBattle(7, 5, 15);  // node 0's battle is missing
  RenumberSevenToTwelve(*window);
  EXPECT_NE(Log(*window).find("UNABLE to find scenario 0\nMoved scenario 5"), std::string::npos) << Log(*window);
  EXPECT_TRUE(fs::exists(Campaigns() / "C012s005.dat"));
}

TEST_F(RenumberTest, RefusalsAndCancelChangeNothing) {
  MakeCampaignSeven(Campaigns());
  const auto other = MakeCampaign("Twelve", {});
  WriteRecord(Campaigns() / "ucamp012.dat", other.get(), sizeof *other);
  auto window = Open();
  const struct {
    int source, target;
    const char* box;
  } cases[] = {
      {-1, 20, "Please select a user campaign to renumber!"},
      {3, 20, "Please select a user campaign to renumber!"},  // a free row
      {7, -1, "Please select a target slot!"},
      {7, 12, "Please select a target slot!"},  // a used row
  };
  for (const auto& c : cases) {
    window->FillRenumberLists();
    if (c.source >= 0) SelectRow(window->ListBoxRenumberSource, c.source);
    if (c.target >= 0) SelectRow(window->ListBoxTarget, c.target);
    desktop_.ClearCalls();
    window->BitBtnRenumberClick();
    EXPECT_EQ(desktop_.MessageTexts(), QStringList{c.box}) << c.source << " -> " << c.target;
  }
  window->FillRenumberLists();
  SelectRow(window->ListBoxRenumberSource, 7);
  SelectRow(window->ListBoxTarget, 20);
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  window->BitBtnRenumberClick();
  EXPECT_EQ(desktop_.calls().size(), 1u);
  EXPECT_TRUE(window->ListBoxRenumberSource->selectedItems().isEmpty()) << "the lists are filled again";
  EXPECT_TRUE(fs::exists(Campaigns() / "ucamp007.dat"));
  EXPECT_FALSE(fs::exists(Campaigns() / "ucamp020.dat"));
  EXPECT_TRUE(fs::exists(Campaigns() / "U007i000.txt"));
}

// Another Campwright saved a campaign under number 12 after this window's
// lists showed it unused: the renumbering is refused as for a used row,
// the lists show it taken, and both campaigns stay as they are. It used to
// move campaign 7's header over the other one.
TEST_F(RenumberTest, ANumberAnotherProgramTookSinceTheListsIsRefused) {
  MakeCampaignSeven(Campaigns());
  auto window = Open();
  window->FillRenumberLists();
  ASSERT_TRUE(window->ListBoxTarget->item(12)->text().contains("UNUSED"));
  SelectRow(window->ListBoxRenumberSource, 7);
  SelectRow(window->ListBoxTarget, 12);
  const auto theirs = MakeCampaign("Theirs", {});
  WriteRecord(Campaigns() / "ucamp012.dat", theirs.get(), sizeof *theirs);
  const auto before = Snapshot(Campaigns());
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonOk);
  window->BitBtnRenumberClick();
  EXPECT_EQ(desktop_.MessageTexts().join("\n").toStdString(), "Please select a target slot!");
  EXPECT_TRUE(Snapshot(Campaigns()) == before) << "every file as it was";
  EXPECT_EQ(window->ListBoxTarget->item(12)->text(), "012 UCAMP012.DAT") << "the lists show it taken";
}

// Another program saves a battle under the new number while the question
// is open: it is not written over; nothing is renumbered, every file as it
// was but theirs.
TEST_F(RenumberTest, ABattleSavedUnderTheNewNumberWhileTheQuestionWasOpenIsNotWrittenOver) {
  MakeCampaignSeven(Campaigns());
  auto window = Open();
  StoreBattle(7, 0, 11);
  StoreBattle(7, 5, 15);
  StoreBattle(30, 0, 19);
  const std::string theirs = testenv::FileContents(Campaigns() / "C030s000.dat");
  fs::remove(Campaigns() / "C030s000.dat");
  const auto before = Snapshot(Campaigns());
  desktop_.WhileNextMessage([&] { WriteRecord(Campaigns() / "C012s005.dat", theirs.data(), theirs.size()); });
  RenumberSevenToTwelve(*window);
  auto after = Snapshot(Campaigns());
  EXPECT_TRUE(after["C012s005.dat"] == theirs) << "their battle stays, byte for byte";
  after.erase("C012s005.dat");
  EXPECT_TRUE(after == before) << "every other file as it was";
  EXPECT_NE(Log(*window).find("another program changed it"), std::string::npos) << Log(*window);
}

TEST_F(RenumberTest, ARecordOfTheWrongSizeIsRefusedByNameAndSize) {
  WriteRecord(Campaigns() / "ucamp007.dat", "not a campaign", 14);
  auto window = Open();
  SelectRow(window->ListBoxRenumberSource, 7);
  SelectRow(window->ListBoxTarget, 12);
  window->BitBtnRenumberClick();
  const QStringList texts = desktop_.MessageTexts();
  ASSERT_EQ(texts.size(), 1) << "refused before the user is asked to proceed: " << texts.join("|").toStdString();
  EXPECT_EQ(texts[0].toStdString(), "File Load Error!\n" + (fs::current_path() / "campaigns" / "ucamp007.dat").string() +
                                        " is 14 bytes, but a campaign is 140905 bytes.");
  EXPECT_TRUE(fs::exists(Campaigns() / "ucamp007.dat"));
  EXPECT_FALSE(fs::exists(Campaigns() / "ucamp012.dat"));
}

// A campaign is renumbered where its battles are: in the game's campaign
// folder. From another folder, whose campaign 7 is not the game's campaign
// 7, nothing is renumbered and neither folder changes.
TEST_F(RenumberTest, AnotherFolderIsRefusedAndNeitherFolderChanges) {
  MakeCampaignSeven(Outside());
  const auto gameSeven = MakeCampaign("The game's own seven", {0, 5});
  WriteRecord(Campaigns() / "ucamp007.dat", gameSeven.get(), sizeof *gameSeven);
  auto window = Open({}, Outside());
  StoreBattle(7, 0, 11);
  StoreBattle(7, 5, 15);
  const auto outside = Snapshot(Outside());
  const auto game = Snapshot(Campaigns());
  SelectRow(window->ListBoxRenumberSource, 7);
  SelectRow(window->ListBoxTarget, 12);
  desktop_.AnswerMessage(toolkit::kButtonOk);
  window->BitBtnRenumberClick();
  ASSERT_EQ(desktop_.calls().size(), 1u) << "refused before the user is asked to proceed";
  EXPECT_TRUE(desktop_.calls()[0].text.startsWith("Campaigns are renumbered in the game's campaign folder"))
      << desktop_.calls()[0].text.toStdString();
  EXPECT_EQ(Snapshot(Outside()), outside);
  EXPECT_EQ(Snapshot(Campaigns()), game) << "the game's campaign 7 keeps its battles";
  EXPECT_NE(Log(*window).find("Nothing renumbered"), std::string::npos);
}

// Battles already stored under the new number belong to another campaign:
// they are not replaced, and nothing is renumbered.
TEST_F(RenumberTest, BattlesOfTheNewNumberAreNotTakenOver) {
  MakeCampaignSeven(Campaigns());
  auto window = Open();
  StoreBattle(7, 0, 11);
  StoreBattle(12, 3, 40);  // a battle of a campaign 12 whose header is elsewhere
  const auto before = Snapshot(Campaigns());
  SelectRow(window->ListBoxRenumberSource, 7);
  SelectRow(window->ListBoxTarget, 12);
  desktop_.AnswerMessage(toolkit::kButtonOk);
  window->BitBtnRenumberClick();
  ASSERT_EQ(desktop_.calls().size(), 1u) << "refused before the user is asked to proceed";
  EXPECT_EQ(desktop_.calls()[0].text.toStdString(),
            "Campaign 012 already has battles (node 3) in " + (fs::current_path() / "campaigns").string() +
                "/: they belong to another campaign.\nChoose a number that has none.");
  EXPECT_EQ(Snapshot(Campaigns()), before);
  window->FillRenumberLists();
  EXPECT_EQ(window->ListBoxTarget->item(12)->text(), "012  - BATTLES, NO HEADER -")
      << "a number with another campaign's battles is not offered as unused";
  EXPECT_EQ(window->ListBoxRenumberSource->item(12)->text(), "012  - UNUSED -");

  // Chosen from the list as marked, the number is refused with the reason,
  // not as if no target were selected.
  SelectRow(window->ListBoxRenumberSource, 7);
  SelectRow(window->ListBoxTarget, 12);
  desktop_.ClearCalls();
  window->BitBtnRenumberClick();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].text.toStdString(),
            "Campaign 012 already has battles (node 3) in " + (fs::current_path() / "campaigns").string() +
                "/: they belong to another campaign.\nChoose a number that has none.");
  EXPECT_EQ(Snapshot(Campaigns()), before);
}

// An old header that cannot be deleted stops the renumbering with
// everything as it was: no copy of the campaign is left under the new
// number, and the lists show what is there.
TEST_F(RenumberTest, AnOldHeaderThatCannotBeDeletedLeavesEverythingAsItWas) {
  MakeCampaignSeven(Campaigns());
  auto window = Open();
  StoreBattle(7, 0, 11);
  fs::permissions(Campaigns() / "ucamp007.dat", fs::perms::owner_read | fs::perms::group_read);
  const auto before = testenv::FileBytes(Campaigns() / "ucamp007.dat");
  // Another campaign arrives while the window is open.
  const auto nine = MakeCampaign("Nine", {});
  WriteRecord(Campaigns() / "ucamp009.dat", nine.get(), sizeof *nine);
  SelectRow(window->ListBoxRenumberSource, 7);
  SelectRow(window->ListBoxTarget, 12);
  desktop_.AnswerMessage(toolkit::kButtonOk);
  desktop_.AnswerMessage(toolkit::kButtonOk);
  window->BitBtnRenumberClick();
  EXPECT_EQ(desktop_.MessageTexts().last().toStdString(),
            "Campaign 007 was not renumbered; every file is as it was.\n" + (Campaigns() / "ucamp007.dat").string() +
                ": " + std::strerror(EACCES));
  EXPECT_FALSE(fs::exists(Campaigns() / "ucamp012.dat")) << "a copy of the header without its battles";
  EXPECT_EQ(testenv::FileBytes(Campaigns() / "ucamp007.dat"), before);
  EXPECT_TRUE(fs::exists(Campaigns() / "U007i000.txt")) << "texts stay under the old number";
  EXPECT_TRUE(fs::exists(Campaigns() / "C007s000.dat")) << "battles stay under the old number";
  EXPECT_FALSE(fs::exists(Campaigns() / "C012s000.dat"));
  EXPECT_EQ(window->ListBoxTarget->item(12)->text(), "012  - UNUSED -");
  EXPECT_EQ(window->ListBoxRenumberSource->item(7)->text(), "007 UCAMP007.DAT");
  EXPECT_EQ(window->ListBoxRenumberSource->item(9)->text(), "009 UCAMP009.DAT") << "the lists are read again";
  EXPECT_EQ(window->ListBoxCampsToExtract->item(9)->text(), "009 UCAMP009.DAT");
  fs::permissions(Campaigns() / "ucamp007.dat", fs::perms::owner_all);
}

// Whichever piece of the campaign cannot be moved (a battle that cannot be
// read, its name held by a folder, a pipe or a link to nothing, a text or
// the header whose new name is taken by a folder), the renumbering ends
// with every file as it was and says why.
TEST_F(RenumberTest, AFailedWriteStopsWithTheOldFilesKept) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> block;
    const char* named;
  } cases[] = {
      {"a damaged battle", [](const fs::path& c) { WriteRecord(c / "C007s005.dat", "not a battle", 12); },
       "C007s005.dat"},
      {"a battle that is a folder",
       [](const fs::path& c) {
         fs::remove(c / "C007s005.dat");
         fs::create_directory(c / "C007s005.dat");
       },
       "C007s005.dat"},
      {"a battle that is a pipe",
       [](const fs::path& c) {
         fs::remove(c / "C007s005.dat");
         ASSERT_EQ(::mkfifo((c / "C007s005.dat").c_str(), 0600), 0);
       },
       "C007s005.dat"},
      {"a battle that is a link to nothing",
       [](const fs::path& c) {
         fs::remove(c / "C007s005.dat");
         fs::create_symlink(c / "gone.dat", c / "C007s005.dat");
       },
       "C007s005.dat"},
      {"a text's new name taken", [](const fs::path& c) { fs::create_directories(c / "U012e005.txt" / "x"); },
       "U012e005.txt"},
      {"the header's new name taken", [](const fs::path& c) { fs::create_directories(c / "ucamp012.dat" / "x"); },
       "ucamp012.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Campaigns());
    fs::create_directories(Campaigns());
    MakeCampaignSeven(Campaigns());
    auto window = Open();
    StoreBattle(7, 0, 11);
    StoreBattle(7, 5, 15);
    c.block(Campaigns());
    window->FillRenumberLists();
    const auto before = Snapshot(Campaigns());
    SelectRow(window->ListBoxRenumberSource, 7);
    SelectRow(window->ListBoxTarget, 12);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(toolkit::kButtonOk);
    desktop_.AnswerMessage(toolkit::kButtonOk);
    stopped::WithinLimit([&] {
      window->BitBtnRenumberClick();
      return std::string();
    });
    ASSERT_EQ(desktop_.calls().size(), 2u);
    EXPECT_TRUE(desktop_.calls()[1].text.startsWith("Campaign 007 was not renumbered; every file is as it was.\n"))
        << desktop_.calls()[1].text.toStdString();
    EXPECT_TRUE(desktop_.calls()[1].text.contains(c.named)) << desktop_.calls()[1].text.toStdString();
    EXPECT_EQ(desktop_.calls()[1].messageKind, toolkit::MessageKind::Error);
    EXPECT_EQ(Snapshot(Campaigns()), before);
  }
}

// Puts a folder's files as a snapshot has them.
void Restore(const fs::path& folder, const std::map<std::string, std::string>& files) {
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  for (const auto& [name, contents] : files) std::ofstream(folder / name, std::ios::binary) << contents;
}

// A renumbering stopped at any step (the program killed: the folder as it
// stood after that step) is undone or finished whole when the tool starts
// again: campaign 7 with its header, texts and battles exactly as before,
// or campaign 12 exactly as after, nothing temporary left, the user's own
// copies as they were; the box says in one line which.
TEST_F(RenumberTest, ARenumberingStoppedAtAnyStepIsUndoneOrFinishedWholeAtTheNextStart) {
  MakeCampaignSeven(Campaigns());
  WriteText(Campaigns() / "ucamp007.dat.old", "the user's copy");
  WriteText(Campaigns() / "C007s000.dat.tmp", "the user's");
  WriteText(Campaigns() / "U007i000.txt.old", "the user's older text");
  auto window = Open();
  StoreBattle(7, 0, 11);
  StoreBattle(7, 5, 15);
  const auto before = Snapshot(Campaigns());
  // Stopped after each step, and once each temporary or kept copy it
  // makes stands empty.
  const std::vector<std::map<std::string, std::string>> atEachStep = stopped::AtEachStepAndFill(
      [this] { return Snapshot(Campaigns()); }, [&] { RenumberSevenToTwelve(*window); });
  const auto after = Snapshot(Campaigns());
  ASSERT_FALSE(after.count("ucamp007.dat")) << Log(*window);
  ASSERT_GT(atEachStep.size(), 20u);
  const QString undone = "The renumbering of campaign 7 to 12 was stopped; campaign 7 is as it was.";
  const QString finished = "The renumbering of campaign 7 to 12 had taken its last step; it is campaign 12.";

  int againAfterAnEmptyOne = 0;
  for (size_t k = 0; k < atEachStep.size(); ++k) {
    SCOPED_TRACE("stopped at point " + std::to_string(k + 1));
    Restore(Campaigns(), atEachStep[k]);
    // The tool starts again (or, to keep the test short, the open window
    // makes its next change, which looks first as a start does).
    desktop_.ClearCalls();
    if (k == 0 || k + 2 == atEachStep.size()) {
      window.reset();
      window = Open();
    } else {
      window->FillRenumberLists();
      window->BitBtnRenumberClick();
    }
    const auto now = Snapshot(Campaigns());
    EXPECT_TRUE(now == before || now == after) << "a mix of campaigns 7 and 12";
    QStringList told = desktop_.MessageTexts();
    told.removeAll("Please select a user campaign to renumber!");
    ASSERT_LE(told.size(), 1);
    if (now == before) {
      EXPECT_EQ(told, QStringList{undone});
    } else if (!told.isEmpty()) {
      EXPECT_EQ(told[0], finished);
    }
    EXPECT_EQ(window->ListBoxRenumberSource->item(7)->text(), now == before ? "007 UCAMP007.DAT" : "007  - UNUSED -");
    desktop_.ClearCalls();
    window->BitBtnRenumberClick();
    EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Please select a user campaign to renumber!"}) << "told once";
    const bool emptyMade = std::any_of(atEachStep[k].begin(), atEachStep[k].end(), [](const auto& file) {
      return file.second.empty() &&
             (file.first.find(".tmp") != std::string::npos || file.first.find(".old") != std::string::npos);
    });
    if (now == before && emptyMade) {
      // Nothing the stop left (an empty temporary or kept copy) refuses
      // the same renumbering again.
      ++againAfterAnEmptyOne;
      desktop_.ClearCalls();
      RenumberSevenToTwelve(*window);
      EXPECT_EQ(Snapshot(Campaigns()), after) << desktop_.MessageTexts().join("|").toStdString();
    }
  }
  EXPECT_GT(againAfterAnEmptyOne, 0);
  // Failed by a full disk once each temporary or kept copy stands empty:
  // every file as it was, and the same renumbering made again.
  Restore(Campaigns(), before);
  window->FillRenumberLists();
  const int fills = stopped::CountFills([&] { RenumberSevenToTwelve(*window); });
  ASSERT_GT(fills, 2);
  for (int k = 1; k <= fills; ++k) {
    SCOPED_TRACE("failed at fill " + std::to_string(k));
    Restore(Campaigns(), before);
    desktop_.ClearCalls();
    stopped::FailFill(k, [&] { RenumberSevenToTwelve(*window); });
    EXPECT_NE(desktop_.MessageTexts().join("|").indexOf("No space left on device"), -1)
        << desktop_.MessageTexts().join("|").toStdString() << Log(*window);
    EXPECT_EQ(Snapshot(Campaigns()), before);
    desktop_.ClearCalls();
    RenumberSevenToTwelve(*window);
    EXPECT_EQ(Snapshot(Campaigns()), after) << desktop_.MessageTexts().join("|").toStdString();
  }
}

}  // namespace
}  // namespace campwrighttest
