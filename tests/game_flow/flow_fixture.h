// The title menu and the battle flow run whole, headless, in a throw-away
// game folder that sees the sample data's "game data": a small generated map
// and small forces so a whole battle takes well under a second or two.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/toolkit.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {

constexpr int kMapWidth = 30;
constexpr int kMapHeight = 24;
constexpr int kPoints = 300;

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    battle_ = std::make_unique<battletest::BattleHarness>(kMapWidth, kMapHeight, 4242);
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    for (const char* d : {"saved games", "PBEM Games", "scenarios", "campaigns", "maps", "Tournaments"})
      std::filesystem::create_directories(d);
    std::filesystem::create_directory_symlink(testenv::SampleDataDir() / "game data", "game data");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    buttons_ = LoadGraphicsFile("menubut1.shp");
    ASSERT_NE(buttons_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    gOobBufferNation = -1;
    gQuietEffects = 1;
    gPref[PREF_MAP_WIDTH] = kMapWidth;
    gPref[PREF_MAP_HEIGHT] = kMapHeight;
    gPref[PREF_POINT0] = kPoints;
    gPref[PREF_POINT1] = kPoints;
    gPref[PREF_ANIMATION] = 0;
    std::memset(&gEmail, 0, sizeof gEmail);
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
    gScenario.turn = 0;
    gScenario.phase = 0;
    gRecorderKept_ = gRecorderAvailable;
    gRecorderAvailable = 0;
  }
  void TearDown() override {
    gRecorderAvailable = gRecorderKept_;
    ClearActiveMenus();
    gMenuButtonShapes[0] = keptButtons_;
    PoolFree(buttons_);
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gOobBufferNation = -1;
    std::filesystem::current_path(kept_);
    battle_.reset();
  }

  screentest::ScreenHarness& Screen() { return battle_->Screen(); }

  // Each frame: when the button is in an active menu it is clicked and the
  // wait ends; otherwise Escape is fed (it leaves the report and its text,
  // and nothing else on the way).
  void ClickWhenShown(int16_t id) {
    auto& screen = Screen();
    screen.ThenCall([this, id] {
      if (observer_) observer_();
      for (Menu* m = gActiveMenus; m; m = m->next) {
        for (Button* b = m->first; b; b = b->next) {
          if (b->id == id) {
            Screen().ClickButton(id);
            return;
          }
        }
      }
      if (gPendingKey == 0) Screen().Key(27);
      ClickWhenShown(id);
    });
  }

  // Called on every frame of ClickWhenShown's wait.
  std::function<void()> observer_;
  std::unique_ptr<battletest::BattleHarness> battle_;
  testenv::TempDir folder_;
  std::filesystem::path kept_;
  const void* keptButtons_ = nullptr;
  void* buttons_ = nullptr;
  uint8_t gRecorderKept_ = 0;
};

}  // namespace flowtest
