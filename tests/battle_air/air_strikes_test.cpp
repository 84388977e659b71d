// Strike aircraft on a 40 x 40 map, headless: attack runs with their
// stand-off launches and sorties, bomb runs with their scatter, sticks and
// aborts, gunship orbits, and aircraft brought down by what sees them.
#include "battle/air_strikes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battle/air_support.h"
#include "battle/fire.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/map_data.h"
#include "tests/battle_air/air_test_support.h"

namespace {

using airtest::AirTest;
using battletest::ByValue;
using battletest::kClassHalftrack;
using battletest::kClassRifles;
using battletest::kClassTank;

constexpr uint8_t kFighterBomber = 44;
constexpr uint8_t kLevelBomber = 62;
constexpr uint8_t kSeadAircraft = 214;
constexpr uint8_t kGunship = 215;

class AirStrikeTest : public AirTest {
 protected:
  // Bombs fall on the hex below (range 1); a gun reaches further.
  int16_t Bombs(uint8_t warhead = 5, uint8_t range = 1) {
    const int16_t w = battle->AddWeapon(range > 1 ? "Cannon" : "Bomb", 11);
    battle->Weapon(w).warhead = warhead;
    battle->Weapon(w).range = range;
    battle->Weapon(w).accuracy = 50;
    battle->Weapon(w).kill[AMMO_HE] = 20;
    battle->Weapon(w).penetration[AMMO_HE] = 10;
    return w;
  }
  int16_t Missile(const char* name, uint8_t weaponClass) {
    const int16_t w = battle->AddWeapon(name, weaponClass);
    battle->Weapon(w).warhead = 4;
    battle->Weapon(w).range = 255;
    battle->Weapon(w).accuracy = 80;
    battle->Weapon(w).penetration[AMMO_HEAT] = 60;
    return w;
  }
  // An enemy radar vehicle on the hex.
  int16_t Radar(int side, int x, int y) {
    const int16_t r = battle->AddUnit(side, kClassTank, x, y);
    battle->Unit(r).fireControl = 120;
    // Armour no missile here goes through: the radar outlives the first
    // launch, so a second one still has it to aim at.
    for (int loc = 0; loc < 9; ++loc)
      for (int kind = 0; kind < 4; ++kind) battle->Unit(r).armour[loc][kind] = 200;
    return r;
  }
  void ExpectBackAtBase(int16_t a) {
    EXPECT_EQ(ByValue(gUnit[a].offMap), 1);
    EXPECT_EQ(ByValue(gUnit[a].order), ORDER_NONE);
    EXPECT_EQ(ByValue(gUnit[a].targetX), 0);
    EXPECT_EQ(ByValue(gLoc[a].x), -1);
    EXPECT_LT(ByValue(gUnit[a].status), STATUS_DESTROYED);
  }
};

TEST_F(AirStrikeTest, AttackRunDivesOnTheTargetStrafesAndClimbsAwayBackToBase) {
  const int16_t enemy = battle->AddUnit(1, kClassTank, 20, 20);
  const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
  battle->GiveWeapon(a, 0, Bombs(), 6);
  gPref[PREF_DELAY] = 4;

  AirAttackRun(a);

  EXPECT_TRUE(Printed("diving in to attack"));
  EXPECT_TRUE(Printed("climbing away"));
  EXPECT_TRUE(Printed("firing"));
  ExpectBackAtBase(a);
  EXPECT_EQ(gPref[PREF_DELAY], 4) << "the run's message delay is put back";
  EXPECT_EQ(ByValue(gUnit[enemy].inUse), 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(AirStrikeTest, AttackRunSpendsASortieOrIsMarkedSpent) {
  struct Case {
    uint8_t rounds;
    uint8_t spareSorties;
    int damageAfter;
    int sortiesAfter;
  } cases[] = {
      {0, 2, 1, 2},  // nothing left: marked damaged, no sortie used
      {0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "rounds " << int{c.rounds} << ", spare " << int{c.spareSorties});
    TearDown();
    SetUp();
    const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
    battle->GiveWeapon(a, 0, Bombs(), c.rounds);
    battle->Unit(a).armour[8][AMMO_HEAT] = c.spareSorties;
    AirAttackRun(a);
    EXPECT_EQ(ByValue(gUnit[a].damage), c.damageAfter);
    EXPECT_EQ(ByValue(gUnit[a].armour[8][AMMO_HEAT]), c.sortiesAfter);
    ExpectBackAtBase(a);
  }
}

TEST_F(AirStrikeTest, RoundsLeftAfterTheRunUseASpareSortie) {
  // No target anywhere near the aim hex: the bombs are still on board.
  const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
  battle->GiveWeapon(a, 0, Bombs(), 6);
  battle->Unit(a).armour[8][AMMO_HEAT] = 2;
  gKeepRounds = 1;
  AirAttackRun(a);
  EXPECT_EQ(ByValue(gUnit[a].armour[8][AMMO_HEAT]), 1);
  EXPECT_EQ(ByValue(gUnit[a].damage), 0);
  ExpectBackAtBase(a);
}

TEST_F(AirStrikeTest, AttackAircraftSometimesTakesAFriendlyVehicleForItsTarget) {
  // Only a friendly tank lies ahead of the dive: some runs take it for the
  // target, none may fire at it.
  int targeted = 0;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    TearDown();
    SetUp();
    battle->Seed(seed);
    const int16_t friendTank = battle->AddUnit(0, kClassTank, 14, 20);
    const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
    battle->GiveWeapon(a, 0, Bombs(5, 4), 6);
    battle->Unit(a).experience = 100;
    AirAttackRun(a);
    const std::string name = std::string("targeting ") + gUnit[friendTank].name;
    if (Printed(name)) ++targeted;
    EXPECT_FALSE(Printed(std::string("at ") + gUnit[friendTank].name));
    EXPECT_EQ(ByValue(gUnit[friendTank].status), STATUS_READY);
    ExpectBackAtBase(a);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  EXPECT_GT(targeted, 0);
  EXPECT_LT(targeted, 16);
}

TEST_F(AirStrikeTest, StandOffLaunchesEndTheRunOnlyAsTheirKindAllows) {
  struct Case {
    uint8_t unitClass;
    bool pgm;
    bool endsStandOff;
  } cases[] = {
      {kSeadAircraft, false, true},    // a SEAD aircraft ends after any launch
      {kFighterBomber, false, false},  // an anti-radiation missile alone lets the attack go on
      {kFighterBomber, true, true},    // a guided munition fired ends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "class " << int{c.unitClass} << (c.pgm ? " with PGM" : " ARM only"));
    TearDown();
    SetUp();
    const int16_t radar = Radar(1, 20, 20);
    const int16_t a = Aircraft(0, c.unitClass, 20, 20);
    battle->GiveWeapon(a, 0, Missile("ARM", 16), 2);
    if (c.pgm) battle->GiveWeapon(a, 1, Missile("PGM", 17), 2);
    battle->Unit(a).experience = 90;

    AirAttackRun(a);

    EXPECT_TRUE(Printed("firing ARM at"));
    EXPECT_EQ(Printed("firing PGM at"), c.pgm);
    EXPECT_EQ(Printed("Completes Stand-Off Attack"), c.endsStandOff);
    if (!c.endsStandOff) {
      EXPECT_TRUE(Printed("climbing away"));
    }
    EXPECT_EQ(ByValue(gLoc[radar].hidden), 0) << "a missile's target is revealed";
    ExpectBackAtBase(a);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(AirStrikeTest, NoRadarMeansNoAntiRadiationLaunch) {
  battle->AddUnit(1, kClassTank, 20, 20);
  const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
  battle->GiveWeapon(a, 0, Missile("ARM", 16), 2);
  uint8_t arm = 9, pgm = 9;
  EXPECT_EQ(StandOffAttack(a, &arm, &pgm), 0);
  EXPECT_EQ(arm, 0);
  EXPECT_EQ(pgm, 0);
  EXPECT_EQ(ChooseMissileTarget(a, 0), 0) << "no guided munition on board";
}

TEST_F(AirStrikeTest, AircraftSeenByTheEnemyGoesDownAndCrashes) {
  using RunFn = void (*)(int);
  struct Case {
    const char* name;
    RunFn run;
    uint8_t unitClass;
  } cases[] = {
      {"attack", AirAttackRun, kFighterBomber},
      {"bomb", BombRun, kLevelBomber},
      {"gunship", GunshipRun, kGunship},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    airtest::gHitPerSighting = 5;
    // A watcher under the flight path sees the aircraft on its way in.
    for (int x = 5; x < 36; x += 4) battle->AddUnit(1, kClassRifles, x, 20);
    const int16_t a = Aircraft(0, c.unitClass, 20, 20);
    battle->GiveWeapon(a, 0, Bombs(), 6);
    gPref[PREF_DELAY] = 5;

    c.run(a);

    EXPECT_EQ(gPref[PREF_DELAY], 5) << "the message delay comes back after a crash too";

    EXPECT_GT(airtest::gSightings, 0);
    EXPECT_TRUE(Printed("GOING DOWN ***"));
    EXPECT_EQ(ByValue(gUnit[a].status), STATUS_DESTROYED);
    EXPECT_EQ(ByValue(gUnit[a].men), 0);
    EXPECT_EQ(ByValue(gLoc[a].x), -1);
    EXPECT_EQ(ByValue(gUnit[a].order), ORDER_NONE);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(AirStrikeTest, BombRunAimNearTheEdgeIsKeptWhereFireLands) {
  // Experience 0: the scatter is at most three hexes either way, so an aim
  // on the outer ring always needs the clamp.
  struct Case {
    int x, y;
    int minX, maxX, minY, maxY;
  } cases[] = {
      {39, 20, 36, 38, 17, 23},
      {0, 20, 1, 3, 17, 23},
      {20, 39, 17, 23, 36, 38},
      {20, 0, 17, 23, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.x << "," << c.y);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      TearDown();
      SetUp();
      battle->Seed(seed);
      const int16_t a = Aircraft(0, kLevelBomber, c.x, c.y);
      battle->Unit(a).experience = 0;
      battle->GiveWeapon(a, 0, Bombs(), 1);

      BombRun(a);

      int ax = -1, ay = -1;
      for (const std::string& line : battle->Messages()) {
        const size_t at = line.find("target hex ");
        if (at != std::string::npos) std::sscanf(line.c_str() + at, "target hex %d:%d", &ax, &ay);
      }
      EXPECT_GE(ax, c.minX);
      EXPECT_LE(ax, c.maxX);
      EXPECT_GE(ay, c.minY);
      EXPECT_LE(ay, c.maxY);
      EXPECT_TRUE(Printed("indirect fire")) << "the stick is released over a hex fire accepts";
      ExpectBackAtBase(a);
    }
  }
}

TEST_F(AirStrikeTest, BombRunDropsItsStickAndReturnsUndamagedBombersMarked) {
  const int16_t a = Aircraft(0, kLevelBomber, 20, 20);
  battle->GiveWeapon(a, 0, Bombs(), 3);
  BombRun(a);
  EXPECT_TRUE(Printed("begins bomb run for target hex"));
  EXPECT_TRUE(Printed("indirect fire"));
  EXPECT_EQ(ByValue(gUnit[a].damage), 1);
  EXPECT_EQ(ByValue(gUnit[a].offMapClass), 1);
  ExpectBackAtBase(a);
}

TEST_F(AirStrikeTest, DamagedBomberAbortsBeforeItsTarget) {
  const int16_t a = Aircraft(0, kLevelBomber, 20, 20, 9);
  battle->GiveWeapon(a, 0, Bombs(), 3);
  battle->Unit(a).damage = 4;  // a certain abort on the first step
  BombRun(a);
  EXPECT_TRUE(Printed("aborts "));
  EXPECT_FALSE(Printed("indirect fire"));
  ExpectBackAtBase(a);
}

TEST_F(AirStrikeTest, DropBombsNeedsHeRoundsAndPutsTheSettingsBack) {
  const int16_t a = Aircraft(0, kLevelBomber, 20, 20);
  const int16_t bombs = Bombs();
  battle->GiveWeapon(a, 0, bombs, 0);
  battle->Place(a, 26, 20);
  gKeepRounds = 1;
  gPref[PREF_AMMO] = 0;
  battle->Unit(a).missionCountdown = 0;
  EXPECT_EQ(DropBombs(a, 20, 20), 0);
  battle->Unit(a).ammo[0][AMMO_HE] = 2;
  EXPECT_EQ(DropBombs(a, 20, 20), 1);
  EXPECT_EQ(ByValue(gUnit[a].order), ORDER_NONE);
  EXPECT_EQ(gKeepRounds, 1);
  EXPECT_EQ(gPref[PREF_AMMO], 0);
}

TEST_F(AirStrikeTest, GunshipCirclesFiringAndLeavesWhenDone) {
  const int16_t enemy = battle->AddUnit(1, kClassRifles, 20, 20);
  const int16_t a = Aircraft(0, kGunship, 20, 20);
  battle->GiveWeapon(a, 0, Bombs(2, 8), 50);
  gKeepRounds = 1;
  GunshipRun(a);
  EXPECT_TRUE(Printed("performing run"));
  EXPECT_TRUE(Printed("completes run"));
  EXPECT_GE(Count("firing"), 7) << "one burst at each of the seven waypoints";
  ExpectBackAtBase(a);
  EXPECT_EQ(ByValue(gUnit[enemy].inUse), 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(AirStrikeTest, GunshipWithoutHeInItsFirstPlaceBreaksOff) {
  const int16_t a = Aircraft(0, kGunship, 20, 20);
  battle->GiveWeapon(a, 0, Bombs(2, 8), 0);
  GunshipRun(a);
  EXPECT_TRUE(Printed("returns to base!"));
  EXPECT_FALSE(Printed("completes run"));
  EXPECT_FALSE(Printed("firing"));
  ExpectBackAtBase(a);
}

TEST_F(AirStrikeTest, ChooseAirTargetAimsAtTheEnemyNearestThePlottedHex) {
  const int16_t near = battle->AddUnit(1, kClassTank, 22, 21);
  battle->AddUnit(1, kClassTank, 30, 30);
  const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
  battle->Unit(a).experience = 100;
  ChooseAirTarget(a);
  EXPECT_EQ(ByValue(gUnit[a].targetX), ByValue(gLoc[near].x));
  EXPECT_EQ(ByValue(gUnit[a].targetY), ByValue(gLoc[near].y));
}

TEST_F(AirStrikeTest, NearbyWeightCountsCombatUnitsByDistanceAndSide) {
  const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
  const int16_t target = battle->AddUnit(1, kClassRifles, 20, 20);
  struct Case {
    int side;
    uint8_t unitClass;
    int x;
    int status;
    int own, other;  // weights of mode 1 and mode 0
  } cases[] = {
      {0, kClassRifles, 21, STATUS_READY, 3, 0},       // next to it
      {0, kClassRifles, 23, STATUS_READY, 2, 0},       // three hexes
      {0, kClassRifles, 26, STATUS_RETREATING, 1, 0},  // six hexes, still counted for its own side
      {0, kClassRifles, 27, STATUS_READY, 0, 0},       // seven: too far
      {1, kClassRifles, 22, STATUS_READY, 0, 2},
      {1, kClassRifles, 22, STATUS_RETREATING, 0, 0},  // the other side counts only Ready or Pinned
      {1, kClassTank, 21, STATUS_READY, 0, 0},         // a vehicle is no combat unit here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " at " << c.x);
    const int16_t u = battle->AddUnit(c.side, c.unitClass, c.x, 20);
    battle->Unit(u).status = static_cast<uint8_t>(c.status);
    EXPECT_EQ(NearbyUnitWeight(a, target, 1), c.own);
    // The target counts for its own side as well: 3 on its own hex.
    EXPECT_EQ(NearbyUnitWeight(a, target, 0), c.other + 3);
    battle->Unit(u).inUse = 0;
    RemoveObject(u);
  }
}

// Infantry riding a carrier is as near the target as its carrier: it counts
// from the carrier's hex, as ranges to a passenger are measured.
TEST_F(AirStrikeTest, NearbyWeightCountsPassengersAtTheirCarriersHex) {
  const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
  const int16_t target = battle->AddUnit(1, kClassRifles, 20, 20);
  const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 21, 20);  // no combat unit itself
  const int16_t rider = battle->AddUnit(0, kClassRifles, 21, 20);
  battle->Board(carrier, rider);
  const int16_t enemyCarrier = battle->AddUnit(1, kClassHalftrack, 23, 20);
  const int16_t enemyRider = battle->AddUnit(1, kClassRifles, 23, 20);
  battle->Board(enemyCarrier, enemyRider);
  EXPECT_EQ(NearbyUnitWeight(a, target, 1), 3);
  EXPECT_EQ(NearbyUnitWeight(a, target, 0), 3 + 2);
}

TEST_F(AirStrikeTest, ChooseAirTargetAvoidsEnemiesAmongItsOwnTroops) {
  // Two enemies at the same distance from the plotted hex: one among the
  // aircraft's own infantry (on foot, or riding carriers that stand there),
  // one among its own kind.
  for (const bool aboard : {false, true}) {
    SCOPED_TRACE(aboard ? "own infantry aboard carriers" : "own infantry on foot");
    battle->Reset(airtest::kMapWidth, airtest::kMapHeight);
    const int16_t mixed = battle->AddUnit(1, kClassRifles, 16, 20);
    const int16_t massed = battle->AddUnit(1, kClassRifles, 24, 20);
    for (int y : {19, 21}) {
      battle->AddUnit(1, kClassRifles, 24, y);
      if (!aboard) {
        battle->AddUnit(0, kClassRifles, 16, y);
        continue;
      }
      // The enemy beside the carriers has friends of its own as well.
      battle->AddUnit(1, kClassRifles, 16, y + (y < 20 ? -1 : 1));
      battle->AddUnit(1, kClassRifles, 24, y + (y < 20 ? -1 : 1));
      const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 16, y);
      battle->Board(carrier, battle->AddUnit(0, kClassRifles, 16, y));
    }
    const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
    battle->Unit(a).experience = 150;
    battle->Unit(a).spotter = 1;  // no random widening of the search
    ChooseAirTarget(a);
    EXPECT_EQ(ByValue(gUnit[a].targetX), ByValue(gLoc[massed].x));
    EXPECT_NE(ByValue(gUnit[a].targetX), ByValue(gLoc[mixed].x));
  }
}

TEST_F(AirStrikeTest, ZonesOutsideTheirRangeAreReset) {
  const int16_t a = Aircraft(0, kFighterBomber, 20, 20);
  battle->Unit(a).airEntry = 9;
  battle->Unit(a).airExit = 3;
  ResetAirZones(a);
  EXPECT_EQ(ByValue(gUnit[a].airEntry), 1);
  EXPECT_EQ(ByValue(gUnit[a].airExit), 4);
  EXPECT_EQ(AirEntryDirection(a), gAirZoneHeading[1]);
  EXPECT_EQ(AirExitDirection(a), gAirZoneHeading[4]);
  // A side the computer plays keeps directions in the bytes, chosen by the
  // computer opponent when it has installed its choice.
  gPlayerComputer[0] = 1;
  battle->Unit(a).airEntry = 3;
  EXPECT_EQ(AirEntryDirection(a), 3);
  gSetAirEntryExit = [](int aircraft) {
    gUnit[aircraft].airEntry = 5;
    gUnit[aircraft].airExit = 2;
  };
  EXPECT_EQ(AirEntryDirection(a), 5);
  EXPECT_EQ(AirExitDirection(a), 2);
  gSetAirEntryExit = nullptr;
  gPlayerComputer[0] = 0;
}

}  // namespace
