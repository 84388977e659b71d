// Facing reactions: a vehicle fired at turns hull and turret to its firer
// and may fire its smoke dischargers; a unit on foot turns only towards a
// firer it cannot see. Both are chances by distance and experience.
#include <gtest/gtest.h>

#include "battle/facing_reactions.h"
#include "battle/fire.h"
#include "battle/missile_fire.h"
#include "tests/support/battle_harness.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/units.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;
using battletest::kClassMortar;
using battletest::kClassRifles;
using battletest::kClassTank;

class FacingTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The vehicle at (5, 12) looks east (direction 0); the firer stands
    // `range` hexes west of it.
    target = battle->AddUnit(0, kClassTank, 5, 12);
    firer = battle->AddUnit(1, kClassTank, 15, 12);
    ASSERT_TRUE(gClassCategory[kClassTank] == 1 || gClassCategory[kClassTank] == 2);
  }
  void FaceAway() {
    gLoc[target].facing = 0;
    gLoc[target].turretFacing = 0;
    gUnit[target].hullBearing = 0;
    gUnit[target].turretBearing = 0;
  }
  int16_t target = -1, firer = -1;
};

// Experience 100 gives t = 50; at 10 hexes (undamaged, firer seen) the tank
// turns exactly when RollDie (125) comes below 50.
TEST_F(FacingTest, VehicleTurnsByTheReactionRoll) {
  ASSERT_EQ(HexDistance(5, 12, 15, 12), 10);
  gUnit[target].experience = 100;
  const int16_t dir = HexDirections(nullptr, 5, 12, 15, 12);
  const int16_t away = static_cast<int16_t>((dir + 3) % 6);
  int turned = 0, stayed = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    RandomSeed(seed);
    const bool expected = RollDie(125) < 50;
    gLoc[target].facing = away;
    gLoc[target].turretFacing = away;
    RandomSeed(seed);
    VehicleFaceFirer(target, firer);
    const bool now = ByValue(gLoc[target].turretFacing) == dir;
    EXPECT_EQ(now, expected) << "seed " << seed;
    if (now) {
      ++turned;
      EXPECT_EQ(ByValue(gLoc[target].facing), dir);
      EXPECT_EQ(ByValue(gUnit[target].hullBearing), HexBearing(5, 12, 15, 12));
      EXPECT_EQ(ByValue(gUnit[target].turretBearing), HexBearing(5, 12, 15, 12));
    } else {
      ++stayed;
    }
  }
  EXPECT_GT(turned, 0);
  EXPECT_GT(stayed, 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Experience counts only to 120: 130 and 140 react alike, seed for seed.
TEST_F(FacingTest, ExperienceStopsCountingAt120) {
  battle->Place(firer, 9, 12);
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    bool turned[2];
    for (int i = 0; i < 2; ++i) {
      FaceAway();
      gLoc[target].facing = 3;
      gLoc[target].turretFacing = 3;
      gUnit[target].experience = i == 0 ? 130 : 140;
      RandomSeed(seed);
      VehicleFaceFirer(target, firer);
      turned[i] = ByValue(gLoc[target].turretFacing) != 3;
    }
    EXPECT_EQ(turned[0], turned[1]) << "seed " << seed;
  }
}

TEST_F(FacingTest, NoTurnWhenDistanceDoesNotExceedDamageOrWhenBroken) {
  gUnit[target].experience = 140;
  struct Case {
    const char* what;
    int fx;
    int16_t damage;
    uint8_t status;
    uint8_t firerClass;
  } cases[] = {
      {"same hex", 5, 0, STATUS_READY, kClassTank},
      {"distance 3, damage 3", 8, 3, STATUS_READY, kClassTank},
      {"retreating", 9, 0, STATUS_RETREATING, kClassTank},
      {"routed", 9, 0, STATUS_ROUTED, kClassTank},
      {"fighter-bomber", 9, 0, STATUS_READY, 44},
      {"level bomber", 9, 0, STATUS_READY, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Place(firer, c.fx, 12);
    gUnit[target].damage = c.damage;
    gUnit[target].status = c.status;
    gUnit[firer].unitClass = c.firerClass;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      FaceAway();
      gLoc[target].facing = 3;
      gLoc[target].turretFacing = 3;
      RandomSeed(seed);
      VehicleFaceFirer(target, firer);
      ASSERT_EQ(ByValue(gLoc[target].turretFacing), 3) << "seed " << seed;
    }
  }
}

// A unit that cannot turn its hull (speed 0) turns its turret only.
TEST_F(FacingTest, SpeedZeroTurnsOnlyTheTurret) {
  gUnit[target].speed = 0;
  gUnit[target].experience = 140;
  battle->Place(firer, 8, 12);
  int turned = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    gLoc[target].facing = 3;
    gLoc[target].turretFacing = 3;
    gUnit[target].hullBearing = 180;
    RandomSeed(seed);
    VehicleFaceFirer(target, firer);
    if (ByValue(gLoc[target].turretFacing) != 3) ++turned;
    ASSERT_EQ(ByValue(gLoc[target].facing), 3);
    ASSERT_EQ(ByValue(gUnit[target].hullBearing), 180);
  }
  EXPECT_GT(turned, 0);
}

// Smoke comes only from a vehicle with salvoes left, not held back, at
// more than one hex, against a firer without thermal sights.
TEST_F(FacingTest, DischargersAnswerOnlyFirersWithoutThermalSights) {
  gUnit[target].experience = 140;
  battle->Place(firer, 9, 12);
  struct Case {
    const char* what;
    uint8_t vision, held;
    bool mayFire;
  } cases[] = {
      {"plain sights", 10, 0, true},
      {"thermal sights", 40, 0, false},
      {"dischargers held", 10, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gUnit[firer].vision = c.vision;
    gUnit[target].dischargersHeld = c.held;
    int fired = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
      gUnit[target].smokeDischargers = 3;
      gUnit[target].stayThisTurn = 0;
      gTargetSmoked = 0;
      gCombatOccurred = 0;
      FaceAway();
      gLoc[target].turretFacing = 3;
      RandomSeed(seed);
      VehicleFaceFirer(target, firer);
      if (gUnit[target].smokeDischargers == 3) {
        EXPECT_EQ(gTargetSmoked, 0);
        continue;
      }
      ++fired;
      EXPECT_EQ(gUnit[target].smokeDischargers, 2);
      EXPECT_EQ(gUnit[target].stayThisTurn, 1);
      EXPECT_EQ(gTargetSmoked, 1);
      EXPECT_EQ(gCombatOccurred, 1);
      EXPECT_NE(ByValue(gLoc[target].turretFacing), 3) << "smoke follows the turn";
    }
    if (c.mayFire)
      EXPECT_GT(fired, 0);
    else
      EXPECT_EQ(fired, 0);
  }
}

// A soldier turns only towards a firer he cannot see, two hexes away or
// more; a vehicle or a routed unit never does this way.
TEST_F(FacingTest, UnitOnFootTurnsOnlyTowardsHiddenFirers) {
  const int16_t soldier = battle->AddUnit(0, kClassRifles, 5, 14);
  gUnit[soldier].experience = 120;
  battle->Place(firer, 7, 14);
  ASSERT_EQ(HexDistance(5, 14, 7, 14), 2);
  ASSERT_EQ(HexDistance(5, 14, 6, 14), 1);
  struct Case {
    const char* what;
    uint8_t hidden, status;
    int fx;
    bool mayTurn;
  } cases[] = {
      {"visible firer", 0, STATUS_READY, 7, false},
      {"hidden firer, two hexes", 1, STATUS_READY, 7, true},
      {"hidden firer, next hex", 1, STATUS_READY, 6, false},
      {"routed", 1, STATUS_ROUTED, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Place(firer, c.fx, 14);
    gLoc[firer].hidden = c.hidden;
    gUnit[soldier].status = c.status;
    int turned = 0;
    constexpr int kTrials = 400;
    for (uint32_t seed = 1; seed <= kTrials; ++seed) {
      gLoc[soldier].facing = 3;
      gLoc[soldier].turretFacing = 3;
      RandomSeed(seed);
      UnitFaceFirer(soldier, firer);
      if (ByValue(gLoc[soldier].turretFacing) != 3) ++turned;
    }
    if (!c.mayTurn) {
      EXPECT_EQ(turned, 0);
    } else {
      // About a quarter pass the chances before the reaction roll, which at
      // t 60 and two hexes passes about half.
      EXPECT_GT(turned, kTrials * 6 / 100);
      EXPECT_LT(turned, kTrials * 20 / 100);
    }
  }
  // A vehicle is left to its own rule.
  gLoc[firer].hidden = 1;
  battle->Place(firer, 8, 12);
  gUnit[target].experience = 140;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    gLoc[target].turretFacing = 3;
    RandomSeed(seed);
    UnitFaceFirer(target, firer);
    ASSERT_EQ(ByValue(gLoc[target].turretFacing), 3);
  }
}

TEST_F(FacingTest, StartUpInstallsTheFacingHooks) {
  EXPECT_EQ(gUnitFaceFirer, &UnitFaceFirer);
  EXPECT_EQ(gVehicleFaceFirer, &VehicleFaceFirer);
  // A towed gun on foot turns its turret towards a hidden firer too.
  const int16_t gun = battle->AddUnit(0, kClassMortar, 5, 16);
  gUnit[gun].speed = 0;
  gUnit[gun].motorised = 0;
  gUnit[gun].experience = 120;
  battle->Place(firer, 8, 16);
  gLoc[firer].hidden = 1;
  int turned = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    gLoc[gun].facing = 3;
    gLoc[gun].turretFacing = 3;
    RandomSeed(seed);
    gUnitFaceFirer(gun, firer);
    ASSERT_EQ(ByValue(gLoc[gun].facing), 3);
    if (ByValue(gLoc[gun].turretFacing) != 3) ++turned;
  }
  EXPECT_GT(turned, 0);
}

// Through the fire rules: a guided missile at a tank makes the tank turn
// to the firer, and now and then answer with its dischargers.
class MissileFacingTest : public battletest::FacingSidesTest {};

TEST_F(MissileFacingTest, AVehicleShotAtTurnsAndSmokes) {
  const int16_t weapon = battle->AddWeapon("ATGM", 13);
  WeaponSlot& w = battle->Weapon(weapon);
  w.warhead = 6;
  w.range = 40;
  w.range2 = 1;
  w.accuracy = 70;
  w.penetration[AMMO_HEAT] = 10;
  w.kill[AMMO_HEAT] = 1;
  const int16_t firer = battle->AddUnit(0, 206, 5, 12);  // infantry missile team
  const int16_t tank = battle->AddUnit(1, kClassTank, 13, 12);
  const int16_t dir = HexDirections(nullptr, 13, 12, 5, 12);
  const UnitRecord keptFirer = gUnit[firer];
  int turned = 0, smoked = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    gUnit[firer] = keptFirer;
    battle->GiveWeapon(firer, 0, weapon, 50, 50);
    gUnit[firer].ammo[0][AMMO_HEAT] = 50;
    gUnit[firer].order = tank;
    UnitRecord& t = gUnit[tank];
    for (int loc = 0; loc < 9; ++loc) t.armour[loc][AMMO_AP] = t.armour[loc][AMMO_HEAT] = 250;
    t.status = STATUS_READY;
    t.suppression = 0;
    t.morale = 99;
    t.experience = 140;
    t.damage = 0;
    t.smokeDischargers = 2;
    t.stayThisTurn = 0;
    gLoc[tank].facing = 3;
    gLoc[tank].turretFacing = 3;
    gLoc[firer].hidden = 1;
    gFiredThisAction = gFireBookkept = gCombatOccurred = 0;
    battle->Seed(seed);
    MissileFire(firer, 0, tank);
    if (ByValue(gLoc[tank].turretFacing) == dir) ++turned;
    if (gUnit[tank].smokeDischargers < 2) {
      ++smoked;
      EXPECT_EQ(gUnit[tank].stayThisTurn, 1);
    }
  }
  EXPECT_GT(turned, 0);
  EXPECT_GT(smoked, 0);
  EXPECT_LE(smoked, turned) << "smoke only from a vehicle that turned";
}

}  // namespace
