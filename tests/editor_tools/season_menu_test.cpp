// The map editor's SEASON menu, clicked through the harness.
#include "screens/season_menu.h"

#include <gtest/gtest.h>

#include "tests/support/screen_harness.h"
#include "runtime/shell_state.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"

namespace {

using screentest::ScreenHarness;

TEST(SeasonMenuTest, EachButtonSetsItsSeasonAndEscapeChoosesNone) {
  ScreenHarness harness;
  const uint8_t kept = gScenario.season;
  struct Choice {
    int id;
    int season;
  };
  // Buttons 2, 3 and 4 give seasons 1, 2 and 0; button 2 comes again last to show a repeat choice
  // works.
  for (const Choice& c : {Choice{2, 1}, Choice{3, 2}, Choice{4, 0}, Choice{2, 1}}) {
    SCOPED_TRACE(c.id);
    // Season 7 before each click, so the result cannot be left over from the previous round.
    gScenario.season = 7;
    harness.ClearPrinted();
    // Escape is no season: the menu stays until one is clicked.
    harness.ThenKey(27).ThenClickButton(c.id);
    SeasonMenu();
    EXPECT_EQ(gScenario.season, c.season);
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_TRUE(harness.Errors().empty());
    EXPECT_TRUE(harness.PrintedContains("SEASON"));
    EXPECT_TRUE(harness.PrintedContains("Winter"));
    // The menu is gone once SeasonMenu returns.
    EXPECT_EQ(gActiveMenus, nullptr);
  }
  EXPECT_FALSE(harness.SaveFrame("season_menu_640x480.png").empty());

  // The larger layout is restored to 640 by 480 afterwards, along with the saved season.
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  harness.ThenClickButton(3);
  SeasonMenu();
  EXPECT_EQ(gScenario.season, 2);
  EXPECT_FALSE(harness.SaveFrame("season_menu_1024x768.png").empty());
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  gScenario.season = kept;
}

}  // namespace
