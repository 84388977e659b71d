// The menus before a side's phase, the security menus and the player
// control screen stand as one column under their title, inside the
// 640 x 480 box at either screen size. Their buttons follow the toolkit's
// text cursor, so a menu that left it where earlier drawing put it ran
// across the screen in one row, and the control screen ran off its right
// edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "runtime/shell_state.h"
#include "tests/centring/centring_fixture.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/scenario.h"

namespace menucolumns {
namespace {

struct Rect {
  int x0, y0, x1, y1;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// A shown button of the menu, in coordinates of the centred 640 x 480 box.
struct Shown {
  std::string caption;
  Rect rect;
};

class MenuColumnsTest;

struct MenuCase {
  const char* name;
  // Ids that show once the menu stands as it is looked at.
  std::vector<int16_t> wanted;
  // A text printed under the column, found by the start of its line; empty
  // for none.
  std::string under;
  std::function<void(MenuColumnsTest&)> prepare;
  std::function<void(MenuColumnsTest&)> run;
  std::function<void(MenuColumnsTest&)> leave;
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class MenuColumnsTest : public centringtest::PhaseMenuTest, public ::testing::WithParamInterface<MenuCase> {
 protected:
  void SetUp() override {
    PhaseMenuTest::SetUp();
  }
 public:

  // Every captioned button of the active menus, in box coordinates, in the
  // order the menu added them.
  static std::vector<Shown> Capture() {
    int dx, dy;
    CentringOffsets(&dx, &dy);
    std::vector<Shown> shown;
    for (const Menu* m = gActiveMenus; m; m = m->next) {
      const int px = gPaneRect[m->pane][0] - dx, py = gPaneRect[m->pane][1] - dy;
      for (const Button* b = m->first; b; b = b->next)
        if (b->caption[0]) shown.push_back({b->caption, Rect{b->x0 + px, b->y0 + py, b->x1 + px, b->y1 + py}});
    }
    return shown;
  }

  // The y of the text in box coordinates; -1 when it was not printed.
  int PrintedY(const std::string& text) {
    int dx, dy;
    CentringOffsets(&dx, &dy);
    for (const screentest::PrintedText& p : Screen().Printed())
      if (p.pane >= 0 && p.text.rfind(text, 0) == 0) return p.y + gPaneRect[p.pane][1] - dy;
    return -1;
  }

  void Check(const MenuCase& c, int width) {
    UseScreen(width);
    Screen().ClearPrinted();
    if (c.prepare) c.prepare(*this);
    std::vector<Shown> shown;
    int underY = -1;
    Until([&c] {
      for (const int16_t id : c.wanted)
        if (!ButtonShown(id)) return false;
      return true;
    });
    Do([&] {
      shown = Capture();
      if (!c.under.empty()) underY = PrintedY(c.under);
    });
    c.leave(*this);
    RunPlan();
    c.run(*this);
    ASSERT_FALSE(gaveUp_) << c.name << " at width " << width;
    ASSERT_GE(shown.size(), c.wanted.size()) << c.name << " at width " << width;
    const std::string at = std::string(c.name) + " at width " + std::to_string(width) + ": ";
    for (const Shown& s : shown) {
      const bool inside = s.rect.x0 >= 0 && s.rect.y0 >= 0 && s.rect.x1 <= 640 && s.rect.y1 <= 480;
      if (!inside) {
        ADD_FAILURE() << at << "\"" << s.caption << "\" at " << s.rect << " leaves the 640 x 480 box";
      }
    }
    // One under another: each row starts at the title's left edge, below the
    // row before it.
    for (size_t i = 1; i < shown.size(); ++i) {
      const Shown& above = shown[i - 1];
      const Shown& row = shown[i];
      if (row.rect.x0 != shown[0].rect.x0) {
        ADD_FAILURE() << at << "\"" << row.caption << "\" at " << row.rect << " is not under \""
                      << shown[0].caption << "\" at " << shown[0].rect;
      }
      if (row.rect.y0 < above.rect.y1) {
        ADD_FAILURE() << at << "\"" << row.caption << "\" at " << row.rect << " is not below \"" << above.caption
                      << "\" at " << above.rect;
      }
    }
    if (!c.under.empty()) {
      ASSERT_NE(underY, -1) << at << "\"" << c.under << "\" was not printed";
      if (underY < shown.back().rect.y1) {
        ADD_FAILURE() << at << "\"" << c.under << "\" at y " << underY << " overlaps the column ending at y "
                      << shown.back().rect.y1;
      }
    }
  }
};

TEST_P(MenuColumnsTest, ButtonsStandOneUnderAnotherInsideTheBox) {
  for (const int width : {640, 1024}) {
    Check(GetParam(), width);
    if (HasFatalFailure()) return;
  }
}

const MenuCase kCases[] = {
    {"OrdersMenu",
     {2, 3, 4, 5},
     "",
     [](MenuColumnsTest&) {
       gGameMode = 2;
       gScenario.turn = 1;
     },
     [](MenuColumnsTest&) { OrdersMenu(0); },
     [](MenuColumnsTest& t) { t.Click(4); }},
    {"DeployMenu",
     {2, 3, 5, 6, 7, 11},
     "",
     [](MenuColumnsTest&) { gGameMode = 2; },
     [](MenuColumnsTest&) { DeployMenu(0); },
     [](MenuColumnsTest& t) { t.Click(6); }},
    // Player 1 with a password: the security mode button stands under the
    // others.
    {"PbemSecurityScreen",
     {2, 3, 4},
     "PASSWORD:",
     [](MenuColumnsTest& t) {
       gGameMode = 2;
       gScenario.player2MarkerB = 1;
       t.Click(4).Type("secret");
     },
     [](MenuColumnsTest&) { PbemSecurityScreen(0); },
     [](MenuColumnsTest& t) { t.Click(2); }},
    {"SetP2PasswordScreen",
     {2, 4},
     "PASSWORD:",
     nullptr,
     [](MenuColumnsTest&) { SetP2PasswordScreen(0); },
     [](MenuColumnsTest& t) { t.Click(4).Type("second").Click(2); }},
    {"SetPlayerControlScreen",
     {180, 182, 199},
     "",
     [](MenuColumnsTest&) { gCamp = 0; },
     [](MenuColumnsTest&) { SetPlayerControlScreen(-1); },
     [](MenuColumnsTest& t) { t.Click(199); }},
    // In a campaign player 2's row is the long notice, the widest row.
    {"SetPlayerControlScreenInACampaign",
     {180, 199},
     "",
     [](MenuColumnsTest&) { gCamp = 1; },
     [](MenuColumnsTest&) { SetPlayerControlScreen(-1); },
     [](MenuColumnsTest& t) { t.Click(199); }},
};

INSTANTIATE_TEST_SUITE_P(Menus, MenuColumnsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// A question's box is as wide as its question needs, inside the centred
// 640 x 480 box at either screen size, so the question is never cut before
// its Y/N; a question that fits keeps the box it always had. The map
// editor's "could NOT be kept" question ran past its box.
using QuestionBoxTest = centringtest::ScreenSizeTest;

TEST_F(QuestionBoxTest, AQuestionIsShownWholeInItsBox) {
  const struct {
    const char* question;
    bool keepsItsBox;  // the box of 340 pixels from x 150
  } cases[] = {
      {"DO YOU REALLY WANT TO END THE GAME ? Y/N ", true},
      {"Map could NOT be kept in slot 999 or below - exit and lose the changes? Y/N", false},
      {"A question so long that no box as wide as the screen could hold it on one line: it goes on "
       "and on "
       "and on, and ends with its answer Y/N",
       false},
  };
  for (const auto& c : cases)
    for (const int width : {640, 1024}) {
      SCOPED_TRACE(std::string(c.question) + " at " + std::to_string(width));
      UseScreen(width);
      int dx, dy;
      CentringOffsets(&dx, &dy);
      Rect box{};
      std::string shown;
      bool whole = true;
      Until([&] {
        for (int slot = 29; slot >= 10 && box.x1 == 0; --slot)
          if (gPane[slot])
            box = {gPaneRect[slot][0] - dx, gPaneRect[slot][1] - dy, gPaneRect[slot][2] - dx,
                   gPaneRect[slot][3] - dy};
        for (const auto& p : Screen().Printed()) {
          if (p.pane < 10) continue;  // not a box that pops up
          shown += (shown.empty() ? "" : " ") + p.text;
          whole = whole && p.x >= 0 && p.x + TextWidth(p.text.c_str()) <= box.x1 - box.x0 &&
                  p.y + 10 <= box.y1 - box.y0;
        }
        return true;
      });
      Press('n');
      RunPlan();
      Screen().ClearPrinted();
      EXPECT_FALSE(AskYes(c.question));
      auto trimmed = [](std::string t) {
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
      };
      EXPECT_EQ(trimmed(shown), trimmed(c.question));
      EXPECT_TRUE(whole) << box;
      EXPECT_GE(box.x0, 0) << box;
      EXPECT_LE(box.x1, 640) << box;
      if (c.keepsItsBox) {
        EXPECT_EQ(box.x0, 150);
        EXPECT_EQ(box.x1, 490);
      }
      plan_.clear();
    }
}

}  // namespace
}  // namespace menucolumns
