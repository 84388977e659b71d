#include "world/hexgeom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "world/map_data.h"

namespace {

class HexGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    gMaxX = 160;
    gMaxY = 200;
    std::memset(gBlock, 0, sizeof gBlock);
  }
};

struct StepCase {
  int16_t x, y;
  int direction;
  int16_t wantX, wantY;
};

TEST_F(HexGeometry, StepHexReachesEachNeighbourOnEvenAndOddRows) {
  // Odd rows lie half a hex east: from an even row the diagonals land on
  // x - 1 and x, from an odd row on x and x + 1.
  const StepCase cases[] = {
      {5, 4, DIR_EAST, 6, 4}, {5, 4, DIR_SOUTH_EAST, 5, 5}, {5, 4, DIR_SOUTH_WEST, 4, 5},
      {5, 4, DIR_WEST, 4, 4}, {5, 4, DIR_NORTH_WEST, 4, 3}, {5, 4, DIR_NORTH_EAST, 5, 3},
      {5, 5, DIR_EAST, 6, 5}, {5, 5, DIR_SOUTH_EAST, 6, 6}, {5, 5, DIR_SOUTH_WEST, 5, 6},
      {5, 5, DIR_WEST, 4, 5}, {5, 5, DIR_NORTH_WEST, 5, 4}, {5, 5, DIR_NORTH_EAST, 6, 4},
  };
  for (const StepCase& c : cases) {
    int16_t x, y;
    StepHex(c.direction, 1, c.x, c.y, &x, &y);
    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(HexDistance(c.x, c.y, x, y), 1);
    EXPECT_EQ(HexBearing(c.x, c.y, x, y), DirectionBearing(c.direction));
    int16_t flags[6];
    EXPECT_EQ(HexDirections(flags, c.x, c.y, x, y), c.direction);
    // Stepping back the opposite way returns to the start.
    int16_t bx, by;
    StepHex(WrapDirection(static_cast<int16_t>(c.direction + 3)), 1, x, y, &bx, &by);
    EXPECT_EQ(bx, c.x);
    EXPECT_EQ(by, c.y);
  }
}

TEST_F(HexGeometry, StepHexCountsAndIgnoresUnknownDirections) {
  int16_t x, y;
  StepHex(DIR_SOUTH_EAST, 4, 10, 10, &x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 14);
  StepHex(DIR_EAST, 0, 10, 10, &x, &y);
  EXPECT_EQ(x, 10);
  StepHex(DIR_EAST, -3, 10, 10, &x, &y);
  EXPECT_EQ(x, 10);
  StepHex(7, 2, 10, 10, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
}

TEST_F(HexGeometry, DistancesMatchHandCountedPaths) {
  struct Case {
    int16_t x0, y0, x1, y1, want;
  } cases[] = {
      {10, 10, 10, 10, 0}, {10, 10, 11, 11, 2}, {10, 10, 13, 10, 3},   {10, 10, 10, 12, 2},
      {10, 11, 10, 11, 0}, {0, 0, 9, 0, 9},     {3, 3, 3, 13, 10},     {3, 3, 8, 13, 10},
      {3, 3, 9, 13, 11},   {20, 7, 5, 2, 18},   {1, 1, 158, 198, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexDistance(c.x0, c.y0, c.x1, c.y1), c.want)
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    EXPECT_EQ(HexDistance(c.x1, c.y1, c.x0, c.y0), c.want);
  }
}

TEST_F(HexGeometry, DistanceAgreesWithWalkingStepByStep) {
  // Greedy walk: each step goes in the first direction towards the end.
  for (int trial = 0; trial < 200; ++trial) {
    const int16_t x0 = static_cast<int16_t>(1 + (trial * 37) % 150);
    const int16_t y0 = static_cast<int16_t>(1 + (trial * 53) % 190);
    const int16_t x1 = static_cast<int16_t>(1 + (trial * 71 + 11) % 150);
    const int16_t y1 = static_cast<int16_t>(1 + (trial * 29 + 5) % 190);
    int16_t x = x0, y = y0;
    int steps = 0;
    while ((x != x1 || y != y1) && steps < 1000) {
      StepHex(HexDirections(nullptr, x, y, x1, y1), 1, x, y, &x, &y);
      ++steps;
    }
    EXPECT_EQ(steps, HexDistance(x0, y0, x1, y1)) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
}

TEST_F(HexGeometry, DirectionsOfAHexWithItselfAreEastAndSouthEast) {
  int16_t flags[6];
  EXPECT_EQ(HexDirections(flags, 7, 7, 7, 7), 0);
  const int16_t want[6] = {1, 1, 0, 0, 0, 0};
  for (int d = 0; d < 6; ++d) EXPECT_EQ(flags[d], want[d]) << d;
}

TEST_F(HexGeometry, DirectionsOnTheBoundaryNameTwo) {
  // dX 3, dY 2 in doubled coordinates: exactly on the edge of the east
  // sector, so east and south-east both apply.
  int16_t flags[6];
  EXPECT_EQ(HexDirections(flags, 10, 10, 11, 11), DIR_EAST);
  EXPECT_EQ(flags[DIR_EAST], 1);
  EXPECT_EQ(flags[DIR_SOUTH_EAST], 1);
  EXPECT_EQ(HexDirections(flags, 10, 10, 8, 9), DIR_WEST);
  EXPECT_EQ(flags[DIR_NORTH_WEST], 1);
  // Steeper than that, only the diagonal.
  EXPECT_EQ(HexDirections(flags, 10, 10, 8, 8), DIR_NORTH_WEST);
  EXPECT_EQ(flags[DIR_WEST], 0);
}

TEST_F(HexGeometry, BearingsAndAngleArithmetic) {
  EXPECT_EQ(HexBearing(10, 10, 10, 10), 0);
  EXPECT_EQ(HexBearing(10, 10, 20, 10), 0);
  EXPECT_EQ(HexBearing(10, 10, 10, 20), 90);
  EXPECT_EQ(HexBearing(10, 10, 10, 0), 270);
  // Just above east in doubled coordinates rounds up to a full circle.
  EXPECT_EQ(HexBearing(10, 10, 150, 9), 360);
  EXPECT_EQ(HexBearing(10, 10, 100, 9), 359);

  EXPECT_EQ(AngleDifference(350, 10), 20);
  EXPECT_EQ(AngleDifference(10, 350), 20);
  EXPECT_EQ(AngleDifference(0, 180), 180);
  EXPECT_EQ(WrapDifference(5, 0, 6), 1);
  EXPECT_EQ(WrapDifference(0, 5, 6), -1);
  EXPECT_EQ(WrapDifference(1, 4, 6), 3);
  EXPECT_EQ(WrapDirection(-1), 5);
  EXPECT_EQ(WrapDirection(6), 0);
  EXPECT_EQ(WrapDirection(11), 5);
  EXPECT_EQ(NormaliseBearing(-90), 270);
  EXPECT_EQ(NormaliseBearing(360), 0);
  EXPECT_EQ(NormaliseBearing(359), 359);
  EXPECT_EQ(DirectionBearing(6), 0);
}

TEST_F(HexGeometry, DoubledCoordinatesRoundTrip) {
  for (int16_t y = 0; y < 6; ++y) {
    for (int16_t x = 0; x < 6; ++x) {
      int16_t X, Y;
      ToDoubledCoords(x, y, &X, &Y);
      EXPECT_EQ(X, 2 * x + (y & 1));
      int32_t bx, by;
      FromDoubledCoords(X, Y, &bx, &by);
      EXPECT_EQ(bx, x);
      EXPECT_EQ(by, y);
    }
  }
}

TEST_F(HexGeometry, OuterRingIsOffTheMapForEveryRule) {
  for (const auto& [w, h] : {std::pair{160, 200}, std::pair{20, 30}}) {
    gMaxX = w;
    gMaxY = h;
    for (int x = -2; x <= w + 1; ++x) {
      for (int y = -2; y <= h + 1; ++y) {
        const bool inside = x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2;
        ASSERT_EQ(IsOffMap(x, y), !inside) << x << "," << y << " on " << w << "x" << h;
      }
    }
    // Sight lines into the ring's first column or row are refused.
    EXPECT_LT(TraceLineOfSight(0, 5, 10, 5, 5, 10, 100, false), 0);
    EXPECT_LT(TraceLineOfSight(5, 5, 10, 5, 0, 10, 100, false), 0);
    EXPECT_LT(TraceLineOfSight(5, 5, 10, static_cast<int16_t>(w), 5, 10, 100, false), 0);
  }
}

TEST_F(HexGeometry, AMapSizeBeyondTheTablesReadsNoRecordOutsideThem) {
  // gMaxX and gMaxY come from saved files.
  gMaxX = 400;
  gMaxY = 500;
  EXPECT_EQ(TraceLineOfSight(150, 5, 10, 300, 5, 10, 100, false), -1);
  EXPECT_EQ(TraceLineOfSight(5, 150, 10, 5, 400, 10, 100, false), -1);
  EXPECT_EQ(TraceLineOfSight(150, 5, 10, 155, 5, 10, 100, false), 100);
}

TEST_F(HexGeometry, HexLineWalksToTheEndOneStepAtATime) {
  const uint16_t n = TraceHexLine(3, 4, 40, 17, 0);
  EXPECT_EQ(n, 37);
  int16_t px = 3, py = 4;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(gLinePoints[i][0], px + 1) << i;
    EXPECT_LE(std::abs(gLinePoints[i][1] - py), 1) << i;
    px = gLinePoints[i][0];
    py = gLinePoints[i][1];
  }
  EXPECT_EQ(px, 40);
  EXPECT_EQ(py, 17);
  // Steps of the minor axis fall at the rounded places.
  EXPECT_EQ(gLinePoints[0][1], 4);
  EXPECT_EQ(gLinePoints[2][1], 5);

  int16_t whole[64][2];
  std::memcpy(whole, gLinePoints, sizeof whole);
  EXPECT_EQ(TraceHexLine(3, 4, 40, 17, 10), 37);
  for (int i = 0; i < 27; ++i) {
    EXPECT_EQ(gLinePoints[i][0], whole[i + 10][0]);
    EXPECT_EQ(gLinePoints[i][1], whole[i + 10][1]);
  }
  EXPECT_EQ(TraceHexLine(9, 9, 9, 9, 0), 0);
}

TEST_F(HexGeometry, LongPixelLinesKeepOnly640Points) {
  gLinePoints[kLinePointCount - 1][0] = -7;
  EXPECT_EQ(TraceHexLine(0, 0, 2000, 100, 0), 2000);
  EXPECT_EQ(gLinePoints[kLinePointCount - 1][0], 640);
}

TEST_F(HexGeometry, SightLineChargesOnlyTheHexesBetween) {
  // Along row 5 from column 5 to 10 the line crosses columns 6..9.
  for (int x = 5; x <= 10; ++x) gBlock[x][5].smoke = 1;
  gBlock[5][5].smoke = 50;
  gBlock[10][5].smoke = 50;
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 100, false), 96);
  EXPECT_EQ(HexLineOfSight(5, 5, 10, 5, 10, 10, 100, false), 96);
  // Adjacent hexes have nothing between them.
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 6, 5, 10, 100, false), 100);
}

TEST_F(HexGeometry, SightCostsOfSmokeAndObstacles) {
  gBlock[7][5].smoke = 101;
  gBlock[8][5].smoke = 30;
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 100, true), 100 - 15 - 2);
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 200, false), 200 - 101 - 30);

  std::memset(gBlock, 0, sizeof gBlock);
  gBlock[7][5].obstacle = 12;
  gBlock[7][5].sightCost = 40;
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 100, false), 60);
  // An eye above the treetops sees over them for free.
  EXPECT_EQ(TraceLineOfSight(5, 5, 20, 10, 5, 20, 100, false), 100);
  // The budget spent stops the trace with what is left.
  EXPECT_LT(TraceLineOfSight(5, 5, 10, 10, 5, 10, 30, false), 0);
}

TEST_F(HexGeometry, GroundAboveTheLineBlocksWhateverTheBudget) {
  gBlock[8][5].height = 30;
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 30000, false), -1);
  EXPECT_EQ(HexLineOfSight(5, 5, 10, 5, 10, 10, 30000, false), -1);
  EXPECT_EQ(TraceLineOfSight(5, 5, 40, 10, 5, 40, 100, false), 100);
}

TEST_F(HexGeometry, FarTracesAreChargedFromBothEnds) {
  // A wall of smoke across the map: any far line from west to east pays
  // for it once in each direction's trace.
  for (int y = 0; y < 200; ++y) gBlock[80][y].smoke = 7;
  const struct {
    int16_t x0, y0, x1, y1;
  } lines[] = {{3, 3, 150, 190}, {150, 4, 4, 150}, {2, 100, 157, 101}, {10, 11, 140, 12}};
  for (const auto& l : lines) {
    const int there = TraceLineOfSight(l.x0, l.y0, 10, l.x1, l.y1, 10, 100, false);
    const int back = TraceLineOfSight(l.x1, l.y1, 10, l.x0, l.y0, 10, 100, false);
    EXPECT_TRUE(there == 93 || there == 86) << there;
    EXPECT_TRUE(back == 93 || back == 86) << back;
    EXPECT_EQ(HexLineOfSight(l.x0, l.y0, l.x1, l.y1, 10, 10, 100, false), back);
  }
}

}  // namespace
