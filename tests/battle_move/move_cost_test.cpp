// What each kind of unit pays to enter a hex, and where it cannot go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "world/hex_occupancy.h"
#include "battle/move_cost.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// Any expected cost written as X accepts any value at or above kImpassable (see
// ExpectImpassableOr).
constexpr int16_t X = kImpassable;
// The costed hex 6,5 lies next to 5,5, where every test places its unit.
constexpr int kHexX = 6, kHexY = 5;

// Movement kinds 0..7 by a class of each.
constexpr uint8_t kKindClass[8] = {kClassRifles, kClassTruck, 11, kClassTank, kClassLandingBarge,
                                   kClassAssaultBoat, kClassAmphibian, kClassLightAircraft};

// A unit of the kind as its class would make it: boats float without land
// speed, amphibians do both.
int16_t UnitOfKind(BattleHarness& h, int kind) {
  // The unit starts in hex 5,5, next to the hex being costed.
  const int16_t u = h.AddUnit(0, kKindClass[kind], 5, 5);
  UnitRecord& r = h.Unit(u);
  // Kinds 4 and 5 get no land speed and swim 10, so they move only on water. Kind 6 keeps its land
  // speed and gets swim 5.
  if (kind == 4 || kind == 5) {
    r.speed = 0;
    r.swim = 10;
  } else if (kind == 6) {
    r.swim = 5;
  }
  return u;
}

void ExpectImpassableOr(int16_t cost, int16_t expected, const std::string& what) {
  // An impassable expectation is met by any cost of X or more, so the exact blocking value is not
  // pinned down. Any smaller expectation must match exactly.
  if (expected >= X) {
    EXPECT_GE(cost, X) << what;
  } else {
    EXPECT_EQ(cost, expected) << what;
  }
}

// Each row rewrites the single hex at 6,5 and costs it once for a unit of each of the eight kinds.
// In every row the aircraft column is 1.
TEST_F(BattleTest, EachKindOnEachTerrain) {
  struct Row {
    const char* terrain;
    HexSpec hex;
    int16_t cost[8];  // by movement kind 0..7
  };
  // Combined flags do not simply add up. A road through stone buildings costs the same as the
  // building alone, and a railway with a paved road costs more than the road alone.
  const Row rows[] = {
      {"clear", {}, {2, 3, 2, 2, X, X, 2, 1}},
      {"field", {HEX_FIELD}, {2, 4, 2, 2, X, X, 2, 1}},
      {"trees", {HEX_TREES}, {3, 9, 6, 4, X, X, 4, 1}},
      {"stream", {HEX_STREAM}, {6, 28, 21, 18, 2, 2, 3, 1}},
      {"ford", {HEX_STREAM, -1}, {3, 14, 10, 9, 2, 2, 2, 1}},
      {"stone building", {HEX_STONE_BUILDING}, {2, 18, 15, 12, X, X, 15, 1}},
      {"wooden building", {HEX_WOODEN_BUILDING}, {2, 14, 12, 10, X, X, 12, 1}},
      {"secondary road", {HEX_ROAD}, {1, 1, 1, 1, X, X, 1, 1}},
      {"paved road", {HEX_PAVED_ROAD}, {1, 1, 1, 1, X, X, 1, 1}},
      {"road through a village", {HEX_ROAD | HEX_STONE_BUILDING}, {2, 18, 15, 12, X, X, 15, 1}},
      {"wooden bridge", {HEX_WOOD_BRIDGE}, {1, 1, 1, 1, X, 2, 1, 1}},
      {"stone bridge", {HEX_STONE_BRIDGE}, {1, 1, 1, 1, X, 2, 1, 1}},
      {"railway", {HEX_RAILWAY | HEX_PAVED_ROAD}, {2, 3, 3, 3, X, X, 3, 1}},
      {"swamp", {HEX_SWAMP}, {3, 12, 9, 6, 2, 2, 4, 1}},
      {"rough", {HEX_ROUGH}, {3, 11, 8, 5, X, X, 9, 1}},
      {"rough slope", {HEX_ROUGH | HEX_SLOPE}, {4, 12, 9, 6, X, X, 10, 1}},
      {"hedgerow", {HEX_HEDGEROW}, {5, 23, 17, 11, X, X, 15, 1}},
      {"mud", {HEX_MUD}, {4, 30, 21, 14, 10, 10, 12, 1}},
      {"trench", {HEX_TRENCH}, {4, 24, 21, 18, X, X, 22, 1}},
      {"thick ice", {0, 0, 431}, {3, 4, 3, 3, X, X, 3, 1}},
      {"deep water", {HEX_WATER, -2}, {X, X, X, X, 1, 1, 1, 1}},
      {"shallow water", {HEX_WATER, -1}, {9, 9, 9, 9, 1, 1, 1, 1}},
      {"rice paddy", {HEX_FIELD, 0, 235}, {5, 5, 5, 5, 2, 2, 2, 1}},
  };
  for (const Row& row : rows) {
    battle->SetHex(kHexX, kHexY, row.hex);
    for (int kind = 0; kind < 8; ++kind) {
      const int16_t u = UnitOfKind(*battle, kind);
      // The last argument 1 costs an actual move; 0 is the planning cost used in
      // PlannedRiverCrossing.
      const int16_t cost = MoveCost(kHexX, kHexY, u, 1);
      ExpectImpassableOr(cost, row.cost[kind], std::string(row.terrain) + ", kind " + std::to_string(kind));
      // The costs are int16_t, so a sum that overflowed would show up here as a value of zero or
      // below.
      EXPECT_GT(cost, 0) << "no cost wraps round: " << row.terrain << ", kind " << kind;
      // Each unit is retired and the counts rebuilt before the next kind is added, so units never
      // pile up in hex 5,5 over the 8 kinds and 23 rows.
      gUnit[u].inUse = 0;
      RecountUnits(-1);
    }
  }
}

TEST_F(BattleTest, ObstaclesWeatherAndCrowding) {
  struct Case {
    const char* name;
    uint8_t unitClass;
    std::function<void(BattleHarness&, int16_t)> setUp;
    int16_t cost;
  };
  // wire(weight) lays wire on the costed hex and sets the unit's loadCost. For tanks the cost
  // falls as the weight rises: weight 10 costs 27, 20 costs 17 and 25 costs 12.
  const auto wire = [](uint8_t weight) {
    return [weight](BattleHarness& h, int16_t u) {
      h.SetWire(kHexX, kHexY);
      h.Unit(u).loadCost = weight;
    };
  };
  // winter(month, height) sets season 2 and a stream of the given height on the costed hex. A
  // January stream costs a tank 3 (4 when deep), while April gives the tank's ordinary stream and
  // ford costs of 18 and 9 from the terrain table.
  const auto winter = [](int month, int16_t height) {
    return [month, height](BattleHarness& h, int16_t) {
      gScenario.season = 2;
      gScenario.month = static_cast<uint8_t>(month);
      h.SetHex(kHexX, kHexY, {HEX_STREAM, height});
    };
  };
  // crowd(units, computerSide) fills the costed hex's occupancy count and sets gGameMode. With
  // four friends, gGameMode 0 and 3 charge the rifle 24 while 2 charges 6. With three friends
  // under mode 0 the cost is only 5.
  const auto crowd = [](int units, int computerSide) {
    return [units, computerSide](BattleHarness&, int16_t) {
      gHexUnitCount[kHexX][kHexY] = static_cast<uint8_t>(units);
      gGameMode = static_cast<uint16_t>(computerSide);
    };
  };
  const Case cases[] = {
      {"heavy tank in wire", kClassTank, wire(25), 12},
      {"medium tank in wire", kClassTank, wire(20), 17},
      {"light tank in wire", kClassTank, wire(10), 27},
      {"halftrack in wire", kClassHalftrack, wire(10), 32},
      {"armoured car in wire", 11, wire(10), 42},
      {"heavy armoured car in wire", 11, wire(15), 32},
      {"truck in wire", kClassTruck, wire(0), 63},
      {"infantry in wire", kClassRifles, wire(0), 14},
      {"commandos in wire", kClassCommando, wire(0), 6},
      {"cavalry in wire", kClassCavalry, wire(0), X},
      {"motorcycles in wire", 49, wire(0), X},
      {"boat in wire", kClassLandingBarge, wire(0), X},
      {"aircraft over wire", kClassLightAircraft, wire(0), 1},
      {"tank at dragon's teeth", kClassTank, [](BattleHarness& h, int16_t) { h.SetDragonsTeeth(kHexX, kHexY); }, X},
      {"infantry at dragon's teeth", kClassRifles,
       [](BattleHarness& h, int16_t) { h.SetDragonsTeeth(kHexX, kHexY); }, 2},
      {"known minefield", kClassTank, [](BattleHarness& h, int16_t) { h.SetMines(kHexX, kHexY, 1, true); }, 10},
      {"hidden minefield, attacker", kClassTank,
       [](BattleHarness& h, int16_t) { h.SetMines(kHexX, kHexY, 1, false); }, 2},
      {"hidden minefield, defender", kClassTank,
       [](BattleHarness& h, int16_t) {
         // A hidden minefield costs a tank 2 under the default mission. Setting mission[0] to 3
         // raises it to 10, the same as a known field.
         h.SetMines(kHexX, kHexY, 1, false);
         gScenario.mission[0] = 3;
       },
       10},
      {"aircraft over a known minefield", kClassLightAircraft,
       [](BattleHarness& h, int16_t) { h.SetMines(kHexX, kHexY, 1, true); }, 1},
      {"frozen stream in January", kClassTank, winter(1, 0), 3},
      {"frozen deep stream in January", kClassTank, winter(1, -2), 4},
      {"stream in April", kClassTank, winter(4, 0), 18},
      {"ford in April", kClassTank, winter(4, -1), 9},
      {"frozen stream in the jungle", kClassTank,
       [](BattleHarness& h, int16_t) {
         gScenario.season = 2;
         gScenario.month = 1;
         // Ground type 3 keeps the stream at its unfrozen cost of 18 despite the January winter.
         gScenario.groundType = 3;
         h.SetHex(kHexX, kHexY, {HEX_STREAM});
       },
       18},
      {"winter ground", kClassTank, [](BattleHarness&, int16_t) { gScenario.season = 2; }, 3},
      {"winter grass", kClassTank,
       [](BattleHarness& h, int16_t) {
         gScenario.season = 2;
         // Winter grass costs the tank 2, below the 3 it pays on bare winter ground.
         h.SetHex(kHexX, kHexY, {HEX_GRASS});
       },
       2},
      {"winter ground on skis", kClassSki, [](BattleHarness&, int16_t) { gScenario.season = 2; }, 2},
      {"winter road", kClassTruck,
       [](BattleHarness& h, int16_t) {
         gScenario.season = 2;
         // A winter road costs the truck 2, against 1 on the same road in the terrain table.
         h.SetHex(kHexX, kHexY, {HEX_ROAD});
       },
       2},
      {"snowdrifts", kClassTank, [](BattleHarness& h, int16_t) { h.SetHex(kHexX, kHexY, {HEX_SNOWDRIFTS}); }, 5},
      {"snowdrifts on skis", kClassSki,
       [](BattleHarness& h, int16_t) { h.SetHex(kHexX, kHexY, {HEX_SNOWDRIFTS}); }, 3},
      {"four friends, human side", kClassRifles, crowd(4, 2), 6},
      {"four friends, computer side", kClassRifles, crowd(4, 0), 24},
      {"four friends, computer plays both", kClassRifles, crowd(4, 3), 24},
      {"three friends, computer side", kClassRifles, crowd(3, 0), 5},
      {"infantry on impassable ground", kClassRifles,
       [](BattleHarness& h, int16_t) { h.SetHex(kHexX, kHexY, {HEX_IMPASSABLE}); }, 6},
      {"commandos on impassable ground", kClassCommando,
       [](BattleHarness& h, int16_t) { h.SetHex(kHexX, kHexY, {HEX_IMPASSABLE}); }, 4},
      {"tank on impassable ground", kClassTank,
       [](BattleHarness& h, int16_t) { h.SetHex(kHexX, kHexY, {HEX_IMPASSABLE}); }, X},
      {"tank on an impassable road", kClassTank,
       [](BattleHarness& h, int16_t) { h.SetHex(kHexX, kHexY, {HEX_IMPASSABLE | HEX_ROAD}); }, 1},
      {"tank on a bare railway through impassable ground", kClassTank,
       [](BattleHarness& h, int16_t) { h.SetHex(kHexX, kHexY, {HEX_IMPASSABLE | HEX_RAILWAY}); }, 3},
      {"boat planning over dry land", kClassLandingBarge,
       [](BattleHarness& h, int16_t u) {
         // A boat with no land speed cannot enter the costed hex, which is dry land.
         h.Unit(u).speed = 0;
         h.Unit(u).swim = 10;
       },
       X},
      {"boat on water with its allowance spent", kClassLandingBarge,
       [](BattleHarness& h, int16_t u) {
         h.Unit(u).speed = 0;
         h.Unit(u).swim = 10;
         // With movesUsed equal to its swim of 10, the boat pays 9 for deep water instead of the
         // table's 1.
         h.Unit(u).movesUsed = 10;
         h.SetHex(kHexX, kHexY, {HEX_WATER, -2});
       },
       9},
      {"boat under a bridge", kClassLandingBarge,
       [](BattleHarness& h, int16_t u) {
         h.Unit(u).speed = 0;
         h.Unit(u).swim = 10;
         // A stone bridge over deep water charges the boat 7, against 1 on open deep water.
         h.SetHex(kHexX, kHexY, {HEX_WATER | HEX_STONE_BRIDGE, -2});
       },
       7},
      {"error class", 216, nullptr, X},
  };
  for (const Case& c : cases) {
    BattleHarness h;
    const int16_t u = h.AddUnit(0, c.unitClass, 5, 5);
    // The "error class" case has no setUp and relies on its class alone to be blocked.
    if (c.setUp) c.setUp(h, u);
    ExpectImpassableOr(MoveCost(kHexX, kHexY, u, 1), c.cost, c.name);
  }
}

// A boat-carried rifle facing deep water pays 2 when planning (last argument 0) but is blocked
// when moving. Without boatCarried, planning is blocked as well.
TEST_F(BattleTest, PlannedRiverCrossing) {
  const int16_t u = battle->AddUnit(0, kClassRifles, 5, 5);
  battle->Unit(u).boatCarried = 1;
  battle->SetHex(kHexX, kHexY, {HEX_WATER, -2});
  EXPECT_EQ(MoveCost(kHexX, kHexY, u, 0), 2) << "planned: like dry ground";
  EXPECT_EQ(MoveCost(kHexX, kHexY, u, 1), X) << "moving: the boat comes first";
  battle->Unit(u).boatCarried = 0;
  EXPECT_EQ(MoveCost(kHexX, kHexY, u, 0), X);
}

TEST_F(BattleTest, OutsideThePlayableMapEveryoneIsStopped) {
  struct Case {
    int x, y;
  };
  const int w = battle->Width(), h = battle->Height();
  // The cases cover the border rows and columns, hexes just off the map, coordinates far off, and
  // both int16_t extremes. Even the aircraft, which pays 1 on every terrain in the table, is
  // stopped at each of them.
  const Case cases[] = {{6, 0},     {6, h - 1}, {0, 6},   {w - 1, 6}, {-1, 6},
                        {6, -1},    {w, 6},     {6, h},   {160, 6},   {6, 200},
                        {32767, 5}, {5, 32767}, {-32768, 5}};
  for (uint8_t cls : {kClassRifles, kClassTank, kClassLightAircraft}) {
    const int16_t u = battle->AddUnit(0, cls, 5, 5);
    for (const Case& c : cases)
      EXPECT_EQ(MoveCost(c.x, c.y, u, 0), X) << "class " << int(cls) << " at " << c.x << "," << c.y;
    // A hex without its base tile is blocked. The tile is written back so the next class sees the
    // normal hex.
    battle->RemoveBaseTile(kHexX, kHexY);
    EXPECT_EQ(MoveCost(kHexX, kHexY, u, 0), X) << "no base tile, class " << int(cls);
    gTerrain[kHexX][kHexY] = kFixtureBaseTile;
  }
  // A map size from a damaged file larger than the storage.
  gMaxX = 400;
  gMaxY = 400;
  const int16_t u = battle->AddUnit(0, kClassRifles, 5, 5);
  EXPECT_EQ(MoveCost(kMapColumns, 6, u, 0), X);
  EXPECT_EQ(MoveCost(6, kMapRows, u, 0), X);
  // Unit indices -1 and kMaxUnits are refused with X rather than being read.
  EXPECT_EQ(MoveCost(6, 6, -1, 0), X);
  EXPECT_EQ(MoveCost(6, 6, kMaxUnits, 0), X);
}

}  // namespace
}  // namespace battletest
