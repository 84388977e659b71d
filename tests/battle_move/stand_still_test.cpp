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
#include "world/hex_occupancy.h"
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

// A step looks at the hex it heads for and sees the first live unit there,
// whatever the hexes' counts held before the step: a unit put there by hand
// since the last count, a freed record still standing there, none at all.
TEST_F(BattleTest, AStepSeesTheFirstLiveUnitOnTheHexItHeadsFor) {
  struct Case {
    const char* what;
    bool freedFirst;  // a freed record standing there, below the live one
    bool live;        // a live unit there
    bool byHand;      // put there without a count since
  };
  const Case cases[] = {
      {"an empty hex", false, false, false},
      {"a live unit", false, true, false},
      {"a freed record below a live one", true, true, false},
      {"a freed record alone", true, false, false},
      {"a live unit put there by hand after the last count", false, true, true},
      {"both put there by hand", true, true, true},
  };
  for (const bool keep : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (keep ? ", counts kept" : ""));
      Fresh();
      gGameMode = 3;
      const int16_t u = battle->AddUnit(0, kClassTank, 10, 10);
      int16_t ahead_x, ahead_y;
      StepHex(HexDirection(10, 10, 18, 10), 1, 10, 10, &ahead_x, &ahead_y);
      const int16_t at_x = c.byHand ? int16_t{3} : ahead_x, at_y = c.byHand ? int16_t{20} : ahead_y;
      std::vector<int16_t> there;
      if (c.freedFirst) there.push_back(battle->AddUnit(1, kClassRifles, at_x, at_y));
      if (c.live) there.push_back(battle->AddUnit(1, kClassRifles, at_x, at_y));
      if (c.freedFirst) gUnit[there.front()].inUse = 0;
      gUnit[u].order = 0;
      KeepHexUnitCount(keep);
      RebuildHexUnitCount(0);
      for (const int16_t t : there)
        if (c.byHand) gLoc[t].x = ahead_x, gLoc[t].y = ahead_y;
      std::memset(gLosList, 0, sizeof gLosList);
      MoveUnitStep(18, 10, u, 1, 0, 0, 0);
      KeepHexUnitCount(false);
      for (int i = 0; i < kMaxUnits; ++i) {
        const bool seen = c.live && i == there.back();
        EXPECT_EQ(gLosList[u][i], seen ? 1 : 0) << "record " << i;
      }
    }
  }
}

}  // namespace
}  // namespace battletest
