// The headquarters menu and its structure screens on the small battle
// fixture, headless: the sample data's interface shapes in a throw-away
// game folder, the harness's font for every font the screens use.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "screens/hover_help.h"
#include "screens/orders_phase.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/battle_state.h"
#include "world/scenario.h"
#include "world/units.h"

namespace hqtest {

namespace fs = std::filesystem;
using battletest::ByValue;

// Button ids of the menu and of the structure screens.
enum : int {
  kExit = 7,
  kReaction = 8,
  kFixCommand = 9,
  kCompanyDetails = 10,
  kWayPoint = 1000,
  kToComputer = 2000,
  kToHuman = 3000,
  kLeader = 4000,
  kUnitLine = 5000,
  kPrevious = 8000,
  kNext = 8001,
  kListEntry = 100,
  kPageExit = 900,
  kFirstPage = 901,
  kNextPage = 902,
  kPageAction = 903,
};
constexpr int kEnter = 13, kEscape = 27;
constexpr uint8_t kOffMapArtillery = 10;

class HqMenuTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    if (!fs::exists(testenv::SampleDataDir() / "game data" / "graphics" / "BIGLCD2.SHP"))
      GTEST_SKIP() << "sample data not generated";
    if (!gPoolReady) {
      ASSERT_TRUE(PoolCreate(64 * 1000 * 1000));
    }
    kept_ = fs::current_path();
    fs::current_path(folder_.path());
    fs::create_directories("game data");
    fs::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics", "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);  // the shape of another folder
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    buttons_ = LoadGraphicsFile("menubut1.shp");
    ASSERT_NE(buttons_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    keptFonts_ = {gTqFont1, gTqFont4, gFont1};
    gTqFont1 = gTqFont4 = gFont1 = Screen().font();
    ready_ = true;
    Fresh();
  }
  void TearDown() override {
    if (ready_) {
      gMenuButtonShapes[0] = keptButtons_;
      PoolFree(buttons_);
      gScreenShape = PoolFree(gScreenShape);
      gScreenShapeName[0] = 0;
      gTqFont1 = keptFonts_[0];
      gTqFont4 = keptFonts_[1];
      gFont1 = keptFonts_[2];
      gEditorMode = 0;
      gCampNum = 0;
      gSelectedFormation = -1;
      ClearHelpTexts();
      fs::current_path(kept_);
    }
    BattleTest::TearDown();
  }

  // An empty battle of side 0 in its first turn, for one case of a table.
  void Fresh() {
    battle->Reset();
    gScenario.turn = 1;
    gEditorMode = 0;
    gCampNum = 0;
    gCurrentSide = 0;
    gSelectedFormation = -1;
    gHqMenuUnit = -1;
    ClearHelpTexts();
  }

  screentest::ScreenHarness& Screen() { return battle->Screen(); }
  // The script's first step waits for the screen's first frame.
  screentest::ScreenHarness& Script() { return Screen().ThenMove(1, 1); }

  // A formation of the side: its HQ unit (member 0, with a leader that
  // commands the formation) and `units` - 1 more; named "Form <n>".
  int16_t Formation(int side, int kind, int units, int16_t superiorHq = -1,
                    uint8_t cls = battletest::kClassRifles) {
    const int16_t f = battle->AddFormation(side);
    gForm[f].kind = static_cast<uint8_t>(kind);
    gForm[f].superiorHq = superiorHq;
    std::snprintf(gForm[f].name, sizeof gForm[f].name, "Form %d", f);
    for (int m = 0; m < units; ++m) {
      const int16_t u = battle->AddUnit(side, cls, 2 + m % 20, 2 + f % 20, f);
      gUnit[u].member = static_cast<uint8_t>(m);
      std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "F%d unit %d", f % 1000, m % 100);
      if (m == 0) {
        gForm[f].hqUnit = u;
        gForm[f].commander = u;
        gUnit[u].leader = u;
        gLeader[u].inUse = 1;
        gLeader[u].nation = 0;
        gLeader[u].rank = 2;
        std::snprintf(gLeader[u].name, sizeof gLeader[u].name, "Chief %d", f);
      }
    }
    return f;
  }
  static int16_t Hq(int f) { return gForm[f].hqUnit; }

  // Idle frames: an action that opens a screen or a prompt presents a few
  // frames before it takes input.
  void Idle(int frames = 6) {
    for (int i = 0; i < frames; ++i) Screen().ThenCall([] {});
  }
  // Runs the check once the screen has redrawn after the last step.
  template <typename Fn>
  void Check(Fn fn) {
    Idle(3);
    Screen().ThenCall(fn);
  }
  // Clicks the list button whose caption holds the text, wherever the page
  // put it.
  void ClickEntry(const std::string& caption) {
    Idle(2);
    Screen().ThenCall([this, caption] {
      const int id = EntryWithCaption(caption);
      EXPECT_GE(id, 0) << caption;
      if (id >= 0) Screen().ClickButton(id);
    });
  }
  static int EntryWithCaption(const std::string& caption) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id > 0 && std::string(b->caption).find(caption) != std::string::npos) return b->id;
    return -1;
  }
  static int32_t StateOf(int id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      if (Button* b = FindButton(m, id)) return b->state;
    return -1;
  }

  // A typed answer (nullptr: Escape) to the prompt the button opens.
  void Answer(int id, const char* typed) {
    // The prompt forgets keys typed before it shows: the move waits for it.
    Screen().ThenClickButton(id).ThenMoveToButton(id);
    if (typed)
      Screen().ThenType(typed).ThenKey(kEnter);
    else
      Screen().ThenKey(kEscape);
  }

  static bool HasButton(int id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      if (FindButton(m, id)) return true;
    return false;
  }
  static std::string HelpTextOf(int id) {
    for (int i = 0; i < gHelpTextsUsed; ++i)
      if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
    return "";
  }
  bool Printed(const std::string& text) const {
    for (const auto& p : battle->Screen().Printed())
      if (p.text == text) return true;
    return false;
  }
  bool PrintedContains(const std::string& text) const { return battle->Screen().PrintedContains(text); }

  void ExpectRanToItsEnd() {
    EXPECT_FALSE(Screen().GaveUp());
    EXPECT_TRUE(Screen().ScriptDone());
    EXPECT_TRUE(Screen().Errors().empty()) << Screen().Errors().front();
    EXPECT_EQ(gActiveMenus, nullptr);
  }

  static void UseScreen(int width, int height) {
    gRequestedWidth = width;
    gRequestedHeight = height;
    LayoutScreenPanes(0);
    CreateScreenPanes();
  }

 private:
  testenv::TempDir folder_;
  fs::path kept_;
  bool ready_ = false;
  const void* keptButtons_ = nullptr;
  void* buttons_ = nullptr;
  std::array<const void*, 3> keptFonts_{};
};

}  // namespace hqtest
