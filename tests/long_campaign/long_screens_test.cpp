// The long campaign's opening screens: the list of seven long campaigns,
// whose buttons only change the title line and whose EXIT is the only way
// out (so the opening never starts a campaign), and the WW2 LONG CAMPAIGN
// SETUP form, reached in the game only after a list choice that the list
// does not offer, run here directly.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "flow/campaign_setup.h"
#include "flow/long_campaign.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "tests/game_flow/campaign_header.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/battle_state.h"
#include "ui/panes.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

// Button ids the list and the form use. The flag ids are not the nation numbers the form writes:
// the tests below read flag 14 as nation 12, 36 as 34, 9 as 7 and 7 as 5.
enum : int16_t {
  kPreferences = 197,
  kExit = 198,
  kContinue = 199,
  kPrevMonth = 211,
  kNextMonth = 212,
  kPrevYear = 229,
  kNextYear = 230,
  kBattlesUp = 300,
  kBattlesDown = 301,
  kDifficultyUp = 400,
  kDifficultyDown = 401,
  kPlayerFlag = 1000,
  kUsArmyFlag = 14,
  kItalyFlag = 36,
  kGbFlag = 9,
  kJapanFlag = 7,
};

// Walks every active menu and each button in its linked list, collecting the positive ids; buttons
// with id 0 or less are skipped, and the set merges any id shown twice.
std::set<int> ShownIds() {
  std::set<int> ids;
  for (Menu* m = gActiveMenus; m; m = m->next)
    for (Button* b = m->first; b; b = b->next)
      if (b->id > 0) ids.insert(b->id);
  return ids;
}

using Header = CampaignFormHeader;
// Reads the header that the last run of the setup form wrote.
Header Read() { return ReadCampaignFormHeader(); }

using LongCampaignScreens = FlowTest;

// Waits for the list's EXIT and records its buttons and texts, then clicks each title button once.
// Because the order 1,7,2,4,5,6,3 ends on 3, the list finishes on the selection it started with.
TEST_F(LongCampaignScreens, EveryListButtonOnlyChangesTheTitleAndExitReturnsMinusOne) {
  std::set<int> shown;
  bool startTitle = false, note = false;
  WaitFor(kExit).Do([&] {
    shown = ShownIds();
    startTitle = Screen().PrintedContains(LongCampaignTitle(3));
    note = Screen().PrintedContains(
        "(NB - Long Campaigns are NOT IMPLEMENTED in V1 - the list is for demo purposes ONLY!)");
  });
  std::vector<std::string> titles;
  for (int id : {1, 7, 2, 4, 5, 6, 3}) {
    // Printed text is cleared before each click, so the wait only succeeds once the list has been
    // drawn again after that click.
    Do([&] { Screen().ClearPrinted(); }).Click(static_cast<int16_t>(id)).WaitFor(kExit).Until([&, id] {
      // Drawn again with the new title; still the list.
      if (!Screen().PrintedContains("LONG CAMPAIGN SETUP - ")) return false;
      // Each title found printed is recorded, and the EXPECT checks that it matches the button
      // just clicked.
      for (int t = 1; t <= 7; ++t)
        if (Screen().PrintedContains(LongCampaignTitle(t))) {
          titles.push_back(LongCampaignTitle(t));
          EXPECT_EQ(t, id);
        }
      return true;
    });
  }
  // The queued plan replays its clicks while the list waits, so the list runs only after the whole
  // plan is queued.
  Click(kExit);
  RunPlan();
  EXPECT_EQ(LongCampaignListScreen(), -1);
  EXPECT_TRUE(startTitle) << "selection 3 at start";
  EXPECT_TRUE(note);
  EXPECT_EQ(shown, (std::set<int>{1, 2, 3, 4, 5, 6, 7, kExit})) << "no control leaves with a campaign";
  EXPECT_EQ(titles, (std::vector<std::string>{LongCampaignTitle(1), LongCampaignTitle(7), LongCampaignTitle(2),
                                               LongCampaignTitle(4), LongCampaignTitle(5), LongCampaignTitle(6),
                                               LongCampaignTitle(3)}));
  // After EXIT no menu stays active.
  EXPECT_EQ(gActiveMenus, nullptr);
  EXPECT_STREQ(LongCampaignTitle(7), "LONG CAMPAIGN SETUP - Second Persian Gulf War Mini-Campaign (Kuwait 1991)");
  // Selections outside 1 to 7, here 0 and 8, fall back to the "None chosen" title.
  EXPECT_STREQ(LongCampaignTitle(0), "LONG CAMPAIGN SETUP - None chosen");
  EXPECT_STREQ(LongCampaignTitle(8), "LONG CAMPAIGN SETUP - None chosen");
}

// Only the list's EXIT is queued, so the form's Continue (199) must never appear, and the set-up
// returns false.
TEST_F(LongCampaignScreens, TheSetUpEndsAtTheListsExitWithoutTheForm) {
  bool formShown = false;
  observer_ = [&] {
    if (ButtonShown(kContinue)) formShown = true;
  };
  Click(kExit);
  RunPlan();
  gAbortFlag = 0;
  EXPECT_FALSE(LongCampaignSetupScreen());
  EXPECT_FALSE(formShown);
  EXPECT_FALSE(Screen().PrintedContains("WW2 LONG CAMPAIGN SETUP"));
}

// battlesFought 7 and money 500 are nonzero before the loop, so reading 0 afterwards shows that
// the opening reset them. gCampNum 0 becoming 4 shows that the loop sets it.
TEST_F(LongCampaignScreens, ANewLongCampaignEndsAtTheListWithNothingStarted) {
  battletest::ClearForceTables();
  bool purchaseShown = false;
  observer_ = [&] {
    if (CaptionShown("ARMOUR")) purchaseShown = true;
  };
  gScenario.campaignStarted = 0;
  gScenario.battlesFought = 7;
  gMoney = 500;
  gCampNum = 0;
  // Feeding Escape meanwhile: the list ignores it, EXIT alone leaves.
  Press(27).Press(27).Click(kExit);
  RunPlan();
  LongCampaignLoop();
  // An empty plan means both Escapes were taken and the list stayed up until EXIT.
  EXPECT_TRUE(plan_.empty()) << "the list stayed up through Escape until EXIT";
  EXPECT_EQ(int(gScenario.campaignStarted), 0);
  EXPECT_EQ(int(gCampNum), 4);
  EXPECT_EQ(int(gScenario.battlesFought), 0) << "the opening's step 1 ran";
  EXPECT_EQ(gMoney, 0);
  EXPECT_FALSE(purchaseShown);
  int units = 0;
  for (int u = 0; u < kMaxUnits; ++u) units += gUnit[u].inUse;
  EXPECT_EQ(units, 0) << "no force bought";
  EXPECT_EQ(gActiveMenus, nullptr);
}

// These values are set to something other than what the form should write: remainder 77,
// controlValid 0 and side 0 as computer. The checks below then show the form overwrote each one.
TEST_F(LongCampaignScreens, ContinueAtOnceWritesTheOpeningLongCampaign) {
  gScenario.dateRemainder = 77;
  gEmail.controlValid = 0;
  gPlayerComputer[0] = 1;
  std::set<int> shown;
  WaitFor(kContinue).Do([&] { shown = ShownIds(); }).Click(kContinue);
  RunPlan();
  EXPECT_TRUE(LongCampaignSetupForm());
  const Header h = Read();
  EXPECT_EQ(h.nations[0], 7) << "player 1 starts as GB";
  EXPECT_EQ(h.nations[1], 0);
  EXPECT_EQ(h.nations[2], 0);
  EXPECT_EQ(h.nations[3], 0);
  EXPECT_EQ(h.start[0], 9) << "September 1939 until the nation changes";
  EXPECT_EQ(h.start[1], 39);
  EXPECT_EQ(h.month, 9);
  EXPECT_EQ(h.year, 39);
  EXPECT_EQ(h.end[0], 4) << "April 1945 for GB";
  EXPECT_EQ(h.end[1], 45);
  EXPECT_EQ(h.battles, 60);
  EXPECT_EQ(h.difficulty, 0);
  // The opening runs from September 1939 to April 1945, 67 months. 6700 / 60 is 111.67, and the
  // integer division gives 111.
  EXPECT_EQ(h.step, 111) << "67 months x 100 / 60";
  EXPECT_EQ(h.remainder, 0);
  EXPECT_EQ(int(gGameMode), 1);
  EXPECT_EQ(int(gPlayerComputer[0]), 0);
  EXPECT_EQ(int(gPlayerComputer[1]), 1);
  EXPECT_EQ(gCompBuy[1], 1);
  EXPECT_EQ(gCompDeploy[1], 1);
  EXPECT_EQ(int(gEmail.gameMode), 1);
  EXPECT_EQ(int(gEmail.playerComputer[0]), 0);
  EXPECT_EQ(int(gEmail.playerComputer[1]), 1);
  EXPECT_EQ(int(gEmail.controlValid), 1);
  for (int id : {14, 13, 9, 36, 2, 32, 7, 20, 15, 17, 4, int(kPlayerFlag), int(kPreferences), int(kExit),
                 int(kContinue), int(kNextMonth), int(kPrevMonth), int(kNextYear), int(kPrevYear),
                 int(kBattlesUp), int(kBattlesDown), int(kDifficultyUp), int(kDifficultyDown)})
    EXPECT_EQ(shown.count(id), 1u) << "button " << id;
  // Eleven flag ids plus the player's flag (1000), three commands and eight arrows gives 23 ids.
  EXPECT_EQ(shown.size(), 23u) << "eleven flags, the player's flag, three commands and eight arrows";
  EXPECT_TRUE(Screen().PrintedContains("WW2 LONG CAMPAIGN SETUP"));
  EXPECT_TRUE(Screen().PrintedContains("September 1939"));
  EXPECT_TRUE(Screen().PrintedContains("April 1945"));
}

// The U.S. flag sets May 1942. PrevYear and PrevMonth change nothing at the earliest start. Three
// NextMonth clicks reach August, and five NextYear clicks stop at 1944.
TEST_F(LongCampaignScreens, ANationSetsItsStartAndEndAndTheControlsStopAtTheirLimits) {
  // U.S. Army: May 1942 to April 1945. The earliest start holds the year
  // and, in that year, the month; the year goes up to 1944.
  Click(kUsArmyFlag).Click(kPrevYear).Click(kPrevMonth);
  for (int i = 0; i < 3; ++i) Click(kNextMonth);  // August
  for (int i = 0; i < 5; ++i) Click(kNextYear);   // 1944 at most
  // Sixty clicks down from 60 battles stop at 5, and four clicks up from difficulty 0 stop at 3.
  for (int i = 0; i < 60; ++i) Click(kBattlesDown);
  for (int i = 0; i < 4; ++i) Click(kDifficultyUp);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(LongCampaignSetupForm());
  Header h = Read();
  EXPECT_EQ(h.nations[0], 12) << "flag button 14 is nation 12";
  EXPECT_EQ(h.start[0], 8);
  EXPECT_EQ(h.start[1], 44);
  EXPECT_EQ(h.end[0], 4);
  EXPECT_EQ(h.end[1], 45);
  EXPECT_EQ(h.battles, 5);
  EXPECT_EQ(h.difficulty, 3);
  // August 1944 to April 1945 is 8 months, and 800 / 5 gives 160.
  EXPECT_EQ(h.step, 160) << "8 months x 100 / 5";
  EXPECT_TRUE(Screen().PrintedContains("Hardest (repair -20%)"));

  // Months wrap round: December after January, January after December,
  // kept from the earliest month on in the earliest year.
  Click(kUsArmyFlag).Click(kNextYear).Click(kPrevMonth);  // May 1943 -> April 1943
  for (int i = 0; i < 4; ++i) Click(kPrevMonth);          // -> December 1943
  Click(kNextMonth).Click(kNextMonth);                    // -> January, February 1943
  // Two hundred clicks leave 200 battles, and eight clicks down from 3 stop at -3.
  for (int i = 0; i < 200; ++i) Click(kBattlesUp);
  for (int i = 0; i < 8; ++i) Click(kDifficultyDown);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(LongCampaignSetupForm());
  h = Read();
  EXPECT_EQ(h.start[0], 2);
  EXPECT_EQ(h.start[1], 43);
  EXPECT_EQ(h.battles, 200);
  EXPECT_EQ(h.difficulty, -3);
  // February 1943 to April 1945 is 26 months. 2600 / 200 is 13.
  EXPECT_EQ(h.step, 13) << "26 months x 100 / 200";

  // Italy: June 1940 to June 1943; in 1943 the month stays at June, and a
  // start after the end steps nothing.
  Click(kItalyFlag);
  for (int i = 0; i < 3; ++i) Click(kNextYear);
  Click(kNextMonth);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(LongCampaignSetupForm());
  h = Read();
  EXPECT_EQ(h.nations[0], 34);
  EXPECT_EQ(h.start[0], 6);
  EXPECT_EQ(h.start[1], 43);
  EXPECT_EQ(h.end[0], 6);
  EXPECT_EQ(h.end[1], 43);
  EXPECT_EQ(h.step, 0);
  // Four years from 1940 gives 1944, past Italy's end of June 1943. The start is still accepted,
  // and step stays 0.
  Click(kItalyFlag).Click(kNextYear).Click(kNextYear).Click(kNextYear).Click(kNextYear).Click(kContinue);
  RunPlan();
  ASSERT_TRUE(LongCampaignSetupForm());
  EXPECT_EQ(Read().start[1], 44);
  EXPECT_EQ(Read().step, 0) << "the end is not after the start";

  // Japan December 1941 to August 1945; GB chosen again gives April 1940.
  Click(kJapanFlag).Do([&] { h.start[0] = -1; }).Click(kContinue);
  RunPlan();
  ASSERT_TRUE(LongCampaignSetupForm());
  EXPECT_EQ(Read().nations[0], 5);
  EXPECT_EQ(Read().start[0], 12);
  EXPECT_EQ(Read().start[1], 41);
  EXPECT_EQ(Read().end[0], 8);
  EXPECT_EQ(Read().end[1], 45);
  // GB picked from the flags starts in April 1940, not the September 1939 the form opens with.
  Click(kUsArmyFlag).Click(kGbFlag).Click(kContinue);
  RunPlan();
  ASSERT_TRUE(LongCampaignSetupForm());
  EXPECT_EQ(Read().nations[0], 7);
  EXPECT_EQ(Read().start[0], 4);
  EXPECT_EQ(Read().start[1], 40);
}

// After EXIT, campaignBattles keeps its 42 despite the earlier BattlesDown click, and the abort
// flag is set. The player-control record is still marked valid.
TEST_F(LongCampaignScreens, ExitWritesNoCampaignButStoresThePlayerControl) {
  gScenario.campaignBattles = 42;
  gEmail.controlValid = 0;
  Click(kBattlesDown).Click(kUsArmyFlag).Click(kExit);
  RunPlan();
  gAbortFlag = 0;
  EXPECT_FALSE(LongCampaignSetupForm());
  EXPECT_EQ(gAbortFlag, 1);
  EXPECT_EQ(int(gScenario.campaignBattles), 42);
  EXPECT_EQ(int(gEmail.controlValid), 1);
  EXPECT_EQ(int(gEmail.gameMode), 1);
  // Cleared again so later tests do not start with the abort flag set.
  gAbortFlag = 0;
}

// For each screen size, the list (opened by clicking 6) and the form are each saved as a picture.
// One DifficultyUp click from 0 prints "Hard (repair -5%)".
TEST_F(LongCampaignScreens, TheScreensAreSavedAsPicturesAtBothScreenSizes) {
  for (const int width : {640, 1024}) {
    screentest::UseScreenSize(width);
    const std::string size = width == 640 ? "640x480" : "1024x768";
    std::string list, form;
    Click(6).Do([&] { list = Screen().SaveFrame("long_campaign_list_" + size + ".png").string(); }).Click(kExit);
    RunPlan();
    EXPECT_EQ(LongCampaignListScreen(), -1);
    Click(kUsArmyFlag).Click(kDifficultyUp).Do([&] {
      form = Screen().SaveFrame("long_campaign_setup_" + size + ".png").string();
    });
    Click(kExit);
    RunPlan();
    LongCampaignSetupForm();
    EXPECT_FALSE(list.empty());
    EXPECT_FALSE(form.empty());
    EXPECT_TRUE(Screen().PrintedContains("Hard (repair -5%)"));
  }
  // Restores the 640 size, since the loop left 1024 in force.
  screentest::UseScreenSize(640);
  gAbortFlag = 0;
}

}  // namespace
}  // namespace flowtest
