// Close assault: infantry against an adjacent vehicle or fortification, its
// three outcomes, the refusals, and the panic of a unit whose nerve fails.
#include "battle/close_assault.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/fire.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// The attacker's hex; the defender is placed on kX + 1, kY, the hex east of it, and Run puts both
// units back on these hexes before every seed.
constexpr int kX = 10, kY = 12;
// The unit class the fortification row writes into the defender in place of kClassTank.
constexpr uint8_t kFortification = 0;

// A rifle squad with anti-tank grenades next to an enemy tank east of it.
class AssaultTest : public FacingSidesTest {
 protected:
  void SetUp() override {
    FacingSidesTest::SetUp();
    // The attacker ends up with the rifle in weapon place 0 with 100 rounds and the grenade in
    // place 1, whose six HEAT rounds are set through ammo[1] below rather than through GiveWeapon.
    const int16_t rifle = battle->AddWeapon("Rifle", 1);
    battle->Weapon(rifle).range = 8;
    battle->Weapon(rifle).warhead = 1;
    battle->Weapon(rifle).kill[AMMO_HE] = 3;
    const int16_t grenade = battle->AddWeapon("AT Grenade", 2);
    WeaponSlot& g = battle->Weapon(grenade);
    g.range = 1;
    g.warhead = 5;
    g.penetration[AMMO_HEAT] = 30;
    attacker = battle->AddUnit(0, kClassRifles, kX, kY);
    battle->GiveWeapon(attacker, 0, rifle, 100, 0);
    battle->GiveWeapon(attacker, 1, grenade, 0, 0);
    UnitRecord& a = gUnit[attacker];
    a.ammo[1][AMMO_HEAT] = 6;
    a.morale = 80;
    a.experience = 70;
    a.rateOfFire = 10;
    defender = battle->AddUnit(1, kClassTank, kX + 1, kY);
    UnitRecord& d = gUnit[defender];
    // Every one of the nine armour locations gets 6 against AP and HEAT; location 0 is then raised
    // to 10 and location 8 cut to 2. Other tests zero location 8 (open-topped) or location 1 (no
    // hull side).
    for (int loc = 0; loc < 9; ++loc) d.armour[loc][AMMO_AP] = d.armour[loc][AMMO_HEAT] = 6;
    d.armour[0][AMMO_AP] = 10;
    d.armour[8][AMMO_AP] = 2;
    d.men = 4;
    d.morale = 99;
    // The copies are taken only after every field is set, because Run and the failed-assault test
    // restore both units from them.
    saved[0] = gUnit[attacker];
    saved[1] = gUnit[defender];
  }

  struct Tally {
    // Counts per outcome over all seeds; other collects seeds that printed none of the three
    // outcome messages, which is where refusals land.
    int destroyed = 0, immobilised = 0, failed = 0, other = 0;
  };

  // Each seed starts from the saved units, their hexes, visible units and cleared combat flags, so
  // nothing carries over between seeds. prepare runs after that reset, so a row's change applies
  // to every seed. The outcome is read from the messages, tried in the order destroyed,
  // immobilised, fails.
  Tally Run(int seeds, const std::function<void()>& prepare = {}) {
    Tally t;
    for (int seed = 1; seed <= seeds; ++seed) {
      gUnit[attacker] = saved[0];
      gUnit[defender] = saved[1];
      PlaceObject(attacker, kX, kY);
      PlaceObject(defender, kX + 1, kY);
      gLoc[attacker].hidden = gLoc[defender].hidden = 0;
      gCombatOccurred = gTargetGone = 0;
      if (prepare) prepare();
      battle->ClearMessages();
      // Seeding after prepare and the message clear means seed n gives the same dice in every row
      // and every Run call.
      battle->Seed(static_cast<uint32_t>(seed));
      CloseAssault(attacker, defender, 1);
      const UnitRecord& d = gUnit[defender];
      if (battle->MessagesContain("DESTROYED *****")) {
        ++t.destroyed;
        EXPECT_GE(d.status, STATUS_DESTROYED) << "seed " << seed;
        EXPECT_EQ(d.men, 0) << "seed " << seed;
      } else if (battle->MessagesContain("IMMOBILISED >>>>>")) {
        ++t.immobilised;
        EXPECT_EQ(d.speed, 0) << "seed " << seed;
        // An immobilisation adds exactly one to the defender's damage count relative to the saved
        // copy.
        EXPECT_EQ(ByValue(d.damage), saved[1].damage + 1) << "seed " << seed;
      } else if (battle->MessagesContain("Assault Fails")) {
        ++t.failed;
        // Every weapon place counts the assault's shot and six more: no
        // second assault this turn.
        for (int slot = 0; slot < 4; ++slot)
          EXPECT_EQ(gUnit[attacker].weaponShots[slot], 7) << "slot " << slot;
      } else {
        ++t.other;
      }
      // The invariants are checked after every seed, whatever the outcome.
      EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "seed " << seed;
    }
    return t;
  }

  int16_t attacker = -1, defender = -1;
  UnitRecord saved[2]{};
};

TEST_F(AssaultTest, OutcomesOverSeeds) {
  struct Row {
    const char* name;
    std::function<void()> set;
    bool immobilises;
  } rows[] = {
      {"a tank on the move", [] {}, true},
      {"a tank already immobilised", [&] { gUnit[defender].speed = 0; }, false},
      {"a fortification", [&] { gUnit[defender].unitClass = kFortification; }, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Four hundred seeds per row, so that destroyed, failed and, for a moving tank, immobilised
    // outcomes each turn up at least once.
    const Tally t = Run(400, r.set);
    EXPECT_GT(t.destroyed, 0);
    EXPECT_GT(t.failed, 0);
    if (r.immobilises)
      EXPECT_GT(t.immobilised, 0);
    else
      EXPECT_EQ(t.immobilised, 0);
  }
}

// The chance of a destroyed or immobilised tank rises for a hidden attacker
// and an open-topped vehicle.
TEST_F(AssaultTest, HiddenAttackerAgainstAnOpenVehicleDoesBetter) {
  const Tally plain = Run(400);
  // Both tallies use seeds 1 to 400, so any difference comes only from the hidden flag and the
  // zeroed location-8 armour.
  const Tally favoured = Run(400, [&] {
    gLoc[attacker].hidden = 1;
    gUnit[defender].armour[8][AMMO_AP] = 0;
  });
  EXPECT_GT(favoured.destroyed + favoured.immobilised, plain.destroyed + plain.immobilised);
}

TEST_F(AssaultTest, RefusalsAndFallbacks) {
  struct Row {
    const char* name;
    std::function<void()> set;
  } rows[] = {
      {"first weapon fired 6 shots", [&] { gUnit[attacker].weaponShots[0] = 6; }},
      {"an aircraft", [&] { gUnit[defender].unitClass = kClassHelicopter; }},
      {"no hull-side armour: fired at instead", [&] { gUnit[defender].armour[1][AMMO_AP] = 0; }},
      {"an attacker of a gun class", [&] { gUnit[attacker].unitClass = kClassMortar; }},
      {"a defender without men", [&] { gUnit[defender].men = 0; }},
      {"the attacker on the map's edge ring", [&] { PlaceObject(attacker, kX, 0); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Tally t = Run(100, r.set);
    EXPECT_EQ(t.destroyed + t.immobilised + t.failed, 0);
    // Run clears the messages before each seed, so this looks only at the last seed's messages.
    EXPECT_FALSE(battle->MessagesContain("ASSAULTING"));
  }
}

// An attacker that fails cannot try again in the same turn.
TEST_F(AssaultTest, AFailedAssaultEndsTheTurnsAssaults) {
  // Only the first seed whose assault fails is used: the second assault runs with no reset and
  // must print nothing and leave the defender's suppression unchanged. If no seed up to 200 fails,
  // the test fails.
  for (int seed = 1; seed <= 200; ++seed) {
    gUnit[attacker] = saved[0];
    gUnit[defender] = saved[1];
    battle->ClearMessages();
    battle->Seed(static_cast<uint32_t>(seed));
    CloseAssault(attacker, defender, 1);
    if (!battle->MessagesContain("Assault Fails")) continue;
    battle->ClearMessages();
    const UnitRecord before = gUnit[defender];
    CloseAssault(attacker, defender, 1);
    EXPECT_TRUE(battle->Messages().empty());
    EXPECT_EQ(gUnit[defender].suppression, before.suppression);
    return;
  }
  FAIL() << "no seed gave a failed assault";
}

// A panicking squad steps one hex away from the enemy; one that cannot
// leave its hex disperses or surrenders instead.
TEST_F(AssaultTest, PanicRetreat) {
  // Morale is dropped from the 80 set in SetUp, and seed 5 fixes the dice.
  gUnit[attacker].morale = 40;
  battle->Seed(5);
  PanicRetreat(attacker, defender);
  // The attacker's column must change and stay below the defender's column kX + 1, so it steps
  // away from the enemy rather than toward it.
  EXPECT_NE(ByValue(gLoc[attacker].x), kX);
  EXPECT_LT(ByValue(gLoc[attacker].x), kX + 1);
  EXPECT_TRUE(battle->MessagesContain("retreats in panic from"));
  EXPECT_EQ(gTargetGone, 1);
  EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "");

  // Boxed in by deep water: no step is possible.
  gUnit[attacker] = saved[0];
  PlaceObject(attacker, kX, kY);
  PlaceObject(defender, kX + 3, kY);
  // All six neighbours reached by StepHex are made deep water, leaving no hex to step into.
  for (int dir = 0; dir < 6; ++dir) {
    int16_t nx, ny;
    StepHex(dir, 1, kX, kY, &nx, &ny);
    battle->SetHex(nx, ny, {HEX_WATER, -3, 40, 0});
  }
  battle->ClearMessages();
  battle->Seed(5);
  PanicRetreat(attacker, defender);
  EXPECT_FALSE(battle->MessagesContain("retreats in panic"));
  // Boxed in, the squad either stays on its hex or is out of action or removed, which covers
  // dispersing and surrendering.
  EXPECT_TRUE(ByValue(gLoc[attacker].x) == kX || gUnit[attacker].status >= STATUS_DESTROYED ||
              !gUnit[attacker].inUse);
  EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "");
}

}  // namespace
}  // namespace battletest
