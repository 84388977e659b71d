// The user campaign editor's cells as an author types into them, the
// clearing of a link, the last pages, and what it does with a save that
// fails and with changes not yet saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow/kept_on_close.h"
#include "flow/user_campaign_editor.h"
#include "save/user_campaign.h"
#include "tests/support/outside_save.h"
#include "tests/support/test_env.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/scenario.h"

namespace ucamptest {
namespace {

namespace fs = std::filesystem;

class CampaignEditorTest : public UserCampaignTest {
 protected:
  static std::string Caption(int16_t id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id == id) return b->caption;
    return "";
  }
  // The question about a file another program changed, as the author can
  // read it: on the message bar, its answer keys within the bar.
  bool AskedAboutChangedFile() {
    for (const auto& p : Screen().Printed()) {
      if (p.pane != 4 || p.text.find("was changed by another program") == std::string::npos) continue;
      const int barWidth = gPaneRect[4][2] - gPaneRect[4][0];
      if (p.text.find("(Y/N)") != std::string::npos && p.x + TextWidth(p.text.c_str()) <= barWidth) return true;
    }
    return false;
  }
};

TEST_F(CampaignEditorTest, TypedNumbersAreBoundedAsEachCellAllows) {
  struct Case {
    int16_t button;
    const char* typed;
    int (*stored)(const CampaignHeader&);
    int expected;
  };
  const Case cases[] = {
      {300, "-5", [](const CampaignHeader& c) { return int(c.nodeBranch[0][0]); }, 1000},
      {401, "1500", [](const CampaignHeader& c) { return int(c.nodeBranch[1][1]); }, 1000},
      {902, "17", [](const CampaignHeader& c) { return int(c.nodeBranch[2][4]); }, 17},
      {60, "-5", [](const CampaignHeader& c) { return int(c.victoryLevels[0]); }, 9000},
      {63, "1200", [](const CampaignHeader& c) { return int(c.victoryLevels[3]); }, 1200},
      {64, "-1", [](const CampaignHeader& c) { return int(c.victoryLevels[4]); }, 9999},
      {1300, "-3", [](const CampaignHeader& c) { return int(c.nodeAirStrikes[0]); }, -1},
      {1301, "70", [](const CampaignHeader& c) { return int(c.nodeAirStrikes[1]); }, 50},
      {1101, "-800", [](const CampaignHeader& c) { return int(c.nodeBuyPoints[1]); }, -800},
      {1102, "70000", [](const CampaignHeader& c) { return int(c.nodeBuyPoints[2]); }, 65000},
      {1201, "abc", [](const CampaignHeader& c) { return int(c.nodeSupportPoints[1]); }, 0},
  };
  for (const Case& c : cases) Click(c.button).Type(c.typed);
  Click(65);  // OPEN becomes FIXED
  WaitFor(10);
  Do([this] { EXPECT_FALSE(Screen().SaveFrame("user_campaign_editor.png").empty()); });
  Click(200);
  WaitFor(49);
  Do([this] { EXPECT_FALSE(Screen().SaveFrame("user_campaign_editor_link.png").empty()); });
  Click(49);
  Click(10).Click(9999);
  RunPlan();
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  ASSERT_TRUE(ReadUserCampaign(kCampaign));
  const CampaignHeader& saved = UserCampaign();
  for (const Case& c : cases) EXPECT_EQ(c.stored(saved), c.expected) << c.button << " typed " << c.typed;
  EXPECT_EQ(int(saved.coreType), 1);
  EXPECT_STREQ(saved.name, "A Campaign With No Name");
  EXPECT_EQ(int(saved.nodeBuyPoints[0]), 1000) << "a new campaign's node 0";
  EXPECT_EQ(int(saved.nodeSupportPoints[0]), 100);
}

TEST_F(CampaignEditorTest, ClearingALinkKeepsItsBattleFileAndPoints) {
  MakeScenario({3, 101, 1, 1, "Crossroads", false});
  Click(200).Click(503);
  Click(1001).Click(300);  // decisive loss goes to node 1
  Click(1100).Type("600");
  Click(200);
  Until([this] { return Screen().PrintedContains("Clear or Replace this scenario? (C/R) "); });
  Press('c');
  Click(10).Click(9999);
  RunPlan();
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  ASSERT_TRUE(ReadUserCampaign(kCampaign));
  const CampaignHeader& c = UserCampaign();
  EXPECT_EQ(int(c.nodeLinked[0]), 0);
  EXPECT_EQ(c.nodeName[0][0], 0);
  EXPECT_EQ(int(c.nodeBranch[0][0]), 0) << "its branches go";
  EXPECT_EQ(int(c.nodeBuyPoints[0]), 600) << "its points stay";
  EXPECT_EQ(int(c.linkedCount), 0);
  EXPECT_TRUE(fs::exists("campaigns/C007s000.dat")) << "the stored battle stays on disc";
}

// A scenario whose battle file cannot be written is not linked, and the
// author is told why.
TEST_F(CampaignEditorTest, ALinkThatCannotBeSavedIsShownWithItsReason) {
  MakeScenario({3, 101, 1, 1, "Crossroads", false});
  Do([] { fs::remove_all("campaigns"); });
  Click(200).Click(503);
  Until([this] { return Screen().PrintedContains("Error: Unable to save this campaign link"); });
  bool why = false;
  Do([&] { why = Screen().PrintedContains("cannot write campaigns/C007s000.dat"); });
  Press(' ');
  Click(49).Click(9999);
  RunPlan();
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  EXPECT_FALSE(gaveUp_);
  EXPECT_TRUE(why);
  EXPECT_EQ(int(UserCampaign().nodeLinked[0]), 0);
}

TEST_F(CampaignEditorTest, TheLastPagesShowNode998AndScenarioSlot999) {
  for (int i = 0; i < 45; ++i) Click(51);
  std::string first, last;
  Do([&] {
    first = Caption(1000);
    last = Caption(1024);
  });
  Click(200);
  for (int i = 0; i < 39; ++i) Click(601);
  bool nextShown = true;
  Do([&] { nextShown = ButtonShown(601); });
  Click(49).Click(9999);
  RunPlan();
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  EXPECT_EQ(first, "974");
  EXPECT_EQ(last, "998");
  EXPECT_FALSE(nextShown) << "the scenario list ends at slots 975..999";
}

TEST_F(CampaignEditorTest, AFailedSaveIsReportedAndExitAsksBeforeDroppingChanges) {
  Click(65);
  Do([] { fs::remove_all("campaigns"); });  // nowhere to write the file
  Click(10);
  Until([this] { return Screen().PrintedContains("Error: Unable to save the campaign file"); });
  bool why = false;
  Do([&] { why = Screen().PrintedContains("cannot write campaigns/ucamp007.dat"); });
  Press(' ');  // the box stays until dismissed
  Click(9999);
  Until([this] { return Screen().PrintedContains("unsaved changes"); });
  Press('n');
  bool stayed = false;
  Do([&] { stayed = true; });
  WaitFor(10);
  Do([] { fs::create_directories("campaigns"); });
  Click(10);
  Click(9999);  // saved: leaves at once
  RunPlan();
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(why) << "the failure says why";
  ASSERT_TRUE(ReadUserCampaign(kCampaign));
  EXPECT_EQ(int(UserCampaign().coreType), 1);

  // Changes not saved go only on the author's word.
  Click(65).Click(9999);
  Until([this] { return Screen().PrintedContains("unsaved changes"); });
  Press('y');
  RunPlan();
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  ASSERT_TRUE(ReadUserCampaign(kCampaign));
  EXPECT_EQ(int(UserCampaign().coreType), 1) << "the file keeps what was saved";
}

// The window is closed while the editor is open: changes not yet saved go
// to the campaign's file, as SAVE would write them; with none, the file is
// not touched.
TEST_F(CampaignEditorTest, AClosingSavesTheChangesNotYetSaved) {
  struct Case {
    const char* what;
    bool change;
    bool written;
  };
  const Case kCases[] = {
      {"a change not yet saved", true, true},
      {"nothing changed", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(UserCampaignPath(kCampaign));
    bool existsAtClose = false;
    if (c.change) Click(65);  // the core type, 0 to 1
    WaitFor(10).Do([&] {
      KeepWorkOnClose();
      existsAtClose = fs::exists(UserCampaignPath(kCampaign));
    });
    Click(9999);
    if (c.change) {
      // Saved by the close, still unsaved for the editor that goes on.
      Until([this] { return Screen().PrintedContains("unsaved changes"); });
      Press('y');
    }
    RunPlan();
    UserCampaignEditor(kCampaign);
    EXPECT_TRUE(plan_.empty());
    EXPECT_EQ(existsAtClose, c.written);
    if (c.written) {
      ASSERT_TRUE(ReadUserCampaign(kCampaign));
      EXPECT_EQ(int(UserCampaign().coreType), 1);
    }
    Screen().ClearPrinted();
  }
}


// Another program (Campwright, another copy of the game) saves the campaign
// file while the editor has it open: SAVE says so and asks, no keeping that
// program's file; a close with nobody to ask leaves it as it is.
TEST_F(CampaignEditorTest, ACampaignAnotherProgramSavedMeanwhileIsWrittenOverOnlyWhenTheAuthorSaysSo) {
  const fs::path file = UserCampaignPath(kCampaign);
  std::string theirs, keptOnNo, writtenOnYes, theirsAtClose, keptOnClose;
  bool askedAgain = true;
  // Asked, answered no, then yes.
  Click(65).Do([&] { theirs = testenv::ChangeOneByteAsAnotherProgram(file, 1); }).Click(10);
  Until([this] { return AskedAboutChangedFile(); });
  Press('n');
  WaitFor(10).Do([&] {
    keptOnNo = testenv::FileContents(file);
    Screen().ClearPrinted();
  });
  Click(10);
  Until([this] { return AskedAboutChangedFile(); });
  Press('y');
  WaitFor(10).Do([&] {
    writtenOnYes = testenv::FileContents(file);
    Screen().ClearPrinted();
  });
  // Its own file since: saved again without a question.
  Click(65).Click(10);
  WaitFor(10).Do([&] { askedAgain = Screen().PrintedContains("was changed by another program"); });
  // A close with nobody to answer.
  Click(65).Do([&] { theirsAtClose = testenv::ChangeOneByteAsAnotherProgram(file, 1); });
  WaitFor(10).Do([&] {
    KeepWorkOnClose();
    keptOnClose = testenv::FileContents(file);
  });
  Click(9999);
  Until([this] { return Screen().PrintedContains("unsaved changes"); });
  Press('y');
  RunPlan();
  ASSERT_TRUE(WriteUserCampaign(kCampaign));
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(keptOnNo == theirs) << "no keeps that program's file";
  EXPECT_FALSE(writtenOnYes == theirs) << "yes writes";
  EXPECT_FALSE(askedAgain);
  EXPECT_TRUE(keptOnClose == theirsAtClose) << "the close leaves it";
}

// The campaign saved here, then saved over by another program: the editor
// no longer counts its work as saved, so leaving asks; and a yes to SAVE's
// question given while that program saves once more is refused and told,
// its file kept.
TEST_F(CampaignEditorTest, ACampaignReplacedSinceItsSaveIsWorkNotSaved) {
  const fs::path file = UserCampaignPath(kCampaign);
  std::string theirs;
  bool askedOnLeaving = false, refused = false, keptOnYes = false;
  Click(65).Click(10);
  WaitFor(10).Do([&] {
    testenv::ChangeOneByteAsAnotherProgram(file, 1);
    Screen().ClearPrinted();
  });
  Click(9999);
  Until([this] { return Screen().PrintedContains("unsaved changes"); }).Do([&] { askedOnLeaving = true; });
  Press('n');
  WaitFor(10).Do([&] { Screen().ClearPrinted(); });
  Click(10);
  Until([this] { return AskedAboutChangedFile(); }).Do([&] {
    theirs = testenv::ChangeOneByteAsAnotherProgram(file, 2);
  });
  Press('y');
  Until([this] { return Screen().PrintedContains("Unable to save the campaign file"); }).Do([&] {
    refused = true;
    keptOnYes = testenv::FileContents(file) == theirs;
  });
  Press(' ');
  WaitFor(10);
  Click(9999);
  Until([this] { return Screen().PrintedContains("unsaved changes"); });
  Press('y');
  RunPlan();
  ASSERT_TRUE(WriteUserCampaign(kCampaign));
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(askedOnLeaving) << "its save replaced, the work in hand is in no file";
  EXPECT_TRUE(refused) << "the yes was not to the file saved while it was asked";
  EXPECT_TRUE(keptOnYes);
}

}  // namespace
}  // namespace ucamptest
