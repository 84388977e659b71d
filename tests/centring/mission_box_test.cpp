// The mission box before a side's phase: the location's name is not written
// over its number ("126Plains").
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "flow/phase_menus.h"
#include "tests/centring/centring_fixture.h"
#include "world/scenario.h"

namespace centringtest {
namespace {

TEST_F(ScreenSizeTest, TheMissionBoxShowsTheLocationNumberAndNameApart) {
  gScenario.locationId = 126;
  std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", "Plains");
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    UseScreen(width);
    Screen().ClearPrinted();
    MissionSummaryBox(0);
    bool apart = false, over = false;
    for (const auto& p : Screen().Printed()) {
      if (p.text.find("Battle Location: 126") != std::string::npos)
        apart = apart || p.text.find("126  Plains") != std::string::npos;
      // A name printed on its own starting inside the number's text.
      if (p.text.rfind("Plains", 0) == 0) over = true;
    }
    EXPECT_TRUE(apart);
    EXPECT_FALSE(over);
  }
}

}  // namespace
}  // namespace centringtest
