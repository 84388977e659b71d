// The battle menus on the fixture map, headless: side 0's units in two
// formations with the interface shapes the menus draw, the game folder in
// the fixture's temporary folder so the standard filters are written there.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "screens/orders_phase.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_stepping.h"
#include "tests/support/battle_harness.h"
#include "tests/support/last_step_picture.h"
#include "tests/ui_map/map_fixture.h"
#include "world/opfire_table.h"

namespace menutest {

using battletest::ByValue;

using screentest::LastStepPicture;

class MenuFixture : public maptest::MapFixture {
 protected:
  void SetUp() override {
    maptest::MapFixture::SetUp();
    if (IsSkipped()) return;
    keptFont_ = gTqFont4;
    keptMenuButtons_ = gMenuButtonShapes[0];
    std::memcpy(keptGameFolder_, gGameFolder, sizeof keptGameFolder_);
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", dir.path().c_str());
    gTqFont4 = harness->font();
    menuButtons_ = LoadGraphicsFile("menubut1.shp");
    gMenuButtonShapes[0] = menuButtons_;
    std::memset(gForm, 0, sizeof gForm);
    ResetAllOpFireFilters();
    gFormationMode = 0;
    gHqMenuUnit = -1;
    gScenario.turn = 3;
    ViewAt(4, 20, 20);
    // Away from every button and the map's scrolling edges.
    restX_ = gPaneRect[0][0] + 150;
    restY_ = gPaneRect[0][1] + 150;
    harness->MoveMouse(restX_, restY_);
  }
  void TearDown() override {
    if (harness) {
      // The screen shape is a block of this test's pool: no later test may
      // find it cached by name.
      gScreenShape = PoolFree(gScreenShape);
      gScreenShapeName[0] = 0;
      PoolFree(menuButtons_);
      gMenuButtonShapes[0] = keptMenuButtons_;
      gTqFont4 = keptFont_;
      std::memcpy(gGameFolder, keptGameFolder_, sizeof keptGameFolder_);
    }
    maptest::MapFixture::TearDown();
  }

  // A live unit of formation f, with no passengers and no carrier.
  int Unit(int side, int unitClass, int x, int y, int f, int member) {
    const int u = AddUnit(side, unitClass, 0, x, y);
    gUnit[u].formation = static_cast<uint16_t>(f);
    gUnit[u].member = static_cast<uint8_t>(member);
    gUnit[u].passenger = -1;
    gUnit[u].carriedBy = -1;
    std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "Unit %d", u);
    return u;
  }
  static void Formation(int f, int side, int hq, int superior = -1, int kind = 0) {
    gForm[f].inUse = 1;
    gForm[f].side = static_cast<int16_t>(side);
    gForm[f].hqUnit = static_cast<int16_t>(hq);
    gForm[f].superiorHq = static_cast<int16_t>(superior);
    gForm[f].kind = static_cast<uint8_t>(kind);
    gForm[f].number = static_cast<int16_t>(f % 200);
  }
  // The passenger rides in the carrier, off the map.
  static void Board(int carrier, int passenger) {
    gUnit[carrier].passenger = static_cast<int16_t>(passenger);
    gUnit[passenger].carriedBy = static_cast<int16_t>(carrier);
    RemoveObject(static_cast<int16_t>(passenger));
  }
  // Where to click for hex (x, y) with the view as it stands.
  static void PickPoint(int x, int y, int* sx, int* sy) { HexPickPoint(x, y, sx, sy); }

  // A step that leaves no key or click pending: a prompt forgets the
  // pending key as it opens, and the button's pressed look is presented
  // before it does, so the answer waits one frame.
  void Pause() { harness->ThenMove(restX_, restY_); }

  void ExpectRanToItsEnd() const {
    EXPECT_FALSE(harness->GaveUp());
    EXPECT_TRUE(harness->Errors().empty());
    EXPECT_TRUE(harness->ScriptDone());
  }
  // The standard 640 x 480 screen swapped for 1024 x 768.
  static void LargeScreen() {
    gRequestedWidth = 1024;
    gRequestedHeight = 768;
    LayoutScreenPanes(0);
    CreateScreenPanes();
    DefinePane(0, gLayoutRect[0][0], gLayoutRect[0][1], gLayoutRect[0][2], gLayoutRect[0][3]);
    SetZoomLevel(gZoom);
  }

 private:
  int restX_ = 0, restY_ = 0;
  void* menuButtons_ = nullptr;
  const void* keptFont_ = nullptr;
  const void* keptMenuButtons_ = nullptr;
  char keptGameFolder_[sizeof gGameFolder] = {};
};

}  // namespace menutest
