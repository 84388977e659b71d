/*
 * Checks how a finished battle is scored and rated: how ResultLevelOfSide0 turns two scores into a
 * level from 2 to -2, how LossCategoryOfClass sorts unit classes, and how TallyBattleScore builds
 * each side's score, men lost and loss counts from objectives and units while carrying the running
 * totals forward. It also covers CommanderLost, ScoreBattle on a quit to the menu, and
 * ResetEngagementRanges. ScoreTest builds each end state in the shared battle and globals, and the
 * table tests call NextCase before each row so no row sees another row's units.
 */
#include "flow/battle_score.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/destruction.h"
#include "battle/end_of_phase.h"
#include "battle/penetration.h"
#include "battle/reinforcements.h"
#include "flow/campaign_repair.h"
#include "tests/battle_report/report_fixture.h"
#include "world/class_tables.h"
#include "world/engagement_ranges.h"
#include "world/opfire_table.h"

namespace {

using battletest::BattleHarness;
using battletest::ByValue;
using reporttest::ReportTest;

// Raw class codes, used as they stand: units of class 54 act as crews linked to a vehicle, and
// class 44 must fall in the combat-aircraft loss row.
constexpr uint8_t kCrewClass = 54;
constexpr uint8_t kFighterBomber = 44;

// The thresholds traced from the rows: side 0 gets 2 when its score is at least eight times side
// 1's (800:100, and 0:0 as well), and 1 above twice up to just under eight times (201:100,
// 799:100). Within twice either way is 0 (200:100, 100:200). Side 1 gets -1 above twice up to
// exactly eight times (100:800) and -2 beyond that (100:801). The last two rows check that
// multiplying by eight does not wrap in 32 bits.
TEST(ResultLevels, RankTheTwoScoresFromSide0sDecisiveVictoryDown) {
  const struct {
    uint32_t s0, s1;
    int16_t level;
  } cases[] = {
      {0, 0, 2},           // nothing scored: side 0's decisive victory
      {800, 100, 2},       // exactly eight times
      {799, 100, 1},
      {201, 100, 1},
      {200, 100, 0},       // exactly twice is a draw
      {100, 100, 0},
      {100, 200, 0},
      {100, 201, -1},
      {100, 800, -1},      // side 1 needs more than eight times
      {100, 801, -2},
      {0, 1, -2},
      {1, 0, 2},
      {2000, 500, 1},      // the forced result 2
      {4000000000u, 500000000u, 2},  // eight times a large score does not wrap
      {500000000u, 4000000001u, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s0 << " : " << c.s1);
    EXPECT_EQ(ResultLevelOfSide0(c.s0, c.s1), c.level);
  }
}

// Rifles map to row 4 by its bare number. Several scattered class codes, 44 among them, share the
// combat-aircraft row, while helicopters, gliders and light aircraft go to the air-transport row.
TEST(LossCategories, SplitCombatAircraftAndOtherFlyingClassesOff) {
  const struct {
    uint8_t unitClass;
    int category;
  } cases[] = {
      {battletest::kClassTank, LOSS_AFV},
      {battletest::kClassHalftrack, LOSS_APC},
      {battletest::kClassMortar, LOSS_ARTILLERY},
      {battletest::kClassTruck, LOSS_SOFT_VEHICLE},
      {battletest::kClassRifles, 4},
      {kFighterBomber, LOSS_COMBAT_AIRCRAFT},
      {62, LOSS_COMBAT_AIRCRAFT},
      {214, LOSS_COMBAT_AIRCRAFT},
      {215, LOSS_COMBAT_AIRCRAFT},
      {223, LOSS_COMBAT_AIRCRAFT},
      {253, LOSS_COMBAT_AIRCRAFT},
      {battletest::kClassHelicopter, LOSS_AIR_TRANSPORT},
      {battletest::kClassGlider, LOSS_AIR_TRANSPORT},
      {battletest::kClassLightAircraft, LOSS_AIR_TRANSPORT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unitClass));
    EXPECT_EQ(LossCategoryOfClass(c.unitClass), c.category);
  }
  // Every class lands in a row of the loss table.
  for (int c = 0; c < 256; ++c) {
    // All 256 class values have to land inside the table, because the category indexes a flat
    // per-side array at side * kLossCategories + category.
    EXPECT_GE(LossCategoryOfClass(static_cast<uint8_t>(c)), 0);
    EXPECT_LT(LossCategoryOfClass(static_cast<uint8_t>(c)), kLossCategories);
  }
}

// Adds helpers that build the end state directly in the battle tables and gScenario. The Losses
// and LossesTotal helpers read one side's row of the flat loss arrays.
class ScoreTest : public ReportTest {
 public:
  // A unit with a type slot (so its men count), a cost and a status.
  int16_t Unit(int side, uint8_t unitClass, uint16_t cost, uint8_t status = STATUS_READY, int x = 5,
               int y = 5) {
    const int16_t u = battle->AddUnit(side, unitClass, x, y);
    UnitRecord& r = battle->Unit(u);
    r.typeSlot = 0;
    r.cost = cost;
    r.status = status;
    // A unit that starts destroyed is given damage equal to its cost, so it is already fully worth
    // its cost to the other side.
    if (status >= STATUS_DESTROYED) r.damage = static_cast<int16_t>(cost);
    return u;
  }
  battletest::BattleHarness& Battle() { return *battle; }
  // An owner of 2 leaves the objective held by nobody, and its value counts for neither side.
  static void Objective(int o, int owner, uint8_t value) {
    gScenario.objectiveOwner[o] = static_cast<uint8_t>(owner);
    gScenario.objectiveValue[o] = value;
  }
  static int Losses(int side, int category) { return gScenario.losses[side * kLossCategories + category]; }
  static int LossesTotal(int side, int category) {
    return gScenario.lossesTotal[side * kLossCategories + category];
  }
};

// One hand-built end state for each result level.
TEST_F(ScoreTest, EndStatesGiveEachResultLevel) {
  // A side scores the objectives it owns plus the enemy damage it caused, with a destroyed enemy
  // worth its full cost. Row two: 100 + 200 = 300 against 50 + 50 = 100, a ratio of 3 and so level
  // 1. Row five: side 1 scores 250 + 250 + 40 = 540 against 30, which is more than eight times, so
  // level -2. A burning unit counts as destroyed.
  const struct {
    const char* name;
    std::function<void(ScoreTest&)> build;
    uint32_t score0, score1;
    int16_t level;
  } cases[] = {
      {"side 0 holds everything and knocks out a tank",
       [](ScoreTest& t) {
         Objective(0, 0, 50);
         Objective(1, 0, 30);
         t.Unit(1, battletest::kClassTank, 120, STATUS_DESTROYED);
         t.Unit(0, battletest::kClassTank, 120);
       },
       200, 0, RESULT_DECISIVE_VICTORY},
      {"side 0 ahead three to one",
       [](ScoreTest& t) {
         Objective(0, 0, 100);
         Objective(1, 1, 50);
         t.Unit(1, battletest::kClassTruck, 200, STATUS_DESTROYED);
         t.Unit(0, battletest::kClassTank, 50, STATUS_BURNING);
       },
       300, 100, RESULT_MARGINAL_VICTORY},
      {"even losses, no objectives held",
       [](ScoreTest& t) {
         Objective(0, 2, 100);
         t.Unit(0, battletest::kClassTank, 150, STATUS_DESTROYED);
         t.Unit(1, battletest::kClassTank, 150, STATUS_DESTROYED);
       },
       150, 150, RESULT_DRAW},
      {"side 1 ahead three to one",
       [](ScoreTest& t) {
         Objective(2, 1, 200);
         const int16_t hit = t.Unit(0, battletest::kClassTank, 150);
         t.Battle().Unit(hit).damage = 100;
         t.Unit(1, battletest::kClassHalftrack, 100, STATUS_DESTROYED);
       },
       100, 300, RESULT_MARGINAL_DEFEAT},
      {"side 1 overruns side 0",
       [](ScoreTest& t) {
         Objective(0, 1, 250);
         Objective(1, 1, 250);
         t.Unit(0, battletest::kClassMortar, 40, STATUS_DESTROYED);
         t.Unit(1, battletest::kClassRifles, 30, STATUS_DESTROYED);
       },
       30, 540, RESULT_DECISIVE_DEFEAT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous row's units and objectives before the next row is built.
    NextCase();
    c.build(*this);
    ASSERT_TRUE(TallyBattleScore());
    EXPECT_EQ(ByValue(gScenario.score[0]), c.score0);
    EXPECT_EQ(ByValue(gScenario.score[1]), c.score1);
    EXPECT_EQ(ResultLevelOfSide0(gScenario.score[0], gScenario.score[1]), c.level);
  }
}

// The per-battle fields (scores, men lost, losses) are rebuilt from zero, so the stale 999, 77 and
// 5 vanish. The running totals only gain this battle's figures: side 1's AFV total goes from 4 to
// 5, and side 1's men total gains the tank's 3.
TEST_F(ScoreTest, ScoringStartsFromNothingButKeepsTheRunningTotals) {
  gScenario.score[0] = 999;
  gScenario.score[1] = 999;
  gScenario.menLost[0] = 77;
  gScenario.losses[3] = 5;
  gScenario.menLostTotal[0] = 10;
  gScenario.lossesTotal[1 * kLossCategories + LOSS_AFV] = 4;
  const int16_t tank = Unit(1, battletest::kClassTank, 100, STATUS_DESTROYED);
  battle->Unit(tank).menLost = 3;
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_EQ(ByValue(gScenario.score[0]), 100u);
  EXPECT_EQ(ByValue(gScenario.score[1]), 0u);
  EXPECT_EQ(ByValue(gScenario.menLost[0]), 0);
  EXPECT_EQ(ByValue(gScenario.menLost[1]), 3);
  EXPECT_EQ(Losses(0, 3), 0);
  EXPECT_EQ(Losses(1, LOSS_AFV), 1);
  EXPECT_EQ(ByValue(gScenario.menLostTotal[0]), 10);
  EXPECT_EQ(ByValue(gScenario.menLostTotal[1]), 3);
  EXPECT_EQ(LossesTotal(1, LOSS_AFV), 5);
}

// Damage to a surviving unit is capped at its cost, and the cap is written back into the unit, so
// 500 becomes 80 and side 1 scores 30 + 80. A destroyed unit always counts its full cost of 60,
// whatever its damage field says. Only the destroyed truck enters the loss counts.
TEST_F(ScoreTest, DamageCountsUpToTheCostAndALossCountsTheFullCost) {
  const int16_t dented = Unit(0, battletest::kClassTank, 80);
  battle->Unit(dented).damage = 30;
  const int16_t wrecked = Unit(0, battletest::kClassTank, 80);
  battle->Unit(wrecked).damage = 500;  // more than it is worth
  const int16_t lost = Unit(1, battletest::kClassTruck, 60, STATUS_DESTROYED);
  battle->Unit(lost).damage = 10;
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_EQ(ByValue(gScenario.score[1]), 30u + 80u);
  EXPECT_EQ(ByValue(gScenario.score[0]), 60u);
  EXPECT_EQ(ByValue(battle->Unit(wrecked).damage), 80);
  EXPECT_EQ(Losses(1, LOSS_SOFT_VEHICLE), 1);
  EXPECT_EQ(Losses(0, LOSS_AFV), 0);
}

// With the field left to side 1, side 0's abandoned tank becomes a loss: its status is raised to
// destroyed or beyond, and its cost of 100 goes to side 1. Side 1's own abandoned tank stays
// abandoned and is worth nothing to side 0.
TEST_F(ScoreTest, AbandonedVehiclesAreLostByTheSideThatDoesNotHoldTheField) {
  // Equal objective points leave the field to side 1.
  Objective(0, 0, 40);
  Objective(1, 1, 40);
  Objective(2, 2, 90);  // held by nobody: no one's points
  const int16_t mine = Unit(0, battletest::kClassTank, 100, STATUS_ABANDONED);
  const int16_t theirs = Unit(1, battletest::kClassTank, 70, STATUS_ABANDONED);
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_GE(battle->Unit(mine).status, STATUS_DESTROYED);
  EXPECT_EQ(battle->Unit(theirs).status, STATUS_ABANDONED);
  EXPECT_EQ(ByValue(gScenario.score[0]), 40u);
  EXPECT_EQ(ByValue(gScenario.score[1]), 40u + 100u);
  EXPECT_EQ(Losses(0, LOSS_AFV), 1);
  EXPECT_EQ(Losses(1, LOSS_AFV), 0);

  // One more point and side 0 holds the field: side 1's vehicle goes.
  NextCase();
  Objective(0, 0, 41);
  Objective(1, 1, 40);
  const int16_t kept = Unit(0, battletest::kClassTank, 100, STATUS_ABANDONED);
  const int16_t left = Unit(1, battletest::kClassTank, 70, STATUS_ABANDONED);
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_EQ(battle->Unit(kept).status, STATUS_ABANDONED);
  EXPECT_GE(battle->Unit(left).status, STATUS_DESTROYED);
  EXPECT_EQ(ByValue(gScenario.score[0]), 41u + 70u);
}

// The crew and its vehicle are linked both ways, and the crew's one man is counted once. The
// untyped unit's 6 men count nowhere, so the total is 2 + 1 + 4 = 7, and it starts the running
// total from zero.
TEST_F(ScoreTest, ACrewThatBailedOutIsCountedWithItsVehicleOnly) {
  const int16_t tank = Unit(0, battletest::kClassTank, 100, STATUS_DESTROYED);
  const int16_t crew = Unit(0, kCrewClass, 5, STATUS_ROUTED);
  battle->Unit(tank).menLost = 2;
  battle->Unit(tank).crewVehicle = crew;
  battle->Unit(crew).menLost = 1;
  battle->Unit(crew).crewVehicle = tank;
  // A unit without a type slot brings no men.
  const int16_t untyped = Unit(0, battletest::kClassRifles, 10);
  battle->Unit(untyped).typeSlot = -1;
  battle->Unit(untyped).menLost = 6;
  const int16_t rifles = Unit(0, battletest::kClassRifles, 10);
  battle->Unit(rifles).menLost = 4;
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_EQ(ByValue(gScenario.menLost[0]), 2 + 1 + 4);
  EXPECT_EQ(ByValue(gScenario.menLostTotal[0]), 7);
}

// A crew shot up during the battle loses its record before the score is
// counted: its men lost are still the side's, through its vehicle.
TEST_F(ScoreTest, ACrewDestroyedBeforeTheTallyStillCountsWithItsVehicle) {
  const int16_t tank = Unit(0, battletest::kClassTank, 100, STATUS_ABANDONED);
  const int16_t crew = Unit(0, kCrewClass, 5, STATUS_READY);
  battle->Unit(crew).oobEntry = 249;
  battle->Unit(tank).men = 0;  // its men are the crew's now
  battle->Unit(tank).menLost = 2;
  battle->Unit(tank).crewVehicle = crew;
  battle->Unit(crew).men = 3;
  battle->Unit(crew).menLost = 1;
  battle->Unit(crew).crewVehicle = tank;
  // Destroying the crew frees its record (inUse 0). The tally must still reach it through the
  // tank's crewVehicle link, counting its 1 man lost and its 3 remaining men: 2 + 1 + 3 = 6.
  DestroyUnit(crew, 1, -1);
  ASSERT_EQ(ByValue(battle->Unit(crew).inUse), 0);
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_EQ(ByValue(gScenario.menLost[0]), 2 + 1 + 3);
  EXPECT_EQ(ByValue(gScenario.menLostTotal[0]), 6);
}

// Only a unit that has not yet arrived is left out of the score: a
// reinforcement vehicle still off the map, which nothing carries. Where a
// unit's record stands says nothing of that: the wreck of a unit destroyed
// on water leaves the map, and so does a unit that retreats off it.
TEST_F(ScoreTest, OnlyAUnitThatHasNotYetArrivedIsLeftOutOfTheScore) {
  constexpr int16_t kBurningWreck = 1467;
  constexpr int kWaterX = 9, kWaterY = 9;
  // Side 1's unit the case builds: its cost 100, 3 men lost, 30 points of
  // damage while it lasts; destroying it adds its 4 men left to its losses.
  const auto tank = [](ScoreTest& t, uint8_t status = STATUS_READY) {
    const int16_t u = t.Unit(1, battletest::kClassTank, 100, status);
    t.Battle().Unit(u).men = 4;
    t.Battle().Unit(u).menLost = 3;
    if (status < STATUS_DESTROYED) t.Battle().Unit(u).damage = 30;
    return u;
  };
  const auto destroyOnWater = [](ScoreTest& t, int16_t u) {
    t.Battle().SetHex(kWaterX, kWaterY, battletest::HexSpec{HEX_WATER, -3, 40, 0});
    t.Battle().Place(u, kWaterX, kWaterY);
    DestroyUnit(u, 1, -1);
    PlaceWreck(u, kBurningWreck, 3);
    ASSERT_EQ(ByValue(gLoc[u].x), -1) << "a burning wreck sinks";
  };
  // With a chance of 100 the schedule keeps the unit waiting for the given turn, and the unit is
  // off the map until then.
  const auto waitToArrive = [](ScoreTest& t, int16_t u, uint8_t turn) {
    t.Battle().Unit(u).reinforceTurn = turn;
    t.Battle().Unit(u).arrivalChance = 100;
    ApplyReinforcementSchedule();
  };
  const struct {
    const char* what;
    std::function<void(ScoreTest&)> build;
    uint32_t score0;  // what side 1's loss is worth to side 0
    int men;          // side 1's men lost
    int lostUnits;    // side 1's units lost of the tank's category
  } cases[] = {
      {"destroyed on a water hex, its wreck sunk",
       [&](ScoreTest& t) { destroyOnWater(t, tank(t)); }, 100, 7, 1},
      {"a reinforcement that arrived, then was destroyed on water",
       [&](ScoreTest& t) {
         const int16_t u = tank(t);
         waitToArrive(t, u, 2);
         gScenario.turn = 2;
         gGameMode = 1;  // the arriving side's own turn: nothing announced
         ArriveReinforcements(1);
         ASSERT_EQ(ByValue(t.Battle().Unit(u).reinforceTurn), 0);
         destroyOnWater(t, u);
       },
       100, 7, 1},
      {"retreated off the map",
       [&](ScoreTest& t) {
         // A retreat leaves the unit undestroyed, so only its 30 points of damage and its 3 men
         // lost count, and no loss is added.
         const int16_t u = tank(t);
         t.Battle().TakeOffMap(u);
         t.Battle().Unit(u).offMap = 1;
       },
       30, 3, 0},
      {"a reinforcement not yet arrived", [&](ScoreTest& t) { waitToArrive(t, tank(t), 5); }, 0, 0,
       0},
      {"a reinforcement not yet arrived, destroyed",
       [&](ScoreTest& t) { waitToArrive(t, tank(t, STATUS_DESTROYED), 5); }, 0, 0, 0},
      {"carried by a reinforcement not yet arrived",
       [&](ScoreTest& t) {
         // The waiting truck costs nothing. The tank it carries, destroyed by status alone, still
         // counts its 100 and its 3 men, because the carried unit is scored.
         const int16_t truck = t.Unit(1, battletest::kClassTruck, 0, STATUS_READY, 6, 6);
         t.Battle().Board(truck, tank(t, STATUS_DESTROYED));
         waitToArrive(t, truck, 5);
       },
       100, 3, 1},
      {"a foot reinforcement not yet arrived",
       [&](ScoreTest& t) {
         // A waiting unit on foot is still scored, with 100 and 3 men. Its loss falls in the
         // rifles row, so the AFV count stays 0.
         const int16_t rifles = t.Unit(1, battletest::kClassRifles, 100, STATUS_DESTROYED);
         t.Battle().Unit(rifles).menLost = 3;
         waitToArrive(t, rifles, 5);
       },
       100, 3, 0},
      {"off-map support not yet arrived",
       [&](ScoreTest& t) {
         // Off-map support is scored even while its arrival is pending.
         const int16_t battery = tank(t, STATUS_DESTROYED);
         t.Battle().Unit(battery).offMapClass = 1;
         waitToArrive(t, battery, 5);
       },
       100, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NextCase();
    c.build(*this);
    ASSERT_TRUE(TallyBattleScore());
    EXPECT_EQ(ByValue(gScenario.score[0]), c.score0);
    EXPECT_EQ(ByValue(gScenario.score[1]), 0u);
    EXPECT_EQ(ByValue(gScenario.menLost[1]), c.men);
    EXPECT_EQ(ByValue(gScenario.menLostTotal[1]), c.men);
    EXPECT_EQ(Losses(1, LOSS_AFV), c.lostUnits);
    EXPECT_EQ(LossesTotal(1, LOSS_AFV), c.lostUnits);
  }
}

// A campaign keeps a lost core unit for rebuilding. Its loss counts in the
// battle it was lost in; in the next one it stands off the map out of
// action and is no loss of that battle, unless it was rebuilt and lost again.
TEST_F(ScoreTest, ALostCoreUnitCountsInTheBattleItWasLostInOnly) {
  // Each row plays two tallies around the campaign steps between battles. Only a tank that stands
  // in play in the second battle adds to that battle's loss and to side 1's score of 100.
  const struct {
    const char* what;
    bool lostInFirst, rebuilt, lostInSecond;
    int losses2, lossesTotal;  // side 0's tanks lost in the second battle, and in both
  } cases[] = {
      {"lost in the first battle, not rebuilt", true, false, true, 0, 1},
      {"lost, rebuilt, lost again", true, true, true, 1, 2},
      {"lost in the second battle only", false, false, true, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NextCase();
    // Side 0's AFV running total is zeroed by hand, so each row's expected total starts from
    // nothing.
    gScenario.lossesTotal[LOSS_AFV] = 0;
    const int16_t tank = Unit(0, battletest::kClassTank, 100);
    battle->Unit(tank).coreUnit = 1;
    battle->Unit(tank).men = 4;
    const auto lose = [&] {
      battle->Unit(tank).status = STATUS_DESTROYED;
      battle->Unit(tank).damage = 100;
    };
    if (c.lostInFirst) lose();
    ASSERT_TRUE(TallyBattleScore());
    EXPECT_EQ(Losses(0, LOSS_AFV), c.lostInFirst ? 1 : 0);
    // Between the battles.
    EndBattleTidyUp();
    ClearBattlefield();
    RepairCoreUnits();
    if (c.rebuilt) {
      gMoney = 1000;
      RebuildUnit(tank);
      ASSERT_EQ(ByValue(battle->Unit(tank).status), STATUS_READY);
      // A rebuilt unit comes back ready but has to be placed on the map again before the second
      // battle.
      battle->Place(tank, 5, 5);
    }
    // The core unit keeps its record through the repair step even when it was not rebuilt.
    ASSERT_EQ(ByValue(battle->Unit(tank).inUse), 1);
    gScenario.turn = 10;
    if (c.lostInSecond) lose();
    ASSERT_TRUE(TallyBattleScore());
    EXPECT_EQ(Losses(0, LOSS_AFV), c.losses2);
    EXPECT_EQ(ByValue(gScenario.score[1]), c.losses2 == 1 ? 100u : 0u);
    EXPECT_EQ(LossesTotal(0, LOSS_AFV), c.lossesTotal);
  }
}

// Only gLoc's side is changed to 2, while the unit record stays on side 0. The tally counts the
// unit for neither side: no score, no men and no loss.
TEST_F(ScoreTest, AMapObjectOfNeitherSideCountsForNobody) {
  const int16_t odd = Unit(0, battletest::kClassTank, 100, STATUS_DESTROYED);
  gLoc[odd].side = 2;
  battle->Unit(odd).menLost = 3;
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_EQ(ByValue(gScenario.score[0]), 0u);
  EXPECT_EQ(ByValue(gScenario.score[1]), 0u);
  EXPECT_EQ(ByValue(gScenario.menLost[0]), 0);
  EXPECT_EQ(Losses(0, LOSS_AFV), 0);
}

// The total saturates: 65530 + 9 stops at 65535, while this battle's own count keeps the full 9.
TEST_F(ScoreTest, TheRunningMenTotalStopsAtItsTopInsteadOfWrapping) {
  gScenario.menLostTotal[0] = 65530;
  const int16_t rifles = Unit(0, battletest::kClassRifles, 10);
  battle->Unit(rifles).menLost = 9;
  ASSERT_TRUE(TallyBattleScore());
  EXPECT_EQ(ByValue(gScenario.menLostTotal[0]), 65535);
  EXPECT_EQ(ByValue(gScenario.menLost[0]), 9);
}

// With debug on, forced results 1 to 5 set the scores to fixed pairs that rate 2, 1, -2, -1 and 0.
// For example, 2000:500 is four times, which gives 1. The forced value is then cleared, even for
// an unknown value like 9. With debug off the counted 40 stands and the forced value is left
// untouched.
TEST_F(ScoreTest, AForcedResultReplacesTheScoresOnlyWithTheDebugSetting) {
  const struct {
    int8_t forced;
    uint8_t debug;
    uint32_t score0, score1;
    int8_t left;
  } cases[] = {
      {1, 1, 2000, 0, 0},    {2, 1, 2000, 500, 0},  {3, 1, 0, 2000, 0},
      {4, 1, 500, 2000, 0},  {5, 1, 1000, 1000, 0}, {2, 0, 40, 0, 2},
      {0, 1, 40, 0, 0},      {9, 1, 40, 0, 0},  // no such result: the counted scores stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "forced " << int{c.forced} << " debug " << int{c.debug});
    NextCase();
    Objective(0, 0, 40);
    gForcedResult = c.forced;
    gDebugMode = c.debug;
    ASSERT_TRUE(TallyBattleScore());
    EXPECT_EQ(ByValue(gScenario.score[0]), c.score0);
    EXPECT_EQ(ByValue(gScenario.score[1]), c.score1);
    EXPECT_EQ(gForcedResult, c.left);
  }
}

// ScoreBattle, unlike TallyBattleScore, returns with nothing changed and nothing drawn when the
// player has quit to the menu.
TEST_F(ScoreTest, ABattleLeftForTheMenuIsNeitherScoredNorReported) {
  gQuitToMenu = 1;
  gScenario.score[0] = 7;
  Unit(1, battletest::kClassTank, 100, STATUS_DESTROYED);
  ScoreBattle();
  EXPECT_EQ(ByValue(gScenario.score[0]), 7u);
  EXPECT_EQ(Screen().FramesPresented(), 0);
}

// The tank stands in for side 0's headquarters in each row. The commander survives while the
// headquarters is ready or routed, or while a linked crew is in order and squadFlag is set.
// Clearing squadFlag makes even a ready crew count for nothing.
TEST_F(ScoreTest, CommanderLostWhenTheHeadquartersIsGoneAndNoCrewStandsInForIt) {
  const struct {
    const char* name;
    uint8_t hqStatus;
    bool crewed;
    bool crewLink;
    uint8_t crewStatus;
    bool lost;
  } cases[] = {
      {"ready", STATUS_READY, true, false, 0, false},
      {"routed", STATUS_ROUTED, true, false, 0, false},
      {"abandoned, no crew unit", STATUS_ABANDONED, true, false, 0, true},
      {"abandoned, crew in order", STATUS_ABANDONED, true, true, STATUS_ROUTED, false},
      {"abandoned, crew abandoned", STATUS_ABANDONED, true, true, STATUS_ABANDONED, true},
      {"destroyed, crew ready", STATUS_DESTROYED, true, true, STATUS_READY, false},
      {"destroyed, crew destroyed", STATUS_BURNING, true, true, STATUS_DESTROYED, true},
      {"destroyed, no crew flag", STATUS_DESTROYED, false, true, STATUS_READY, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    const int16_t hq = Unit(0, battletest::kClassTank, 100, c.hqStatus);
    battle->Unit(hq).squadFlag = c.crewed ? 1 : 0;
    if (c.crewLink) {
      const int16_t crew = Unit(0, kCrewClass, 5, c.crewStatus);
      battle->Unit(hq).crewVehicle = crew;
    }
    Unit(1, battletest::kClassTank, 100);
    EXPECT_EQ(CommanderLost(0), c.lost);
    EXPECT_FALSE(CommanderLost(1));
  }
  // A side with no unit at all has no commander left.
  NextCase();
  EXPECT_TRUE(CommanderLost(0));
}

// The reset sets each unit's fire range limit to the range of the weapon in slot 0, here 25. A
// unit whose slot 0 is empty or points past the weapon table gets 1. The reset also zeroes
// formation rally points and switches off the op-fire filters.
TEST_F(ScoreTest, EngagementRangesGoBackToTheFirstWeaponsRange) {
  const int16_t gun = battle->AddWeapon("Gun", 1);
  battle->Weapon(gun).range = 25;
  const int16_t armed = Unit(0, battletest::kClassTank, 100);
  battle->GiveWeapon(armed, 0, gun);
  battle->Unit(armed).fireRangeLimit = 3;
  const int16_t unarmed = Unit(1, battletest::kClassTruck, 10);
  battle->Unit(unarmed).weaponSlot[0] = -1;
  battle->Unit(unarmed).fireRangeLimit = 9;
  const int16_t corrupt = Unit(1, battletest::kClassTruck, 10);
  battle->Unit(corrupt).weaponSlot[0] = 700;  // past the weapon table
  const int16_t f = battle->DefaultFormation(0);
  gForm[f].rallyX = 4;
  gForm[f].rallyY = 6;
  gOpFireFilter[armed].on = 1;
  gOpFireFilter[armed].AFVEngagementRange = 5;
  ResetEngagementRanges();
  EXPECT_EQ(battle->Unit(armed).fireRangeLimit, 25);
  EXPECT_EQ(battle->Unit(unarmed).fireRangeLimit, 1);
  EXPECT_EQ(battle->Unit(corrupt).fireRangeLimit, 1);
  EXPECT_EQ(gForm[f].rallyX, 0);
  EXPECT_EQ(gForm[f].rallyY, 0);
  EXPECT_EQ(gOpFireFilter[armed].on, 0);
  EXPECT_EQ(gOpFireFilter[armed].AFVEngagementRange, 0);
}

}  // namespace
