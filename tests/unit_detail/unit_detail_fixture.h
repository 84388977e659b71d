// The unit detail and roster screens on the small test battlefield, run in a
// throw-away game folder whose graphics are the generated sample data's,
// with the harness's font standing in for every game font and the button
// and badge shapes the screens draw.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "tests/support/battle_harness.h"
#include "tests/support/last_step_picture.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"
#include "world/units.h"

namespace unitdetailtest {

using battletest::ByValue;

class UnitScreenTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::filesystem::create_directories("game data");
    std::filesystem::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics",
                                              "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);  // the shape of another folder
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    keptBadges_ = gActionMenuShape;
    buttons_ = LoadGraphicsFile("menubut1.shp");
    badges_ = LoadGraphicsFile("actmenu.shp");
    ASSERT_NE(buttons_, nullptr);
    ASSERT_NE(badges_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    gActionMenuShape = badges_;
    keptFonts_ = {gTqFont1, gTqFont4, gTqFont6, gFont1, gDefaultFont};
    gTqFont1 = gTqFont4 = gTqFont6 = gFont1 = gDefaultFont = Screen().font();
    keptEditor_ = gEditorMode;
    gEditorMode = 0;
    gCurrentSide = 0;
    gScenario.turn = 3;
    ClearHelpTexts();
  }
  void TearDown() override {
    gMenuButtonShapes[0] = keptButtons_;
    gActionMenuShape = keptBadges_;
    PoolFree(buttons_);
    PoolFree(badges_);
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gTqFont1 = keptFonts_[0];
    gTqFont4 = keptFonts_[1];
    gTqFont6 = keptFonts_[2];
    gFont1 = keptFonts_[3];
    gDefaultFont = keptFonts_[4];
    gEditorMode = keptEditor_;
    ClearHelpTexts();
    std::filesystem::current_path(kept_);
    BattleTest::TearDown();
  }

  screentest::ScreenHarness& Screen() { return battle->Screen(); }
  // The next case of a table: a fresh battle, the same folder, shapes and
  // fonts.
  void NextCase() {
    Fresh();
    gCurrentSide = 0;
    gScenario.turn = 3;
    ClearHelpTexts();
  }
  // Frames enough for a screen to draw itself again after a click, so that
  // the next step sees the new drawing.
  screentest::ScreenHarness& Settle() { return Screen().ThenMove(1, 1).ThenMove(1, 1); }

  // A live unit of the side on (x, y), named "Unit <n>".
  int16_t Unit(int side, uint8_t unitClass, int x, int y, int16_t formation = -1) {
    return battle->AddUnit(side, unitClass, x, y, formation);
  }
  // A leader record for the unit.
  static void GiveLeader(int16_t unit, const char* name, int kills) {
    LeaderRecord& l = gLeader[unit];
    std::memset(&l, 0, sizeof l);
    std::snprintf(l.name, sizeof l.name, "%s", name);
    l.unit = unit;
    l.inUse = 1;
    l.rank = 3;
    l.rally = 5;
    l.kills = static_cast<uint16_t>(kills);
    gUnit[unit].leader = unit;
  }

  bool PrintedExactly(const std::string& text) {
    for (const auto& p : Screen().Printed())
      if (p.text == text) return true;
    return false;
  }
  // The first printed text that starts with the prefix; null when none.
  const screentest::PrintedText* FindPrinted(const std::string& prefix) {
    for (const auto& p : Screen().Printed())
      if (p.text.rfind(prefix, 0) == 0) return &p;
    return nullptr;
  }
  static std::string HelpTextOf(int id) {
    for (int i = 0; i < gHelpTextsUsed; ++i)
      if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
    return "";
  }
  // The state of the button with that id in the active menus; -1 none.
  static int ButtonState(int id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      if (Button* b = FindButton(m, id)) return b->state;
    return -1;
  }

  void ExpectRanToItsEnd() {
    EXPECT_TRUE(Screen().Errors().empty()) << Screen().Errors().front();
    EXPECT_FALSE(Screen().GaveUp());
    EXPECT_TRUE(Screen().ScriptDone());
  }

  // The standard 640 x 480 screen swapped for 1024 x 768; the harness's
  // next reset puts the standard screen back.
  static void LargeScreen() {
    gRequestedWidth = 1024;
    gRequestedHeight = 768;
    LayoutScreenPanes(0);
    CreateScreenPanes();
  }

  testenv::TempDir folder_;
  std::filesystem::path kept_;

 private:
  void* buttons_ = nullptr;
  void* badges_ = nullptr;
  const void* keptButtons_ = nullptr;
  const void* keptBadges_ = nullptr;
  std::array<const void*, 5> keptFonts_{};
  uint8_t keptEditor_ = 0;
};

using screentest::LastStepPicture;

}  // namespace unitdetailtest
