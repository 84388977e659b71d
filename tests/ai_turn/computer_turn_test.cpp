// The computer's turn for a side: the release chance of held formations,
// the hold turns of a first turn, the passes it always runs, and the rules
// that keep a unit in place.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "ai/computer_turn.h"
#include "ai/goal_hexes.h"
#include "ai/opening_fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "world/unit_creation.h"
#include "world/units.h"
#include "world/map_data.h"
#include "save/save_blocks.h"
#include "tests/support/battle_harness.h"
#include "world/battle_state.h"
#include "world/hex_occupancy.h"
#include "world/random.h"
#include "world/scenario.h"

namespace battletest {
namespace {

constexpr uint8_t kEngineerClass = 20;
constexpr uint8_t kAttackHelicopterClass = 203;
constexpr uint8_t kMortarClass = 5;
constexpr uint8_t kAntiAircraftWeaponClass = 4;
constexpr uint8_t kGunWeaponClass = 6;

class ComputerTurnTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Prepare();
  }
  // No objectives, side 0 attacking from the west, side 1 defending in the
  // east, a 20-turn generated battle with the computer on both sides.
  static void Prepare() {
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveValue[i] = 0;
      gScenario.objectiveOwner[i] = 2;
    }
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gScenario.scenarioBattle = 0;
    gScenario.gameLength = 20;
    gScenario.turn = 1;
    gGameMode = 3;
    gCampNum = 0;
    ResetFocusHexes();
  }
  // Objectives 0..9 worth 10 each; the first `held` of them belong to side 0.
  static void Objectives(int held) {
    for (int i = 0; i < 10; ++i) {
      gScenario.objectiveValue[i] = 10;
      gScenario.objectiveOwner[i] = static_cast<uint8_t>(i < held ? 0 : 1);
    }
  }
};

// The release chance draws its numbers; each row lists every value it may
// take, and how often the rarer one comes up over many draws.
TEST_F(ComputerTurnTest, ReleaseChanceByObjectiveValueHeldAndTime) {
  const struct {
    int heldBySide0;  // of 10 objectives; -1: no objective is worth anything
    int turn;
    std::set<int> values;
    int rare;        // the value that comes up seldom, -1 none
    double low, high;  // its share
  } cases[] = {
      {-1, 5, {0}, -1, 0, 0},                 // worth nothing: total counts as 1
      {6, 10, {40, 15}, 15, 0.05, 0.14},      // 40 % with others, a third gone
      {6, 3, {0}, -1, 0, 0},                  // the same before a third is over
      {0, 3, {33, 50}, 33, 0.02, 0.09},       // holds nothing, early
      {2, 15, {0, 33, 100}, 100, 0.18, 0.35}, // holds a fifth, late
      {10, 15, {0}, -1, 0, 0},                // holds everything
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.heldBySide0 << " turn " << c.turn);
    Prepare();
    if (c.heldBySide0 >= 0) Objectives(c.heldBySide0);
    gScenario.turn = static_cast<uint8_t>(c.turn);
    RandomSeed(99);
    int rare = 0;
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
      const int m = ReleaseChance(0);
      ASSERT_TRUE(c.values.count(m)) << m;
      rare += m == c.rare;
    }
    if (c.rare >= 0) {
      EXPECT_GE(rare, c.low * kDraws);
      EXPECT_LE(rare, c.high * kDraws);
    }
  }
}

TEST_F(ComputerTurnTest, DelayHoldTurnsLieBelowTheCap) {
  RandomSeed(5);
  int early = 0;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) {
    const int h = DelayHoldTurn(30);
    if (h == 99) continue;
    ++early;
    // 0.555 x 30 = 16.65, plus 0..3, less 0..1, truncated; the cap is 22.
    EXPECT_GE(h, 15);
    EXPECT_LE(h, 19);
  }
  EXPECT_NEAR(static_cast<double>(early) / kDraws, 28.0 / 99, 0.04);
  // A short battle meets the cap: 0.75 x 4 = 3.
  for (int i = 0; i < 200; ++i) {
    const int h = DelayHoldTurn(4);
    EXPECT_TRUE(h == 99 || h <= 3) << h;
  }
}

TEST_F(ComputerTurnTest, FirstTurnHoldsByMissionUnlessAStoredScenarioKeepsItsOwn) {
  const struct {
    int mission;
    uint8_t scenarioBattle;
    uint8_t campaign;
    std::set<int> holds;
  } cases[] = {
      {0, 0, 0, {0}},
      {1, 0, 0, {0}},
      {3, 0, 0, {99}},
      {3, 1, 0, {0}},   // a stored scenario keeps the designer's hold turns
      {3, 1, 4, {99}},  // ... except in a campaign
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << " stored " << int(c.scenarioBattle));
    Fresh();
    Prepare();
    gScenario.mission[1] = static_cast<uint8_t>(c.mission);
    gScenario.scenarioBattle = c.scenarioBattle;
    gCampNum = c.campaign;
    const int16_t f = battle->AddFormation(1);
    battle->AddUnit(1, kClassRifles, 18, 12, f);
    ComputerTurn(1);
    EXPECT_TRUE(c.holds.count(gForm[f].holdTurn)) << int(gForm[f].holdTurn);
    gCampNum = 0;
  }
}

TEST_F(ComputerTurnTest, HeldForTheWholeBattleIsNeverReleased) {
  gScenario.mission[0] = 1;
  Objectives(0);  // side 0 holds nothing: it releases readily
  gScenario.gameLength = 10;
  const int16_t kept = battle->AddFormation(0);
  const int16_t waiting = battle->AddFormation(0);
  gForm[kept].holdTurn = 98;
  gForm[waiting].holdTurn = 99;
  for (int i = 0; i < 4; ++i) {
    battle->AddUnit(0, kClassRifles, 3, 4 + i, kept);
    battle->AddUnit(0, kClassRifles, 5, 4 + i, waiting);
  }
  for (int turn = 2; turn <= 9; ++turn) {
    gScenario.turn = static_cast<uint8_t>(turn);
    ComputerTurn(0);
  }
  EXPECT_EQ(gForm[kept].holdTurn, 98);
  EXPECT_EQ(gForm[waiting].holdTurn, 0);
}

TEST_F(ComputerTurnTest, AfterTurn98NothingMoves) {
  gScenario.turn = 99;
  const int16_t u = battle->AddUnit(0, kClassTank, 4, 4);
  battle->AddUnit(1, kClassTank, 6, 4);
  battle->SaveUnits();
  const UnitRecord before = gUnit[u];
  ComputerTurn(0);
  EXPECT_EQ(gComputerTurnPasses, 0);
  EXPECT_EQ(ByValue(gLoc[u].x), 4);
  EXPECT_EQ(std::memcmp(&before, &gUnit[u], sizeof before), 0);
  EXPECT_EQ(gFormCon[gUnit[u].formation], 0) << "the turn ended before the formations were taken over";
}

TEST_F(ComputerTurnTest, TheFirstTurnChoosesAFocusHexOnThisMap) {
  battle->AddUnit(0, kClassRifles, 3, 3);
  // Left over from a battle on a larger map.
  gFocusX[0] = 150;
  gFocusY[0] = 180;
  gScenario.turn = 1;
  ComputerTurn(0);
  EXPECT_GT(gFocusX[0], 0);
  EXPECT_LT(gFocusX[0], battle->Width());
  EXPECT_LT(gFocusY[0], battle->Height());
  // Later turns keep the side's choice.
  gFocusX[0] = 7;
  gFocusY[0] = 8;
  gScenario.turn = 2;
  ComputerTurn(0);
  EXPECT_EQ(gFocusX[0], 7);
  EXPECT_EQ(gFocusY[0], 8);
}

TEST_F(ComputerTurnTest, SixPassesRunEvenWhenNothingActs) {
  battle->AddUnit(0, kClassRifles, 3, 3);
  ComputerTurn(0);
  EXPECT_EQ(gComputerTurnPasses, 6);
  EXPECT_EQ(gFormCon[battle->DefaultFormation(0)], 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(ComputerTurnTest, EngineersOnDragonsTeethStayToClearThemInAnAssault) {
  for (const bool teeth : {false, true}) {
    SCOPED_TRACE(teeth ? "on dragon's teeth" : "on open ground");
    Fresh();
    Prepare();
    const int16_t u = battle->AddUnit(0, kEngineerClass, 5, 5);
    // Pinned: a Ready foot unit of an attacker takes a single movement
    // decision instead of the general rule.
    gUnit[u].status = STATUS_PINNED;
    // Late in the battle: before 0.65 of it an attacker that spent fire
    // (every movement decision charges a shot) holds as well.
    gScenario.turn = 14;
    if (teeth) battle->SetDragonsTeeth(5, 5);
    ComputerTurn(0);
    EXPECT_EQ(gUnit[u].stayThisTurn, teeth ? 1 : 0);
  }
}

TEST_F(ComputerTurnTest, AttackHelicoptersPopUpOnlyFarFromTheEnemy) {
  for (const int distance : {10, 18}) {
    SCOPED_TRACE(testing::Message() << "enemy " << distance << " hexes away");
    int popped = 0;
    constexpr int kTrials = 60;
    for (int trial = 0; trial < kTrials; ++trial) {
      Fresh();
      Prepare();
      battle->Seed(1000 + trial);
      const int16_t h = battle->AddUnit(0, kAttackHelicopterClass, 2, 10);
      battle->AddUnit(1, kClassTank, 2 + distance, 10);
      ComputerTurn(0);
      popped += gUnit[h].flightState == 2;
    }
    if (distance <= 15) {
      EXPECT_EQ(popped, 0);
    } else {
      EXPECT_GT(popped, 2);
      EXPECT_LT(popped, 25);
    }
  }
}

// The sweeps take a helicopter farther off only when a weapon the unit
// holds can reach it and may fire: the empty weapon places, a weapon
// switched off and one knocked out do not count, so the unit keeps to the
// enemy two hexes away.
TEST_F(ComputerTurnTest, TheSweepTakesAFarHelicopterOnlyWhenAWeaponItHoldsCanReachIt) {
  const struct {
    const char* what;
    uint8_t weaponClass;
    uint8_t active;
    uint8_t disabled;
    bool takesHelicopter;
  } cases[] = {
      {"a gun", kGunWeaponClass, 1, 0, false},
      {"an anti-aircraft gun", kAntiAircraftWeaponClass, 1, 0, true},
      {"an anti-aircraft gun switched off", kAntiAircraftWeaponClass, 0, 0, false},
      {"an anti-aircraft gun knocked out", kAntiAircraftWeaponClass, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    const int16_t weapon = battle->AddWeapon("Gun", c.weaponClass);
    battle->Weapon(weapon).range = 30;
    battle->Weapon(weapon).warhead = 3;
    const int16_t u = battle->AddUnit(0, kClassRifles, 5, 10);
    battle->GiveWeapon(u, 0, weapon);
    gUnit[u].weaponActive[0] = c.active;
    gUnit[u].weaponDisabled[0] = c.disabled;
    // Flying low and on the move: a gun cannot follow it.
    const int16_t helicopter = battle->AddUnit(1, kClassHelicopter, 11, 10);
    gUnit[helicopter].flightState = 1;
    gUnit[helicopter].hexesMoved = 4;
    const int16_t near = battle->AddUnit(1, kClassRifles, 7, 10);
    const int want = c.takesHelicopter ? helicopter : near;
    EXPECT_EQ(SweepTarget(u, true), want);
    EXPECT_EQ(gUnit[u].order, want);
    EXPECT_EQ(SweepTarget(u, false), near) << "the closing sweeps look for no helicopter";
  }
}

// The sweep passes over the units three rows off or more unless they are
// helicopters; across seeded crowds of both sides, with helicopters far
// and near, hidden enemies, enemies off the map and men lost, each unit's
// choice is the one the plain search of every record makes.
TEST_F(ComputerTurnTest, TheSweepChoosesAsThePlainSearchOfEveryRecordDoes) {
  const auto plain = [](int unit, bool withHelicopters) {
    int second = ORDER_NONE;
    for (int e = 0; e < UnitLoopBound(); ++e) {
      const UnitRecord& r = gUnit[e];
      if (!r.inUse || r.side == gUnit[unit].side || r.men == 0 || gLoc[e].hidden ||
          !InMapStorage(gLoc[e].x, gLoc[e].y))
        continue;
      const int d = HexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[e].x, gLoc[e].y);
      const bool helicopter = withHelicopters && IsHelicopterClass(r.unitClass);
      if (d >= 3 && !helicopter) continue;
      if (second != ORDER_NONE && d >= 2) continue;
      if (LosRange(unit, e) >= 98) continue;
      if (d < 2) return e;
      if (second != ORDER_NONE) continue;
      if (d < 3) {
        second = e;
        continue;
      }
      const UnitRecord& f = gUnit[unit];
      for (int slot = 0; slot < 4; ++slot)
        if (IsWeaponIndex(f.weaponSlot[slot]) && f.weaponActive[slot] && !f.weaponDisabled[slot] &&
            WeaponCanEngage(unit, e, slot))
          second = e;
    }
    return second;
  };
  int chosen = 0, helicopters = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Fresh();
    Prepare();
    battle->Seed(seed);
    const int16_t aa = battle->AddWeapon("Flak", kAntiAircraftWeaponClass);
    battle->Weapon(aa).range = 30;
    battle->Weapon(aa).warhead = 3;
    uint32_t state = seed * 2654435761u;
    const auto roll = [&state](int n) {
      state = state * 1664525u + 1013904223u;
      return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    };
    for (int n = 0; n < 70; ++n) {
      const int side = roll(2);
      const uint8_t cls = roll(6) == 0 ? kClassHelicopter : roll(2) ? kClassRifles : kClassTank;
      const int16_t u = battle->AddUnit(side, cls, 3 + roll(14), 3 + roll(14));
      if (u < 0) break;
      if (cls == kClassHelicopter) gUnit[u].flightState = static_cast<uint8_t>(roll(3));
      if (roll(2)) battle->GiveWeapon(u, roll(2), aa);
      if (roll(8) == 0) gLoc[u].hidden = 1;
      if (roll(12) == 0) gUnit[u].men = 0;
      if (roll(15) == 0) battle->TakeOffMap(u);
    }
    for (int u = 0; u < UnitLoopBound(); ++u) {
      if (!gUnit[u].inUse || !InMapStorage(gLoc[u].x, gLoc[u].y)) continue;
      for (const bool withHelicopters : {true, false}) {
        const int want = plain(u, withHelicopters);
        const int16_t order = gUnit[u].order;
        EXPECT_EQ(SweepTarget(u, withHelicopters), want) << "unit " << u << (withHelicopters ? " with" : " without");
        const int16_t orderAfter = gUnit[u].order;  // packed: compared by value
        EXPECT_EQ(orderAfter, want >= 0 ? want : order);
        gUnit[u].order = order;
        chosen += want >= 0;
        helicopters += want >= 0 && IsHelicopterClass(gUnit[want].unitClass) &&
                       HexDistance(gLoc[u].x, gLoc[u].y, gLoc[want].x, gLoc[want].y) >= 3;
      }
    }
  }
  // Enough of both kinds of choice to mean something.
  EXPECT_GT(chosen, 100);
  EXPECT_GT(helicopters, 5);
}

// The mortars' smoke is planned with the release chance, before the held
// formations are released: its draws come straight after the chance's.
TEST_F(ComputerTurnTest, MortarSmokeIsPlannedBeforeHeldFormationsAreReleased) {
  gScenario.turn = 3;  // a smoke turn; no focus hex to choose, no hold turns to give
  gFocusX[0] = gFocusY[0] = 10;
  const int16_t mortar = battle->AddUnit(0, kMortarClass, 3, 12);
  gUnit[mortar].smokeAmmo = 5;
  // A held formation: each of its units draws for its release.
  const int16_t held = battle->AddFormation(0);
  gForm[held].holdTurn = 99;
  for (int i = 0; i < 4; ++i) battle->AddUnit(0, kClassRifles, 3, 3 + i, held);
  battle->AddUnit(1, kClassRifles, 20, 12);
  battle->SaveUnits();
  int planned = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    battle->RestoreUnits();
    gForm[held].holdTurn = 99;
    battle->Seed(seed);
    ReleaseChance(0);
    PlanMortarSmoke(0);
    const UnitRecord want = gUnit[mortar];
    planned += want.order == ORDER_SMOKE_MISSION;

    battle->RestoreUnits();
    // As on the side's first turn: nothing taken over yet, nothing to face.
    std::memset(gFormCon, 0, sizeof gFormCon);
    battle->Seed(seed);
    ComputerTurn(0);
    EXPECT_EQ(gUnit[mortar].order, want.order);
    EXPECT_EQ(gUnit[mortar].targetX, want.targetX);
    EXPECT_EQ(gUnit[mortar].targetY, want.targetY);
    EXPECT_EQ(gUnit[mortar].missionCountdown, want.missionCountdown);
  }
  EXPECT_GT(planned, 2) << "the mortar fired smoke in some of the turns";
}

// A tank that sees an enemy far beyond the reach of every weapon it can
// fire is not held by it: it drives on in the later passes of the turn. A
// weapon switched off reaches nothing, however long its range.
TEST_F(ComputerTurnTest, ATargetBeyondEveryWeaponDoesNotHoldATankInPlace) {
  const struct {
    const char* what;
    int reach;
    int switchedOffReach;  // a second weapon, switched off; 0 none
    bool drivesOn;
  } cases[] = {
      {"gun range 10", 10, 0, true},
      {"gun range 40", 40, 0, false},
      {"gun range 10 and a switched-off gun of range 40", 10, 40, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset(60, 30);
    Prepare();
    gScenario.turn = 14;  // past the turns in which engaged attackers take turns to hold
    const int16_t tank = battle->AddUnit(0, kClassTank, 5, 15);
    int place = 0;
    for (const int reach : {c.reach, c.switchedOffReach}) {
      if (reach == 0) continue;
      const int16_t gun = battle->AddWeapon(place == 0 ? "Gun" : "Long Gun", kGunWeaponClass);
      battle->Weapon(gun).range = static_cast<uint8_t>(reach);
      battle->Weapon(gun).warhead = 3;
      battle->GiveWeapon(tank, place, gun, 0, 0);  // no rounds: it does not fire
      battle->Unit(tank).weaponActive[place] = place == 0 ? 1 : 0;
      ++place;
    }
    battle->Unit(tank).speed = 30;
    const int16_t enemy = battle->AddUnit(1, kClassTank, 30, 15);
    gLosList[tank][enemy] = 1;
    ComputerTurn(0);
    if (c.drivesOn) {
      EXPECT_GT(ByValue(gLoc[tank].x), 5) << "out of reach: the tank drives on";
    } else {
      EXPECT_EQ(ByValue(gLoc[tank].x), 5) << "within reach: the target holds it";
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A loaded truck that has an enemy tank 15 hexes off as its target since
// the last turn stays for the turn with 90 % when the turn begins. A truck
// with a gun that cannot reach the tank is not held by it and drives on
// every time; a truck without a weapon it can fire has no reach to compare
// and keeps the target, and the stay it drew, for the whole turn.
TEST_F(ComputerTurnTest, AnUnarmedTruckKeepsItsTargetAndItsStayForTheTurn) {
  const struct {
    const char* what;
    bool gun;
    bool knockedOut;
    int mostMoves;  // turns of ten in which the truck moved, at most
    int leastMoves;
  } cases[] = {
      {"no weapon", false, false, 2, 0},
      {"its only gun knocked out", true, true, 2, 0},
      {"a gun that cannot reach", true, false, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int moved = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      battle->Reset(60, 30);
      Prepare();
      gScenario.turn = 14;  // past the turns in which engaged attackers take turns to hold
      const int16_t truck = battle->AddUnit(0, kClassTruck, 5, 15);
      battle->Unit(truck).speed = 30;
      if (c.gun) {
        const int16_t gun = battle->AddWeapon("Gun", kGunWeaponClass);
        battle->Weapon(gun).range = 10;
        battle->GiveWeapon(truck, 0, gun, 0, 0);  // no rounds: it does not fire
        battle->Unit(truck).weaponDisabled[0] = c.knockedOut ? 1 : 0;
      }
      battle->Board(truck, battle->AddUnit(0, kClassRifles, -1, -1));
      const int16_t enemy = battle->AddUnit(1, kClassTank, 20, 15);
      gLosList[truck][enemy] = 1;
      battle->Unit(truck).order = enemy;
      battle->Seed(seed);
      ComputerTurn(0);
      moved += ByValue(gLoc[truck].x) != 5;
      EXPECT_BATTLE_INVARIANTS(*battle);
    }
    EXPECT_LE(moved, c.mostMoves);
    EXPECT_GE(moved, c.leastMoves);
  }
}

// Guns and mortars move only where the rules let them: a self-propelled
// gun that the enemy has seen, with the enemy near, gets away; hidden or
// with the enemy far it stays; a towed gun moves only while another unit
// shares its hex (an empty truck does not stay to pull it: it pulls back
// from an enemy that near before the passes begin).
TEST_F(ComputerTurnTest, GunsMoveOnlyWhenSpottedNearTheEnemyOrWithAnotherUnitOnTheirHex) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    bool hidden;
    int enemyColumn;
    uint8_t companion;  // a unit of this class on the gun's hex; 0 none
    bool moves;
  };
  const Case cases[] = {
      {"SP gun seen, enemy 15 hexes off", 21, false, 20, 0, true},
      {"SP gun hidden, enemy 15 hexes off", 21, true, 20, 0, false},
      {"SP gun seen, enemy 35 hexes off", 21, false, 40, 0, false},
      {"towed gun alone", 9, false, 20, 0, false},
      {"towed gun with a truck on its hex", 9, false, 20, kClassTruck, false},
      {"towed gun with infantry on its hex", 9, false, 20, kClassRifles, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset(60, 30);
    Prepare();
    gScenario.turn = 14;
    const int16_t gun = battle->AddUnit(0, c.unitClass, 5, 15);
    battle->Unit(gun).speed = 30;
    gLoc[gun].hidden = c.hidden ? 1 : 0;
    if (c.companion) battle->AddUnit(0, c.companion, 5, 15);
    battle->AddUnit(1, kClassRifles, c.enemyColumn, 15);
    RebuildHexUnitCount(-1);
    ComputerTurn(0);
    EXPECT_EQ(gLoc[gun].x != 5 || gLoc[gun].y != 15, c.moves);
  }
}

}  // namespace
}  // namespace battletest
