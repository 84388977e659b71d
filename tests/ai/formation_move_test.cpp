// A formation sent to a hex forms up around it on its home side; units that
// may not move stay.
#include <gtest/gtest.h>

#include "ai/formation_move.h"
#include "tests/support/battle_harness.h"
#include "world/scenario.h"

namespace battletest {
namespace {

// The member 0 unit is expected on the target hex itself and member 4 one column off it toward the
// home edge: with the target at column 12, home edge 0 gives 11 and home edge 1 gives 13.
TEST_F(BattleTest, FormationFormsUpOnItsHomeSide) {
  struct Case {
    uint8_t homeEdge;
    int placeFourX;  // where member 4 ends, the target being column 12
  };
  for (const Case c : {Case{0, 11}, Case{1, 13}}) {
    // SetUp is called again in each case, so each case starts from a fresh battle rather than the
    // one the case before left.
    SetUp();
    gScenario.homeEdge[0] = c.homeEdge;
    const int16_t f = battle->AddFormation(0);
    const int16_t hq = battle->AddUnit(0, kClassTank, 5, 5, f);
    const int16_t second = battle->AddUnit(0, kClassTank, 5, 8, f);
    battle->Unit(hq).member = 0;
    battle->Unit(second).member = 4;
    // The expectations below rely on speed 60 carrying both units from column 5 to the target in
    // one move.
    for (int16_t u : {hq, second}) battle->Unit(u).speed = 60;
    MoveFormationTo(f, 12, 10);
    EXPECT_EQ(ByValue(gLoc[hq].x), 12) << "home edge " << int{c.homeEdge};
    EXPECT_EQ(ByValue(gLoc[hq].y), 10) << "home edge " << int{c.homeEdge};
    EXPECT_EQ(ByValue(gLoc[second].x), c.placeFourX) << "home edge " << int{c.homeEdge};
    EXPECT_EQ(ByValue(gLoc[second].y), 10) << "home edge " << int{c.homeEdge};
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// With all of row 10 road, member 4 is expected on the target hex beside the other unit, not one
// column off it.
TEST_F(BattleTest, ARoadHexTakesTheWholeFormation) {
  battle->FillHexes(1, 10, 22, 10, {HEX_ROAD});
  const int16_t f = battle->AddFormation(0);
  const int16_t hq = battle->AddUnit(0, kClassTank, 5, 5, f);
  const int16_t second = battle->AddUnit(0, kClassTank, 5, 8, f);
  battle->Unit(second).member = 4;
  for (int16_t u : {hq, second}) battle->Unit(u).speed = 60;
  MoveFormationTo(f, 12, 10);
  for (int16_t u : {hq, second}) {
    EXPECT_EQ(ByValue(gLoc[u].x), 12) << u;
    EXPECT_EQ(ByValue(gLoc[u].y), 10) << u;
  }
}

// Both units are pinned; only the tank is expected to reach the target, while the rifles stay on
// (5, 7).
TEST_F(BattleTest, PinnedTankMovesWithItsFormationPinnedInfantryStays) {
  const int16_t f = battle->AddFormation(0);
  const int16_t tank = battle->AddUnit(0, kClassTank, 5, 5, f);
  const int16_t rifles = battle->AddUnit(0, kClassRifles, 5, 7, f);
  battle->Unit(tank).member = 0;
  battle->Unit(rifles).member = 1;
  for (int16_t u : {tank, rifles}) {
    battle->Unit(u).speed = 60;
    battle->Unit(u).status = STATUS_PINNED;
  }
  MoveFormationTo(f, 12, 10);
  EXPECT_EQ(ByValue(gLoc[tank].x), 12);
  EXPECT_EQ(ByValue(gLoc[tank].y), 10);
  EXPECT_EQ(ByValue(gLoc[rifles].x), 5);
  EXPECT_EQ(ByValue(gLoc[rifles].y), 7);
}

}  // namespace
}  // namespace battletest
