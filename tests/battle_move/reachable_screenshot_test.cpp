// The reachable hexes as the map shows them: a truck on the road north of
// the river, drawn headless with every hex it cannot reach shaded.
#include <gtest/gtest.h>

#include <vector>

#include "battle/move_cost.h"
#include "tests/ui_map/map_fixture.h"

namespace maptest {
namespace {

constexpr int kTruckClass = 26;

using ReachableShadingTest = MapFixture;

TEST_F(ReachableShadingTest, TruckOnTheRoadCrossesOnlyByTheBridge) {
  const int truck = AddUnit(0, kTruckClass, kIconTruck, 32, 36, 90);
  gUnit[truck].moveClass = gClassMoveKind[kTruckClass];
  gUnit[truck].motorised = 1;
  gUnit[truck].speed = 12;
  gPref[PREF_MOVE_RADIUS] = 1;
  ViewAt(2, 32, 40);
  const std::vector<uint8_t> plain = MapPixels();

  ReachableHexes(static_cast<int16_t>(truck));
  EXPECT_EQ(gBlock[32][40].mark, 0) << "the bridge";
  EXPECT_EQ(gBlock[32][44].mark, 0) << "the road beyond it";
  EXPECT_EQ(gBlock[31][40].mark, 1) << "the stream beside the bridge";
  EXPECT_EQ(gBlock[20][36].mark, 1) << "far off the road";
  RedrawMap(1, 0);
  EXPECT_NE(MapPixels(), plain) << "unreachable hexes are shaded";
  EXPECT_FALSE(harness->SaveFrame("reachable_truck.png").empty());
}

}  // namespace
}  // namespace maptest
