// "Extract Scenarios": the battles of a campaign become scenario slots from
// the chosen start, as one change; stored scenarios are replaced only when
// the user agrees and slots beyond 999 are refused.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include <sys/stat.h>

#include "campwright/campaign_files.h"
#include "formats/file_transaction.h"
#include "formats/known_files.h"
#include "save/save_container.h"
#include "screens/slot_screens.h"
#include "tests/campwright/campwright_fixture.h"
#include "tests/support/stopped_change.h"
#include "world/scenario.h"

namespace campwrighttest {
namespace {

class ExtractTest : public CampwrightTest {
 protected:
  std::string Log(const TFormcampUtils& w) const { return w.MemoExtract->toPlainText().toStdString(); }
  // Campaign 3 with battles at nodes 0, 1 and 5 (node 5 unnamed) and, when
  // asked, at node 150.
  std::unique_ptr<TFormcampUtils> OpenWithCampaignThree(bool farNode = false) {
    std::vector<int> nodes = {0, 1, 5};
    if (farNode) nodes.push_back(150);
    const auto campaign = MakeCampaign("Three", nodes, {"Bridge at Dawn", "Night Raid", ""});
    WriteRecord(Campaigns() / "ucamp003.dat", campaign.get(), sizeof *campaign);
    auto window = Open();
    for (int k : nodes) StoreBattle(3, k, 20 + k % 100);
    SelectRow(window->ListBoxCampsToExtract, 3);
    return window;
  }
};

int LoadScenarioSlot(int slot) {
  int32_t chunks[kChunkListLength];
  ChunkListForKind(SAVE_SCENARIO, chunks);
  if (!LoadContainer(SAVE_SCENARIO, slot, 0, chunks)) return -1;
  return gScenario.visibility;
}

TEST_F(ExtractTest, BattlesBecomeScenarioSlotsWithTheirTitles) {
  auto window = OpenWithCampaignThree();
  window->BitBtnExtractClick();
  EXPECT_TRUE(desktop_.calls().empty());
  for (int slot : {800, 801, 805}) EXPECT_TRUE(fs::exists(Scenarios() / campwright::NumberedName("tqscn%3.3d.dat", slot)));
  EXPECT_FALSE(fs::exists(Scenarios() / "tqscn802.dat"));

  EXPECT_EQ(LoadScenarioSlot(805), 25) << gContainerError;
  ReadScenarioComment(805);
  EXPECT_STREQ(gScenarioTitle, "SCEN 5 FROM CAMP 3");
  ReadScenarioComment(800);
  EXPECT_STREQ(gScenarioTitle, "Bridge at Dawn");
  EXPECT_EQ(LoadScenarioSlot(801), 21);
  const std::string log = Log(*window);
  EXPECT_NE(log.find("Extracted scenario 0 Bridge at Dawn To Slot 800\nExtracted scenario 1 Night Raid To Slot 801\n"
                     "Extracted scenario 5 SCEN 5 FROM CAMP 3 To Slot 805"),
            std::string::npos)
      << log;
  EXPECT_TRUE(fs::exists(Campaigns() / "C003s005.dat")) << "the campaign keeps its battles";
}

TEST_F(ExtractTest, StoredScenariosAreReplacedOnlyWhenTheUserAgrees) {
  auto window = OpenWithCampaignThree();
  StoreScenario(801, 99);
  const auto before = testenv::FileBytes(Scenarios() / "tqscn801.dat");
  SelectRow(window->ListBoxCampsToExtract, 3);
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  window->BitBtnExtractClick();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].text, "Scenario slot(s) 801 already hold scenarios.\nReplace them?");
  EXPECT_EQ(desktop_.calls()[0].caption, "Proceed?");
  EXPECT_EQ(testenv::FileBytes(Scenarios() / "tqscn801.dat"), before);
  EXPECT_FALSE(fs::exists(Scenarios() / "tqscn800.dat"));

  desktop_.ClearCalls();
  SelectRow(window->ListBoxCampsToExtract, 3);
  desktop_.AnswerMessage(toolkit::kButtonOk);
  window->BitBtnExtractClick();
  EXPECT_TRUE(desktop_.ScriptUsedUp());
  EXPECT_EQ(LoadScenarioSlot(801), 21);
  EXPECT_TRUE(fs::exists(Scenarios() / "tqscn800.dat"));
}

// Another program saves a scenario into a slot of the extraction while
// its question is open: into the slot the question names, or into one
// that was free when it was asked. The yes was given to what stood then:
// nothing is extracted, their scenario stays byte for byte, and the box
// says why. Both used to be written over.
TEST_F(ExtractTest, ASlotSavedByAnotherProgramWhileTheQuestionWasOpenIsNotWrittenOver) {
  for (const int changed : {801, 800}) {
    SCOPED_TRACE(changed);
    for (const int slot : {800, 801, 805})
      for (const char* extension : {".dat", ".cmt"})
        fs::remove(Scenarios() / (campwright::NumberedName("tqscn%3.3d", slot) + extension));
    auto window = OpenWithCampaignThree();
    StoreScenario(801, 99);
    StoreScenario(900, 77);
    const auto theirs = testenv::FileBytes(Scenarios() / "tqscn900.dat");
    // Stored by other programs: this one has read or written none of them.
    for (const auto& e : fs::directory_iterator(Scenarios())) ForgetFileNote(fs::weakly_canonical(e.path()).string());
    const fs::path file = Scenarios() / campwright::NumberedName("tqscn%3.3d.dat", changed);
    desktop_.ClearCalls();
    desktop_.WhileNextMessage([&] { WriteRecord(file, theirs.data(), theirs.size()); });
    desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801?
    window->BitBtnExtractClick();
    ASSERT_EQ(desktop_.calls().size(), 2u);
    EXPECT_NE(desktop_.calls()[1].text.indexOf("were not extracted"), -1) << desktop_.calls()[1].text.toStdString();
    EXPECT_NE(desktop_.calls()[1].text.indexOf("another program changed it"), -1) << desktop_.calls()[1].text.toStdString();
    EXPECT_TRUE(testenv::FileBytes(file) == theirs) << "their scenario stays, byte for byte";
    EXPECT_FALSE(fs::exists(Scenarios() / "tqscn805.dat")) << "nothing is extracted";
  }
}

// The campaign's battles go to their slots as one change: when the title
// of one slot cannot be written, every slot keeps its old scenario, title
// and briefing, with a box that speaks of the campaign and says why; once
// it can, each slot takes its scenario whole, the replaced scenario's
// briefing going with it.
TEST_F(ExtractTest, TheCampaignIsExtractedWholeOrEverySlotIsAsItWas) {
  auto window = OpenWithCampaignThree();
  for (const int slot : {801, 805}) {
    StoreScenario(slot, 99);
    char title[200] = {};
    std::snprintf(title, sizeof title, "Old %d", slot);
    WriteRecord(Scenarios() / campwright::NumberedName("tqscn%3.3d.cmt", slot), title, sizeof title);
    const std::string briefing = "The old briefing\r\n";
    WriteRecord(Scenarios() / campwright::NumberedName("TQSCN%3.3d.TXT", slot), briefing.data(), briefing.size());
  }
  fs::permissions(Scenarios() / "tqscn801.cmt", fs::perms::owner_read);
  std::map<std::string, std::vector<uint8_t>> kept;
  for (const auto& e : fs::directory_iterator(Scenarios()))
    kept[e.path().filename().string()] = testenv::FileBytes(e.path());
  SelectRow(window->ListBoxCampsToExtract, 3);
  desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801 and 805?
  window->BitBtnExtractClick();

  ASSERT_EQ(desktop_.calls().size(), 2u);
  EXPECT_EQ(desktop_.calls()[1].messageKind, toolkit::MessageKind::Error);
  EXPECT_EQ(desktop_.calls()[1].text.toStdString(),
            "The battles of campaign 003 were not extracted; every scenario slot is as it was.\n"
            "scenarios/tqscn801.cmt: " + std::string(std::strerror(EACCES)));
  std::map<std::string, std::vector<uint8_t>> now;
  for (const auto& e : fs::directory_iterator(Scenarios())) now[e.path().filename().string()] = testenv::FileBytes(e.path());
  EXPECT_EQ(now, kept) << "every slot as it was, nothing temporary left";
  EXPECT_NE(Log(*window).find("UNABLE to extract scenario 1: "), std::string::npos) << Log(*window);
  EXPECT_NE(Log(*window).find("Nothing extracted"), std::string::npos) << Log(*window);

  fs::permissions(Scenarios() / "tqscn801.cmt", fs::perms::owner_all);
  desktop_.ClearCalls();
  SelectRow(window->ListBoxCampsToExtract, 3);
  desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801 and 805?
  window->BitBtnExtractClick();
  EXPECT_TRUE(desktop_.ScriptUsedUp()) << desktop_.MessageTexts().join("|").toStdString();
  EXPECT_EQ(LoadScenarioSlot(805), 25);
  ReadScenarioComment(805);
  EXPECT_STREQ(gScenarioTitle, "SCEN 5 FROM CAMP 3");
  EXPECT_FALSE(fs::exists(Scenarios() / "TQSCN805.TXT")) << "the replaced scenario's briefing went with it";
  EXPECT_FALSE(fs::exists(Scenarios() / "TQSCN801.TXT"));
  EXPECT_EQ(LoadScenarioSlot(801), 21);
  EXPECT_EQ(LoadScenarioSlot(800), 20);
  for (const auto& e : fs::directory_iterator(Scenarios()))
    EXPECT_EQ(e.path().filename().string().size(), std::string("tqscn800.dat").size()) << "nothing temporary left";
}

// The extraction stopped after any of its steps (the program killed: the
// folder as it stood then) is, at the next start, wholly undone or wholly
// made, for every slot of the campaign at once, and the box says which in
// one line that speaks of the campaign. The campaign's own files are
// never touched.
TEST_F(ExtractTest, AnExtractionStoppedAtAnyStepIsWhollyUndoneOrMade) {
  auto window = OpenWithCampaignThree();
  StoreScenario(801, 99);
  char title[200] = "Old 801";
  WriteRecord(Scenarios() / "TQSCN801.CMT", title, sizeof title);
  WriteRecord(Scenarios() / "tqscn805.txt", "A briefing of no scenario", 25);
  WriteRecord(Scenarios() / "tqscn800.dat.old", "the user's", 10);
  const auto before = stopped::Snapshot(Scenarios());
  const auto campaigns = stopped::Snapshot(Campaigns());
  auto extract = [this](TFormcampUtils& w) {
    SelectRow(w.ListBoxCampsToExtract, 3);
    desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801?
    w.BitBtnExtractClick();
  };
  // Stopped after each step, and once each temporary or kept copy it
  // makes stands empty.
  const std::vector<std::map<std::string, std::string>> atEachStep =
      stopped::AtEachStepAndFill([this] { return stopped::Snapshot(Scenarios()); }, [&] { extract(*window); });
  EXPECT_TRUE(desktop_.ScriptUsedUp()) << desktop_.MessageTexts().join("|").toStdString();
  const auto after = stopped::Snapshot(Scenarios());
  ASSERT_EQ(LoadScenarioSlot(805), 25);
  ASSERT_GT(atEachStep.size(), 12u);
  window.reset();

  const QString undone =
      "The extraction of campaign 3 into scenario slots 800 to 805 was stopped; scenario slots 800 to 805 are as they "
      "were.";
  const QString made =
      "The extraction of campaign 3 into scenario slots 800 to 805 had taken its last step; its battles are in "
      "scenario slots 800 to 805.";
  int againAfterAnEmptyOne = 0;
  for (size_t k = 0; k < atEachStep.size(); ++k) {
    SCOPED_TRACE("stopped at point " + std::to_string(k + 1));
    stopped::Restore(Scenarios(), atEachStep[k]);
    desktop_.ClearCalls();
    window = Open();
    const auto now = stopped::Snapshot(Scenarios());
    EXPECT_TRUE(now == before || now == after) << "a mix of before and after";
    const QStringList told = desktop_.MessageTexts();
    if (now == before) {
      EXPECT_EQ(told, QStringList{undone});
    } else if (!told.isEmpty()) {
      EXPECT_EQ(told, QStringList{made});
    }
    EXPECT_EQ(stopped::Snapshot(Campaigns()), campaigns);
    const bool emptyMade = std::any_of(atEachStep[k].begin(), atEachStep[k].end(), [](const auto& file) {
      return file.second.empty() &&
             (file.first.find(".tmp") != std::string::npos || file.first.find(".old") != std::string::npos);
    });
    againAfterAnEmptyOne += now == before && emptyMade;
    if (now == before && emptyMade) {
      // Nothing the stop left (an empty temporary or kept copy) refuses
      // the same extraction again.
      desktop_.ClearCalls();
      extract(*window);
      EXPECT_EQ(stopped::Snapshot(Scenarios()), after) << desktop_.MessageTexts().join("|").toStdString();
    }
    window.reset();
  }
  EXPECT_GT(againAfterAnEmptyOne, 6);
  // Failed by a full disk once each temporary or kept copy stands empty:
  // told, every slot as it was, and the same extraction made again.
  stopped::Restore(Scenarios(), before);
  window = Open();
  const int fills = stopped::CountFills([&] { extract(*window); });
  ASSERT_GT(fills, 6);
  for (int k = 1; k <= fills; ++k) {
    SCOPED_TRACE("failed at fill " + std::to_string(k));
    window.reset();  // one window at a time holds the game's resources
    stopped::Restore(Scenarios(), before);
    window = Open();
    desktop_.ClearCalls();
    stopped::FailFill(k, [&] { extract(*window); });
    const QStringList told = desktop_.MessageTexts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_NE(told.back().indexOf("No space left on device"), -1) << told.back().toStdString();
    EXPECT_EQ(told.back().indexOf("left as it is"), -1) << told.back().toStdString();
    EXPECT_EQ(stopped::Snapshot(Scenarios()), before);
    desktop_.ClearCalls();
    extract(*window);
    EXPECT_EQ(stopped::Snapshot(Scenarios()), after) << desktop_.MessageTexts().join("|").toStdString();
  }
  window.reset();
}

// A battle of the campaign that is there but cannot be read refuses the
// extraction whole, before any question or step, in a box that names it:
// it used to be left out with a line in the log while the others were
// extracted. One that becomes unreadable once the change has begun stops
// the change, and every slot is as it was.
TEST_F(ExtractTest, ABattleThatCannotBeReadRefusesTheWholeExtraction) {
  const struct {
    const char* what;
    bool cutFirst;  // before the Extract; else once its first step is done
  } cases[] = {{"cut before", true}, {"cut during", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scenarios());
    fs::create_directories(Scenarios());
    auto window = OpenWithCampaignThree();
    StoreScenario(801, 99);  // would be asked about
    const fs::path battle = Campaigns() / "C003s001.dat";
    const fs::path late = Campaigns() / "C003s005.dat";
    ASSERT_TRUE(fs::exists(battle) && fs::exists(late));
    const auto before = stopped::Snapshot(Scenarios());
    desktop_.ClearCalls();
    static fs::path cut;
    cut = c.cutFirst ? battle : late;
    if (c.cutFirst) {
      fs::resize_file(cut, 100);
    } else {
      desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801?
      gFileTransactionStepDone = [] {
        if (fs::file_size(cut) > 100) fs::resize_file(cut, 100);
      };
    }
    SelectRow(window->ListBoxCampsToExtract, 3);
    window->BitBtnExtractClick();
    gFileTransactionStepDone = nullptr;
    EXPECT_EQ(stopped::Snapshot(Scenarios()), before) << "nothing extracted, nothing left";
    EXPECT_TRUE(desktop_.ScriptUsedUp()) << desktop_.MessageTexts().join("|").toStdString();
    const QStringList told = desktop_.MessageTexts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(desktop_.calls().back().messageKind, toolkit::MessageKind::Error);
    const std::string box = told.back().toStdString();
    if (c.cutFirst) {
      EXPECT_EQ(told.size(), 1) << "refused before the question";
      EXPECT_EQ(
          box.rfind(
              "The battles of campaign 003 were not extracted: its battle 1 (Night Raid) cannot be "
              "read.\n",
              0),
          0u)
          << box;
    } else {
      EXPECT_EQ(
          box.rfind(
              "The battles of campaign 003 were not extracted; every scenario slot is as it was.\n",
              0),
          0u)
          << box;
    }
    EXPECT_NE(box.find(cut.filename().string()), std::string::npos) << "the file is named: " << box;
    EXPECT_NE(Log(*window).find("Nothing extracted"), std::string::npos) << Log(*window);
    EXPECT_EQ(Log(*window).find("Extracted scenario"), std::string::npos) << Log(*window);
  }
}

// A battle's name taken by something that is no file (a folder, a pipe, a
// link to nothing or to a pipe) is a battle there that cannot be read: the
// extraction is refused whole in the box, within the limit, as for a file
// cut short. Only a battle with no file at all is left out with a line in
// the log while the others are extracted.
TEST_F(ExtractTest, ABattleNameHeldByNoFileRefusesTheWholeExtraction) {
  const struct {
    const char* what;
    std::function<void(const fs::path& battle)> lay;
    bool refused;
  } cases[] = {
      {"a folder", [](const fs::path& b) { fs::create_directory(b); }, true},
      {"a pipe", [](const fs::path& b) { ASSERT_EQ(::mkfifo(b.c_str(), 0600), 0); }, true},
      {"a link to nothing", [](const fs::path& b) { fs::create_symlink(b.parent_path() / "gone.dat", b); }, true},
      {"a link to a pipe",
       [](const fs::path& b) {
         ASSERT_EQ(::mkfifo((b.parent_path() / "zzp").c_str(), 0600), 0);
         fs::create_symlink(b.parent_path() / "zzp", b);
       },
       true},
      {"no file", [](const fs::path&) {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scenarios());
    fs::create_directories(Scenarios());
    const fs::path battle = Campaigns() / "C003s001.dat";
    fs::remove_all(battle);  // what the case before laid there
    fs::remove(Campaigns() / "zzp");
    auto window = OpenWithCampaignThree();
    fs::remove(battle);
    c.lay(battle);
    desktop_.ClearCalls();
    SelectRow(window->ListBoxCampsToExtract, 3);
    stopped::WithinLimit([&] {
      window->BitBtnExtractClick();
      return std::string();
    });
    const QStringList told = desktop_.MessageTexts();
    if (!c.refused) {
      EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
      EXPECT_NE(Log(*window).find("UNABLE to find scenario 1\n"), std::string::npos) << Log(*window);
      EXPECT_TRUE(fs::exists(Scenarios() / "tqscn800.dat") && fs::exists(Scenarios() / "tqscn805.dat"));
      continue;
    }
    ASSERT_EQ(told.size(), 1) << told.join("|").toStdString();
    EXPECT_EQ(desktop_.calls().back().messageKind, toolkit::MessageKind::Error);
    const std::string box = told.back().toStdString();
    EXPECT_EQ(box.rfind("The battles of campaign 003 were not extracted: its battle 1 (Night Raid) cannot be read.\n", 0),
              0u)
        << box;
    EXPECT_NE(box.find("C003s001.dat"), std::string::npos) << "the file is named: " << box;
    EXPECT_TRUE(fs::is_empty(Scenarios())) << "nothing extracted";
    EXPECT_EQ(Log(*window).find("Extracted scenario"), std::string::npos) << Log(*window);
  }
}

TEST_F(ExtractTest, SlotsBeyond999AreRefused) {
  auto window = OpenWithCampaignThree(true);
  window->UpDown1->setValue(900);
  window->BitBtnExtractClick();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].text,
            "Scenario slots end at 999: the battles of 1 node(s) from node 150 on are not extracted.");
  EXPECT_NE(Log(*window).find("NOT extracting scenario 150: slot 1050 is beyond 999"), std::string::npos) << Log(*window);
  EXPECT_TRUE(fs::exists(Scenarios() / "tqscn905.dat"));
  for (const auto& entry : fs::directory_iterator(Scenarios()))
    EXPECT_EQ(entry.path().filename().string().size(), std::string("tqscn905.dat").size()) << entry.path();
}

TEST_F(ExtractTest, RefusalsOfTheCampaign) {
  WriteRecord(Campaigns() / "ucamp004.dat", "short", 5);
  auto window = Open();
  window->BitBtnExtractClick();  // nothing selected
  SelectRow(window->ListBoxCampsToExtract, 9);  // a free row
  window->BitBtnExtractClick();
  SelectRow(window->ListBoxCampsToExtract, 4);
  window->BitBtnExtractClick();
  const QStringList texts = desktop_.MessageTexts();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0], "Please select a user campaign to extract scenarios from!");
  EXPECT_EQ(texts[1], "Please select a user campaign to extract scenarios from!");
  const std::string path = (fs::current_path() / "campaigns" / "ucamp004.dat").string();
  EXPECT_EQ(texts[2].toStdString(), "File Header Load Error!\n" + path + " is 5 bytes, but a campaign is 140905 bytes.");
  EXPECT_NE(Log(*window).find("File Header Load Error!"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(Scenarios()));
}

// A header from another folder would be paired with the game folder's
// battles of another campaign: Extract is refused there before any
// question, as renumbering is, and nothing is written.
TEST_F(ExtractTest, AnotherFolderIsRefusedBeforeAnyQuestion) {
  const auto outsider = MakeCampaign("Old Layout", {0, 1}, {"Crossroads", "Hill"});
  WriteRecord(Outside() / "ucamp003.dat", outsider.get(), sizeof *outsider);
  auto window = Open({}, Outside());
  StoreBattle(3, 0, 20);  // the game folder's own campaign 3
  StoreScenario(801, 99);
  const auto kept = testenv::FileBytes(Scenarios() / "tqscn801.dat");
  SelectRow(window->ListBoxCampsToExtract, 3);
  window->BitBtnExtractClick();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_TRUE(desktop_.calls()[0].text.startsWith("Scenarios are extracted in the game's campaign folder"))
      << desktop_.calls()[0].text.toStdString();
  EXPECT_FALSE(fs::exists(Scenarios() / "tqscn800.dat"));
  EXPECT_EQ(testenv::FileBytes(Scenarios() / "tqscn801.dat"), kept);
  EXPECT_NE(Log(*window).find("Nothing extracted"), std::string::npos) << Log(*window);
}

// A campaign none of whose battles are stored is named with the folder
// looked in, instead of an extraction that ends in silence.
TEST_F(ExtractTest, NoBattlesFoundIsToldWithTheFolder) {
  const auto campaign = MakeCampaign("Three", {0, 1}, {"Bridge at Dawn", "Night Raid"});
  WriteRecord(Campaigns() / "ucamp003.dat", campaign.get(), sizeof *campaign);
  auto window = Open();
  SelectRow(window->ListBoxCampsToExtract, 3);
  window->BitBtnExtractClick();
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList{QString::fromStdString("No battles of campaign 003 were found in " +
                                               (fs::current_path() / "campaigns").string() + "/.")});
  EXPECT_TRUE(fs::is_empty(Scenarios()));
}

// A slot stored under another letter case is replaced under the name the
// game reads; when a write fails, no new file is left under the game's
// lower-case name beside the old slot, and the slot's files are as they
// were.
TEST_F(ExtractTest, ASlotStoredUnderAnotherCaseIsReplacedWholeOrKept) {
  for (const bool blocked : {true, false}) {
    SCOPED_TRACE(blocked ? "title write blocked" : "free");
    fs::remove_all(Scenarios());
    fs::create_directories(Scenarios());
    auto window = OpenWithCampaignThree();
    StoreScenario(801, 99);
    fs::rename(Scenarios() / "tqscn801.dat", Scenarios() / "TQSCN801.DAT");
    char title[200] = "Old title";
    WriteRecord(Scenarios() / "TQSCN801.CMT", title, sizeof title);
    if (blocked) {
      // The title's temporary file cannot be made, under either name.
      fs::create_directories(Scenarios() / "tqscn801.cmt.tmp" / "x");
      fs::create_directories(Scenarios() / "TQSCN801.CMT.tmp" / "x");
    }
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(Scenarios()))
      if (e.is_regular_file()) before[e.path().filename().string()] = testenv::FileContents(e.path());
    desktop_.ClearCalls();
    SelectRow(window->ListBoxCampsToExtract, 3);
    desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801?
    window->BitBtnExtractClick();
    EXPECT_TRUE(desktop_.ScriptUsedUp()) << desktop_.MessageTexts().join("|").toStdString();
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(Scenarios()))
      if (e.is_regular_file() && e.path().filename().string().find("801") != std::string::npos)
        after[e.path().filename().string()] = testenv::FileContents(e.path());
    if (blocked) {
      EXPECT_TRUE(desktop_.calls().back().text.startsWith(
          "The battles of campaign 003 were not extracted; every scenario slot is as it was."));
      for (const auto& [name, contents] : after) EXPECT_EQ(before[name], contents) << name;
      EXPECT_EQ(after.size(), 2u) << "nothing new under another name";
    } else {
      EXPECT_EQ(LoadScenarioSlot(801), 21) << gContainerError;
      ReadScenarioComment(801);
      EXPECT_STREQ(gScenarioTitle, "Night Raid");
      EXPECT_EQ(after.size(), 2u) << "one container and one title for the slot";
    }
  }
}

// A roll-back that cannot put a file back names it, instead of saying the
// slot is as it was.
TEST_F(ExtractTest, AFileThatCannotBePutBackIsNamed) {
  auto window = OpenWithCampaignThree();
  StoreScenario(801, 99);
  fs::create_directories(Scenarios() / "tqscn801.cmt.tmp" / "x");  // the title cannot be written
  // The copy of the old container kept for the roll-back goes missing.
  static fs::path aside;
  aside = Scenarios() / "tqscn801.dat.old";
  gFileTransactionStepDone = [] {
    std::error_code ec;
    fs::remove(aside, ec);
  };
  SelectRow(window->ListBoxCampsToExtract, 3);
  desktop_.AnswerMessage(toolkit::kButtonOk);  // replace 801?
  desktop_.AnswerMessage(toolkit::kButtonOk);  // the failure
  window->BitBtnExtractClick();
  gFileTransactionStepDone = nullptr;
  const std::string text = desktop_.calls().back().text.toStdString();
  EXPECT_EQ(text.find("every scenario slot is as it was"), std::string::npos) << text;
  EXPECT_NE(text.find("could not be put back"), std::string::npos) << text;
  EXPECT_NE(text.find("scenarios/tqscn801.dat:"), std::string::npos) << text;
}

}  // namespace
}  // namespace campwrighttest
