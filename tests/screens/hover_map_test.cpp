// The hover line over the battle map: the hex or unit under the mouse, what
// the side whose phase runs may know of it, and the targeting cursor.
#include <gtest/gtest.h>

#include <string>

#include "screens/hover_help.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/scenario.h"
#include "ui/toolkit.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"

namespace battletest {
namespace {

const char* StatusForTest(int, int) { return "Ready"; }

class HoverMapTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ClearHelpTexts();
    gHoverInfoOn = 1;
    gUnitStatusText = StatusForTest;
    gCurrentSide = 0;
    gCurrentPane = 3;
  }
  void TearDown() override {
    gUnitStatusText = nullptr;
    gHoverInfoOn = 0;
    ClearHelpTexts();
    BattleTest::TearDown();
  }
  // Puts the mouse over the hex (at the top of its stack) and refreshes the
  // hover line; false when the hex is not in view.
  bool HoverOver(int hx, int hy) {
    for (int my = 0; my < gScreenHeight; my += 2) {
      for (int mx = 0; mx < gScreenWidth; mx += 2) {
        int x = -1, y = -1, percent = 0;
        if (ScreenToHex(0, mx, my, &x, &y, &percent) && x == hx && y == hy) {
          battle->Screen().MoveMouse(mx, my);
          ShowHoverInfo(15, 1);
          return true;
        }
      }
    }
    return false;
  }
  std::vector<std::string> BarTexts() {
    std::vector<std::string> out;
    for (const auto& p : battle->Screen().Printed())
      if (p.pane == 4) out.push_back(p.text);
    return out;
  }
  bool BarHas(const std::string& text) {
    for (const std::string& t : BarTexts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(HoverMapTest, AHexWithoutAUnitShowsItsPlaceHeightAndTerrain) {
  battle->SetHex(4, 5, {HEX_TREES, 2, 0, 0});
  ASSERT_TRUE(HoverOver(4, 5));
  EXPECT_TRUE(BarHas("Hex 4,5  "));
  EXPECT_TRUE(BarHas("Height 2  "));
  EXPECT_EQ(gCurrentPane, 3);
}

TEST_F(HoverMapTest, OwnUnitsShowTheirFormationAndEnemiesDoNot) {
  const int16_t own = battle->AddUnit(0, kClassTank, 3, 3);
  const int16_t enemy = battle->AddUnit(1, kClassTank, 6, 4);
  const int16_t hidden = battle->AddUnit(1, kClassTank, 7, 7);
  gLoc[hidden].hidden = 1;
  ASSERT_TRUE(HoverOver(3, 3));
  EXPECT_TRUE(BarHas(">  "));
  EXPECT_TRUE(BarHas(std::string(gUnit[own].name)));
  EXPECT_TRUE(BarHas("Ready"));

  battle->Screen().ClearPrinted();
  ASSERT_TRUE(HoverOver(6, 4));
  EXPECT_TRUE(BarHas(std::string(gUnit[enemy].name)));
  EXPECT_FALSE(BarHas(">  "));

  // A hidden enemy is not there for the hover line: the hex shows.
  battle->Screen().ClearPrinted();
  ASSERT_TRUE(HoverOver(7, 7));
  EXPECT_FALSE(BarHas(std::string(gUnit[hidden].name)));
  EXPECT_TRUE(BarHas("Hex 7,7  ")) << ::testing::PrintToString(BarTexts());
}

TEST_F(HoverMapTest, NothingShownWhileTheUnitLinesAreOff) {
  gHoverInfoOn = 0;
  battle->AddUnit(0, kClassTank, 3, 3);
  ASSERT_TRUE(HoverOver(3, 3));
  ASSERT_TRUE(HoverOver(5, 5));
  EXPECT_TRUE(BarTexts().empty());
}

}  // namespace
}  // namespace battletest
