// The orders screen's commands that open the support mission menu, played
// by a script: an attack on a hex picked on the map, and a bombardment
// planned by a spotter.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "battle/line_of_sight.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "save/recorder.h"
#include "screens/orders_phase.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/event_stream.h"
#include "world/scenario.h"

namespace battletest {
namespace {

namespace fs = std::filesystem;

class OrdersCallersTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    if (!fs::exists(testenv::SampleDataDir() / "game data" / "graphics" / "newbut.shp"))
      GTEST_SKIP() << "sample data not generated";
    // The map fixture of the menu's own tests makes a pool of its own: this
    // one goes with the test.
    if (!gPoolReady) {
      ASSERT_TRUE(PoolCreate(64 * 1000 * 1000));
      ownPool_ = true;
    }
    kept_ = fs::current_path();
    fs::current_path(folder_.path());
    fs::create_directories("game data");
    // The orders screen saves the battle as it opens, as in a game folder.
    fs::create_directories("saved games");
    fs::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics", "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    std::memcpy(keptButtons_, gMenuButtonShapes, sizeof keptButtons_);
    buttons_ = LoadGraphicsFile("menubut1.shp");
    arrows_ = LoadGraphicsFile("menubut3.shp");
    ASSERT_NE(buttons_, nullptr);
    ASSERT_NE(arrows_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    gMenuButtonShapes[2] = arrows_;
    keptReaction_ = gReactionFire;
    // Reaction fire would make the outcome depend on dice.
    gReactionFire = [](int16_t, int16_t) -> int16_t { return 0; };
    ready_ = true;
    Prepare();
    // Escape does not leave the orders screen: a script that went wrong
    // ends the turn instead.
    Screen().SetGiveUpKeys("qy");
  }
  void TearDown() override {
    if (ready_) {
      // The screen records the turn into channels taken from the pool.
      for (int c = 0; c < kRecChannelCount; ++c) CloseRecChannel(c);
      gCurrentRecChannel = -1;
      gReactionFire = keptReaction_;
      std::memcpy(gMenuButtonShapes, keptButtons_, sizeof keptButtons_);
      PoolFree(buttons_);
      PoolFree(arrows_);
      gScreenShape = PoolFree(gScreenShape);
      gScreenShapeName[0] = 0;
      ClearHelpTexts();
      Screen().SetGiveUpKeys("");
      fs::current_path(kept_);
    }
    if (ownPool_) PoolDestroy();
    BattleTest::TearDown();
  }

  // A tank and a mortar of side 0 facing an enemy tank; the computer plays
  // side 1. The whole map fits the view at zoom 0.
  void Prepare() {
    battle->Reset(24, 24);
    battle->AddWeapon("Dummy", 1);
    const int16_t gun = battle->AddWeapon("Main gun", 6);
    WeaponSlot& w = battle->Weapon(gun);
    w.range = 20;
    w.warhead = 3;
    w.accuracy = 15;
    w.penetration[AMMO_HE] = 10;
    w.kill[AMMO_HE] = 6;
    const int16_t tube = battle->AddWeapon("Mortar", 7);
    battle->Weapon(tube).range = 40;
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveOwner[i] = 2;
    }
    gScenario.turn = 1;
    gScenario.gameLength = 10;
    gScenario.visibility = 20;
    gScenario.mission[1] = 3;
    gGameMode = 1;
    const int16_t f0 = battle->AddFormation(0);
    const int16_t f1 = battle->AddFormation(1);
    tank_ = battle->AddUnit(0, kClassTank, 8, 12, f0);
    battle->GiveWeapon(tank_, 0, gun, 10, 0);
    gUnit[tank_].weaponActive[0] = 1;
    gUnit[tank_].rateOfFire = 10;
    gUnit[tank_].radio = 1;
    gUnit[tank_].contact = 2;
    mortar_ = battle->AddUnit(0, kMortarClass, 4, 20, f0);
    gUnit[mortar_].member = 1;
    gUnit[mortar_].fireSupport = 1;
    gUnit[mortar_].contact = 2;
    gUnit[mortar_].rateOfFire = 4;
    battle->GiveWeapon(mortar_, 0, tube, 20, 0);
    enemy_ = battle->AddUnit(1, kClassTank, 14, 12, f1);
    SetZoomLevel(0);
    gViewLeft = gViewTop = 0;
  }
  screentest::ScreenHarness& Screen() { return battle->Screen(); }
  // A few frames without input let an action finish before the next.
  void Idle() {
    for (int i = 0; i < 24; ++i) Screen().ThenCall([] {});
  }
  void Key(int key) {
    Idle();
    Screen().ThenKey(key);
  }
  void ClickButton(int id) {
    Idle();
    Screen().ThenClickButton(id);
  }
  // Clicks on the hex wherever the view stands when the step runs.
  void Click(int x, int y) {
    Idle();
    Screen().ThenCall([this, x, y] {
      int px, py;
      ViewCellToPixel(x - gViewLeft, y - gViewTop, &px, &py);
      const int half = CurrentViewGeometry().column >> 1;
      Screen().Click(gPaneRect[0][0] + px + half, gPaneRect[0][1] + py + half);
    });
  }
  void EndTurn() {
    Key('q');
    Key('y');
    OrdersPhase(0);
    EXPECT_FALSE(Screen().GaveUp());
    EXPECT_TRUE(Screen().ScriptDone());
    EXPECT_TRUE(Screen().Errors().empty());
  }

  // A mortar may fire at any distance.
  static constexpr uint8_t kMortarClass = 5;
  testenv::TempDir folder_;
  fs::path kept_;
  const void* keptButtons_[3] = {};
  void* buttons_ = nullptr;
  void* arrows_ = nullptr;
  ReactionFireFn keptReaction_ = nullptr;
  bool ready_ = false;
  bool ownPool_ = false;
  int16_t tank_ = -1, mortar_ = -1, enemy_ = -1;
};

TEST_F(OrdersCallersTest, AttackAHexPickedInTheMenu) {
  Key('z');
  Click(12, 12);  // four hexes east, in range and in sight
  EndTurn();
  EXPECT_EQ(ByValue(gUnit[tank_].order), ORDER_ATTACK_HEX);
  EXPECT_EQ(gUnit[tank_].targetX, 12);
  EXPECT_EQ(gUnit[tank_].targetY, 12);
  EXPECT_EQ(ByValue(gUnit[tank_].missionCountdown), 222) << "the shot went off";
}

TEST_F(OrdersCallersTest, EscapeFromTheHexPickCancelsTheAttack) {
  Key('z');
  Key(27);
  EndTurn();
  EXPECT_EQ(ByValue(gUnit[tank_].order), ORDER_NONE);
  EXPECT_EQ(gUnit[tank_].targetX, 25);
  EXPECT_EQ(ByValue(gUnit[tank_].missionCountdown), 6);
}

TEST_F(OrdersCallersTest, ASpotterPlansABombardment) {
  Key('b');
  Click(16, 14);
  ClickButton(2000 + mortar_);
  Key(27);
  EndTurn();
  EXPECT_EQ(ByValue(gUnit[mortar_].order), ORDER_BOMBARD);
  EXPECT_EQ(gUnit[mortar_].targetX, 16);
  EXPECT_EQ(gUnit[mortar_].targetY, 14);
  EXPECT_EQ(ByValue(gUnit[mortar_].spotter), tank_);
  EXPECT_GT(ByValue(gUnit[mortar_].missionCountdown), 0);
}

}  // namespace
}  // namespace battletest
