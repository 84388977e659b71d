#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/class_tables.h"
#include "battle/direct_fire.h"
#include "battle/fire.h"
#include "battle/opfire_filters.h"
#include "battle/penetration.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::StatusCheck;
using battletest::kClassRifles;
using battletest::kClassTank;
using battletest::kClassTruck;

constexpr int kTargetX = 12, kTargetY = 12;

class RifleFire : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    rifle = battle->AddWeapon("Rifle", 1);
    WeaponSlot& w = battle->Weapon(rifle);
    w.warhead = 1;
    w.kill[AMMO_HE] = 3;
    w.accuracy = 60;
    w.range = 8;
    firer = battle->AddUnit(0, kClassRifles, kTargetX - 2, kTargetY);
    target = battle->AddUnit(1, kClassRifles, kTargetX, kTargetY);
    battle->GiveWeapon(firer, 0, rifle, 200, 0);
    gScenario.homeEdge[1] = 1;
    battle->SaveUnits();
  }

  void Restore() {
    battle->RestoreUnits();
    gFiredThisAction = 0;
    gFireBookkept = 0;
    gTargetGone = 0;
    battle->ClearMessages();
  }

  int16_t rifle = -1, firer = -1, target = -1;
};

TEST_F(RifleFire, SquadInTheOpenLosesMoreThanInCover) {
  struct Row {
    const char* name;
    uint32_t flags;
    uint8_t hexesMoved;
    long lost = 0;
  };
  Row rows[] = {{"in the open, moving", 0, 2}, {"in a stone building, still", HEX_STONE_BUILDING, 0}};
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    Restore();  // the fixture's records, not the last shot's
    battle->SetHex(kTargetX, kTargetY, {row.flags, 0, 0, 0});
    battle->Unit(target).hexesMoved = row.hexesMoved;
    battle->SaveUnits();
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      Restore();
      battle->Seed(seed);
      DirectFire(firer, 0, target);
      const UnitRecord& t = gUnit[target];
      ASSERT_EQ(t.men + t.menLost, 8) << "seed " << seed;
      ASSERT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "seed " << seed;
      ASSERT_TRUE(battle->MessagesContain("firing Rifle")) << "seed " << seed;
      row.lost += t.menLost;
    }
  }
  EXPECT_GT(rows[0].lost, 0);
  EXPECT_GT(rows[0].lost, 2 * rows[1].lost);
}

// At one hex a firer of morale 40 and experience 30 that is Pinned panics
// unless a draw below 201 is at most (40 + 30) x 0.75 = 52.
TEST_F(RifleFire, PointBlankPanicRate) {
  battle->Place(firer, kTargetX - 1, kTargetY);
  UnitRecord& f = battle->Unit(firer);
  f.morale = 40;
  f.experience = 30;
  f.suppression = 5;
  f.status = STATUS_PINNED;
  battle->Unit(target).morale = 99;  // stays Ready under the first point of suppression
  battle->SaveUnits();
  constexpr int kShots = 3000;
  int panics = 0;
  battle->Seed(99);
  for (int i = 0; i < kShots; ++i) {
    Restore();
    DirectFire(firer, 0, target);
    if (battle->MessagesContain("Firer Panicked")) ++panics;
  }
  EXPECT_NEAR(panics / double(kShots), 148.0 / 201, 0.03);
}

TEST_F(RifleFire, RefusesBadNumbers) {
  struct Row {
    const char* name;
    int firer, slot, target;
    bool waitingTarget;
  };
  const Row rows[] = {
      {"firer number 1000", 1000, 0, 1, false},
      {"target number 1000", 0, 0, 1000, false},
      {"negative target", 0, 0, -1, false},
      {"weapon place 4", 0, 4, 1, false},
      {"an empty weapon place", 0, 1, 1, false},
      {"a target still to arrive", 0, 0, 1, true},
  };
  battle->SaveUnits();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Restore();
    if (row.waitingTarget) gUnit[target].reinforceTurn = 3;
    const UnitRecord before = gUnit[target];
    DirectFire(row.firer, row.slot, row.target);
    EXPECT_TRUE(battle->MessagesContain("BAD TARGET"));
    EXPECT_EQ(std::memcmp(&before, &gUnit[target], sizeof before), 0);
    EXPECT_EQ(gUnit[firer].ammo[0][AMMO_HE], 200);
  }
}

TEST_F(RifleFire, SpendRoundOnlyForLiveUnitsWithThePreference) {
  struct Row {
    const char* name;
    int unit, slot, kind;
    int16_t preference;
    int expectedRounds;
  };
  const Row rows[] = {
      {"a round spent", 0, 0, AMMO_HE, 1, 199},
      {"preference off", 0, 0, AMMO_HE, 0, 200},
      {"a unit number equal to the unit count", -2, 0, AMMO_HE, 1, 200},
      {"slot 4", 0, 4, AMMO_HE, 1, 200},
      {"kind 4", 0, 0, 4, 1, 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    gUnit[firer].ammo[0][AMMO_HE] = 200;
    // A record past the live units that holds rounds: never charged.
    gUnit[gUnitCount].ammo[0][AMMO_HE] = 200;
    gPref[PREF_AMMO] = row.preference;
    const int unit = row.unit == -2 ? gUnitCount : row.unit;
    SpendRound(unit, row.slot, row.kind);
    EXPECT_EQ(gUnit[unit].ammo[0][AMMO_HE], row.expectedRounds);
  }
}

TEST_F(RifleFire, LearnFromAttackerWidensTheFilter) {
  struct Row {
    const char* name;
    uint8_t firerClass;
    int range;
    uint8_t OpFireFilter::*field;
    uint8_t expected;
  };
  const Row rows[] = {
      {"infantry at 5", kClassRifles, 5, &OpFireFilter::InfEngagementRange, 6},
      {"a soft vehicle at 7", kClassTruck, 7, &OpFireFilter::SoftVehicleEngagementRange, 8},
      // The filter's ranges are bytes: a far shot holds them at the top.
      {"infantry from 300 hexes", kClassRifles, 300, &OpFireFilter::InfEngagementRange, 255},
      {"infantry from 254 hexes", kClassRifles, 254, &OpFireFilter::InfEngagementRange, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetOpFireFilter(target);
    gOpFireFilter[target].on = 1;
    gUnit[firer].unitClass = row.firerClass;
    gUnit[firer].motorised = gClassMoveKind[row.firerClass] != 0;
    gUnit[firer].armour[1][AMMO_AP] = 0;
    LearnFromAttacker(target, firer, row.range, rifle);
    EXPECT_EQ(gOpFireFilter[target].*row.field, row.expected);
  }
  // An aircraft lifts the hold on anti-aircraft fire.
  gOpFireFilter[target].AAAHold = 1;
  gUnit[firer].moveClass = 7;
  LearnFromAttacker(target, firer, 3, rifle);
  EXPECT_EQ(gOpFireFilter[target].AAAHold, 0);
}

TEST_F(RifleFire, EngagementRangeNeverWraps) {
  // A firer far beyond the map edge, as off-map support stands.
  gLoc[firer].x = 400;
  gLoc[firer].y = kTargetY;
  battle->Unit(target).fireRangeLimit = 10;
  battle->Seed(1);
  DirectFire(firer, 0, target);
  EXPECT_EQ(gUnit[target].fireRangeLimit, 255);
}

TEST_F(RifleFire, OffMapTargetHexAndScatterHex) {
  struct OffMapRow {
    uint8_t homeEdge;
    int16_t x;
    int16_t expectedX, expectedY;
  };
  const OffMapRow offMap[] = {
      {0, 30, 1, 12}, {1, 30, 23, 12}, {1, 24, 23, 12}, {1, 10, 10, 7},  // on the map: unchanged
  };
  for (const OffMapRow& row : offMap) {
    gScenario.homeEdge[0] = row.homeEdge;
    int16_t x = row.x, y = 7;
    OffMapTargetHex(firer, &x, &y);
    EXPECT_EQ(x, row.expectedX);
    EXPECT_EQ(y, row.expectedY);
  }
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    battle->Seed(seed);
    int16_t x = 0, y = 0;
    ScatterHex(1, 12, 12, &x, &y);
    EXPECT_EQ(HexDistance(12, 12, x, y), 1);
    ScatterHex(5, 0, 5, &x, &y);  // the border ring is off the map: no steps
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 5);
    ScatterHex(3, -4, 40, &x, &y);  // held inside the map
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 23);
  }
}

TEST_F(RifleFire, CanDefeatThinnestArmourCountsTheTopFromAbove) {
  const int16_t gun = battle->AddWeapon("Gun", 6);
  WeaponSlot& w = battle->Weapon(gun);
  w.warhead = 2;
  w.penetration[AMMO_AP] = 10;
  w.range = 40;
  const int16_t tank = battle->AddUnit(1, kClassTank, 16, 12);
  for (int loc = 0; loc < 9; ++loc) battle->Unit(tank).armour[loc][AMMO_AP] = 30;
  battle->Unit(tank).armour[8][AMMO_AP] = 2;
  battle->Seed(4);
  EXPECT_FALSE(CanDefeatThinnestArmour(gun, 2, AMMO_AP, firer, tank));
  battle->Hex(kTargetX - 2, kTargetY).height = 20;  // the firer looks down on the tank
  battle->Seed(4);
  EXPECT_TRUE(CanDefeatThinnestArmour(gun, 2, AMMO_AP, firer, tank));
}

// An anti-radiation missile may make a radar shut down for the turn: it then
// fires no more, and keeps its radar unless the 1 per cent shot still hits.
TEST_F(RifleFire, AntiRadiationMissileSilencesRadar) {
  const int16_t arm = battle->AddWeapon("ARM", 16);
  WeaponSlot& w = battle->Weapon(arm);
  w.warhead = 4;
  w.penetration[AMMO_HE] = 10;
  w.kill[AMMO_HE] = 4;
  w.accuracy = 60;
  w.range = 30;
  const int16_t radar = battle->AddUnit(1, kClassTruck, kTargetX + 2, kTargetY);
  UnitRecord& r = battle->Unit(radar);
  r.fireControl = 150;
  r.ew = 50;
  r.experience = 200;
  battle->GiveWeapon(firer, 1, arm, 10, 0);
  gUnit[firer].ew = 0;
  battle->SaveUnits();
  int silenced = 0, knockedOut = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Restore();
    battle->Seed(seed);
    DirectFire(firer, 1, radar);
    const UnitRecord& t = gUnit[radar];
    ASSERT_TRUE(battle->MessagesContain("RADAR shuts down")) << "seed " << seed;
    ASSERT_EQ(t.shotsFired, 9) << "seed " << seed;
    if (t.fireControl == 0) ++knockedOut;
    ++silenced;
  }
  EXPECT_EQ(silenced, 200);
  EXPECT_LT(knockedOut, 10);
}

// Which shots hit, told by the hit-experience award (no other rule of a
// direct-fire shot calls it); the test puts back the hook it found.
int gHitAwards = 0;
void CountHitAward(int) { ++gHitAwards; }

class HitAwardCounter {
 public:
  HitAwardCounter() : saved_(gAwardHitExperience) { gAwardHitExperience = CountHitAward; }
  ~HitAwardCounter() { gAwardHitExperience = saved_; }
  HitAwardCounter(const HitAwardCounter&) = delete;
  HitAwardCounter& operator=(const HitAwardCounter&) = delete;

 private:
  ExperienceAwardFn saved_;
};

// A shell of warhead 8 bursts with a radius of 2. A hit keeps the rule for a
// unit target, under which a firer within the radius shrinks it to 1; a miss
// bursts as a shell at the hex and keeps the full radius. A bystander two
// hexes beyond the target tells which radius the burst had.
TEST_F(RifleFire, MissedShellBurstsWithTheFullRadius) {
  const int16_t gun = battle->AddWeapon("Gun", 6);
  WeaponSlot& w = battle->Weapon(gun);
  w.warhead = 8;
  w.kill[AMMO_HE] = 10;
  w.accuracy = 10;
  w.range = 10;
  battle->GiveWeapon(firer, 1, gun, 200, 0);
  const int16_t bystander = battle->AddUnit(1, kClassRifles, kTargetX + 2, kTargetY);
  battle->Unit(bystander).morale = 99;
  ASSERT_EQ(HexDistance(kTargetX, kTargetY, kTargetX + 2, kTargetY), 2);
  battle->SaveUnits();
  struct Row {
    const char* name;
    int firerX;
    bool bystanderCaughtOnHit;
  };
  const Row rows[] = {
      {"firer within the radius", kTargetX - 2, false},
      {"firer beyond the radius", kTargetX - 3, true},
  };
  HitAwardCounter counter;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Restore();
    battle->Place(firer, row.firerX, kTargetY);
    gUnit[firer].order = target;  // as the fire order leaves it
    battle->SaveUnits();
    int hits = 0, misses = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
      Restore();
      battle->Seed(seed);
      gHitAwards = 0;
      DirectFire(firer, 1, target);
      const bool hit = gHitAwards > 0;
      (hit ? hits : misses) += 1;
      const bool caught = gUnit[bystander].suppression > 0;
      ASSERT_EQ(caught, hit ? row.bystanderCaughtOnHit : true)
          << "seed " << seed << (hit ? " hit" : " missed");
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
  }
}

// A bombing pass turns the firer's order into an attack on the hex, so a bomb
// that misses no longer spares the unit it was dropped on: its blast may
// still take men from it. A hit leaves the blast to the others.
TEST_F(RifleFire, MissedBombCanStillCatchItsTarget) {
  const int16_t bomb = battle->AddWeapon("Bomb", 11);
  WeaponSlot& w = battle->Weapon(bomb);
  w.warhead = 8;
  w.kill[AMMO_HE] = 12;
  w.accuracy = 20;
  w.range = 1;
  const int16_t plane = battle->AddUnit(0, 44, kTargetX - 3, kTargetY);
  battle->GiveWeapon(plane, 0, bomb, 4, 0);
  gUnit[plane].order = target;
  gUnit[plane].experience = 20;  // a poor aim: plenty of misses
  battle->SaveUnits();
  HitAwardCounter counter;
  int misses = 0, missesThatTookMen = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Restore();
    battle->Seed(seed);
    gHitAwards = 0;
    DirectFire(plane, 0, target);
    ASSERT_EQ(+gUnit[plane].order, ORDER_ATTACK_HEX) << "seed " << seed;
    if (gHitAwards > 0) continue;
    ++misses;
    if (gUnit[target].menLost > 0) ++missesThatTookMen;
  }
  EXPECT_GT(misses, 50);
  EXPECT_GT(missesThatTookMen, 0);
}

// A nested fire action inside a shot (reaction fire during a retreat) sets
// the per-action flags for itself; the outer shot gets its own back.
TEST(FireFlagsScope, NestedFireLeavesTheOuterShotsFlags) {
  gFiredThisAction = 1;
  gFireBookkept = 1;
  gTargetGone = 1;
  gLastAmmoKind = AMMO_AP;
  gShotRange = 4;
  gThreatUnit = 7;
  gCombatOccurred = 0;
  {
    FireFlagsScope outer;
    gFiredThisAction = 0;
    gFireBookkept = 0;
    gTargetGone = 0;
    gLastAmmoKind = AMMO_HE;
    gShotRange = 11;
    gThreatUnit = 3;
    gCombatOccurred = 1;
  }
  EXPECT_EQ(gFiredThisAction, 1);
  EXPECT_EQ(gFireBookkept, 1);
  EXPECT_EQ(gTargetGone, 1);
  EXPECT_EQ(gLastAmmoKind, AMMO_AP);
  EXPECT_EQ(gShotRange, 4);
  EXPECT_EQ(gThreatUnit, 7);
  EXPECT_EQ(gCombatOccurred, 1);
  gThreatUnit = -1;
  gFiredThisAction = gFireBookkept = gTargetGone = gCombatOccurred = 0;
}

}  // namespace
