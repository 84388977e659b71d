// The screen sizes the centring tests switch between, and the flow state
// the menu tests change and give back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/shell_state.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/panes.h"
#include "world/scenario.h"

namespace centringtest {

// A flow test that can lay the screen out at another size and leaves it at
// 640 x 480.
class ScreenSizeTest : public flowtest::FlowTest {
 protected:
  void TearDown() override {
    UseScreen(640, 480);
    FlowTest::TearDown();
  }

 public:
  static void UseScreen(int width, int height) {
    gRequestedWidth = width;
    gRequestedHeight = height;
    LayoutScreenPanes(0);
    CreateScreenPanes();
  }
  // 640 x 480, or the larger screen of 768 lines.
  static void UseScreen(int width) { UseScreen(width, width == 640 ? 480 : 768); }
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
