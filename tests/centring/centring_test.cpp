// Screens laid out on the 640 x 480 box keep their layout on a larger
// screen: at 1024 x 768 every compared button and text sits exactly where it
// sits at 640 x 480, moved by the centring offsets (192, 144). A position
// that adds the offsets inside a pane that is already centred lands twice
// as far, and a picture or text box placed in screen coordinates without
// them stays in the corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "flow/battle_setup.h"
#include "flow/campaign_loop.h"
#include "flow/campaign_setup.h"
#include "flow/formation_buy_screen.h"
#include "flow/game_flow.h"
#include "flow/player_control.h"
#include "flow/purchase_screen.h"
#include "flow/scenario_editor.h"
#include "formats/winpath.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "save/save_container.h"
#include "screens/unit_editor.h"
#include "tests/centring/centring_fixture.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"
#include "world/units.h"

namespace centring {
namespace {

constexpr int kOffsetX = (1024 - 640) / 2;
constexpr int kOffsetY = (768 - 480) / 2;

struct Rect {
  int x0, y0, x1, y1;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// Where the compared buttons and texts were on the screen, in screen
// coordinates.
struct Placement {
  Rect pane6{-1, -1, -1, -1};
  std::map<int, Rect> buttons;
  std::map<std::string, Rect> texts;  // origin only: x0, y0
};

class CentringTest;

struct ScreenCase {
  const char* name;
  std::vector<int16_t> buttons;
  // Texts printed on the screen, each found by the start of its line.
  std::vector<std::string> texts;
  // Runs the screen; the plan (already queued) looks at it and leaves it.
  std::function<void(CentringTest&)> run;
  // Plan steps that leave the screen once it has been looked at.
  std::function<void(CentringTest&)> leave;
  // The screen shows a picture or a text box in pane 6, which is placed in
  // screen coordinates: its rectangle is compared too.
  bool pane6 = false;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class CentringTest : public centringtest::ScreenSizeTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    ScreenSizeTest::SetUp();
    keptGameMode_ = gGameMode;
  }
  void TearDown() override {
    gGameMode = keptGameMode_;
    gEditorMode = 0;
    gAbortFlag = 0;
    ScreenSizeTest::TearDown();
  }
  uint16_t keptGameMode_ = 0;

 public:

  static const Button* FindButton(int16_t id, const Menu** owner) {
    for (const Menu* m = gActiveMenus; m; m = m->next)
      for (const Button* b = m->first; b; b = b->next)
        if (b->id == id) {
          *owner = m;
          return b;
        }
    return nullptr;
  }

  void Capture(const ScreenCase& c, Placement* out) {
    out->pane6 = Rect{gPaneRect[6][0], gPaneRect[6][1], gPaneRect[6][2], gPaneRect[6][3]};
    for (const int16_t id : c.buttons) {
      const Menu* menu = nullptr;
      const Button* b = FindButton(id, &menu);
      if (!b) continue;
      // Button corners are of the menu's pane.
      const int px = gPaneRect[menu->pane][0], py = gPaneRect[menu->pane][1];
      out->buttons[id] = Rect{b->x0 + px, b->y0 + py, b->x1 + px, b->y1 + py};
    }
    for (const std::string& text : c.texts) {
      for (const screentest::PrintedText& p : Screen().Printed()) {
        if (p.pane < 0 || p.text.rfind(text, 0) != 0) continue;
        out->texts[text] = Rect{p.x + gPaneRect[p.pane][0], p.y + gPaneRect[p.pane][1], 0, 0};
        break;
      }
    }
  }

  // The screen at one size, looked at once all its compared buttons show.
  Placement Open(const ScreenCase& c, int width) {
    UseScreen(width);
    // Unset, so that a screen that never places pane 6 shows.
    for (int k = 0; k < 4; ++k) gPaneRect[6][k] = -1;
    Screen().ClearPrinted();
    Placement placed;
    Until([&c] {
      for (const int16_t id : c.buttons)
        if (!ButtonShown(id)) return false;
      return true;
    });
    Do([this, &c, &placed] { Capture(c, &placed); });
    c.leave(*this);
    RunPlan();
    c.run(*this);
    EXPECT_FALSE(gaveUp_) << c.name << " at width " << width;
    EXPECT_TRUE(Screen().Errors().empty()) << c.name << " at width " << width;
    return placed;
  }
};

TEST_P(CentringTest, TheLargeScreenShowsTheSameLayoutMovedByTheCentringOffsets) {
  const ScreenCase& c = GetParam();
  const Placement small = Open(c, 640);
  if (HasFailure()) return;
  const Placement large = Open(c, 1024);
  ASSERT_EQ(gScreenWidth, 1024);
  for (const int16_t id : c.buttons) {
    ASSERT_EQ(small.buttons.count(id), 1u) << "button " << id << " at 640 x 480";
    ASSERT_EQ(large.buttons.count(id), 1u) << "button " << id << " at 1024 x 768";
    const Rect& s = small.buttons.at(id);
    const Rect moved{s.x0 + kOffsetX, s.y0 + kOffsetY, s.x1 + kOffsetX, s.y1 + kOffsetY};
    EXPECT_EQ(large.buttons.at(id), moved) << "button " << id;
  }
  if (c.pane6) {
    const Rect& s = small.pane6;
    ASSERT_NE(s.x0, -1) << "pane 6 was not placed";
    EXPECT_EQ(large.pane6,
              (Rect{s.x0 + kOffsetX, s.y0 + kOffsetY, s.x1 + kOffsetX, s.y1 + kOffsetY}))
        << "pane 6";
  }
  for (const std::string& text : c.texts) {
    ASSERT_EQ(small.texts.count(text), 1u) << "\"" << text << "\" at 640 x 480";
    ASSERT_EQ(large.texts.count(text), 1u) << "\"" << text << "\" at 1024 x 768";
    const Rect& s = small.texts.at(text);
    EXPECT_EQ(large.texts.at(text), (Rect{s.x0 + kOffsetX, s.y0 + kOffsetY, 0, 0}))
        << "\"" << text << "\"";
  }
}

// The editor's EXIT saves to the auto-save slot and asks before replacing
// a scenario there: each size starts with the slot free.
void FreeAutoSaveSlot() {
  char path[kSavePathSize];
  std::error_code ignored;
  std::filesystem::remove(ResolvePath(SavePath(path, SAVE_SCENARIO, 999, 0)), ignored);
}

const ScreenCase kCases[] = {
    {"TitleMenu",
     {4, 6, 101, 998, 999},
     {"Hexmarch"},
     [](CentringTest&) { MainMenu(); },
     [](CentringTest& t) { t.Click(999); }},
    {"BattleSetup",
     {1000, 1001, 172, 238, 197, 199},
     {"MAP TYPE", "VISIBILITY", "BATTLE DATE"},
     [](CentringTest&) { BattleSetupScreen(); },
     [](CentringTest& t) { t.Click(198); }},
    {"ScenarioEditorSetup",
     {1000, 1302, 1400, 1900, 172, 240},
     {"TERRAIN TYPE", "MAP SIDES", "PLAYER 2 ("},
     [](CentringTest&) {
       FreeAutoSaveSlot();
       gEditorMode = 1;
       ScenarioEditorSetup();
       gEditorMode = 0;
     },
     [](CentringTest& t) { t.Click(198); }},
    {"CampaignSetup",
     {6, 300, 400, 2000, 198},
     {"CAMPAIGN SET UP", "START DATE", "BATTLES"},
     [](CentringTest&) { CampaignSetupScreen(); },
     [](CentringTest& t) { t.Click(198); }},
    {"PurchaseScreen",
     {1001, 1003, 102, 999},
     {"FORCE VALUE", "SELECT FORMATION"},
     [](CentringTest&) { PurchaseScreen(0); },
     [](CentringTest& t) { t.Click(999); }},
    {"SetPlayerControl",
     {180, 182, 199},
     {},
     [](CentringTest&) { SetPlayerControlScreen(0); },
     [](CentringTest& t) { t.Click(199); }},
    {"PbemSecurity",
     {2, 4},
     {"PASSWORD:"},
     [](CentringTest&) {
       gGameMode = 2;
       PbemSecurityScreen(0);
     },
     [](CentringTest& t) { t.Click(2); }},
    {"FormationBuyScreen",
     {2, 4},
     {"Cost:"},
     [](CentringTest&) { FormationBuyScreen(0, 1); },
     [](CentringTest& t) { t.Click(4); },
     true},
    {"SpecialBattleScreen",
     {1},
     {"SPECIAL BATTLE", "HOLD THE BRIDGE"},
     [](CentringTest&) {
       std::ofstream("scenarios/spec01.txt", std::ios::binary) << "HOLD THE BRIDGE*UNTIL RELIEVED*";
       SpecialBattleScreen(1);
     },
     [](CentringTest& t) { t.Click(1); },
     true},
    {"UnitEditorScreen",
     {24},
     {},
     [](CentringTest& t) {
       const int16_t unit = t.battle_->AddUnit(0, 1, 5, 5);
       gUnit[unit].picture = 1;
       UnitEditorScreen(unit);
     },
     [](CentringTest& t) { t.Click(24); },
     true},
    {"ClosingDownScreen",
     {},
     {"Closing Down"},
     [](CentringTest&) { ClosingDownScreen(); },
     [](CentringTest&) {},
     true},
    {"CampaignSummaryScreen",
     {1},
     {"CAMPAIGN SUMMARY", "Campaign Score"},
     [](CentringTest&) { CampaignSummaryScreen(0); },
     [](CentringTest& t) { t.Click(1); }},
};

INSTANTIATE_TEST_SUITE_P(Screens, CentringTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace centring
