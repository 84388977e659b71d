/*
 * Tests the hex-map geometry routines: stepping to neighbours, hex distance, direction sets and
 * bearings, wrapping arithmetic on angles and directions, the off-map test, pixel lines, and the
 * sight trace that charges smoke and obstacles against a budget. The fixture sets a 160 by 200 map
 * and zeroes every hex record in gBlock, so each test fills in only the hexes it needs. The sight
 * trace and HexDirections are checked against hand-worked figures and against PlainSightTrace and
 * PlainFirstDirection, plain walks defined here, on randomly filled maps. Odd rows sit half a hex
 * east, so positions are compared in doubled coordinates X = 2x + (y & 1), Y = 2y.
 */
#include "world/hexgeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "world/map_data.h"

namespace {

// Height, smoke, obstacle and sight cost are all zero in every hex unless a test sets them.
class HexGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    gMaxX = 160;
    gMaxY = 200;
    std::memset(gBlock, 0, sizeof gBlock);
  }
};

// One step from (x, y) in a direction, and the neighbour it must reach.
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
    // Each neighbour is one hex away, lies at its direction's own bearing, and is the first
    // direction HexDirections names towards it.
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

// Four south-east steps from (10,10) alternate between keeping x on even rows and adding 1 on odd
// rows: (10,11), (11,12), (11,13), (12,14). A zero or negative count, and direction 7 outside
// 0..5, leave the point where it was.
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

// In doubled coordinates, (3,3) to (8,13) is 10 rows with 10 doubled columns, all covered by
// diagonal steps, so 10; one hex further east, (9,13), has 12 doubled columns and needs one more
// step, 11. (1,1) to (158,198) is 197 rows plus (313 - 197) / 2 = 58 extra, so 255.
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
    // Swapping the ends must give the same count.
    EXPECT_EQ(HexDistance(c.x1, c.y1, c.x0, c.y0), c.want);
  }
}

// The ends come from fixed multipliers taken modulo 150 and 190 plus 1, so they stay inside the
// 160 by 200 map and off its outer ring; 1000 steps caps a walk that would never arrive.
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
      // HexDirections takes nullptr for the flag array when only the first direction is wanted.
      StepHex(HexDirections(nullptr, x, y, x1, y1), 1, x, y, &x, &y);
      ++steps;
    }
    EXPECT_EQ(steps, HexDistance(x0, y0, x1, y1)) << x0 << "," << y0 << " " << x1 << "," << y1;
  }
}

// With dX and dY both 0, 2 * 0 == 3 * 0 counts as the boundary case, so east and the diagonal for
// non-negative dX and dY, south-east, are both set, as in PlainFirstDirection.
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
  // The mirror case: (10,10) to (8,9) is dX -3, dY -2, the boundary again, so west comes first and
  // north-west is set too.
  EXPECT_EQ(HexDirections(flags, 10, 10, 8, 9), DIR_WEST);
  EXPECT_EQ(flags[DIR_NORTH_WEST], 1);
  // Steeper than that, only the diagonal.
  EXPECT_EQ(HexDirections(flags, 10, 10, 8, 8), DIR_NORTH_WEST);
  // (8,8) is dX -4, dY -4, and 2 * 4 < 3 * 4 keeps the diagonal alone.
  EXPECT_EQ(flags[DIR_WEST], 0);
}

// Bearings run clockwise from east with y growing downwards: south is 90 and north 270.
TEST_F(HexGeometry, BearingsAndAngleArithmetic) {
  EXPECT_EQ(HexBearing(10, 10, 10, 10), 0);
  EXPECT_EQ(HexBearing(10, 10, 20, 10), 0);
  EXPECT_EQ(HexBearing(10, 10, 10, 20), 90);
  EXPECT_EQ(HexBearing(10, 10, 10, 0), 270);
  // Just above east in doubled coordinates rounds up to a full circle.
  EXPECT_EQ(HexBearing(10, 10, 150, 9), 360);
  EXPECT_EQ(HexBearing(10, 10, 100, 9), 359);

  // AngleDifference gives the smaller gap round the circle, whichever angle comes first.
  EXPECT_EQ(AngleDifference(350, 10), 20);
  EXPECT_EQ(AngleDifference(10, 350), 20);
  EXPECT_EQ(AngleDifference(0, 180), 180);
  // WrapDifference gives the second value minus the first brought round a circle of n: 0 - 5
  // becomes 1, 5 - 0 becomes -1, and 4 - 1 stays 3.
  EXPECT_EQ(WrapDifference(5, 0, 6), 1);
  EXPECT_EQ(WrapDifference(0, 5, 6), -1);
  EXPECT_EQ(WrapDifference(1, 4, 6), 3);
  // WrapDirection folds any value into 0..5, and NormaliseBearing folds bearings into 0..359.
  EXPECT_EQ(WrapDirection(-1), 5);
  EXPECT_EQ(WrapDirection(6), 0);
  EXPECT_EQ(WrapDirection(11), 5);
  EXPECT_EQ(NormaliseBearing(-90), 270);
  EXPECT_EQ(NormaliseBearing(360), 0);
  EXPECT_EQ(NormaliseBearing(359), 359);
  EXPECT_EQ(DirectionBearing(6), 0);
}

// Only X is checked against its formula; the round trip back through FromDoubledCoords shows Y is
// recovered as well.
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

// Only columns 1..w-2 and rows 1..h-2 count as on the map, so the outer ring and everything beyond
// it is off, for both map sizes.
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
    // The far end on column w is refused too; as PlainSightTrace shows, the trace itself accepts
    // ends up to column gMaxX - 1.
    EXPECT_LT(TraceLineOfSight(5, 5, 10, 5, 0, 10, 100, false), 0);
    EXPECT_LT(TraceLineOfSight(5, 5, 10, static_cast<int16_t>(w), 5, 10, 100, false), 0);
  }
}

// A 400 by 500 size is larger than the gBlock tables, so a line crossing past them is refused with
// -1 rather than read.
TEST_F(HexGeometry, AMapSizeBeyondTheTablesReadsNoRecordOutsideThem) {
  // gMaxX and gMaxY come from saved files.
  gMaxX = 400;
  gMaxY = 500;
  EXPECT_EQ(TraceLineOfSight(150, 5, 10, 300, 5, 10, 100, false), -1);
  EXPECT_EQ(TraceLineOfSight(5, 150, 10, 5, 400, 10, 100, false), -1);
  // A line from column 150 to 155 stays inside the tables over zeroed hexes and keeps its whole
  // budget.
  EXPECT_EQ(TraceLineOfSight(150, 5, 10, 155, 5, 10, 100, false), 100);
}

// The major axis is x, 37 columns long, so each point advances x by one and y by at most one,
// ending on (40,17).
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

  // A skip of 10 still returns all 37 steps, but gLinePoints then starts at the eleventh point,
  // leaving 27 that match the tail of the full line.
  int16_t whole[64][2];
  std::memcpy(whole, gLinePoints, sizeof whole);
  EXPECT_EQ(TraceHexLine(3, 4, 40, 17, 10), 37);
  for (int i = 0; i < 27; ++i) {
    EXPECT_EQ(gLinePoints[i][0], whole[i + 10][0]);
    EXPECT_EQ(gLinePoints[i][1], whole[i + 10][1]);
  }
  // Equal ends give no points.
  EXPECT_EQ(TraceHexLine(9, 9, 9, 9, 0), 0);
}

// Point i holds x = i + 1, so the last slot holds x 640 from a line starting at x 0; the sentinel
// shows it was written, and the count still reports all 2000 steps.
TEST_F(HexGeometry, LongPixelLinesKeepOnly640Points) {
  gLinePoints[kLinePointCount - 1][0] = -7;
  EXPECT_EQ(TraceHexLine(0, 0, 2000, 100, 0), 2000);
  EXPECT_EQ(gLinePoints[kLinePointCount - 1][0], 640);
}

// Smoke 1 on columns 5..10 with 50 at both ends: only columns 6..9 are charged, 100 - 4 = 96.
TEST_F(HexGeometry, SightLineChargesOnlyTheHexesBetween) {
  // Along row 5 from column 5 to 10 the line crosses columns 6..9.
  for (int x = 5; x <= 10; ++x) gBlock[x][5].smoke = 1;
  gBlock[5][5].smoke = 50;
  gBlock[10][5].smoke = 50;
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 100, false), 96);
  // HexLineOfSight takes both ends first and then both heights, unlike TraceLineOfSight.
  EXPECT_EQ(HexLineOfSight(5, 5, 10, 5, 10, 10, 100, false), 96);
  // Adjacent hexes have nothing between them.
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 6, 5, 10, 100, false), 100);
}

// Thermal sight pays 15 for smoke 101 and smoke / 15 otherwise: 30 / 15 = 2, so 100 - 15 - 2 = 83;
// plain sight pays the smoke itself, 200 - 131 = 69.
TEST_F(HexGeometry, SightCostsOfSmokeAndObstacles) {
  gBlock[7][5].smoke = 101;
  gBlock[8][5].smoke = 30;
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 100, true), 100 - 15 - 2);
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 200, false), 200 - 101 - 30);

  std::memset(gBlock, 0, sizeof gBlock);
  // Ground 0 plus obstacle 12 rises above an eye line at height 10, so the sight cost 40 is
  // charged: 100 - 40 = 60.
  gBlock[7][5].obstacle = 12;
  gBlock[7][5].sightCost = 40;
  EXPECT_EQ(TraceLineOfSight(5, 5, 10, 10, 5, 10, 100, false), 60);
  // An eye above the treetops sees over them for free.
  EXPECT_EQ(TraceLineOfSight(5, 5, 20, 10, 5, 20, 100, false), 100);
  // The budget spent stops the trace with what is left.
  EXPECT_LT(TraceLineOfSight(5, 5, 10, 10, 5, 10, 30, false), 0);
}

// Ground at 30 stands above a line at height 10, so the trace ends at -1 even with a budget of
// 30000; eyes at 40 pass over it at no cost.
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
    // 93 is the wall paid once; 86 is twice, when the line runs through two hexes of column 80.
    EXPECT_TRUE(there == 93 || there == 86) << there;
    EXPECT_TRUE(back == 93 || back == 86) << back;
    // HexLineOfSight matches the trace run from the second end back to the first.
    EXPECT_EQ(HexLineOfSight(l.x0, l.y0, l.x1, l.y1, 10, 10, 100, false), back);
  }
}

// The sight trace as a plain walk, one 16-bit channel at a time and every
// hex tested against the tables, for the trace to be checked against.
struct PlainChannel {
  // A Bresenham-style channel: acc gathers delta each step, and each time it reaches steps pos
  // moves one unit by sign, so after steps calls pos has moved delta units in all.
  int16_t sign = 1, delta = 0, acc = 0, pos = 0;
  void Start(int16_t from, int16_t to) {
    pos = from;
    sign = to < from ? -1 : 1;
    delta = static_cast<int16_t>(to < from ? from - to : to - from);
  }
  void Step(uint16_t steps) {
    acc = static_cast<int16_t>(acc + delta);
    // The loop can move pos several times in one step, needed for the height channel, whose delta
    // can exceed steps when eyes are far apart in height.
    while (static_cast<uint16_t>(acc) >= steps) {
      pos = static_cast<int16_t>(pos + sign);
      acc = static_cast<int16_t>(acc - steps);
    }
  }
};

// Picks the directions towards the far hex in doubled coordinates: 2|dX| < 3|dY| gives the
// diagonal alone, otherwise east or west, and exact equality adds the diagonal. The diagonal index
// has 1 added for westward and 2 for northward.
int PlainFirstDirection(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t* set) {
  const int dx = (2 * x1 + (y1 & 1)) - (2 * x0 + (y0 & 1)), dy = 2 * y1 - 2 * y0;
  const int ax = std::abs(dx), ay = std::abs(dy);
  static constexpr int kDiagonal[4] = {DIR_SOUTH_EAST, DIR_SOUTH_WEST, DIR_NORTH_EAST, DIR_NORTH_WEST};
  const int diagonal = kDiagonal[(dx < 0 ? 1 : 0) + (dy < 0 ? 2 : 0)];
  for (int d = 0; d < 6; ++d) set[d] = 0;
  if (2 * ax < 3 * ay) {
    set[diagonal] = 1;
  } else {
    set[dx >= 0 ? DIR_EAST : DIR_WEST] = 1;
    if (2 * ax == 3 * ay) set[diagonal] = 1;
  }
  for (int d = 0; d < 6; ++d)
    if (set[d]) return d;
  return -1;
}

// Returns -1 when an end is outside 1..gMaxX-1 or 1..gMaxY-1, when the line leaves the tables, or
// when ground rises above it; otherwise the budget left, which is negative once spent.
int PlainSightTrace(int16_t x0, int16_t y0, int16_t h0, int16_t x1, int16_t y1, int16_t h1, int budget,
                    bool thermal) {
  if (x0 < 1 || y0 < 1 || x1 < 1 || y1 < 1) return -1;
  if (x0 > gMaxX - 1 || x1 > gMaxX - 1 || y0 > gMaxY - 1 || y1 > gMaxY - 1) return -1;
  // Per first direction, 0 or 1 added to the start's doubled X and Y and to the end's doubled X
  // and Y.
  static constexpr int kNudge[6][4] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0},
                                       {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}};
  int16_t set[6];
  const int d = PlainFirstDirection(x0, y0, x1, y1, set);
  PlainChannel cx, cy, ch;
  cx.Start(static_cast<int16_t>(2 * x0 + (y0 & 1) + kNudge[d][0]),
           static_cast<int16_t>(2 * x1 + (y1 & 1) + kNudge[d][2]));
  cy.Start(static_cast<int16_t>(2 * y0 + kNudge[d][1]), static_cast<int16_t>(2 * y1 + kNudge[d][3]));
  ch.Start(h0, h1);
  // One step per unit of the larger doubled delta; the height channel starts half full so its
  // moves fall at rounded places.
  const uint16_t steps = static_cast<uint16_t>(std::max(cx.delta, cy.delta));
  ch.acc = static_cast<int16_t>(steps / 2);
  int lastX = x0, lastY = y0;
  for (int i = 0; i < steps; ++i) {
    cx.Step(steps);
    cy.Step(steps);
    ch.Step(steps);
    // Back from doubled coordinates: row is Y / 2, and the column removes the odd row's half-hex
    // shift before halving.
    const int hy = cy.pos >> 1, hx = (cx.pos - (hy & 1)) >> 1;
    // Each hex is charged once however many steps fall in it, and reaching the far hex ends the
    // walk without charging it.
    if (hx == lastX && hy == lastY) continue;
    if (hx == x1 && hy == y1) break;
    lastX = hx;
    lastY = hy;
    if (hx < 0 || hy < 0 || hx >= kMapColumns || hy >= kMapRows) return -1;
    const HexRecord hex = gBlock[hx][hy];
    if (ch.pos < hex.height) return -1;
    if (!thermal)
      budget -= hex.smoke;
    else
      budget -= hex.smoke == 101 ? 15 : hex.smoke / 15;
    if (hex.height + hex.obstacle > ch.pos) budget -= hex.sightCost;
    if (budget < 0) break;
  }
  return budget;
}

TEST_F(HexGeometry, SightTracesAndDirectionsAgreeWithAPlainWalkOnRandomMaps) {
  std::mt19937 rng(20261217);
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // The whole tables, a smaller map, and one wider than the tables (a size
  // read from a file), whose far lines leave the records.
  const struct {
    int w, h;
  } maps[] = {{160, 200}, {40, 31}, {170, 210}};
  // Counts let the end of the test check that clear and blocked answers are each at least a tenth
  // of all traces.
  int traced = 0, clear = 0;
  for (const auto& m : maps) {
    gMaxX = m.w;
    gMaxY = m.h;
    for (int x = 0; x < kMapColumns; ++x) {
      for (int y = 0; y < kMapRows; ++y) {
        HexRecord& r = gBlock[x][y];
        r.height = static_cast<int16_t>(pick(0, 9) < 7 ? pick(-3, 4) : pick(5, 40));
        r.obstacle = static_cast<int16_t>(pick(0, 3) == 0 ? pick(1, 15) : 0);
        r.sightCost = static_cast<int16_t>(pick(0, 40));
        r.smoke = static_cast<uint8_t>(pick(0, 5) == 0 ? pick(0, 102) : 0);
      }
    }
    for (int n = 0; n < 6000; ++n) {
      // Ends anywhere, the map's edges and the ring beyond them included.
      const bool edge = pick(0, 3) == 0;
      const auto end = [&](int size) {
        // Edge ends fall within 3 of either side of the map, the off-map ring and beyond included;
        // others stay on the map.
        return static_cast<int16_t>(edge ? (pick(0, 1) ? pick(0, 3) : size - pick(0, 3)) : pick(1, size - 2));
      };
      const int16_t x0 = end(m.w), y0 = end(m.h);
      const bool near = pick(0, 1) == 0;
      const int16_t x1 = near ? static_cast<int16_t>(x0 + pick(-6, 6)) : end(m.w);
      const int16_t y1 = near ? static_cast<int16_t>(y0 + pick(-6, 6)) : end(m.h);
      // Eyes on the ground, over it, and an aircraft's far above or below.
      const auto eye = [&]() {
        const int kind = pick(0, 9);
        return static_cast<int16_t>(kind < 6 ? pick(0, 25) : kind < 9 ? pick(26, 600) : pick(-32000, 32000));
      };
      const int16_t h0 = eye(), h1 = eye();
      // One budget in five is 30000, so only the ground can stop those lines.
      const int budget = pick(0, 4) == 0 ? 30000 : pick(0, 200);
      const bool thermal = pick(0, 1) == 1;
      const int want = PlainSightTrace(x0, y0, h0, x1, y1, h1, budget, thermal);
      ASSERT_EQ(TraceLineOfSight(x0, y0, h0, x1, y1, h1, budget, thermal), want)
          << x0 << "," << y0 << " h" << h0 << " to " << x1 << "," << y1 << " h" << h1 << " budget " << budget
          << (thermal ? " thermal" : "") << " on " << m.w << "x" << m.h;
      ++traced;
      if (want >= 0) ++clear;

      int16_t wantSet[6], set[6];
      const int wantFirst = PlainFirstDirection(x0, y0, x1, y1, wantSet);
      // Directions are checked with and without a flag array, and each of the six flags against
      // the plain walk.
      ASSERT_EQ(HexDirections(set, x0, y0, x1, y1), wantFirst);
      ASSERT_EQ(HexDirections(nullptr, x0, y0, x1, y1), wantFirst);
      for (int d = 0; d < 6; ++d) ASSERT_EQ(set[d], wantSet[d]) << d;
    }
  }
  // Both answers turn up often enough to mean something.
  EXPECT_GT(clear, traced / 10);
  EXPECT_LT(clear, traced - traced / 10);
}

// Bearings are kept by the differences they rest on: asked again, from
// other places and after their slots were taken by others, each is the one
// the arc cosine gives.
TEST_F(HexGeometry, KeptBearingsAreTheOnesWorkedOutAfresh) {
  const auto fresh = [](int x0, int y0, int x1, int y1) {
    const double dx = (2 * x1 + (y1 & 1)) - (2 * x0 + (y0 & 1)), dy = 2 * y1 - 2 * y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) return 0;
    // The arc cosine is scaled with 3.14159, and HexBearing must agree with that to the rounded
    // degree for every hex of the full map.
    double angle = std::acos(dx / length) * 180.0 / 3.14159;
    if (dy < 0) angle = 360.0 - angle;
    return static_cast<int>(angle + 0.5);
  };
  const struct {
    int16_t x, y;
  } from[] = {{80, 100}, {3, 4}, {81, 101}, {159, 199}, {80, 100}};
  for (const auto& f : from) {
    for (int16_t x = 0; x < 160; ++x) {
      for (int16_t y = 0; y < 200; ++y) {
        ASSERT_EQ(HexBearing(f.x, f.y, x, y), fresh(f.x, f.y, x, y))
            << f.x << "," << f.y << " to " << x << "," << y;
      }
    }
  }
}

}  // namespace
