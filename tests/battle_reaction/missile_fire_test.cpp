// Missile fire: the target's defences in their order (active protection,
// defensive ECM, evasion), the radar shut-down, aircraft already going down,
// and the flight of a helicopter under fire.
#include "battle/missile_fire.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/fire.h"
#include "battle/weapon_choice.h"
#include "world/map_objects.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

constexpr int kFirerX = 5, kY = 12, kTargetX = 13;
constexpr uint8_t kInfantryAtgm = 206;
constexpr uint8_t kInfantrySam = 29;
constexpr uint8_t kFighterBomber = 44;

class MissileTest : public FacingSidesTest {
 protected:
  int16_t Missile(const char* name, uint8_t cls) {
    const int16_t w = battle->AddWeapon(name, cls);
    WeaponSlot& s = battle->Weapon(w);
    s.warhead = 6;
    s.range = 40;
    s.range2 = 1;
    s.accuracy = 70;
    s.penetration[AMMO_HEAT] = 80;
    s.penetration[AMMO_HE] = 10;
    s.kill[AMMO_HE] = 6;
    s.kill[AMMO_HEAT] = 6;
    return w;
  }

  void Build(uint8_t firerClass, int16_t weapon, uint8_t targetClass) {
    firer = battle->AddUnit(0, firerClass, kFirerX, kY);
    battle->GiveWeapon(firer, 0, weapon, 50, 50);
    gUnit[firer].ammo[0][AMMO_HEAT] = 50;
    gUnit[firer].rateOfFire = 10;
    target = battle->AddUnit(1, targetClass, kTargetX, kY);
    UnitRecord& t = gUnit[target];
    for (int loc = 0; loc < 9; ++loc) t.armour[loc][AMMO_AP] = t.armour[loc][AMMO_HEAT] = 20;
    t.armour[0][AMMO_HE] = 40;  // an aircraft's durability
    t.armour[1][AMMO_HE] = 0;
    t.morale = 99;
    saved[0] = gUnit[firer];
    saved[1] = gUnit[target];
    savedLoc[0] = gLoc[firer];
    savedLoc[1] = gLoc[target];
  }

  // One shot from the saved state, for the seed.
  void Shoot(uint32_t seed, const std::function<void()>& prepare = {}) {
    gUnit[firer] = saved[0];
    gUnit[target] = saved[1];
    PlaceObject(firer, savedLoc[0].x, savedLoc[0].y);
    PlaceObject(target, savedLoc[1].x, savedLoc[1].y);
    gLoc[firer].hidden = savedLoc[0].hidden;
    gLoc[target].hidden = savedLoc[1].hidden;
    gLoc[target].altitude = savedLoc[1].altitude;
    gUnit[firer].order = target;
    gFiredThisAction = gFireBookkept = gCombatOccurred = 0;
    if (prepare) prepare();
    battle->ClearMessages();
    battle->Seed(seed);
    MissileFire(firer, 0, target);
  }

  int16_t firer = -1, target = -1;
  UnitRecord saved[2]{};
  MapObject savedLoc[2]{};
};

// ARENA triggers with 70 % (+20 for a visible firer) and defeats the missile
// with 60 % (+20 for a visible firer, or a hidden one seen by VIRSS while its
// vision is below 40); each use costs a shot, and VIRSS loses the rest when
// 2 or less would be left.
TEST_F(MissileTest, ActiveProtectionRates) {
  Build(kInfantryAtgm, Missile("ATGM", 13), kClassTank);
  struct Row {
    const char* name;
    uint8_t ew;
    bool firerHidden;
    uint8_t firerVision;
    double trigger, defeat;
    const char* system;
    int ewAfter;
  } rows[] = {
      {"ARENA, visible firer", 2, false, 60, 0.90, 0.80, "ARENA Defence System", 1},
      {"ARENA, hidden firer", 1, true, 60, 0.70, 0.60, "ARENA Defence System", 0},
      {"VIRSS of one shot", 3, false, 60, 0.90, 0.80, "VIRSS", 0},
      {"VIRSS of two shots", 4, false, 60, 0.90, 0.80, "VIRSS", 3},
      {"VIRSS, hidden firer of short sight", 3, true, 30, 0.70, 0.80, "VIRSS", 0},
  };
  constexpr int kShots = 1500;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int triggered = 0, defeated = 0;
    for (int seed = 1; seed <= kShots; ++seed) {
      Shoot(static_cast<uint32_t>(seed), [&] {
        gUnit[target].ew = r.ew;
        gLoc[firer].hidden = r.firerHidden;
        gUnit[firer].vision = r.firerVision;
      });
      const bool fired = battle->MessagesContain(r.system);
      if (fired) {
        ++triggered;
        if (battle->MessagesContain("defeats Missile")) ++defeated;
        ASSERT_EQ(gUnit[target].ew, r.ewAfter) << "seed " << seed;
        // A defeated missile never hits.
        if (battle->MessagesContain("defeats Missile")) {
          ASSERT_TRUE(battle->MessagesContain("Hit Chance 1%"));
        }
      } else {
        ASSERT_EQ(gUnit[target].ew, r.ew) << "seed " << seed;
      }
    }
    EXPECT_NEAR(triggered / double(kShots), r.trigger, 0.035);
    EXPECT_NEAR(defeated / double(triggered), r.defeat, 0.04);
  }
}

// A SAM against an aircraft with ECM: the difference of the two ECM draws is
// always positive against a firer without ECM, so the 86 % gate alone
// decides.
TEST_F(MissileTest, DefensiveEcmRate) {
  Build(kInfantrySam, Missile("SAM", 12), kClassHelicopter);
  gUnit[target].aircraft = 1;
  gLoc[target].altitude = 30;
  savedLoc[1] = gLoc[target];
  saved[1] = gUnit[target];
  struct Row {
    uint8_t ew;
    double rate;
  } rows[] = {{6, 0.86}, {0, 0.0}};
  constexpr int kShots = 1500;
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.ew));
    int lowered = 0;
    for (int seed = 1; seed <= kShots; ++seed) {
      Shoot(static_cast<uint32_t>(seed), [&] { gUnit[target].ew = r.ew; });
      if (battle->MessagesContain("defensive ECM lowers accuracy")) ++lowered;
    }
    EXPECT_NEAR(lowered / double(kShots), r.rate, 0.03);
  }
}

// Evasion needs a target that can move: never when it is dug in, has no
// speed or is Retreating; some of the time for a tank moving in the open.
TEST_F(MissileTest, EvasionOnlyForTargetsThatCanMove) {
  Build(kInfantryAtgm, Missile("ATGM", 13), kClassTank);
  struct Row {
    const char* name;
    std::function<void()> set;
    bool evades;
  } rows[] = {
      {"moving in the open", [] {}, true},
      {"dug in", [&] { gUnit[target].dugIn = 1; }, false},
      {"without speed", [&] { gUnit[target].speed = 0; }, false},
      {"Retreating",
       [&] {
         gUnit[target].suppression = 50;
         gUnit[target].morale = 30;
         gUnit[target].status = STATUS_ROUTED;
       },
       false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int evaded = 0;
    for (int seed = 1; seed <= 600; ++seed) {
      Shoot(static_cast<uint32_t>(seed), r.set);
      if (battle->MessagesContain("evading missile")) {
        ++evaded;
        ASSERT_TRUE(battle->MessagesContain("Defensive manoeuvre lowers missile accuracy"));
      }
    }
    if (r.evades) {
      EXPECT_GT(evaded, 30);
      EXPECT_LT(evaded, 500);
    } else {
      EXPECT_EQ(evaded, 0);
    }
  }
}

TEST_F(MissileTest, ArmAgainstAWatchfulRadarCrew) {
  const int16_t arm = Missile("ARM", 16);
  Build(kInfantryAtgm, arm, kClassTank);
  saved[0].ew = 1;
  saved[1].ew = 5;
  saved[1].experience = 125;  // always above the draw below 120
  saved[1].fireControl = 120;
  Shoot(3);
  EXPECT_TRUE(battle->MessagesContain("RADAR shuts down"));
  EXPECT_EQ(gUnit[target].shotsFired, 9);
}

// An aircraft already going down is not fired at again, but the action still
// counts as combat.
TEST_F(MissileTest, AircraftGoingDownIsNotEngagedAgain) {
  Build(kInfantrySam, Missile("SAM", 12), kFighterBomber);
  saved[1].aircraft = 1;
  saved[1].damage = 40;
  Shoot(1);
  EXPECT_EQ(gCombatOccurred, 1);
  EXPECT_EQ(gUnit[firer].ammo[0][AMMO_HE], saved[0].ammo[0][AMMO_HE]);
  EXPECT_FALSE(battle->MessagesContain("Hit Chance"));
  EXPECT_EQ(gFiredThisAction, 0);
}

TEST_F(MissileTest, HitsDamageAnAirborneHelicopter) {
  Build(kInfantrySam, Missile("SAM", 12), kClassHelicopter);
  saved[1].aircraft = 1;
  savedLoc[1].altitude = 30;
  int damaged = 0;
  for (int seed = 1; seed <= 300; ++seed) {
    Shoot(static_cast<uint32_t>(seed), [] { gEvasiveMove = 1; });  // keep it in place
    const int damage = gUnit[target].damage;
    ASSERT_GE(damage, 0);
    if (damage > 0) {
      ++damaged;
      ASSERT_TRUE(
          battle->MessagesContain(std::string(gUnit[target].name) + " hit by " + gUnit[firer].name))
          << "seed " << seed;
      ASSERT_TRUE(battle->MessagesContain("damaged (")) << "seed " << seed;
    }
  }
  gEvasiveMove = 0;
  EXPECT_GT(damaged, 10);
}

TEST_F(MissileTest, EvasiveActionFleesTowardsTheHomeEdge) {
  Build(kInfantrySam, Missile("SAM", 12), kClassHelicopter);
  struct Row {
    const char* name;
    uint8_t unitClass;
    uint8_t noAtgm;
    bool flees;
  } rows[] = {
      {"helicopter", kClassHelicopter, 0, true},
      {"fixed wing", kClassLightAircraft, 0, false},
      {"while missiles may not answer", kClassHelicopter, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    gUnit[target] = saved[1];
    gUnit[target].unitClass = r.unitClass;
    gUnit[target].movesUsed = 2;
    gUnit[target].suppression = 3;
    PlaceObject(target, kTargetX, kY);
    gNoAtgmReaction = r.noAtgm;
    battle->ClearMessages();
    battle->Seed(7);
    TakeEvasiveAction(target);
    gNoAtgmReaction = 0;
    EXPECT_EQ(gEvasiveMove, 0);
    if (r.flees) {
      EXPECT_TRUE(battle->MessagesContain("TAKES EVASIVE ACTION !!!"));
      EXPECT_GT(ByValue(gLoc[target].x), kTargetX);  // side 1's home edge is the high columns
      EXPECT_EQ(gUnit[target].movesUsed, 5);
      EXPECT_EQ(gUnit[target].status, STATUS_READY);
      EXPECT_BATTLE_INVARIANTS(*battle);
    } else {
      EXPECT_EQ(battle->Messages().size(), 0u);
      EXPECT_EQ(ByValue(gLoc[target].x), kTargetX);
      EXPECT_EQ(gUnit[target].movesUsed, 2);
    }
  }
}

}  // namespace
}  // namespace battletest
