// The screen sizes the centring tests switch between, and the flow state
// the menu tests change and give back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game_flow/flow_fixture.h"
#include "tests/support/screen_harness.h"
#include "world/scenario.h"

namespace centringtest {

// A flow test that lays the screen out at either size (640 x 480 or
// 1024 x 768) and leaves it at 640 x 480.
class ScreenSizeTest : public flowtest::FlowTest {
 protected:
  void TearDown() override {
    UseScreen(640);
    FlowTest::TearDown();
  }

 public:
  static void UseScreen(int width) { screentest::UseScreenSize(width); }
};

// A screen size test for the menus before a side's phase, the security
// menus and the player control screen: the game mode, campaign and the
// second player's markers they change are given back, and no quit is left
// asked for.
class PhaseMenuTest : public ScreenSizeTest {
 protected:
  void SetUp() override {
    ScreenSizeTest::SetUp();
    keptGameMode_ = gGameMode;
    keptCamp_ = gCamp;
    keptMarkers_[0] = gScenario.player2MarkerA;
    keptMarkers_[1] = gScenario.player2MarkerB;
  }
  void TearDown() override {
    gGameMode = keptGameMode_;
    gCamp = keptCamp_;
    gScenario.player2MarkerA = keptMarkers_[0];
    gScenario.player2MarkerB = keptMarkers_[1];
    gQuitToMenu = 0;
    ScreenSizeTest::TearDown();
  }

 private:
  uint16_t keptGameMode_ = 0;
  uint16_t keptCamp_ = 0;
  int16_t keptMarkers_[2] = {};
};

}  // namespace centringtest
