// Hills, ridges, terraces, streams and rivers on small fixture maps.
#include <gtest/gtest.h>

#include <cstring>

#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/hills_rivers.h"
#include "world/map_data.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

// Each test starts from a fresh mapgen fixture with no random river, no streams or hills asked
// for, urbanisation 1, cleared sector plan and use grids and unset objectives, so a test only sees
// what it sets itself.
class ReliefTest : public MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    gRandomRiver = 0;
    gGenStreams = 0;
    gGenUrban = 1;
    gGenHills = 0;
    std::memset(gSectorPlan, 0, sizeof gSectorPlan);
    std::memset(gSectorUse, 0, sizeof gSectorUse);
    UnsetObjectives();
  }

  // Over the whole storage, so that a pass marking beyond the map is seen.
  static int CountAnywhere(uint32_t flag) { return CountFlag(flag, kMapColumns, kMapRows); }

  // Nothing beyond the map's own columns and rows is touched.
  static void ExpectStorageBeyondMapUntouched() {
    // Walks the whole storage and skips every cell inside gMaxX by gMaxY, so only cells a pass
    // could reach by overrunning the map are checked; the first bad cell stops the helper and
    // names its coordinates.
    for (int x = 0; x < kMapColumns; ++x)
      for (int y = 0; y < kMapRows; ++y) {
        if (x < gMaxX && y < gMaxY) continue;
        ASSERT_EQ(+gBlock[x][y].height, 0) << x << "," << y;
        ASSERT_EQ(+gBlock[x][y].flags, 0u) << x << "," << y;
        ASSERT_EQ(gTerId[x][y], gGroundSet) << x << "," << y;
      }
  }
};

TEST_F(ReliefTest, HillsNeverLowerAHexNorTouchWaterAndStayInsideTheMap) {
  NewMap(40, 40, 1);
  // Objective 0 at 38,36 sits two hexes from the edge of this 40 by 40 map.
  gScenario.objectiveX[0] = 38;  // the first hills lean against the map's edge
  gScenario.objectiveY[0] = 36;
  // A stream down column 20 at height -2 stands for water the hills must keep off.
  for (int y = 1; y < 39; ++y) {
    gBlock[20][y].flags = HEX_STREAM;
    gBlock[20][y].height = -2;
  }
  // Hex 5,5 already stands at 90 with marker class 7, so a hill that lowered it or changed its
  // class would show here.
  SetGround(5, 5, 1, 90);
  gTerId[5][5] = 7;  // a marker class the pass must leave
  RaiseHills(6, 8, 3);
  for (int y = 1; y < 39; ++y) {
    EXPECT_EQ(+gBlock[20][y].height, -2);
    EXPECT_EQ(+gBlock[20][y].flags, HEX_STREAM);
  }
  EXPECT_EQ(+gBlock[5][5].height, 90);
  EXPECT_EQ(gTerId[5][5], 7);
  int raised = 0;
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 40; ++y) raised += gBlock[x][y].height > 0;
  // More than 20 hexes above 0 shows the hills really rose.
  EXPECT_GT(raised, 20);
  ExpectStorageBeyondMapUntouched();
  // Objective 0 must still lie inside the 40 columns after the first hill takes it.
  EXPECT_LT(gScenario.objectiveX[0], 40) << "the first hill takes objective 0";
}

TEST_F(ReliefTest, AHillBaseOfZeroCountsAsOne) {
  NewMap(40, 40, 1);
  // Third argument 0 must still raise some hex, as the test's name reads it.
  RaiseHills(3, 4, 0);
  int raised = 0;
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 40; ++y) raised += gBlock[x][y].height > 0;
  EXPECT_GT(raised, 0);
}

TEST_F(ReliefTest, LowRidgesRaiseOnlyLevelGroundThatIsNotMarsh) {
  NewMap(60, 60, 1);
  // The diagonal pattern (x + y) % 4 gives four kinds of hex: 0 is class 333 and 1 is class 30,
  // both level; 2 is default ground already at height 5; 3 is untouched default ground. For
  // example, hex 1,2 is kind 3.
  for (int x = 1; x < 59; ++x)
    for (int y = 1; y < 59; ++y) {
      const int kind = (x + y) % 4;
      if (kind == 0) SetGround(x, y, 333, 0);
      if (kind == 1) SetGround(x, y, 30, 0);
      if (kind == 2) SetGround(x, y, gGroundSet, 5);
    }
  RaiseLowRidges(8);
  int raised = 0;
  for (int x = 1; x < 59; ++x)
    for (int y = 1; y < 59; ++y) {
      const int kind = (x + y) % 4;
      if (kind == 0 || kind == 1) {
        EXPECT_EQ(+gBlock[x][y].height, 0);
      }
      if (kind == 2) {
        EXPECT_EQ(+gBlock[x][y].height, 5);
      }
      // Only kind-3 hexes may rise, to 10, and each one raised takes class gGroundSet + 1.
      if (kind == 3 && gBlock[x][y].height == 10) {
        ++raised;
        EXPECT_EQ(gTerId[x][y], gGroundSet + 1);
      }
    }
  EXPECT_GT(raised, 0);
}

TEST_F(ReliefTest, TerracesLeaveEvenHeightsAndStayInsideTheMap) {
  NewMap(30, 30, 1);
  gGenHills = 4;
  gGenRough = 50;
  // Centres at 20 in the middle and one at the map's corner.
  for (auto [x, y] : {std::pair{15, 15}, std::pair{1, 1}, std::pair{28, 28}})
    SetGround(x, y, gGroundSet + 2, 20);
  TerraceHills(9);
  int terraced = 0;
  for (int x = 1; x < 29; ++x)
    for (int y = 1; y < 29; ++y) {
      // Every inner hex must end at an even height; the centre 15,15 rises from 20 to 30.
      EXPECT_EQ(gBlock[x][y].height % 2, 0) << x << "," << y;
      terraced += gBlock[x][y].height == 10;
    }
  EXPECT_EQ(+gBlock[15][15].height, 30);
  EXPECT_GT(terraced, 10);
  ExpectStorageBeyondMapUntouched();
}

TEST_F(ReliefTest, NoStreamsWithAStreamsValueOfZero) {
  gScenario.groundType = 3;  // jungle maps always get their streams
  // A streams value of 0 lays none even on ground type 3, while 6 lays more than 20 stream hexes.
  LayStreams(0);
  EXPECT_EQ(CountAnywhere(HEX_STREAM), 0);
  LayStreams(6);
  EXPECT_GT(CountAnywhere(HEX_STREAM), 20);
}

TEST_F(ReliefTest, ARandomCourseRiverRunsFromTheLeadingSidesEdge) {
  gScenario.groundType = 3;
  gRandomRiver = 1;
  // Mission 3 for side 0 and home edge 1 for side 1 set which edge the river starts from; the test
  // expects stream hexes in both column 0 and the last column.
  gScenario.mission[0] = 3;  // side 0 defends, so side 1 leads
  gScenario.homeEdge[1] = 1;
  gScenario.objectiveX[0] = 80;
  LayStreams(3);
  bool east = false, west = false;
  for (int y = 0; y < gMaxY; ++y) {
    east = east || (gBlock[gMaxX - 1][y].flags & HEX_STREAM);
    west = west || (gBlock[0][y].flags & HEX_STREAM);
  }
  EXPECT_TRUE(east);
  EXPECT_TRUE(west);
  // The random river setting is put back to 0 so the global does not leak past this test.
  gRandomRiver = 0;
}

TEST_F(ReliefTest, WidenedRiversByWidth) {
  struct Case {
    int width;
    bool water;
    uint8_t wideRiver;
  };
  // Width 1 gives no water and leaves gWideRiver at 0; widths 4 and 10 give water and set it to 1.
  for (const Case c : {Case{1, false, 0}, Case{4, true, 1}, Case{10, true, 1}}) {
    SCOPED_TRACE(c.width);
    NewMap(60, 60, 1);
    gWideRiver = 0;
    for (int y = 1; y < 59; ++y) {
      gBlock[30][y].flags = HEX_STREAM;
      gBlock[30][y].height = -2;
      gRiver[30][y] = 133;
    }
    WidenRiver(static_cast<int16_t>(c.width));
    // In every case, widening clears every stream flag and empties the river layer along column
    // 30.
    EXPECT_EQ(CountAnywhere(HEX_STREAM), 0);
    for (int y = 1; y < 59; ++y) EXPECT_EQ(gRiver[30][y], -1);
    EXPECT_EQ(CountAnywhere(HEX_WATER) > 0, c.water);
    EXPECT_EQ(gWideRiver, c.wideRiver);
    if (c.width == 10) {
      // At width 10, column 22 (eight hexes west of the stream) is class 40, and column 21 is not.
      EXPECT_EQ(gTerId[22][30], 40) << "water eight hexes from the stream";
      EXPECT_NE(gTerId[21][30], 40) << "and its shore beyond";
    }
  }
}

}  // namespace
}  // namespace mapgentest
