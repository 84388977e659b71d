// The campaign editor's node table at both screen sizes: cells one line
// high and as wide as their columns never cover each other, so a click on
// the top of a row's branch cell changes that row; and leaving the editor
// gives the screens after it back the least button width they had.
#include <gtest/gtest.h>

#include <string>

#include "flow/user_campaign_editor.h"
#include "save/user_campaign.h"
#include "tests/support/button_overlaps.h"
#include "tests/support/screen_harness.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "ui/panes.h"
#include "ui/toolkit.h"

namespace ucamptest {
namespace {

constexpr int16_t kBranchDraw = 700, kExit = 9999;

class EditorRowsTest : public UserCampaignTest {
 protected:
  void TearDown() override {
    screentest::UseScreenSize(640);
    UserCampaignTest::TearDown();
  }
};

TEST_F(EditorRowsTest, RowsNeverCoverEachOtherAndAClickOnABranchCellChangesItsOwnRow) {
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    screentest::UseScreenSize(width);
    std::string overlaps = "not seen";
    Until([&] {
      if (!ButtonShown(kBranchDraw + 24)) return false;
      overlaps = screentest::Joined(screentest::OverlappingButtons());
      // The top line of row 3's draw cell.
      for (Menu* m = gActiveMenus; m; m = m->next)
        if (Button* cell = FindButton(m, kBranchDraw + 3))
          Screen().Click(gPaneRect[m->pane][0] + cell->x0 + 1, gPaneRect[m->pane][1] + cell->y0 + 1);
      return true;
    });
    Type("17");
    Click(kExit);
    Until([this] { return Screen().PrintedContains("leave without saving"); });
    Press('y');
    RunPlan();
    gMinButtonWidth = 0;
    UserCampaignEditor(kCampaign);
    plan_.clear();
    Screen().ClearPrinted();

    EXPECT_EQ(overlaps, "");
    EXPECT_EQ(static_cast<int>(UserCampaign().nodeBranch[3][2]), 17) << "row 3's draw branch took the number";
    EXPECT_EQ(static_cast<int>(UserCampaign().nodeBranch[2][2]), 0) << "the row above is left alone";
    EXPECT_EQ(gMinButtonWidth, 0) << "the least button width the title menu had";
  }
}

}  // namespace
}  // namespace ucamptest
