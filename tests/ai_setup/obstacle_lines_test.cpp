// Obstacle lines of a defending computer side: which hexes take an
// obstacle, wire and minefield markers, the lines a side's points buy, and
// how near a unit's way to its objective the nearest minefield lies.
#include "ai/obstacle_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ai/goal_hexes.h"
#include "ai/objectives.h"
#include "runtime/settings.h"
#include "tests/support/battle_harness.h"
#include "world/hex_occupancy.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;
using battletest::HexSpec;
using battletest::kClassRifles;

class ObstacleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ClearMapObjects();
    gMineBuy2[0] = gMineBuy2[1] = 0;
  }
  void Prepare(int w, int h, uint32_t seed) {
    battle->Reset(w, h, seed);
    ClearMapObjects();
    gMineBuy2[0] = gMineBuy2[1] = 0;
    gScenario.mission[0] = 3;
    gScenario.mission[1] = 0;
    gShotgunPercent = 0;
    PlaceVictoryObjectives();
    gCurrentSide = 0;
  }
  static int CountMarkers(int16_t iconLow, int16_t iconHigh) {
    int n = 0;
    for (int i = LOC_MINE_MARKS; i < LOC_MINE_MARKS + 1000; ++i) {
      const int16_t icon = gLoc[i].icon;
      n += gLoc[i].x > 0 && icon >= iconLow && icon <= iconHigh;
    }
    return n;
  }
  static int CountLayer(uint8_t (*layer)[kMapRows]) {
    int n = 0;
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y) n += layer[x][y] != 0;
    return n;
  }
};

TEST_F(ObstacleTest, WhichHexesMayTakeAnObstacle) {
  Prepare(24, 24, 1);
  battle->SetHex(5, 5, HexSpec{HEX_STONE_BUILDING});
  battle->SetHex(6, 5, HexSpec{HEX_WOODEN_BUILDING});
  battle->SetHex(7, 5, HexSpec{HEX_WATER, -2});
  battle->SetHex(8, 5, HexSpec{HEX_WATER | HEX_WOOD_BRIDGE, -2});
  battle->SetHex(9, 5, HexSpec{HEX_WATER | HEX_ROAD, -1});
  battle->SetHex(10, 5, HexSpec{HEX_WATER | HEX_PAVED_ROAD, -1});
  battle->SetHex(11, 5, HexSpec{HEX_WATER | HEX_STONE_BRIDGE, -2});
  battle->SetWire(12, 5);
  battle->SetMines(13, 5, 1, false);
  battle->AddUnit(0, kClassRifles, 14, 5);
  RebuildHexUnitCount(0);
  const struct {
    int x, y;
    bool free;
  } cases[] = {{4, 5, true},   {5, 5, false},  {6, 5, false},  {7, 5, false},  {8, 5, true},
               {9, 5, true},   {10, 5, true},  {11, 5, true},  {12, 5, false}, {13, 5, false},
               {14, 5, false}, {0, 5, false},  {22, 5, true},  {23, 5, false}, {5, 0, false},
               {5, 23, false}, {1, 1, true},   {21, 21, true}, {-3, 5, false}, {500, 5, false}};
  for (const auto& c : cases) EXPECT_EQ(HexFreeForObstacle(c.x, c.y), c.free) << c.x << "," << c.y;
}

TEST_F(ObstacleTest, WireTakesAMarkerAndAPointAndNeverGoesOnAMinefield) {
  Prepare(24, 24, 1);
  gMineBuy2[0] = 10;
  ASSERT_TRUE(TryLayWire(6, 6));
  EXPECT_EQ(gWire[6][6], 1);
  EXPECT_EQ(ByValue(gMineBuy2[0]), 9);
  EXPECT_EQ(CountMarkers(1491, 1491), 1);
  EXPECT_FALSE(TryLayWire(6, 6)) << "wire there already";
  EXPECT_FALSE(LayWireAt(6, 6)) << "its marker stands there";
  EXPECT_EQ(ByValue(gMineBuy2[0]), 9);
  // Every marker slot taken: no wire, and no point spent.
  for (int i = LOC_MINE_MARKS; i < LOC_MINE_MARKS + 1000; ++i) {
    gLoc[i].x = 20;
    gLoc[i].y = 20;
    gLoc[i].icon = 1;
  }
  EXPECT_FALSE(LayWireAt(8, 8));
  EXPECT_EQ(ByValue(gMineBuy2[0]), 9);
}

TEST_F(ObstacleTest, PointsBuyLinesAndEveryObstacleHasItsMarker) {
  struct Case {
    int16_t points;
    uint8_t beach;
    bool minesExpected, teethExpected;
  };
  const Case cases[] = {
      {0, 0, false, false}, {19, 0, true, false}, {60, 0, true, false}, {150, 0, true, false}, {60, 1, true, true},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::to_string(c.points) + (c.beach ? " beach" : "") + " seed " + std::to_string(seed));
      Prepare(80, 60, seed);
      gBeach = c.beach;
      battle->AddUnit(0, kClassRifles, 40, 30);
      gMineBuy2[0] = c.points;
      LayObstacleLines();
      gBeach = 0;
      EXPECT_LE(ByValue(gMineBuy2[0]), 0) << "the points are spent";
      EXPECT_GE(ByValue(gMineBuy2[0]), -45);
      EXPECT_EQ(CountLayer(gMine) > 0, c.minesExpected);
      if (c.teethExpected) {
        EXPECT_GT(CountLayer(gDragon), 0);
      }
      if (!c.beach) {
        EXPECT_EQ(CountLayer(gDragon), 0) << "no bridges here";
      }
      if (c.points < 60) {
        EXPECT_EQ(CountLayer(gWire), 0);
      }
      EXPECT_EQ(gMine[40][30], 0) << "not under a unit";
      // Each minefield and wire hex has its marker, and each marker its hex.
      int mines = 0, wires = 0;
      for (int i = LOC_MINE_MARKS; i < LOC_MINE_MARKS + 1000; ++i) {
        const MapObject& o = gLoc[i];
        const int x = o.x, y = o.y;
        if (x < 1 && y < 1) continue;
        ASSERT_TRUE(x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2) << x << "," << y;
        const int icon = o.icon, strength = o.strength, hidden = o.hidden;
        if (icon == 1491) {
          ++wires;
          EXPECT_EQ(gWire[x][y], 1);
          EXPECT_TRUE(strength == 1004 || strength == 1005);
          EXPECT_EQ(hidden, 0);
        } else {
          ++mines;
          EXPECT_EQ(gMine[x][y], 1);
          EXPECT_EQ(icon, 1426 + std::min(strength / 10 - 1, 3));
          EXPECT_EQ(hidden, 1);
          EXPECT_GE(strength, 10);
          EXPECT_LE(strength, 40);
        }
        EXPECT_EQ(ByValue(o.side), 0);
        EXPECT_EQ(ByValue(o.facing), 5);
      }
      EXPECT_EQ(mines, CountLayer(gMine));
      EXPECT_EQ(wires, CountLayer(gWire));
    }
  }
}

TEST_F(ObstacleTest, AMapOfWaterEndsEveryLineWithNothingLaid) {
  // Nothing can be laid on open water: each line runs off its columns, the
  // southern one included, instead of sweeping the edge column for ever.
  for (uint8_t homeEdge : {0, 1}) {
    Prepare(40, 30, 2);
    battle->FillHexes(0, 0, 39, 29, HexSpec{HEX_WATER, -3});
    gScenario.homeEdge[0] = homeEdge;
    gMineBuy2[0] = 60;
    LayObstacleLines();
    EXPECT_LE(ByValue(gMineBuy2[0]), 0);
    EXPECT_EQ(CountLayer(gWire), 0);
  }
}

TEST_F(ObstacleTest, TheScenarioEditorLaysNothing) {
  Prepare(60, 60, 3);
  gEditorMode = 1;
  gMineBuy2[0] = 100;
  LayObstacleLines();
  gEditorMode = 0;
  EXPECT_EQ(ByValue(gMineBuy2[0]), 100);
  EXPECT_EQ(CountLayer(gMine) + CountLayer(gWire) + CountLayer(gDragon), 0);
}

TEST_F(ObstacleTest, NearestMinefieldAheadOfAUnit) {
  // A unit at (5, 10) of side 0 whose objectives all lie at (30, 10), held
  // by side 1.
  const struct {
    const char* what;
    int x, y;
    uint8_t hidden;
    int expected;  // -1: the unit's distance to the marker
  } cases[] = {
      {"none", 0, 0, 1, 999},
      {"hidden, ahead", 15, 10, 1, -1},
      {"seen, ahead: half the distance", 15, 10, 0, -2},
      {"behind the unit", 2, 10, 1, 999},
      {"aside: no nearer the objective", 5, 22, 1, 999},
      {"off the map record", 0, 12, 1, 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(40, 24, 1);
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = 30;
      gScenario.objectiveY[i] = 10;
      gScenario.objectiveOwner[i] = 1;
    }
    const int16_t unit = battle->AddUnit(0, kClassRifles, 5, 10);
    if (c.x || c.y) {
      MapObject& o = gLoc[LOC_MINE_MARKS + 3];
      o.icon = 1426;
      o.hidden = c.hidden;
      o.x = static_cast<int16_t>(c.x);
      o.y = static_cast<int16_t>(c.y);
    }
    const int d = PointDistance(5, 10, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
    const int expected = c.expected == -1 ? d : (c.expected == -2 ? d / 2 : c.expected);
    EXPECT_EQ(NearestMinefieldAhead(unit), expected);
  }
}

// Many markers at once, seen and hidden, on and about the rounding edges of
// their distances: the nearest ahead is the least of each marker's own
// answer, a seen one's halved.
TEST_F(ObstacleTest, NearestMinefieldAheadIsTheLeastOfManyMarkers) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Prepare(60, 50, 1);
    std::mt19937 rng(seed);
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = 55;
      gScenario.objectiveY[i] = 25;
      gScenario.objectiveOwner[i] = 1;
    }
    const int16_t ux = static_cast<int16_t>(2 + rng() % 20), uy = static_cast<int16_t>(2 + rng() % 46);
    const int16_t unit = battle->AddUnit(0, kClassRifles, ux, uy);
    const int16_t du = PointDistance(ux, uy, 55, 25);
    int expected = 999;
    // Most markers a few hexes about the unit, where their distances tie.
    for (int k = 0; k < 1 + static_cast<int>(seed % 30); ++k) {
      MapObject& o = gLoc[LOC_MINE_MARKS + 5 * k];
      o.icon = 1426;
      o.hidden = static_cast<uint8_t>(rng() % 2);
      const bool near = rng() % 4 != 0;
      o.x = static_cast<int16_t>(near ? std::clamp<int>(ux - 6 + static_cast<int>(rng() % 13), 1, 58) : 1 + rng() % 58);
      o.y = static_cast<int16_t>(near ? std::clamp<int>(uy - 6 + static_cast<int>(rng() % 13), 1, 48) : 1 + rng() % 48);
      if (PointDistance(o.x, o.y, 55, 25) >= du) continue;
      const int d = PointDistance(o.x, o.y, ux, uy);
      expected = std::min(expected, o.hidden ? d : d / 2);
    }
    EXPECT_EQ(NearestMinefieldAhead(unit), expected);
  }
}

// The nearest marker ahead of a unit at (ux, uy) making for (gx, gy), every
// slot read: among the markers nearer the goal than the unit, by the
// rounded distance to the goal the unit's 16 bits hold, the least rounded
// distance, a seen one's halved, that is below 999; else 999.
int PlainNearestAhead(int16_t ux, int16_t uy, int16_t gx, int16_t gy) {
  const int16_t du = PointDistance(ux, uy, gx, gy);
  if (du < 1) return 999;
  const auto root = [](int64_t dx, int64_t dy) {
    return static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 0.5));
  };
  int64_t nearest = 999;
  for (int n = LOC_MINE_MARKS; n < LOC_MINE_MARKS + 1000; ++n) {
    const MapObject& o = gLoc[n];
    const int16_t x = o.x, y = o.y;
    if (x <= 0 || y <= 0 || x >= kMapColumns || y >= kMapRows) continue;
    if (root(x - gx, y - gy) >= du) continue;
    const int64_t d = root(x - ux, y - uy);
    nearest = std::min(nearest, o.hidden ? d : d / 2);
  }
  return static_cast<int>(nearest);
}

// The markers are written between one question and the next, as a battle
// writes them (placed, lifted, found, strengthened, taken off the map's
// rows), and each answer is the one a pass over every slot gives as they
// stand then.
TEST_F(ObstacleTest, NearestMinefieldAheadFollowsEveryWriteToTheMarkers) {
  Prepare(60, 50, 1);
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = 55;
    gScenario.objectiveY[i] = 25;
    gScenario.objectiveOwner[i] = 1;
  }
  const int16_t unit = battle->AddUnit(0, kClassRifles, 10, 25);
  const auto plain = [] { return PlainNearestAhead(10, 25, 55, 25); };
  std::mt19937 rng(17);
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    MapObject& o = gLoc[LOC_MINE_MARKS + static_cast<int>(rng() % 1000)];
    switch (rng() % 5) {
      case 0:  // laid, or moved, near the unit's way
        o.icon = 1426;
        o.hidden = static_cast<uint8_t>(rng() % 2);
        o.x = static_cast<int16_t>(1 + rng() % 58);
        o.y = static_cast<int16_t>(15 + rng() % 20);
        break;
      case 1:  // lifted
        o.x = -1;
        o.y = -1;
        break;
      case 2:  // found by the other side, or hidden again
        o.hidden = static_cast<uint8_t>(!o.hidden);
        break;
      case 3:  // on a row or column no map has
        o.x = static_cast<int16_t>(rng() % 2 ? kMapColumns : 12);
        o.y = static_cast<int16_t>(rng() % 2 ? 25 : kMapRows);
        break;
      case 4:  // a field the search does not read
        o.strength = static_cast<int16_t>(o.strength + 10);
        break;
    }
    ASSERT_EQ(NearestMinefieldAhead(unit), plain());
  }
}

// A unit whose place lies far beyond the map (a record written by hand or
// read from a damaged file) gets the answer of every marker read, on either
// side of the place where the squares of its distances outgrow 32 bits.
TEST_F(ObstacleTest, NearestMinefieldAheadOfAUnitFarOffTheMap) {
  Prepare(60, 50, 1);
  // No objective: the way ahead leads east along the unit's row, whatever
  // row that is.
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveOwner[i] = 2;
  }
  gScenario.homeEdge[0] = 0;
  std::mt19937 rng(5);
  for (int k = 0; k < 40; ++k) {
    MapObject& o = gLoc[LOC_MINE_MARKS + 7 * k];
    o.icon = 1426;
    o.hidden = static_cast<uint8_t>(rng() % 2);
    o.x = static_cast<int16_t>(1 + rng() % 58);
    o.y = static_cast<int16_t>(1 + rng() % 48);
  }
  const int16_t unit = battle->AddUnit(0, kClassRifles, 10, 25);
  for (const int x : {-2000, 16000, 16001, -16000, -16001, 32767, -32768})
    for (const int y : {25, 1000, 16000, 16001, -16001, 32767}) {
      SCOPED_TRACE(testing::Message() << "unit at " << x << ", " << y);
      gLoc[unit].x = static_cast<int16_t>(x);
      gLoc[unit].y = static_cast<int16_t>(y);
      EXPECT_EQ(NearestMinefieldAhead(unit),
                PlainNearestAhead(gLoc[unit].x, gLoc[unit].y, static_cast<int16_t>(gMaxX - 1), gLoc[unit].y));
    }
}

// The search for the nearest marker ahead as it read every slot: the goal
// the unit makes for, then every slot read.
int16_t EverySlotNearestAhead(int unit) {
  const int16_t g = NearestEnemyObjective(unit);
  const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
  const int side = gLoc[unit].side;
  const bool homeEast = (side == 0 || side == 1) && gScenario.homeEdge[side] == 1;
  int16_t gx = homeEast ? 0 : static_cast<int16_t>(gMaxX - 1), gy = uy;
  if (g >= 0 && g < kObjectiveCount) {
    gx = gScenario.objectiveX[g];
    gy = gScenario.objectiveY[g];
  }
  return static_cast<int16_t>(PlainNearestAhead(ux, uy, gx, gy));
}

// On a map of the greatest size, the unit anywhere on it or just off its
// edges, its goal anywhere, and the markers spread over the whole map or
// crowded a square or two away (where the search stops ring by ring): each
// answer is a pass's over every slot.
TEST_F(ObstacleTest, NearestMinefieldAheadAnywhereOnAFullMap) {
  Prepare(kMapColumns, kMapRows, 3);
  const int16_t unit = battle->AddUnit(0, kClassRifles, 10, 25);
  std::mt19937 rng(41);
  const auto pick = [&](int low, int high) { return static_cast<int16_t>(low + static_cast<int>(rng() % (high - low + 1))); };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    ClearMapObjects();
    const int16_t ux = round % 10 == 0 ? pick(-20, kMapColumns + 20) : pick(0, kMapColumns - 1);
    const int16_t uy = round % 10 == 1 ? pick(-20, kMapRows + 20) : pick(0, kMapRows - 1);
    gLoc[unit].x = ux;
    gLoc[unit].y = uy;
    const int16_t gx = pick(0, kMapColumns - 1), gy = pick(0, kMapRows - 1);
    // Some rounds without an objective: the way leads to an edge.
    const bool none = round % 7 == 3;
    gScenario.homeEdge[0] = static_cast<uint8_t>(round % 2);
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = none ? kObjectiveUnset : gx;
      gScenario.objectiveY[i] = none ? kObjectiveUnset : gy;
      gScenario.objectiveOwner[i] = none ? 2 : 1;
    }
    // Mostly a few markers, where the nearest may stand in the last square
    // read, or a seen one squares beyond a nearer hidden one.
    const int count = static_cast<int>(round % 4 == 0 ? rng() % 80 : 1 + rng() % 4);
    const int spread = 1 + static_cast<int>(rng() % 40);
    for (int k = 0; k < count; ++k) {
      MapObject& o = gLoc[LOC_MINE_MARKS + static_cast<int>(rng() % 1000)];
      o.icon = 1426;
      o.hidden = static_cast<uint8_t>(rng() % 2);
      const bool near = rng() % 2 != 0;
      o.x = near ? static_cast<int16_t>(std::clamp(ux + pick(-spread, spread), 0, kMapColumns))
                 : pick(0, kMapColumns - 1);
      o.y = near ? static_cast<int16_t>(std::clamp(uy + pick(-spread, spread), 0, kMapRows)) : pick(0, kMapRows - 1);
    }
    ASSERT_EQ(NearestMinefieldAhead(unit), EverySlotNearestAhead(unit)) << "unit at " << ux << ", " << uy;
  }
}

// Without an objective to make for, a unit's way ahead leads to the far
// edge along its row: markers between it and that edge lie ahead.
TEST_F(ObstacleTest, NearestMinefieldAheadWithoutAnObjective) {
  const struct {
    const char* what;
    int side, unitX, markerX;
    bool ahead;
  } cases[] = {
      {"west side, marker to the east", 0, 5, 15, true},
      {"west side, marker behind", 0, 15, 5, false},
      {"east side, marker to the west", 1, 30, 20, true},
      {"east side, marker behind", 1, 20, 30, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(40, 24, 1);
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveOwner[i] = 2;
    }
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    const int16_t unit = battle->AddUnit(c.side, kClassRifles, c.unitX, 10);
    MapObject& o = gLoc[LOC_MINE_MARKS + 3];
    o.icon = 1426;
    o.hidden = 1;
    o.x = static_cast<int16_t>(c.markerX);
    o.y = 10;
    EXPECT_EQ(NearestMinefieldAhead(unit), c.ahead ? 10 : 999);
  }
}

}  // namespace
