// The reachable-hex flood: the hexes a unit can still reach this turn, as
// the orders screen shades them.
#include <gtest/gtest.h>

#include <queue>
#include <string>
#include <vector>

#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "battle/move_cost.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// The map is 18 by 14. The start hex 3,6 lies on the road, six hexes west of the bridge.
constexpr int kWidth = 18, kHeight = 14;
constexpr int kStartX = 3, kStartY = 6;
constexpr int kRiverX = 9, kBridgeY = 6;

// A road along row 6 from the west edge to the east, a stream down column
// 9 bridged where the road crosses it, and a wood north of the road.
class ReachableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    battle = std::make_unique<BattleHarness>(kWidth, kHeight);
    gPref[PREF_MOVE_RADIUS] = 1;
    // The road covers row 6 from x 1 to 16, and the stream covers column 9 from y 1 to 12. The
    // border ring keeps its default terrain.
    for (int x = 1; x < kWidth - 1; ++x) battle->SetHex(x, kStartY, {HEX_ROAD});
    for (int y = 1; y < kHeight - 1; ++y) battle->SetHex(kRiverX, y, {HEX_STREAM, -2});
    // This is written after the stream, so the crossing hex ends up as road and wooden bridge
    // instead of deep stream.
    battle->SetHex(kRiverX, kBridgeY, {HEX_ROAD | HEX_WOOD_BRIDGE});
    for (int x = 4; x <= 7; ++x)
      for (int y = 1; y <= 4; ++y) battle->SetHex(x, y, {HEX_TREES});
  }

  // The most points left at every hex, by a best-first search over the same
  // costs: what the flood must find on a map this small.
  static std::vector<int> BestPointsLeft(int16_t unit, int points, bool unmoved) {
    // An entry of -1 means the hex was never reached. Entries are indexed by x * kMapRows + y, as
    // in the queue below.
    std::vector<int> best(kMapColumns * kMapRows, -1);
    const int sx = gLoc[unit].x, sy = gLoc[unit].y;
    using Node = std::pair<int, int>;  // points, x * rows + y
    // The priority queue pops the largest pair first, so the hex with the most points left is
    // expanded first.
    std::priority_queue<Node> open;
    best[sx * kMapRows + sy] = points;
    open.push({points, sx * kMapRows + sy});
    while (!open.empty()) {
      const auto [p, at] = open.top();
      open.pop();
      const int x = at / kMapRows, y = at % kMapRows;
      // Stale entries, for which a better value was found after the push, are dropped. So are
      // hexes with no points: a hex reached with 0 points is recorded but never expanded.
      if (p < best[at] || p < 1) continue;
      for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
        // Only hexes from 1 to gMaxX-2 and from 1 to gMaxY-2 are entered, so the border ring stays
        // at -1.
        if (nx <= 0 || nx >= gMaxX - 1 || ny <= 0 || ny >= gMaxY - 1) continue;
        const int c = MoveCost(nx, ny, unit, 0);
        // A unit that has not moved may take any passable first step from its own hex even when
        // the cost exceeds its points. For example, with 2 points and rough ground costing 3, the
        // neighbour is reached with 0 points left.
        const bool firstStep = unmoved && x == sx && y == sy && c < kImpassable;
        if (c > p && !firstStep) continue;
        // Points left are clamped at 0, so an overrunning first step never records a negative
        // value.
        const int left = p - c < 0 ? 0 : p - c;
        if (left > best[nx * kMapRows + ny]) {
          best[nx * kMapRows + ny] = left;
          open.push({left, nx * kMapRows + ny});
        }
      }
    }
    return best;
  }

  static std::string Picture() {
    std::string out;
    for (int y = 0; y < kHeight; ++y) {
      // Odd rows are shifted half a hex. A '.' marks a reachable hex (mark 0) and a '#' marks one
      // that is shaded.
      if (y & 1) out += ' ';
      for (int x = 0; x < kWidth; ++x) out += gBlock[x][y].mark ? ". " : "# ";
      out += '\n';
    }
    return out;
  }

  std::unique_ptr<BattleHarness> battle;
};

TEST_F(ReachableTest, FootWheelsAndTracksAgreeWithABestFirstSearch) {
  struct Case {
    const char* name;
    uint8_t unitClass;
    uint8_t speed, movesUsed;
    bool crossesRiver;  // reaches the far bank off the bridge
    bool reachesEastEnd;
  };
  const Case cases[] = {
      {"foot", kClassRifles, 12, 0, true, false},
      {"truck", kClassTruck, 20, 0, false, true},
      {"truck that has moved", kClassTruck, 20, 6, false, true},
      {"tank", kClassTank, 30, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t u = battle->AddUnit(0, c.unitClass, kStartX, kStartY);
    battle->Unit(u).speed = c.speed;
    battle->Unit(u).movesUsed = c.movesUsed;
    ReachableHexes(u);
    // The points available are speed minus movesUsed, and the first-step allowance applies only
    // while movesUsed is 0.
    const std::vector<int> best = BestPointsLeft(u, c.speed - c.movesUsed, c.movesUsed == 0);
    for (int x = 0; x < kWidth; ++x) {
      for (int y = 0; y < kHeight; ++y) {
        // The start hex is skipped; only the hexes around it are compared.
        if (x == kStartX && y == kStartY) continue;
        EXPECT_EQ(gReachPoints[x][y], best[x * kMapRows + y]) << x << "," << y << "\n" << Picture();
        EXPECT_EQ(gBlock[x][y].mark, best[x * kMapRows + y] >= 0 ? 0 : 1) << x << "," << y;
      }
    }
    bool farBank = false;
    // The river counts as crossed off the bridge only when, in some other row, both the stream hex
    // and the hex east of it are reachable.
    for (int y = 1; y < kHeight - 1; ++y)
      if (y != kBridgeY && gBlock[kRiverX + 1][y].mark == 0 && gBlock[kRiverX][y].mark == 0) farBank = true;
    EXPECT_EQ(farBank, c.crossesRiver) << Picture();
    EXPECT_EQ(gBlock[kWidth - 2][kStartY].mark == 0, c.reachesEastEnd) << Picture();
    EXPECT_EQ(gBlock[0][kStartY].mark, 1) << "the border is never reached";
    EXPECT_GE(gMoveSteps, 1);
    // The flood's step count stays between 1 and 221, the limit the large-map test runs into.
    EXPECT_LE(gMoveSteps, 221);
    gUnit[u].inUse = 0;
    // The unit is removed before the next case so it does not crowd the start hex for the next
    // unit.
    RemoveObject(u);
    RecountUnits(-1);
  }
}

TEST_F(ReachableTest, UnmovedUnitTakesOneExpensiveStep) {
  // Rough all round a foot unit of 2 points: 3 each, more than it has.
  for (int x = 1; x < kWidth - 1; ++x)
    for (int y = 1; y < kHeight - 1; ++y) battle->SetHex(x, y, {HEX_ROUGH});
  const int16_t u = battle->AddUnit(0, kClassRifles, kStartX, kStartY);
  // Rough ground costs foot 3 per hex in the terrain table, more than these 2 points.
  battle->Unit(u).speed = 2;
  ReachableHexes(u);
  int reached = 0;
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, kStartX, kStartY, &nx, &ny);
    EXPECT_EQ(gReachPoints[nx][ny], 0);
    reached += gBlock[nx][ny].mark == 0;
  }
  EXPECT_EQ(reached, 6);
  EXPECT_EQ(gBlock[kStartX + 2][kStartY].mark, 1) << "no second step";

  // Three points less one already used leaves 2, but there is no first-step allowance now, so the
  // rough neighbour costing 3 stays out of reach.
  battle->Unit(u).speed = 3;
  battle->Unit(u).movesUsed = 1;
  ReachableHexes(u);
  EXPECT_EQ(gBlock[kStartX + 1][kStartY].mark, 1) << "a unit that has moved may not overrun";
}

TEST_F(ReachableTest, WhoseFloodStopsAtOnce) {
  struct Case {
    const char* name;
    uint8_t unitClass, status, speed, movesUsed;
  };
  const Case cases[] = {
      {"pinned foot", kClassRifles, STATUS_PINNED, 10, 0},
      {"retreating tank", kClassTank, STATUS_RETREATING, 10, 0},
      {"no points left", kClassTank, STATUS_READY, 10, 10},
  };
  for (const Case& c : cases) {
    const int16_t u = battle->AddUnit(0, c.unitClass, kStartX, kStartY);
    battle->Unit(u).status = c.status;
    // The pinned and retreating units get suppression 40, and the ready unit gets none.
    battle->Unit(u).suppression = c.status == STATUS_READY ? 0 : 40;
    battle->Unit(u).speed = c.speed;
    battle->Unit(u).movesUsed = c.movesUsed;
    ReachableHexes(u);
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) ASSERT_EQ(gBlock[x][y].mark, 1) << c.name << " at " << x << "," << y;
    gUnit[u].inUse = 0;
    RemoveObject(u);
    RecountUnits(-1);
  }
  // A pinned tank still moves.
  const int16_t tank = battle->AddUnit(0, kClassTank, kStartX, kStartY);
  battle->Unit(tank).status = STATUS_PINNED;
  // A pinned tank with suppression 8 still reaches the road hex east of it, unlike the pinned foot
  // unit above.
  battle->Unit(tank).suppression = 8;
  ReachableHexes(tank);
  EXPECT_EQ(gBlock[kStartX + 1][kStartY].mark, 0);
}

TEST_F(ReachableTest, AircraftReachEveryHexWithinRange) {
  const int16_t u = battle->AddUnit(0, kClassLightAircraft, 8, 7);
  battle->Unit(u).speed = 4;
  ReachableHexes(u);
  // Aircraft pay 1 per hex, so reach is plain hex distance from 8,7: four hexes in any direction.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      EXPECT_EQ(gBlock[x][y].mark, HexDistance(8, 7, x, y) <= 4 ? 0 : 1) << x << "," << y;
}

TEST_F(ReachableTest, FriendsCrowdTheWay) {
  // Five friends on the road east of a computer-played truck: 4 x 5 + 6.
  gGameMode = 0;
  const int16_t truck = battle->AddUnit(0, kClassTruck, kStartX, kStartY);
  battle->Unit(truck).speed = 20;
  for (int i = 0; i < 5; ++i) battle->AddUnit(0, kClassRifles, kStartX + 1, kStartY);
  ReachableHexes(truck);
  // The count was never set by hand, so ReachableHexes must have rebuilt it.
  EXPECT_EQ(gHexUnitCount[kStartX + 1][kStartY], 5) << "rebuilt for the flood";
  EXPECT_EQ(gReachPoints[kStartX + 1][kStartY], 0) << "the first step still goes in";
  EXPECT_EQ(gReachPoints[kStartX + 2][kStartY], 20 - 3 - 3 - 1) << "round by two clear hexes and back onto the road";
}

TEST_F(ReachableTest, PreferenceOffOnlyClearsTheMarks) {
  const int16_t u = battle->AddUnit(0, kClassTank, kStartX, kStartY);
  ReachableHexes(u);
  const int16_t kept = gReachPoints[kStartX + 1][kStartY];
  // With the preference off, the second call only resets every mark to 0. gReachPoints keeps the
  // first flood's values even though movesUsed has changed.
  gPref[PREF_MOVE_RADIUS] = 0;
  battle->Unit(u).movesUsed = 5;
  ReachableHexes(u);
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) ASSERT_EQ(gBlock[x][y].mark, 0);
  EXPECT_EQ(gReachPoints[kStartX + 1][kStartY], kept);
}

TEST_F(ReachableTest, FloodStaysInsideALargeMapAndItsStack) {
  // Roads everywhere and 250 points: paths far longer than the flood's
  // stack. The stack limit ends the flood, and no hex outside the playable
  // area is ever marked.
  BattleHarness big(kMapColumns, kMapRows);
  gPref[PREF_MOVE_RADIUS] = 1;
  big.FillHexes(0, 0, kMapColumns - 1, kMapRows - 1, {HEX_ROAD});
  const int16_t u = big.AddUnit(0, kClassTank, 1, 1);
  big.Unit(u).speed = 250;
  ReachableHexes(u);
  // The flood ends at exactly 221 steps on this map, well short of the 250 points available.
  EXPECT_EQ(gMoveSteps, 221);
  for (int x = 0; x < kMapColumns; ++x) {
    EXPECT_EQ(gBlock[x][0].mark, 1);
    EXPECT_EQ(gBlock[x][kMapRows - 1].mark, 1);
  }
  for (int y = 0; y < kMapRows; ++y) {
    EXPECT_EQ(gBlock[0][y].mark, 1);
    EXPECT_EQ(gBlock[kMapColumns - 1][y].mark, 1);
  }
  EXPECT_EQ(gBlock[2][1].mark, 0);
  // The first road step from 1,1 costs 1, leaving 249.
  EXPECT_EQ(gReachPoints[2][1], 249);
}

}  // namespace
}  // namespace battletest
