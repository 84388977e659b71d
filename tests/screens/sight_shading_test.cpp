// Sight shading on the fixture map, drawn headless: riflemen on open ground
// west of the hill see neither behind the hill nor behind their backs.
#include <gtest/gtest.h>

#include <vector>

#include "battle/line_of_sight.h"
#include "screens/sight_shading.h"
#include "tests/ui_map/map_fixture.h"

namespace maptest {
namespace {

class SightShadingTest : public MapFixture {
 protected:
  // Places a side 0 infantry unit at hex 34,25, on open ground west of the hill. It sets the
  // visibility to 20 and centres the view near the hill. The tests below depend on these
  // positions.
  int Observer() {
    const int u = AddUnit(0, kInfantryClass, kIconInfantry, 34, 25, 0);
    gUnit[u].experience = 60;
    gScenario.visibility = 20;
    ViewAt(2, 44, 25);
    return u;
  }
};

TEST_F(SightShadingTest, HexesBehindTheHillAreShadedAndDrawnDarker) {
  const int u = Observer();
  const std::vector<uint8_t> plain = MapPixels();
  ShadeHexesOutOfSight(u);
  EXPECT_EQ(+gBlock[36][25].mark, 0) << "open ground in front";
  EXPECT_EQ(+gBlock[41][25].mark, 0) << "the hill's near slope";
  EXPECT_EQ(+gBlock[50][25].mark, 1) << "behind the hill";
  EXPECT_EQ(+gBlock[30][25].mark, 0) << "behind the unit, in sight";
  // Hex 59,25 is 25 columns from the unit, more than the visibility of 20, so it is marked even on
  // open ground.
  EXPECT_EQ(+gBlock[34 + 25][25].mark, 1) << "beyond the visibility";
  RedrawMap(1, 0);
  EXPECT_NE(MapPixels(), plain) << "hexes out of sight are shaded";
  EXPECT_FALSE(harness->SaveFrame("sight_out_of_sight.png").empty());
}

TEST_F(SightShadingTest, OutsideTheFacingArcIsShadedToo) {
  const int u = Observer();
  // Both edge columns are pre-marked 7 to show that ShadeHexesOutsideView does not touch the first
  // and last columns.
  gBlock[0][25].mark = 7;
  gBlock[kMapWidth - 1][25].mark = 7;
  ShadeHexesOutsideView(u);
  EXPECT_EQ(+gBlock[36][25].mark, 0) << "ahead, in sight";
  // ShadeHexesOutOfSight left this hex unmarked, because it is in sight. This function also marks
  // it, because it lies behind the unit's facing.
  EXPECT_EQ(+gBlock[30][25].mark, 1) << "in sight but behind the unit";
  EXPECT_EQ(+gBlock[50][25].mark, 1) << "ahead but behind the hill";
  EXPECT_EQ(+gBlock[0][25].mark, 7) << "the first column keeps its mark";
  EXPECT_EQ(+gBlock[kMapWidth - 1][25].mark, 7) << "the last column keeps its mark";
  RedrawMap(1, 0);
  EXPECT_FALSE(harness->SaveFrame("sight_outside_view.png").empty());
}

}  // namespace
}  // namespace maptest
