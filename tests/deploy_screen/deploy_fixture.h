// The deployment screen played by a script on a small battlefield: the
// interface shapes of the sample data, the game folder in a temporary
// folder, and helpers that click a hex wherever the view stands.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/display.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "battle/line_of_sight.h"
#include "ui/map_resources.h"
#include "screens/deploy_screen.h"
#include "screens/orders_phase.h"
#include "tests/support/battle_harness.h"
#include "tests/support/last_step_picture.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"

namespace deploytest {

namespace fs = std::filesystem;
using battletest::ByValue;

using screentest::LastStepPicture;

class DeployTest : public battletest::BattleTest {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 24;

  void SetUp() override {
    BattleTest::SetUp();
    if (!fs::exists(testenv::SampleDataDir() / "game data" / "graphics" / "newbut.shp"))
      GTEST_SKIP() << "sample data not generated";
    if (!gPoolReady) {
      ASSERT_TRUE(PoolCreate(64 * 1000 * 1000));
    }
    kept_ = fs::current_path();
    fs::current_path(folder_.path());
    fs::create_directories("game data");
    fs::create_directories("saved games");
    fs::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics", "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    buttons_ = LoadGraphicsFile("menubut1.shp");
    ASSERT_NE(buttons_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    ready_ = true;
    // Escape does nothing on this screen: a script that went wrong quits.
    Screen().SetGiveUpKeys("q");
    Prepare();
  }
  void TearDown() override {
    if (ready_) {
      SalSetHeadlessKeyHeld(VK_SHIFT, false);
      gShiftModifier = 0;
      gMenuButtonShapes[0] = keptButtons_;
      PoolFree(buttons_);
      gScreenShape = PoolFree(gScreenShape);
      gScreenShapeName[0] = 0;
      std::memset(gEmail.password, 0, sizeof gEmail.password);
      gEditorMode = 0;
      gCampNum = 0;
      gMapViewTools = 0;
      ClearHelpTexts();
      Screen().SetGiveUpKeys("");
      fs::current_path(kept_);
    }
    BattleTest::TearDown();
  }

  // Before the first turn on a 160-column map: side 0 from the west edge
  // (deployment line 48), side 1 from the east (line 112). Side 0 has a
  // platoon of a tank HQ and two rifle squads, and a second platoon of two
  // tanks; side 1 one tank. Everything starts lined up at the home edges.
  void Prepare() {
    battle->Reset(kWidth, kHeight);
    gScenario.turn = 0;
    gScenario.gameLength = 20;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gCampNum = 0;
    gEditorMode = 0;
    gLiveDisplay = 0;
    first_ = battle->AddFormation(0);
    second_ = battle->AddFormation(0);
    enemyPlatoon_ = battle->AddFormation(1);
    hq_ = Unit(0, battletest::kClassTank, 2, 4, first_, 0, "Able HQ");
    rifles1_ = Unit(0, battletest::kClassRifles, 2, 6, first_, 1, "Able one");
    rifles2_ = Unit(0, battletest::kClassRifles, 2, 8, first_, 2, "Able two");
    tank1_ = Unit(0, battletest::kClassTank, 2, 10, second_, 0, "Baker HQ");
    tank2_ = Unit(0, battletest::kClassTank, 2, 12, second_, 1, "Baker one");
    enemy_ = Unit(1, battletest::kClassTank, kWidth - 3, 4, enemyPlatoon_, 0, "Enemy HQ");
    gForm[first_].hqUnit = hq_;
    gForm[second_].hqUnit = tank1_;
    gForm[enemyPlatoon_].hqUnit = enemy_;
    SetZoomLevel(0);
    gViewLeft = gViewTop = 0;
  }

  int16_t Unit(int side, uint8_t cls, int x, int y, int16_t formation, uint8_t member, const char* name) {
    const int16_t u = battle->AddUnit(side, cls, x, y, formation);
    std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "%s", name);
    gUnit[u].member = member;
    gUnit[u].passenger = -1;
    return u;
  }

  screentest::ScreenHarness& Screen() { return battle->Screen(); }

  // A few frames without input let the action that ran finish first.
  void Idle() {
    for (int i = 0; i < 6; ++i) Screen().ThenCall([] {});
  }
  void Key(int key) {
    Idle();
    Screen().ThenKey(key);
  }
  void Type(const std::string& text) {
    Idle();
    Screen().ThenType(text);
  }
  // Scrolls the view onto the hex as a player would, then clicks it.
  void Click(int x, int y, bool right = false) {
    Idle();
    Screen().ThenCall([this, x, y, right] {
      if (x < gViewLeft || x >= gViewLeft + gViewCols - 1 || y < gViewTop || y >= gViewTop + gViewRows - 1)
        CentreViewOn(x, y, 0, gCurrentSide);
      int px, py;
      ViewCellToPixel(x - gViewLeft, y - gViewTop, &px, &py);
      const int half = CurrentViewGeometry().column >> 1;
      const int sx = gPaneRect[0][0] + px + half, sy = gPaneRect[0][1] + py + half;
      if (right)
        Screen().RightClick(sx, sy);
      else
        Screen().Click(sx, sy);
    });
  }
  void RightClick(int x, int y) { Click(x, y, true); }
  void HoldShift(bool held) {
    Idle();
    Screen().ThenCall([held] {
      gShiftModifier = 1;
      SalSetHeadlessKeyHeld(VK_SHIFT, held);
    });
  }
  void ExpectRanToItsEnd() {
    EXPECT_FALSE(Screen().GaveUp());
    EXPECT_TRUE(Screen().ScriptDone());
    EXPECT_TRUE(Screen().Errors().empty());
  }
  static bool At(int unit, int x, int y) { return gLoc[unit].x == x && gLoc[unit].y == y; }

  testenv::TempDir folder_;
  fs::path kept_;
  const void* keptButtons_ = nullptr;
  void* buttons_ = nullptr;
  bool ready_ = false;
  int16_t first_ = -1, second_ = -1, enemyPlatoon_ = -1;
  int16_t hq_ = -1, rifles1_ = -1, rifles2_ = -1, tank1_ = -1, tank2_ = -1, enemy_ = -1;
};

}  // namespace deploytest
