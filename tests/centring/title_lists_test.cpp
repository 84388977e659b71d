// The title menu's slot list and its text box at both screen sizes: list
// rows that never cover each other (a click on the top of a row picks that
// row), and the selected scenario's briefing inside the picture's black box.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "flow/game_flow.h"
#include "tests/centring/centring_fixture.h"
#include "tests/support/button_overlaps.h"
#include "ui/panes.h"

namespace centringtest {
namespace {

constexpr int16_t kFirstRow = 500, kExit = 999;
constexpr int kTextBoxPane = 6;
// The title picture's black text box, in the centred 640 x 480 layout.
constexpr int kBoxLeft = 330, kBoxTop = 150, kBoxRight = 600, kBoxBottom = 335;

TEST_F(ScreenSizeTest, TitleListRowsStayApartAndTheBriefingStaysInItsBox) {
  std::ofstream("scenarios/tqscn003.cmt") << "Sample: The Bridge";
  std::ofstream("scenarios/tqscn003.txt") << "Hold the bridge at all costs.";
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    UseScreen(width);
    std::string overlaps = "not seen";
    bool briefing = false;
    int box[4] = {};
    Until([&] {
      if (!ButtonShown(kFirstRow + 24)) return false;
      overlaps = screentest::Joined(screentest::OverlappingButtons());
      // The top line of row 3: with rows that cover each other it belongs
      // to row 2 as well, which comes first.
      for (Menu* m = gActiveMenus; m; m = m->next)
        if (Button* row = FindButton(m, kFirstRow + 3))
          Screen().Click(gPaneRect[m->pane][0] + row->x0 + 2, gPaneRect[m->pane][1] + row->y0 + 1);
      return true;
    });
    Until([&] {
      if (!Screen().PrintedContains("Hold the bridge")) return false;
      briefing = true;
      int dx, dy;
      CentringOffsets(&dx, &dy);
      box[0] = gPaneRect[kTextBoxPane][0] - dx;
      box[1] = gPaneRect[kTextBoxPane][1] - dy;
      box[2] = gPaneRect[kTextBoxPane][2] - dx;
      box[3] = gPaneRect[kTextBoxPane][3] - dy;
      return true;
    });
    Click(kExit);
    RunPlan();
    MainMenu();
    plan_.clear();
    Screen().ClearPrinted();

    EXPECT_EQ(overlaps, "") << "list rows and title buttons apart";
    EXPECT_TRUE(briefing) << "a click on the top of row 3 selected slot 3 and showed its briefing";
    EXPECT_GE(box[0], kBoxLeft);
    EXPECT_GE(box[1], kBoxTop) << "below the logo";
    EXPECT_LE(box[2], kBoxRight);
    EXPECT_LE(box[3], kBoxBottom);
  }
}

}  // namespace
}  // namespace centringtest
