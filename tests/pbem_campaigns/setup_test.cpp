// The turn-file campaign set-up form: what CONTINUE writes, the player
// flags, the flags offered for the campaign period, the date steps and their
// wraps, the limits, EXIT; pictures at both screen sizes.
#include <array>
#include <string>
#include <vector>

#include "flow/nation_flags.h"
#include "flow/pbem_campaigns.h"
#include "formats/oob_texts.h"
#include "mapgen/locations.h"
#include "runtime/shell_state.h"
#include "tests/pbem_campaigns/pbem_fixture.h"
#include "tests/support/flag_check.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace pbemtest {
namespace {

using PbemSetup = PbemTest;

// Searches the first gHelpTextsUsed help entries for the button id and gives "" when the form
// registered none.
std::string HelpOf(int id) {
  for (int i = 0; i < gHelpTextsUsed; ++i)
    if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
  return "";
}

TEST_F(PbemSetup, ContinueAtOnceWritesTheDefaultCampaign) {
  // These start on values other than the defaults, so the test sees CONTINUE reset them: the
  // remainder to 0, the stored map to 0 and the purchase mode to 1.
  gScenario.dateRemainder = 9;
  gStoredMap = 1;
  gPurchaseMode = 0;
  std::string regionHelp, player1Help;
  WaitForCaption("CONTINUE");
  Do([&] {
    regionHelp = HelpOf(kRegion);
    player1Help = HelpOf(kPlayer1);
  });
  Click(kContinue);
  RunPlan();
  // PbemCampaignSetup returns true when the form ends with CONTINUE and false on EXIT.
  EXPECT_TRUE(PbemCampaignSetup(-1, -1));
  EXPECT_EQ(regionHelp, "Battle location is : Default Map");
  EXPECT_EQ(player1Help, "Set player 1 nationality (" + NationName(7) + ")");
  // The defaults are nation 7 for player 1 and nation 11 for players 2 to 4.
  const int nations[4] = {7, 11, 11, 11};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(int(gScenario.campaignNations[p]), nations[p]) << "player " << p + 1;
  EXPECT_EQ(int(gScenario.campaignStart[0]), 5);
  EXPECT_EQ(int(gScenario.campaignStart[1]), 74);
  EXPECT_EQ(int(gScenario.campaignEnd[0]), 6);
  EXPECT_EQ(int(gScenario.campaignEnd[1]), 74);
  EXPECT_EQ(int(gScenario.month), 5);
  EXPECT_EQ(int(gScenario.year), 74);
  EXPECT_EQ(int(gScenario.campaignBattles), 10);
  // dateStep is the months from start to end times 100 over the battles: May 1974 to June 1974 is
  // 1 month, 100 / 10 = 10.
  EXPECT_EQ(int(gScenario.dateStep), 10) << "one month over ten battles";
  EXPECT_EQ(int(gScenario.dateRemainder), 0);
  EXPECT_EQ(int(gScenario.difficulty), 0);
  // 999 is the region the form captions DEFAULT MAP, the last stop of the region cycle.
  EXPECT_EQ(int(gScenario.campaignRegion), 999);
  EXPECT_EQ(int(gGameMode), 1);
  EXPECT_EQ(int(gPlayerComputer[0]), 0);
  EXPECT_EQ(int(gPlayerComputer[1]), 1);
  EXPECT_EQ(int(gCompBuy[1]), 1);
  EXPECT_EQ(int(gCompDeploy[0]), 0);
  EXPECT_EQ(int(gPurchaseMode), 1);
  EXPECT_EQ(int(gStoredMap), 0);
  EXPECT_EQ(int(gEmail.gameMode), 1);
  EXPECT_EQ(int(gEmail.playerComputer[0]), 0);
  EXPECT_EQ(int(gEmail.playerComputer[1]), 1);
  EXPECT_EQ(int(gEmail.controlValid), 1);
  EXPECT_EQ(gActiveMenus, nullptr);
}

TEST_F(PbemSetup, ParaguayForPlayerTwoShowsItsFlagAndIsStored) {
  // The flag button of nation 92 carries id 93, which the test relies on below.
  const int16_t paraguay = static_cast<int16_t>(NationFlagId(92));
  ASSERT_EQ(paraguay, 93);
  const Button* seen = nullptr;
  int frame = -1, state1 = -1, state2 = -1;
  std::string help;
  WaitForCaption("CONTINUE");
  // Player 2 is made the current player first, so the flag chosen next goes to player 2, not
  // player 1.
  Choose(kPlayer2);
  Choose(paraguay);
  Do([&] {
    seen = Find(kPlayer2);
    // The button's face frame must be the nation's flag picture, checked against NationPicture
    // after the form closes.
    if (seen) frame = seen->frames[0];
    state1 = Find(kPlayer1) ? Find(kPlayer1)->state : -1;
    state2 = seen ? seen->state : -1;
    help = HelpOf(kPlayer2);
  });
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(PbemCampaignSetup(-1, -1));
  EXPECT_EQ(frame, NationPicture(92, 1));
  EXPECT_EQ(state2 & kButtonPressed, kButtonPressed) << "player 2 is the current player";
  EXPECT_EQ(state1 & kButtonPressed, 0);
  EXPECT_EQ(help, "Set player 2 nationality (" + NationName(92) + ")");
  EXPECT_EQ(int(gScenario.campaignNations[0]), 7);
  EXPECT_EQ(int(gScenario.campaignNations[1]), 92);
}

// East Germany (nation 36) existed from October 1949 to September 1990: its
// flag is offered only for a campaign wholly inside that time.
TEST_F(PbemSetup, AFlagIsOfferedOnlyForACampaignInsideItsService) {
  const int16_t eastGermany = static_cast<int16_t>(NationFlagId(36));
  const int16_t usa = static_cast<int16_t>(NationFlagId(12));
  std::vector<bool> offered, usaOffered;
  auto note = [&] {
    Do([&] {
      offered.push_back(ButtonShown(eastGermany));
      usaOffered.push_back(ButtonShown(usa));
    });
  };
  WaitForCaption("CONTINUE");
  note();                                                      // 5/74 .. 6/74
  Click(kStartPrevDecade);                                     // 5/64
  for (int i = 0; i < 4; ++i) Click(kStartPrevYear);           // 5/60
  Click(kEndPrevDecade);                                       // 6/64
  for (int i = 0; i < 4; ++i) Click(kEndPrevYear);             // 6/60
  note();
  for (int i = 0; i < 3; ++i) Click(kEndNextDecade);           // 6/90
  note();
  Click(kEndNextYear);                                         // 6/91
  note();
  Click(kSetupExit);
  RunPlan();
  EXPECT_FALSE(PbemCampaignSetup(-1, -1));
  // September 1990 ends East Germany's window, so June 1990 is still inside but June 1991 is not;
  // only the fourth look lacks the flag.
  EXPECT_EQ(offered, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(usaOffered, (std::vector<bool>{true, true, true, true})) << "a flag without a window always";
}

TEST_F(PbemSetup, DateStepsWrapAndTheEndMonthStaysAfterTheStart) {
  struct Seen {
    bool may2020 = false, jan1946 = false;
  } seen;
  WaitForCaption("CONTINUE");
  // Click returns the fixture, so steps chain.
  Click(kStartPrevDecade).Click(kStartPrevDecade);             // 5/54
  for (int i = 0; i < 8; ++i) Click(kStartPrevYear);           // 5/46
  // Clearing first means the check sees only what the next step prints.
  Do([&] { Screen().ClearPrinted(); });
  Click(kStartPrevYear);                                       // 5/2020
  Do([&] { seen.may2020 = Screen().PrintedContains("May 2020"); });
  for (int i = 0; i < 5; ++i) Click(kStartPrevYear);           // 5/2015
  // 2015 plus a decade would pass 2020, so the year wraps to 1946.
  Click(kStartNextDecade);                                     // 5/1946
  // From May, seven steps reach December and the eighth wraps to January.
  for (int i = 0; i < 8; ++i) Click(kStartNextMonth);          // 1/1946: the month wraps, the year stays
  Do([&] { seen.jan1946 = Screen().PrintedContains("January 1946"); });
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(PbemCampaignSetup(-1, -1));
  EXPECT_TRUE(seen.may2020) << "Previous Year from 1946 gives 2020";
  EXPECT_TRUE(seen.jan1946);
  EXPECT_EQ(int(gScenario.campaignStart[0]), 1);
  EXPECT_EQ(int(gScenario.campaignStart[1]), 46) << "Next Decade from 2015 gives 1946";

  // In one year the end month does not step down past the start month.
  Click(kEndPrevMonth).Click(kEndPrevMonth).Click(kEndPrevMonth);
  // Each opening starts again from 5/74 to 6/74; three steps down stop the end month at May, the
  // start month.
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(PbemCampaignSetup(-1, -1));
  EXPECT_EQ(int(gScenario.campaignEnd[0]), 5);
  EXPECT_EQ(int(gScenario.campaignEnd[1]), 74);
  // Start and end in the same month give 0 months, so the step is 0.
  EXPECT_EQ(int(gScenario.dateStep), 0) << "no months from start to end";

  // Start month down from January wraps to December of the same year.
  for (int i = 0; i < 4; ++i) Click(kStartPrevMonth);
  // Four steps take May to January; the fifth wraps to December.
  Click(kStartPrevMonth);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(PbemCampaignSetup(-1, -1));
  EXPECT_EQ(int(gScenario.campaignStart[0]), 12);
  EXPECT_EQ(int(gScenario.campaignStart[1]), 74);
}

TEST_F(PbemSetup, ControlsStopAtTheirLimitsTheRegionCyclesAndExitWritesNothing) {
  std::vector<int> regions;
  std::vector<std::string> captions;
  WaitForCaption("CONTINUE");
  // 195 steps from the default 10 would reach 205, but the count stops at 200.
  for (int i = 0; i < 195; ++i) Click(kBattlesUp);
  Do([] {});
  for (int i = 0; i < 4; ++i) Click(kDifficultyDown);
  // Six clicks cycle the region through 0 to 4, then to 999, the default map.
  for (int i = 0; i < 6; ++i) {
    Click(kRegion);
    Do([&] {
      regions.push_back(gScenario.campaignRegion);
      captions.push_back(Caption(kRegion));
    });
  }
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(PbemCampaignSetup(-1, -1));
  EXPECT_EQ(int(gScenario.campaignBattles), 200);
  EXPECT_EQ(int(gScenario.dateStep), 0) << "1 month x 100 / 200";
  EXPECT_EQ(int(gScenario.difficulty), -3);
  EXPECT_EQ(regions, (std::vector<int>{0, 1, 2, 3, 4, 999}));
  ASSERT_EQ(captions.size(), 6u);
  // Region r is captioned with location name 126 + r, as regions 0 and 4 show.
  EXPECT_EQ(captions[0], LocationName(126));
  EXPECT_EQ(captions[4], LocationName(130));
  EXPECT_EQ(captions[5], "DEFAULT MAP");

  // On the new opening the battles start at 10 again; ten steps down stop at 5, and nine steps up
  // from difficulty 0 stop at 3.
  for (int i = 0; i < 10; ++i) Click(kBattlesDown);
  for (int i = 0; i < 9; ++i) Click(kDifficultyUp);
  Click(kContinue);
  RunPlan();
  ASSERT_TRUE(PbemCampaignSetup(-1, -1));
  EXPECT_EQ(int(gScenario.campaignBattles), 5);
  EXPECT_EQ(int(gScenario.dateStep), 20) << "1 month x 100 / 5";
  EXPECT_EQ(int(gScenario.difficulty), 3);

  // Preset values show what EXIT touches: the battles stay 42, while the abort flag and
  // controlValid are set to 1 even though nothing else is written.
  gScenario.campaignBattles = 42;
  gAbortFlag = 0;
  gEmail.controlValid = 0;
  Click(kBattlesDown).Click(kEndPrevYear).Click(kSetupExit);
  RunPlan();
  EXPECT_FALSE(PbemCampaignSetup(-1, -1));
  EXPECT_EQ(int(gAbortFlag), 1);
  EXPECT_EQ(int(gScenario.campaignBattles), 42);
  EXPECT_EQ(int(gEmail.controlValid), 1);
  gAbortFlag = 0;
}

// Names for every nation, as the editor's settings give them in play.
class PbemSetupNames : public PbemTest {
 protected:
  screentest::NamedNations names_;
};

TEST_F(PbemSetupNames, FlagsAndPlayersAreNamedAsTheGameNamesTheNationsAtBothSizes) {
  constexpr int kCanada = 30;
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    screentest::UseScreenSize(width);
    screentest::FlagCheck check;
    bool names = false, hoveredFlag = false, hoveredPlayer = false;
    WaitForCaption("CONTINUE");
    // Returning true at once makes this a single step: it checks the flags and names, then moves
    // the mouse over Canada's flag for the next poll.
    Until([&] {
      check = screentest::CheckFlags({{kPlayer1, 7}, {kPlayer2, 11}});
      names = Screen().PrintedContains("1: " + NationName(7) + "   2: " + NationName(11));
      Screen().ClearPrinted();
      Screen().MoveToButton(NationFlagId(kCanada));
      return true;
    });
    Until([&] {
      hoveredFlag = Screen().PrintedContains(NationName(kCanada));
      return hoveredFlag;
    });
    Until([&] {
      Screen().MoveToButton(kPlayer2);
      hoveredPlayer = Screen().PrintedContains("Set player 2 nationality (" + NationName(11) + ")");
      return hoveredPlayer;
    });
    Click(kSetupExit);
    RunPlan();
    EXPECT_FALSE(PbemCampaignSetup(-1, -1));
    plan_.clear();
    // With the default May to June 1974 campaign exactly 84 flags are shown, none wrong and none
    // overlapping.
    EXPECT_EQ(check.flags, 84) << "the nations in service all through May and June 1974";
    EXPECT_EQ(check.wrong, "");
    EXPECT_EQ(check.overlaps, "");
    EXPECT_TRUE(names) << "both players' nations by their whole names";
    EXPECT_TRUE(hoveredFlag) << "the title bar names the flag under the mouse";
    EXPECT_TRUE(hoveredPlayer);
  }
  gAbortFlag = 0;
  screentest::UseScreenSize(640);
}

TEST_F(PbemSetup, TheFormIsSavedAsAPictureAtBothScreenSizes) {
  for (const int width : {640, 1024}) {
    screentest::UseScreenSize(width);
    std::string saved;
    WaitForCaption("CONTINUE");
    // The picture is saved after one Difficulty Up, so it shows the "Hard (repair -5%)" setting
    // checked below.
    Click(kDifficultyUp).Do([&, width] {
      saved = Screen()
                  .SaveFrame("pbem_campaign_setup_" + std::to_string(width) + (width == 640 ? "x480" : "x768") + ".png")
                  .string();
    });
    Click(kSetupExit);
    RunPlan();
    // The result is not checked here; only the saved pictures and the printed texts matter.
    PbemCampaignSetup(-1, -1);
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(Screen().PrintedContains("CAMPAIGN SET UP"));
    EXPECT_TRUE(Screen().PrintedContains("START DATE"));
    EXPECT_TRUE(Screen().PrintedContains("Hard (repair -5%)"));
    EXPECT_TRUE(Screen().PrintedContains("May 1974"));
  }
  gAbortFlag = 0;
  screentest::UseScreenSize(640);
}

}  // namespace
}  // namespace pbemtest
