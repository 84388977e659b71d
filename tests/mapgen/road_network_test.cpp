/*
 * Tests the road and railway passes on fixture maps, mainly through the hex flags they set and,
 * for main roads, the sector-use marks they leave. Each map is rebuilt with NewMap and reseeded
 * before a pass, so every layout repeats from run to run. Setup puts objective 0 at 45,55, turns
 * off trees, editor mode and the railway chance, and clears the sector use grid. Tests then set
 * the urbanisation value, railway chance, beach and wide-river globals each pass reads.
 */
#include "mapgen/road_network.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mapgen/line_builders.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

class RoadNetworkTest : public MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    gGenTrees = 0;
    gRailwayChance = 0;
    gEditorMode = 0;
    std::memset(gSectorUse, 0, sizeof gSectorUse);
    UnsetObjectives();
    gScenario.objectiveX[0] = 45;
    gScenario.objectiveY[0] = 55;
  }

  // Counts hexes in one column, or one row, that carry any bit of the flag, looking only inside
  // gMaxX by gMaxY.
  static int CountInColumn(int x, uint32_t flag) {
    int n = 0;
    for (int y = 0; y < gMaxY; ++y) n += (gBlock[x][y].flags & flag) ? 1 : 0;
    return n;
  }
  static int CountInRow(int y, uint32_t flag) {
    int n = 0;
    for (int x = 0; x < gMaxX; ++x) n += (gBlock[x][y].flags & flag) ? 1 : 0;
    return n;
  }
};

TEST_F(RoadNetworkTest, WhichPassesLayRoads) {
  struct Case {
    const char* what;
    void (*pass)(int16_t);
    int16_t urbanisation;
    int16_t railwayChance;
    uint8_t beach;
    uint32_t flag;
    bool laid;
  };
  // The pairs of cases bracket each threshold: main roads need urbanisation 3, secondary roads
  // need 1, and a railway needs its chance of 100 even at urbanisation 0, but gBeach stops it.
  const Case cases[] = {
      {"main roads at urbanisation 2", LayMainRoads, 2, 0, 0, HEX_PAVED_ROAD, false},
      {"main roads at urbanisation 3", LayMainRoads, 3, 0, 0, HEX_PAVED_ROAD, true},
      {"secondary roads at urbanisation 0", LaySecondaryRoads, 0, 0, 0, HEX_ROAD, false},
      {"secondary roads at urbanisation 1", LaySecondaryRoads, 1, 0, 0, HEX_ROAD, true},
      {"no railway chance", LayRailwayLine, 6, 0, 0, HEX_RAILWAY, false},
      {"a certain railway", LayRailwayLine, 0, 100, 0, HEX_RAILWAY, true},
      {"no railway behind a beach", LayRailwayLine, 6, 100, 1, HEX_RAILWAY, false},
  };
  for (const Case& c : cases)
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
      NewMap(100, 100, 1);
      RandomSeed(seed);
      gRailwayChance = c.railwayChance;
      gBeach = c.beach;
      c.pass(c.urbanisation);
      EXPECT_EQ(CountFlag(c.flag) > 0, c.laid) << c.what << " seed " << seed;
    }
}

TEST_F(RoadNetworkTest, MainRoadsOfACity) {
  for (unsigned seed : {5u, 6u, 7u}) {
    NewMap(100, 100, 1);
    std::memset(gSectorUse, 0, sizeof gSectorUse);
    RandomSeed(seed);
    LayMainRoads(6);
    // Two west-east roads start in the first column and one north-south
    // road in the first row (a road may also run along the map's edge).
    EXPECT_GE(CountInColumn(0, HEX_PAVED_ROAD), 2) << seed;
    EXPECT_GE(CountInRow(0, HEX_PAVED_ROAD), 1) << seed;
    // The first road's middle is the objective's block, marked with its
    // four neighbours.
    const int bx = 4, by = 5;
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      EXPECT_GE(gSectorUse[(bx + dx) * kSectorRows + by + dy], 2) << seed;
  }
}

TEST_F(RoadNetworkTest, RailwaysRunFromTheNorthEdgeToTheSouthEdge) {
  gRailwayChance = 100;
  for (unsigned seed = 0; seed < 12; ++seed) {
    NewMap(100, 100, 1);
    RandomSeed(seed);
    gWideRiver = seed % 2;
    LayRailwayLine(3);
    int first = -1;
    for (int x = 0; x < 100; ++x)
      if (gBlock[x][0].flags & HEX_RAILWAY) first = x;
    ASSERT_GE(first, 0) << seed;
    EXPECT_EQ(CountInRow(0, HEX_RAILWAY), 1) << seed;
    if (gWideRiver) {
      // Odd seeds set a wide river, and then the railway must enter outside columns 40 to 60.
      EXPECT_TRUE(first < 40 || first > 60) << seed << ": never down the middle";
    }
  }
}

TEST_F(RoadNetworkTest, ALargeMapWithNoObjectivesKeepsItsMarksInTheGrid) {
  NewMap(kMapColumns, kMapRows, 1);
  gScenario.objectiveX[0] = gScenario.objectiveY[0] = kObjectiveUnset;
  gWideRiver = 1;  // north-south secondary roads start near the unset objective's column
  gRailwayChance = 100;
  // gSectorPlan is copied before the three passes and compared byte for byte after, so any write
  // into it, for example from the unset objective, fails the test.
  uint8_t plan[sizeof gSectorPlan];
  std::memcpy(plan, gSectorPlan, sizeof plan);
  RandomSeed(9);
  LayMainRoads(8);
  LaySecondaryRoads(8);
  LayRailwayLine(8);
  EXPECT_GT(CountFlag(HEX_PAVED_ROAD), 100);
  EXPECT_EQ(std::memcmp(plan, gSectorPlan, sizeof plan), 0);
}

}  // namespace
}  // namespace mapgentest
