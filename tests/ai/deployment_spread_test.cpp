// The computer deployment's clean-up: crowded hexes thinned out, ground
// units walked out of water towards their home edge.
#include <gtest/gtest.h>

#include "ai/path_finder.h"
#include "tests/support/battle_harness.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/scenario.h"

namespace battletest {
namespace {

TEST_F(BattleTest, SpreadLeavesTwoUnitsAHexAndSkipsWaterForNonSwimmers) {
  const int x = 10, y = 10;
  int16_t east = 0, southEast = 0;
  StepHex(0, 1, x, y, &east, &southEast);
  battle->SetHex(east, southEast, {HEX_WATER, -2, 40});  // direction 0 is water
  int16_t units[4];
  for (int16_t& u : units) u = battle->AddUnit(0, kClassRifles, x, y);
  const int16_t other = battle->AddUnit(1, kClassRifles, x, y);
  SpreadStackedUnits(0);
  int16_t nx = 0, ny = 0;
  StepHex(1, 1, x, y, &nx, &ny);  // the first dry neighbour
  // Five units on the hex: the first three of side 0 leave in unit order
  // until two remain (the last rifles and the other side's unit).
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ByValue(gLoc[units[i]].x), nx) << i;
    EXPECT_EQ(ByValue(gLoc[units[i]].y), ny) << i;
  }
  EXPECT_EQ(ByValue(gLoc[units[3]].x), x);
  EXPECT_EQ(ByValue(gLoc[other].x), x);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(BattleTest, UnitsWalkOutOfWaterTowardsTheirHomeEdge) {
  struct Case {
    const char* name;
    uint8_t homeEdge;
    uint8_t unitClass;
    int16_t startX;
    int16_t expectedX;
  };
  // Water in columns 8..14 of row 10; a bridge at column 12.
  const Case cases[] = {
      {"west home walks west", 0, kClassRifles, 10, 7},
      {"east home stops on the bridge", 1, kClassRifles, 10, 12},
      {"on the bridge stays", 0, kClassRifles, 12, 12},
      {"guns are left alone", 0, kClassMortar, 10, 10},
      {"walk stops at the last playable column", 1, kClassTank, 14, 22},
  };
  for (const Case& c : cases) {
    SetUp();
    battle->FillHexes(8, 10, 14, 10, {HEX_WATER, -2, 40});
    battle->AddFlags(12, 10, HEX_WOOD_BRIDGE);
    if (c.expectedX == 22) battle->FillHexes(15, 10, 22, 10, {HEX_WATER, -2, 40});
    gScenario.homeEdge[0] = c.homeEdge;
    gScenario.mission[0] = 1;
    const int16_t u = battle->AddUnit(0, c.unitClass, c.startX, 10);
    MoveUnitsOffWater(0);
    EXPECT_EQ(ByValue(gLoc[u].x), c.expectedX) << c.name;
    EXPECT_EQ(ByValue(gLoc[u].y), 10) << c.name;
  }
}

}  // namespace
}  // namespace battletest
