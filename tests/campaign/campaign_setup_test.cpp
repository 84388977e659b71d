// The campaign set-up screen: what CONTINUE writes into the header, the
// limits of every control, the dates kept inside the nations' service, and
// EXIT; pictures at both screen sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/campaign_setup.h"
#include "flow/service_periods.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "tests/game_flow/campaign_header.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/panes.h"
#include "world/scenario.h"

namespace flowtest {
namespace {

// Control numbers that Click presses on the set-up screen; kIsraelFlag is the flag that makes
// player 1 nation 4, as the dates test checks.
enum : int16_t {
  kExit = 198,
  kContinue = 199,
  kStartPrevDecade = 227,
  kStartNextYear = 230,
  kEndNextDecade = 238,
  kEndPrevYear = 239,
  kBattlesUp = 300,
  kBattlesDown = 301,
  kDifficultyUp = 400,
  kDifficultyDown = 401,
  kIsraelFlag = 6,
  kRegion = 2000,
};

using Header = CampaignFormHeader;
// Reads the header that the last CONTINUE wrote, so each check after RunPlan and
// CampaignSetupScreen sees that run's values.
Header Read() { return ReadCampaignFormHeader(); }

using CampaignSetup = FlowTest;

// With no other clicks, every field is the screen's default. The dateRemainder of 77 set
// beforehand comes back as 0, so CONTINUE writes its own remainder. Step is months from start to
// end times 100 over battles: April to September 1976 is 5 months, and 5 x 100 / 10 = 50.
TEST_F(CampaignSetup, ContinueAtOnceWritesTheOpeningCampaign) {
  gScenario.dateRemainder = 77;
  // The clicks are played only when CampaignSetupScreen runs after RunPlan. It returns true after
  // CONTINUE and false after EXIT.
  Click(kContinue);
  RunPlan();
  EXPECT_TRUE(CampaignSetupScreen());
  const Header h = Read();
  EXPECT_EQ(h.nations[0], 11);
  EXPECT_EQ(h.nations[1], 7);
  EXPECT_EQ(h.nations[2], 12);
  EXPECT_EQ(h.nations[3], 30);
  EXPECT_EQ(h.start[0], 4);
  EXPECT_EQ(h.start[1], 76);
  EXPECT_EQ(h.end[0], 9);
  EXPECT_EQ(h.end[1], 76);
  EXPECT_EQ(h.month, 4);
  EXPECT_EQ(h.year, 76);
  EXPECT_EQ(h.battles, 10);
  EXPECT_EQ(h.step, 50) << "five months over ten battles";
  EXPECT_EQ(h.remainder, 0);
  EXPECT_EQ(h.difficulty, 0);
  EXPECT_EQ(h.region, 999);
  // CONTINUE also fills the email game state and the computer buy and deploy flags, which later
  // screens read.
  EXPECT_EQ(int(gEmail.gameMode), 1);
  EXPECT_EQ(int(gEmail.playerComputer[1]), 1);
  EXPECT_EQ(int(gEmail.controlValid), 1);
  EXPECT_EQ(gCompBuy[1], 1);
  EXPECT_EQ(gCompDeploy[0], 0);
}

// Six ups take battles from 10 to 16, and ten downs take it to 6. Five difficulty ups stop at 3.
TEST_F(CampaignSetup, ControlsStopAtTheirLimitsAndTheRegionCycles) {
  std::vector<int> regions;
  for (int i = 0; i < 6; ++i) Click(kBattlesUp);  // not past 200 below
  for (int i = 0; i < 10; ++i) Click(kBattlesDown);
  for (int i = 0; i < 5; ++i) Click(kDifficultyUp);
  Do([&] {});
  for (int i = 0; i < 6; ++i) {
    Click(kRegion);
    // Each Do runs between clicks while the screen is up, so it records the region after that
    // click. Starting from the default 999, five clicks step through 0 to 4 and the sixth wraps
    // back to 999.
    Do([&] { regions.push_back(gScenario.campaignRegion); });
  }
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(CampaignSetupScreen());
  EXPECT_EQ(Read().battles, 6) << "10 + 6 - 10";
  EXPECT_EQ(Read().difficulty, 3);
  EXPECT_EQ(regions, (std::vector<int>{0, 1, 2, 3, 4, 999}));

  // Ten more downs from 6 stop at the minimum of 5 battles, and eight difficulty downs from 3 stop
  // at -3.
  for (int i = 0; i < 10; ++i) Click(kBattlesDown);
  for (int i = 0; i < 8; ++i) Click(kDifficultyDown);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(CampaignSetupScreen());
  EXPECT_EQ(Read().battles, 5);
  EXPECT_EQ(Read().difficulty, -3);
  EXPECT_STREQ(DifficultyText(-3), "Easiest (repair +20%%)");
  // A value of 9, above the difficulty range, reads as Normal.
  EXPECT_STREQ(DifficultyText(9), "Normal");
}

// Next Year from April 1976 would pass the end of September 1976, so the start is set to the end,
// leaving 0 months and step 0.
TEST_F(CampaignSetup, DatesStayInsideTheNationsServiceAndTheLongestCampaignSteps449) {
  // Next Year on the start in the end's year moves the start to the end.
  Click(kStartNextYear).Click(kContinue);
  RunPlan();
  ASSERT_TRUE(CampaignSetupScreen());
  EXPECT_EQ(Read().start[0], 9);
  EXPECT_EQ(Read().start[1], 76);
  EXPECT_EQ(Read().step, 0) << "no months between start and end";

  // Israel as player 1: Previous Decade stops at May 1948.
  Click(kIsraelFlag);
  // Four decades back from 1976 would reach 1936, but for nation 4 the start stops at May 1948.
  for (int i = 0; i < 4; ++i) Click(kStartPrevDecade);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(CampaignSetupScreen());
  EXPECT_EQ(Read().nations[0], 4) << "the Israel flag sets nation 4";
  EXPECT_EQ(Read().start[0], 5);
  EXPECT_EQ(Read().start[1], 48);
  EXPECT_EQ(Read().end[0], 9) << "choosing a nation leaves the dates";

  // The longest campaign: January 1946 to December 2020, 200 battles.
  for (int i = 0; i < 4; ++i) Click(kStartPrevDecade);
  for (int i = 0; i < 6; ++i) Click(kEndNextDecade);
  // Two hundred ups from the 5 left earlier stop at the cap of 200.
  for (int i = 0; i < 200; ++i) Click(kBattlesUp);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(CampaignSetupScreen());
  EXPECT_EQ(Read().start[0], 1);
  EXPECT_EQ(Read().start[1], 46);
  EXPECT_EQ(Read().end[0], 12);
  EXPECT_EQ(Read().end[1], 120);
  EXPECT_EQ(Read().battles, 200);
  EXPECT_EQ(Read().step, 449) << "899 months x 100 / 200";
}

// The battle and end-date clicks before EXIT are not written back. Still, EXIT sets the email
// control state as CONTINUE does.
TEST_F(CampaignSetup, ExitWritesNoCampaignButStoresThePlayerControl) {
  gScenario.campaignBattles = 42;
  gEmail.controlValid = 0;
  Click(kBattlesDown).Click(kEndPrevYear).Click(kExit);
  RunPlan();
  // Cleared after RunPlan and before the screen runs, so the 1 checked below can only come from
  // the screen.
  gAbortFlag = 0;
  EXPECT_FALSE(CampaignSetupScreen());
  EXPECT_EQ(gAbortFlag, 1);
  EXPECT_EQ(int(gScenario.campaignBattles), 42);
  EXPECT_EQ(int(gEmail.controlValid), 1);
  EXPECT_EQ(int(gEmail.gameMode), 1);
}

TEST_F(CampaignSetup, TheScreenIsSavedAsAPictureAtBothScreenSizes) {
  for (const int width : {640, 1024}) {
    screentest::UseScreenSize(width);
    std::string saved;
    // The frame is saved after one Difficulty Up, so the picture and the printed text both show
    // Hard.
    Click(kDifficultyUp).Do([&, width] {
      saved = Screen().SaveFrame("campaign_setup_" + std::to_string(width) + (width == 640 ? "x480" : "x768") + ".png")
                  .string();
    });
    Click(kExit);
    RunPlan();
    CampaignSetupScreen();
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(Screen().PrintedContains("CAMPAIGN SET UP"));
    EXPECT_TRUE(Screen().PrintedContains("Hard (repair -5%)"));
  }
  // Puts back the 640 size, so later tests in the same process draw at the smaller screen.
  screentest::UseScreenSize(640);
}

}  // namespace
}  // namespace flowtest
