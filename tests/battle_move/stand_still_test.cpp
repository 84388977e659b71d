// A step that cannot move the unit whatever hex it is asked for: the path
// search before such a step may be left out, so the step must end the same
// for every hex (the unit where it was, the same record, the same sights
// and the same random draws), and the test must say so only then.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/move_step.h"
#include "tests/support/battle_harness.h"
#include "world/battle_state.h"
#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"

namespace battletest {
namespace {

struct StepOutcome {
  UnitRecord unit;
  int16_t x, y;
  std::vector<uint8_t> sight;
  uint32_t random;
  uint8_t moved;
};

StepOutcome StepTowards(BattleHarness& battle, int16_t u, int x, int y) {
  battle.RestoreUnits();
  std::memset(gLosList, 0, sizeof gLosList);
  battle.Seed(5);
  StepOutcome out{};
  out.moved = MoveUnitStep(x, y, u, 1, 1, 0, 0);
  out.unit = gUnit[u];
  out.x = gLoc[u].x;
  out.y = gLoc[u].y;
  out.sight.assign(gLosList[u], gLosList[u] + kMaxUnits);
  out.random = gRandomState;
  return out;
}

TEST_F(BattleTest, AStepThatStandsStillEndsTheSameForEveryHex) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    bool pinned;
    bool spent;      // no movement points left
    bool neighbour;  // a unit next to it
    int x;           // its column (1: the map's first column)
    bool standsStill;
  };
  const Case cases[] = {
      {"fresh rifles", kClassRifles, false, false, false, 10, false},
      {"pinned rifles", kClassRifles, true, false, false, 10, true},
      {"a tank out of points", kClassTank, false, true, false, 10, true},
      {"a tank out of points beside a unit", kClassTank, false, true, true, 10, false},
      {"a tank out of points on the map's edge", kClassTank, false, true, false, 1, false},
      {"a tank with points", kClassTank, false, false, false, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    gGameMode = 3;
    const int16_t u = battle->AddUnit(0, c.unitClass, c.x, 10);
    if (c.pinned) {
      gUnit[u].suppression = 10;
      gUnit[u].status = STATUS_PINNED;
    }
    if (c.spent) gUnit[u].movesUsed = gUnit[u].speed;
    if (c.neighbour) battle->AddUnit(1, kClassRifles, c.x + 1, 10);
    gUnit[u].order = 0;  // dropped by any step
    battle->SaveUnits();
    EXPECT_EQ(MoveUnitStepStandsStill(u), c.standsStill);
    if (!c.standsStill) continue;
    const StepOutcome first = StepTowards(*battle, u, c.x + 8, 10);
    EXPECT_EQ(first.moved, 0);
    EXPECT_EQ(first.x, c.x);
    for (int d = 0; d < 6; ++d) {
      int16_t tx, ty;
      StepHex(d, 3, static_cast<int16_t>(c.x), 10, &tx, &ty);
      const StepOutcome other = StepTowards(*battle, u, tx, ty);
      EXPECT_EQ(other.moved, 0) << "direction " << d;
      EXPECT_EQ(other.x, first.x) << "direction " << d;
      EXPECT_EQ(other.y, first.y) << "direction " << d;
      EXPECT_EQ(std::memcmp(&other.unit, &first.unit, sizeof(UnitRecord)), 0) << "direction " << d;
      EXPECT_TRUE(other.sight == first.sight) << "direction " << d;
      EXPECT_EQ(other.random, first.random) << "direction " << d;
    }
  }
}

}  // namespace
}  // namespace battletest
