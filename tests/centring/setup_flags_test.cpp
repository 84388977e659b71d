// The nation screens of the set-ups at both screen sizes: the flag grids and
// the players' nation buttons show the nations' flags with the game's own
// name of each nation as help, which the hover line shows; no two buttons
// cover each other; and a set-up whose side could buy nothing says so
// instead of starting.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "flow/battle_setup.h"
#include "flow/campaign_setup.h"
#include "flow/nation_flags.h"
#include "flow/scenario_editor.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "runtime/resources.h"
#include "tests/centring/centring_fixture.h"
#include "tests/support/flag_check.h"
#include "ui/help_text.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace centringtest {
namespace {

namespace fs = std::filesystem;

constexpr int16_t kPlayer1Flag = 1000, kPlayer2Flag = 1001, kExit = 198, kContinue = 199;
constexpr int kCanada = 30;

using screentest::CheckFlags;
using screentest::FlagCheck;

// Names for every nation, as the editor's settings give them in play.
class SetUpFlagsTest : public ScreenSizeTest {
 protected:
  screentest::NamedNations names_;
};

TEST_F(SetUpFlagsTest, SetUpScreensShowFlagsNamedAsTheGameNamesTheNations) {
  gScenario.month = 6;
  gScenario.year = 85;
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    UseScreen(width);
    for (const int screen : {0, 1}) {  // battle set-up, scenario editor set-up
      SCOPED_TRACE(screen ? "editor" : "battle");
      gScenario.nation[0] = 12;
      gScenario.nation[1] = 11;
      FlagCheck check;
      bool hovered = false, chosen = false;
      Until([&] {
        if (!ButtonShown(kPlayer2Flag)) return false;
        check = CheckFlags({{kPlayer1Flag, gScenario.nation[0]}, {kPlayer2Flag, gScenario.nation[1]}});
        Screen().ClearPrinted();
        Screen().MoveToButton(NationFlagId(kCanada));
        return true;
      });
      Until([&] {
        hovered = Screen().PrintedContains(NationName(kCanada));
        return hovered;
      });
      Click(static_cast<int16_t>(NationFlagId(kCanada))).Until([&] {
        chosen = gScenario.nation[0] == kCanada && Screen().PrintedContains("PLAYER 1: " + NationName(kCanada));
        return chosen;
      });
      Click(kExit);
      // The editor backs the scenario up to slot 999 as it leaves; from its
      // second run on it asks before overwriting the first run's backup.
      if (screen == 1 && width == 1024)
        Until([this] { return Screen().PrintedContains("overwrite it? Y/N"); }).Press('y');
      RunPlan();
      if (screen == 0)
        BattleSetupScreen();
      else
        ScenarioEditorSetup();
      plan_.clear();

      EXPECT_EQ(check.flags, 84) << "every nation in service in 1985";
      EXPECT_EQ(check.wrong, "");
      EXPECT_EQ(check.overlaps, "");
      EXPECT_TRUE(hovered) << "the hover line names the flag under the mouse";
      EXPECT_TRUE(chosen) << "the flag chooses the nation it shows";
    }
  }
}

TEST_F(SetUpFlagsTest, CampaignSetUpShowsThePlayersFlagsAndWholeNames) {
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    UseScreen(width);
    FlagCheck check;
    bool names = false, hovered = false;
    Until([&] {
      if (!ButtonShown(1003)) return false;
      check = CheckFlags({{1000, 11}, {1001, 7}, {1002, 12}, {1003, 30}});
      names = true;
      for (const int nation : {11, 7, 12, 30}) names = names && Screen().PrintedContains(NationName(nation));
      Screen().ClearPrinted();
      Screen().MoveToButton(1003);
      return true;
    });
    Until([&] {
      hovered = Screen().PrintedContains("Set player 4 nationality (" + NationName(kCanada) + ")");
      return hovered;
    });
    Click(kExit);
    RunPlan();
    EXPECT_FALSE(CampaignSetupScreen());
    plan_.clear();

    EXPECT_GT(check.flags, 80);
    EXPECT_EQ(check.wrong, "");
    EXPECT_EQ(check.overlaps, "");
    EXPECT_TRUE(names) << "the four players' nations by their whole names";
    EXPECT_TRUE(hovered);
  }
}

TEST_F(SetUpFlagsTest, ASetUpWhoseSideCouldBuyNothingSaysSoAndDoesNotStart) {
  // A game folder whose order of battle for Canada is missing.
  fs::remove_all("game data");
  testenv::ShareSampleGameData("game data", {"oobs"});
  fs::remove(fs::path("game data/oobs") / OobFileName(kCanada));
  gOobBufferNation = -1;
  gScenario.month = 6;
  gScenario.year = 85;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 11;
  bool offeredWithWord = false, refused = false;
  Click(kPlayer2Flag).Until([&] {
    offeredWithWord = screentest::HelpTextOf(NationFlagId(kCanada)).find("no order of battle") != std::string::npos;
    return true;
  });
  Click(static_cast<int16_t>(NationFlagId(kCanada)));
  Click(kContinue).Until([&] {
    refused = Screen().PrintedContains(NationName(kCanada) + " has no order of battle");
    return refused;
  });
  Press(' ');
  Click(kExit);
  RunPlan();
  BattleSetupScreen();
  plan_.clear();
  EXPECT_TRUE(offeredWithWord) << "the flag's help says the nation has no order of battle";
  EXPECT_TRUE(refused) << "CONTINUE says why the battle cannot start";
  EXPECT_EQ(gAbortFlag, 1) << "only EXIT left the screen";
}

}  // namespace
}  // namespace centringtest
