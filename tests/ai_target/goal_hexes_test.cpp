// Goal hexes of the computer's units: the value of a hex as a landing point,
// the focus hex of a side and the objective a unit makes for.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/goal_hexes.h"
#include "save/save_blocks.h"
#include "tests/support/battle_harness.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;

class GoalHexTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Prepare();
  }
  // Every objective slot empty, side 0 at home on the west edge, side 1 on
  // the east, both defending in a generated battle, no focus hex yet.
  void Prepare() {
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveValue[i] = 0;
      gScenario.objectiveOwner[i] = 2;
    }
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.mission[0] = gScenario.mission[1] = 3;
    gScenario.scenarioBattle = 0;
    gScenario.turn = 1;
    gScenario.gameLength = 20;
    gBeach = 0;
    ResetFocusHexes();
  }
  void Reset(int width, int height) {
    battle->Reset(width, height);
    Prepare();
  }
  static void Objective(int i, int x, int y, int value, int owner) {
    gScenario.objectiveX[i] = static_cast<uint8_t>(x);
    gScenario.objectiveY[i] = static_cast<uint8_t>(y);
    gScenario.objectiveValue[i] = static_cast<uint8_t>(value);
    gScenario.objectiveOwner[i] = static_cast<uint8_t>(owner);
  }
};

TEST_F(GoalHexTest, HexTerrainValueByFlags) {
  const struct {
    uint32_t flags;
    int16_t value;
  } cases[] = {
      {0, 0},
      {HEX_FIELD, 50},
      {HEX_ROAD | HEX_PAVED_ROAD, 200},
      {HEX_TREES | HEX_ROAD, 0},
      {HEX_STONE_BUILDING | HEX_WOODEN_BUILDING, -20},
      {HEX_WATER, -200},
      {HEX_WATER | HEX_STREAM, -50},
      {HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE, -200},
      {HEX_ROUGH | HEX_STREAM | HEX_SWAMP | HEX_FIELD, -100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    battle->SetHex(6, 6, {c.flags});
    EXPECT_EQ(HexTerrainValue(6, 6), c.value);
  }
  EXPECT_EQ(HexTerrainValue(-1, 6), -200);
}

// With no objective to make for, the focus lies near the far side: 0.85 of
// the width for a side at home in the west, 0.15 for one in the east, then
// the first best hex of the scan, x outer.
TEST_F(GoalHexTest, FocusNearTheFarSideOnEveryWidth) {
  const struct {
    int width, side, firstColumn;
  } cases[] = {{40, 0, 27}, {100, 0, 79}, {160, 0, 130}, {100, 1, 9}, {40, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width * 10 + c.side);
    Reset(c.width, 30);
    Objective(0, 10, 10, 50, c.side);  // held: no reason to go there
    battle->FillHexes(1, 1, c.width - 2, 28, {HEX_FIELD});
    ChooseFocusHex(c.side);
    EXPECT_EQ(ByValue(gFocusX[c.side]), c.firstColumn);
    EXPECT_GE(ByValue(gFocusY[c.side]), 4);
    EXPECT_LE(ByValue(gFocusY[c.side]), 16);
    EXPECT_EQ(ByValue(gFocusX[1 - c.side]), -1);
  }
}

TEST_F(GoalHexTest, FocusStaysAtTheCentreWithoutOpenGround) {
  Reset(40, 30);
  // Roads through woods and streams through fields: each hex worth 0.
  for (int x = 1; x <= 38; ++x)
    for (int y = 1; y <= 28; y += 2) battle->SetHex(x, y, {HEX_ROAD | HEX_TREES});
  for (int x = 1; x <= 38; ++x)
    for (int y = 2; y <= 28; y += 2) battle->SetHex(x, y, {HEX_FIELD | HEX_STREAM});
  ChooseFocusHex(0);
  EXPECT_EQ(ByValue(gFocusX[0]), 20);
  EXPECT_EQ(ByValue(gFocusY[0]), 15);
}

// Two landing hexes in every window's row 8: A (250) at the window's first
// column, B (150) at its last. An enemy 9 hexes west of A (20 from B) takes
// its cost and 11 off A, and 100 more when it is air defence.
TEST_F(GoalHexTest, EnemiesAndAirDefenceSpoilALandingHex) {
  const struct {
    const char* name;
    uint8_t enemyClass;
    uint16_t cost;
    int focusX;
  } cases[] = {{"no enemy", 0, 0, 45},
               {"cheap enemy", 1, 0, 45},
               {"flak", 8, 0, 56},
               {"AA truck", 181, 0, 56},
               {"enemy worth 85", 1, 85, 45},
               {"enemy worth 95", 1, 95, 56}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(60, 20);  // focus line 0.85 x 60 = 51: columns 45..56
    battle->SetHex(45, 8, {HEX_FIELD | HEX_ROAD | HEX_PAVED_ROAD});
    battle->SetHex(56, 8, {HEX_FIELD | HEX_ROAD});
    if (c.enemyClass != 0) {
      const int16_t e = battle->AddUnit(1, c.enemyClass, 36, 8);
      battle->Unit(e).cost = c.cost;
    }
    ChooseFocusHex(0);
    EXPECT_EQ(ByValue(gFocusX[0]), c.focusX);
    EXPECT_EQ(ByValue(gFocusY[0]), 8);
  }
}

TEST_F(GoalHexTest, FocusNearAnOpenObjectiveAndResetForANewBattle) {
  Reset(60, 40);
  battle->FillHexes(1, 1, 58, 38, {HEX_FIELD});
  Objective(4, 20, 25, 50, 1);
  gScenario.mission[1] = 0;  // different missions: one roll may cancel
  bool nearObjective = false;
  for (uint32_t seed = 1; seed <= 6 && !nearObjective; ++seed) {
    battle->Seed(seed);
    ResetFocusHexes();
    ChooseFocusHex(0);
    nearObjective = gFocusX[0] >= 14 && gFocusX[0] < 26 && gFocusY[0] >= 19 && gFocusY[0] < 31;
  }
  EXPECT_TRUE(nearObjective);
  ResetFocusHexes();
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(ByValue(gFocusX[side]), -1);
    EXPECT_EQ(ByValue(gFocusY[side]), -1);
  }
}

TEST_F(GoalHexTest, NearestObjectiveWorthMoreThan19AndNotHeld) {
  const int16_t u = battle->AddUnit(0, 1, 5, 10);
  Objective(0, 6, 10, 19, 1);   // nearest, but worth too little
  Objective(1, 7, 10, 40, 0);   // held already
  Objective(2, 12, 10, 20, 2);  // nobody's
  Objective(3, 10, 10, 20, 1);  // nearer: the answer
  Objective(4, 0, 10, 90, 1);   // empty slot
  EXPECT_EQ(NearestEnemyObjective(u), 3);
  Objective(5, 10, 10, 20, 1);  // as near, higher number
  EXPECT_EQ(NearestEnemyObjective(u), 3);
  Objective(3, 10, 10, 20, 0);
  EXPECT_EQ(NearestEnemyObjective(u), 5);
  for (int i : {2, 5}) Objective(i, kObjectiveUnset, kObjectiveUnset, 99, 2);
  EXPECT_EQ(NearestEnemyObjective(u), kNoObjective);
}

TEST_F(GoalHexTest, AttackersGatherForTheirFirstTurns) {
  const int16_t u = battle->AddUnit(0, 1, 5, 10);
  Objective(0, 8, 10, 50, 1);
  gScenario.mission[0] = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    for (int turn = 1; turn <= 5; ++turn) {
      gScenario.turn = static_cast<uint8_t>(turn);
      EXPECT_EQ(NearestEnemyObjective(u), kNoObjective) << "turn " << turn;
    }
  }
  gScenario.turn = 9;
  EXPECT_EQ(NearestEnemyObjective(u), 0);
  gScenario.scenarioBattle = 1;
  gScenario.turn = 1;
  EXPECT_EQ(NearestEnemyObjective(u), 0);
}

TEST_F(GoalHexTest, HelicopterGoalWandersWithinTheMap) {
  const int16_t u = battle->AddUnit(0, 203, 5, 10);
  battle->Unit(u).aiGoalX = 12;
  battle->Unit(u).aiGoalY = 12;
  for (int call = 0; call < 200; ++call) {
    const int x0 = battle->Unit(u).aiGoalX;
    const int y0 = battle->Unit(u).aiGoalY;
    ASSERT_EQ(NearestEnemyObjective(u), kHeadForAiGoal);
    const int x1 = battle->Unit(u).aiGoalX;
    const int y1 = battle->Unit(u).aiGoalY;
    EXPECT_LE(std::abs(x1 - x0), 3);
    EXPECT_LE(std::abs(y1 - y0), 3);
    // Two columns inside either edge of this 24-column map, rows 6..17.
    EXPECT_GE(x1, 2);
    EXPECT_LE(x1, battle->Width() - 2);
    EXPECT_GE(y1, 6);
    EXPECT_LE(y1, battle->Height() - 7);
  }
}

// Without an AI goal hex (column 0) there is nothing to wander from: the
// helicopter makes for the nearest objective as any unit does.
TEST_F(GoalHexTest, AHelicopterWithoutAnAiGoalMakesForTheNearestObjective) {
  for (const uint8_t cls : {203, 204, 221, 222}) {
    SCOPED_TRACE(testing::Message() << "class " << int(cls));
    Reset(40, 30);
    Objective(0, 30, 15, 50, 1);
    const int16_t u = battle->AddUnit(0, cls, 10, 15);
    for (int call = 0; call < 20; ++call) {
      EXPECT_EQ(NearestEnemyObjective(u), 0);
      EXPECT_EQ(ByValue(battle->Unit(u).aiGoalX), 0);
      EXPECT_EQ(ByValue(battle->Unit(u).aiGoalY), 0);
    }
  }
}

// A unit with an AI goal ahead keeps heading for it while objectives are far;
// a goal behind it, or a unit five columns from the far edge, clears it.
TEST_F(GoalHexTest, AiGoalKeptOrCleared) {
  const struct {
    const char* name;
    int width, side, unitX, goalX, goalTurn;
    int16_t result;
    bool kept;
  } cases[] = {
      {"goal ahead", 100, 0, 30, 60, 8, kNoObjective, true},
      {"goal behind", 100, 0, 30, 20, 8, 0, false},
      {"near the far edge of 100", 100, 0, 96, 98, 8, 0, false},
      {"five from the far edge of 100", 100, 0, 95, 98, 8, kNoObjective, true},
      {"near the far edge of 40", 40, 0, 36, 38, 8, 0, false},
      {"five from the far edge of 40", 40, 0, 35, 38, 8, kNoObjective, true},
      {"east side, goal ahead", 100, 1, 60, 30, 8, kNoObjective, true},
      {"east side near its far edge", 100, 1, 5, 3, 8, 0, false},
      {"goal turn reached", 100, 0, 30, 60, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.width, 30);
    const int16_t u = battle->AddUnit(c.side, 1, c.unitX, 15);
    battle->Unit(u).aiGoalX = static_cast<uint8_t>(c.goalX);
    battle->Unit(u).aiGoalY = 15;
    battle->Unit(u).aiGoalTurn = static_cast<uint8_t>(c.goalTurn);
    // More than 20 hexes off every unit of the table.
    Objective(0, c.side == 0 ? 1 + c.unitX / 2 : c.unitX + 28, 28, 50, 1 - c.side);
    if (c.width == 40) Objective(0, 2, 2, 50, 1 - c.side);
    EXPECT_EQ(NearestEnemyObjective(u), c.result);
    EXPECT_EQ(battle->Unit(u).aiGoalX != 0, c.kept);
  }
}

}  // namespace
