// Ammunition choice, penetration, best weapons, shots per turn and what
// firing costs.
#include "battle/weapon_choice.h"

#include <gtest/gtest.h>

#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/penetration.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// Tests of ammunition choice, penetration over range, best-weapon and best-slot picks, shots per
// turn, and what firing costs in movement and shot counts. Each test builds units and weapon slots
// through the harness, sets unit fields by hand, calls one routine and checks its figure; the
// routines read shared state (gUnit, gPref, gLeader, the random generator), so a test sets that
// state before each call. Tests that follow the random generator seed it first and compare the low
// and high words after.
class WeaponChoiceTest : public BattleTest {
 protected:
  // The move-and-shoot preference is on for every test; ChargeMovementForFiring charges nothing
  // without it, as the last check of ChargeMovementForFiringTerminates shows.
  void SetUp() override {
    BattleTest::SetUp();
    gPref[PREF_MOVE_SHOOT] = 1;
  }

  // The four penetration bytes are indexed by ammo kind; sabot and HEAT default to 0. HE kill and
  // accuracy are fixed so that only range, warhead and penetration vary between weapons.
  int16_t Weapon(uint8_t cls, uint8_t range, uint8_t warhead, uint8_t he, uint8_t ap,
                 uint8_t sabot = 0, uint8_t heat = 0) {
    const int16_t w = battle->AddWeapon("Weapon", cls);
    WeaponSlot& s = battle->Weapon(w);
    s.range = range;
    s.warhead = warhead;
    s.penetration[AMMO_HE] = he;
    s.penetration[AMMO_AP] = ap;
    s.penetration[AMMO_SABOT] = sabot;
    s.penetration[AMMO_HEAT] = heat;
    s.kill[AMMO_HE] = 5;
    s.accuracy = 20;
    return w;
  }
};

TEST_F(WeaponChoiceTest, PenetrationOverRange) {
  const int16_t gun = Weapon(6, 30, 4, 12, 60, 90, 45);
  // With range2 at 20 the sabot figure falls from 90 at range 0 to 30 at range 20.
  battle->Weapon(gun).range2 = 20;  // sabot range
  const int16_t canister = Weapon(6, 30, 4, 12, kPenetrationMarker, 0, 45);
  const int16_t atgm = Weapon(13, 40, 2, 0, 0, 0, 80);
  // The same figures as gun but with range2 left at 0; its sabot reads 0 even at range 0.
  const int16_t noSabot = Weapon(6, 30, 4, 12, 60, 90, 45);
  struct Case {
    int16_t weapon;
    int range, kind, want;
  };
  // AP falls evenly from 60 at range 0 to 20 at the weapon's range 30, so range 15 gives 40, and
  // past range 45 it is 0. HEAT is flat. For HE, x = 3 x 12 = 36 at range 0: (36 + 28.8) / 6 =
  // 10.8, plus warhead 4 / 2 = 2, is 12.8, which truncates to 12. Slot 500, slot -1 and kind 9
  // give 0.
  const Case cases[] = {
      {gun, 0, AMMO_AP, 60},
      {gun, 30, AMMO_AP, 20},
      {gun, 15, AMMO_AP, 40},
      {gun, 45, AMMO_AP, 0},
      {gun, 0, AMMO_HEAT, 45},
      {gun, 30, AMMO_HEAT, 45},
      {gun, 0, AMMO_SABOT, 90},
      {gun, 20, AMMO_SABOT, 30},
      {noSabot, 0, AMMO_SABOT, 0},
      // HE: (x + 80% x) / 6 + warhead / 2 with x = 3 x 12 at range 0.
      {gun, 0, AMMO_HE, 12},
      // The marker reads the HEAT value at every range.
      {canister, 0, AMMO_AP, 45},
      {canister, 30, AMMO_AP, 45},
      // Guided: measured as at range 1.
      {atgm, 40, AMMO_HEAT, 80},
      {500, 0, AMMO_AP, 0},
      {-1, 0, AMMO_AP, 0},
      {gun, 0, 9, 0},
  };
  // The message names the weapon, range and kind so a failing row can be found.
  for (const Case& c : cases)
    EXPECT_EQ(WeaponPenetration(c.weapon, c.range, c.kind), c.want)
        << "weapon " << c.weapon << " range " << c.range << " kind " << c.kind;
}

TEST_F(WeaponChoiceTest, AmmoChoiceAndTheMarker) {
  // Against a tank whose AP armour is thick and HEAT armour thin, a round
  // marked 222 is measured with the HEAT value against the HEAT column.
  const int16_t tank = battle->AddUnit(1, kClassTank, 10, 10);
  for (int loc = 0; loc < 9; ++loc) {
    gUnit[tank].armour[loc][AMMO_HE] = 50;
    gUnit[tank].armour[loc][AMMO_AP] = 100;
    gUnit[tank].armour[loc][AMMO_HEAT] = 10;
  }
  const int16_t firer = battle->AddUnit(0, kClassTank, 5, 10);
  const int16_t marked = Weapon(6, 30, 3, 0, kPenetrationMarker, 0, 30);
  const int16_t plain = Weapon(6, 30, 3, 0, 30, 0, 30);
  // defeats starts at 9, so the test can see that ChooseAmmo writes it on both calls.
  uint8_t defeats = 9;
  // GiveWeapon's last two numbers are the HE and AP rounds: here no HE and 10 AP.
  battle->GiveWeapon(firer, 0, marked, 0, 10);
  EXPECT_EQ(ChooseAmmo(firer, 0, tank, &defeats, 0), AMMO_AP);
  EXPECT_EQ(defeats, 1) << "30 x 100 / (10 + 1) is over 100";
  battle->GiveWeapon(firer, 0, plain, 0, 10);
  EXPECT_EQ(ChooseAmmo(firer, 0, tank, &defeats, 0), AMMO_AP);
  EXPECT_EQ(defeats, 0) << "AP against the AP column";

  // Hex targets: HE or nothing.
  battle->GiveWeapon(firer, 0, plain, 5, 10);
  // Targets 1004 and 1000 are hex targets. They take HE when the slot holds HE rounds, and kNoAmmo
  // when it holds none.
  EXPECT_EQ(ChooseAmmo(firer, 0, 1004, nullptr, -1), AMMO_HE);
  EXPECT_EQ(ChooseAmmo(firer, 0, 1000, nullptr, -1), AMMO_HE);
  battle->GiveWeapon(firer, 0, plain, 0, 10);
  EXPECT_EQ(ChooseAmmo(firer, 0, 1004, nullptr, -1), kNoAmmo);
  // A firer of -1 and slot 4 both give kNoAmmo.
  EXPECT_EQ(ChooseAmmo(-1, 0, tank, nullptr, -1), kNoAmmo);
  EXPECT_EQ(ChooseAmmo(firer, 4, tank, nullptr, -1), kNoAmmo);

  // Soft targets: HE first; without it a canister round or slot 0's HEAT
  // when they suit infantry.
  const int16_t rifles = battle->AddUnit(1, kClassRifles, 7, 10);
  battle->GiveWeapon(firer, 0, plain, 5, 10);
  EXPECT_EQ(ChooseAmmo(firer, 0, rifles, nullptr, -1), AMMO_HE);
  battle->GiveWeapon(firer, 1, marked, 0, 10);
  // The marked weapon holds only AP rounds, and against infantry that round counts as canister.
  EXPECT_EQ(ChooseAmmo(firer, 1, rifles, nullptr, -1), AMMO_AP) << "canister";
  battle->GiveWeapon(firer, 0, plain, 0, 0);
  gUnit[firer].ammo[0][AMMO_HEAT] = 8;
  // Slot 0 now has no HE and no AP rounds, only 8 HEAT, so HEAT is chosen against the rifles.
  EXPECT_EQ(ChooseAmmo(firer, 0, rifles, nullptr, -1), AMMO_HEAT);
  // Anything else soft: HE scores 200, HEAT 100.
  const int16_t truck = battle->AddUnit(1, kClassTruck, 8, 10);
  gUnit[firer].ammo[0][AMMO_AP] = 5;
  // With 5 AP and 8 HEAT rounds against a soft truck, HEAT wins.
  EXPECT_EQ(ChooseAmmo(firer, 0, truck, nullptr, -1), AMMO_HEAT);
  // A SAM without a HEAT value has nothing for a ground target.
  const int16_t sam = Weapon(12, 60, 3, 20, 0, 0, 0);
  battle->GiveWeapon(firer, 2, sam, 5, 0);
  // The SAM has 5 HE rounds but no HEAT value, and against a ground tank that still gives kNoAmmo.
  EXPECT_EQ(ChooseAmmo(firer, 2, tank, nullptr, -1), kNoAmmo);
}

// A round striking the top meets flat armour: the unit record has no slope
// byte for the top, and the byte after the six slopes must not be read as
// one. Every location has the same armour, so every roll gives the same
// verdict.
TEST_F(WeaponChoiceTest, TopHitsCountAsFlat) {
  const int16_t tank = battle->AddUnit(1, kClassTank, 10, 10);
  for (int loc = 0; loc < 9; ++loc) {
    gUnit[tank].armour[loc][AMMO_HE] = 20;
    gUnit[tank].armour[loc][AMMO_AP] = 30;  // 40 penetration at range 5 defeats it flat
  }
  // If this byte were read as a top slope, the flat verdict of penetration 40 against armour 30
  // would change for some rolls.
  gUnit[tank].reserved113[0] = 85;  // just past the slope bytes
  const int16_t firer = battle->AddUnit(0, kClassTank, 5, 10);
  const int16_t gun = Weapon(6, 30, 3, 0, 45);
  battle->GiveWeapon(firer, 0, gun, 0, 10);
  // 200 seeds cover every hit location the roll can give, so any roll that reached the top would
  // show.
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    RandomSeed(seed);
    uint8_t defeats = 0;
    ASSERT_EQ(ChooseAmmo(firer, 0, tank, &defeats, -1), AMMO_AP);
    ASSERT_EQ(defeats, 1) << "seed " << seed;
  }
}

TEST_F(WeaponChoiceTest, AmmoForTheOrderAndTarget) {
  const int16_t firer = battle->AddUnit(0, kClassTank, 5, 10);
  const int16_t gun = Weapon(6, 30, 3, 10, 30);
  battle->GiveWeapon(firer, 0, gun, 0, 10);
  battle->GiveWeapon(firer, 1, gun, 10, 0);
  const int16_t rifles = battle->AddUnit(1, kClassRifles, 7, 10);
  const int16_t tank = battle->AddUnit(1, kClassTank, 8, 10);
  gUnit[tank].armour[1][AMMO_AP] = 30;
  UnitRecord& f = gUnit[firer];
  struct Case {
    int16_t order;
    uint8_t smoke;
    int target, slot;
    bool want;
  };
  // Slot 0 holds only AP and slot 1 only HE. Smoke orders need smoke rounds and pass only for slot
  // 0. A bombard needs HE, so slot 1 passes and slot 0 fails. A cluster mission passes on slot 0.
  // With no order, the tank takes slot 0's AP, while the rifles and hex 1000 need slot 1's HE.
  // Slot 4 always fails.
  const Case cases[] = {
      {ORDER_SMOKE_MISSION, 5, 1004, 0, true}, {ORDER_DIRECT_SMOKE, 5, 1004, 0, true},
      {ORDER_DIRECT_SMOKE, 5, 1004, 1, false}, {ORDER_BOMBARD, 0, 1004, 1, true},
      {ORDER_BOMBARD, 0, 1004, 0, false},      {ORDER_CLUSTER_MISSION, 0, 1004, 0, true},
      {ORDER_NONE, 0, tank, 0, true},          {ORDER_NONE, 0, rifles, 1, true},
      {ORDER_NONE, 0, rifles, 0, false},       {ORDER_NONE, 0, 1000, 0, false},
      {ORDER_NONE, 0, 1000, 1, true},          {ORDER_NONE, 0, tank, 4, false},
  };
  for (const Case& c : cases) {
    f.order = c.order;
    f.smokeAmmo = c.smoke;
    EXPECT_EQ(WeaponHasAmmoFor(firer, c.target, c.slot), c.want)
        << "order " << c.order << " target " << c.target << " slot " << c.slot;
  }
  EXPECT_FALSE(WeaponHasAmmoFor(-1, tank, 0));
}

TEST_F(WeaponChoiceTest, BestWeaponsAndSlots) {
  const int16_t tank = battle->AddUnit(1, kClassTank, 10, 10);
  gUnit[tank].armour[0][AMMO_HE] = 20;
  gUnit[tank].armour[1][AMMO_AP] = 20;
  const int16_t firer = battle->AddUnit(0, kClassTank, 5, 10);
  const int16_t mg = Weapon(2, 12, 1, 2, 4);
  const int16_t gun = Weapon(6, 25, 3, 10, 60);
  const int16_t longGun = Weapon(7, 40, 6, 20, 0);
  battle->GiveWeapon(firer, 0, mg, 10, 10);
  battle->GiveWeapon(firer, 1, gun, 10, 10);
  battle->GiveWeapon(firer, 2, longGun, 10, 0);
  // At range 5, the gun's 60 AP beats the machine gun, and the long gun has no AP.
  EXPECT_EQ(BestWeaponAgainst(firer, 5, tank), gun);
  EXPECT_EQ(BestPenetratingSlot(firer, 5, tank), 1);
  // Range 30 is past the machine gun's 12 and the gun's 25, so only the long gun's 40 reaches.
  EXPECT_EQ(BestPenetratingSlot(firer, 30, tank), 2) << "only the long gun reaches";
  EXPECT_EQ(LongestRangeSlot(firer, tank), 2);
  // A disabled slot is skipped, so the longest range falls back to slot 1.
  gUnit[firer].weaponDisabled[2] = 1;
  EXPECT_EQ(LongestRangeSlot(firer, tank), 1);
  // On a bad firer these return different values: 0 for the weapon and the penetrating slot, but
  // -1 for the longest-range slot.
  EXPECT_EQ(BestWeaponAgainst(1000, 5, tank), 0);
  EXPECT_EQ(BestPenetratingSlot(-1, 5, tank), 0);
  EXPECT_EQ(LongestRangeSlot(1000, tank), -1);

  const int16_t flak = Weapon(4, 20, 2, 3, 3);
  const int16_t heli = battle->AddUnit(1, kClassHelicopter, 12, 10);
  // With no weapon of class 4 fitted, -1 comes back; putting the flak in slot 3 makes slot 3 the
  // answer.
  EXPECT_EQ(BestAntiAircraftSlot(firer, heli), -1);
  battle->GiveWeapon(firer, 3, flak);
  EXPECT_EQ(BestAntiAircraftSlot(firer, heli), 3);
  EXPECT_EQ(BestAntiAircraftSlot(firer, 1000), -1);
}

TEST_F(WeaponChoiceTest, ShotsAvailableTable) {
  struct Case {
    const char* what;
    uint8_t unitClass, rateOfFire, warhead, weaponClass, experience;
    void (*setup)(UnitRecord& u);
    int want;
  };
  // This shared no-op setup is for rows that test the base figure.
  const auto none = [](UnitRecord&) {};
  // Each row builds one unit with one weapon in slot 0 and, where given, changes one field. The
  // first row is 10 / 4 + 75 / 25 = 5.5, which truncates to 5. Rows for being retreating, knocked
  // out, out of rounds, landed from the air or dismounted must give 0.
  const Case cases[] = {
      {"10 / 4 + 75 / 25 = 5.5", kClassTank, 10, 4, 6, 75, none, 5},
      {"six and two for experience 130", kClassRifles, 20, 1, 1, 130, none, 8},
      {"nine at experience 150", kClassRifles, 20, 1, 1, 150, none, 9},
      {"at least 2", kClassRifles, 1, 9, 1, 0, none, 2},
      {"suppression takes one per five", kClassTank, 10, 4, 6, 75,
       [](UnitRecord& u) { u.suppression = 10; }, 3},
      {"shots already fired", kClassTank, 10, 4, 6, 75, [](UnitRecord& u) { u.shotsFired = 4; }, 1},
      {"landed from the air this turn", kClassTank, 10, 4, 6, 75,
       [](UnitRecord& u) { u.specialMode = 1; }, 0},
      {"retreating", kClassTank, 10, 4, 6, 75, [](UnitRecord& u) { u.status = 2; }, 0},
      {"knocked out", kClassTank, 10, 4, 6, 75, [](UnitRecord& u) { u.weaponDisabled[0] = 1; }, 0},
      {"no rounds", kClassTank, 10, 4, 6, 75,
       [](UnitRecord& u) { u.ammo[0][0] = u.ammo[0][1] = 0; }, 0},
      {"pinned light flak", kClassTank, 10, 1, 4, 75, [](UnitRecord& u) { u.status = 1; }, 0},
      {"ATGM team dismounted", 206, 10, 2, 13, 75, [](UnitRecord& u) { u.unloadedMark = 1; }, 0},
      {"crew gun dismounted", kClassMortar, 10, 4, 6, 75, [](UnitRecord& u) { u.unloadedMark = 1; },
       0},
      {"rocket launcher on a bombard order", 151, 10, 4, 7, 75,
       [](UnitRecord& u) { u.order = ORDER_BOMBARD; }, 16},
      {"mortar on a bombard order", 5, 10, 4, 7, 75, [](UnitRecord& u) { u.order = ORDER_BOMBARD; },
       8},
      {"minelets from a gun", kClassMortar, 10, 4, 15, 75, none, 1},
      {"minelets from an MRL", 210, 10, 4, 15, 75, none, 5},
      {"moved half its speed", kClassTank, 10, 4, 6, 75, [](UnitRecord& u) { u.movesUsed = 5; },
       4},  // 5.5 - 5.5 x 5 / 10 x 0.5
      {"damaged", kClassTank, 10, 4, 6, 75, [](UnitRecord& u) { u.damage = 2; }, 4},
  };
  // A new harness for each case keeps one row's unit changes out of the next row.
  for (const Case& c : cases) {
    battle.reset();  // one harness at a time: it owns the shared display state
    battle = std::make_unique<BattleHarness>();
    // The preference is set again after the rebuild, so every row runs with it on.
    gPref[PREF_MOVE_SHOOT] = 1;
    const int16_t w = battle->AddWeapon("Weapon", c.weaponClass);
    battle->Weapon(w).warhead = c.warhead;
    battle->Weapon(w).range = 30;
    const int16_t u = battle->AddUnit(0, c.unitClass, 5, 5);
    battle->GiveWeapon(u, 0, w, 20, 20);
    UnitRecord& r = battle->Unit(u);
    r.rateOfFire = c.rateOfFire;
    r.experience = c.experience;
    c.setup(r);
    EXPECT_EQ(ShotsAvailable(u, 0, 0), c.want) << c.what;
  }
  // Unit -1, unit 1000 and slot 4 all give 0 shots.
  EXPECT_EQ(ShotsAvailable(-1, 0, 0), 0);
  EXPECT_EQ(ShotsAvailable(1000, 0, 0), 0);
  EXPECT_EQ(ShotsAvailable(0, 4, 0), 0);
}

// Charging movement for a shot ends for every speed, experience and
// warhead, and never charges more than the fastest unit's half speed.
TEST_F(WeaponChoiceTest, ChargeMovementForFiringTerminates) {
  const int16_t w = battle->AddWeapon("Weapon", 6);
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 5);
  battle->GiveWeapon(u, 0, w);
  UnitRecord& r = gUnit[u];
  // The sweep covers every speed a byte can hold, crossed with edge values of warhead and
  // experience, so no setting can make the charge loop run forever.
  for (int warhead : {0, 1, 4, 9}) {
    battle->Weapon(w).warhead = static_cast<uint8_t>(warhead);
    for (int experience : {0, 60, 100, 125, 150, 255}) {
      for (int speed = 0; speed < 256; ++speed) {
        r.speed = static_cast<uint8_t>(speed);
        r.experience = static_cast<uint8_t>(experience);
        r.rateOfFire = 40;
        r.movesUsed = 0;
        r.fireMoves = 0;
        ChargeMovementForFiring(u, 0);
        const int first = r.fireMoves;
        // For speed 9 the bound is 9 / 2 + 1 = 5; for speeds 0 and 1 it is 1.
        ASSERT_LE(first, std::max(1, speed / 2 + 1)) << speed;
        ChargeMovementForFiring(u, 0);
        // A second charge for the same weapon may add to fireMoves but never lowers it.
        ASSERT_GE(r.fireMoves, first);
        // movesUsed must track fireMoves exactly, since both started at 0.
        ASSERT_EQ(r.movesUsed, r.fireMoves);
      }
    }
  }
  struct Case {
    int speed, fireMovesBefore, want;
  };
  // With S = 8: speed 0 still costs 1, speed 6 costs 3 from either 2 or 3, and speed 20 from 0
  // costs 2. A count already at 10 stays 10, so the charge never lowers fireMoves.
  const Case cases[] = {{0, 0, 1}, {2, 0, 1}, {2, 1, 1},  {4, 1, 2},   {4, 2, 2},
                        {6, 2, 3}, {6, 3, 3}, {20, 0, 2}, {20, 10, 10}};
  battle->Weapon(w).warhead = 4;
  for (const Case& c : cases) {
    r.speed = static_cast<uint8_t>(c.speed);
    r.experience = 75;
    r.rateOfFire = 20;  // S = 20 / 4 + 3 = 8
    r.movesUsed = r.fireMoves = static_cast<uint8_t>(c.fireMovesBefore);
    ChargeMovementForFiring(u, 0);
    EXPECT_EQ(r.fireMoves, c.want) << "speed " << c.speed << " from " << c.fireMovesBefore;
  }
  // With the preference off, firing charges no movement.
  gPref[PREF_MOVE_SHOOT] = 0;
  r.movesUsed = r.fireMoves = 0;
  ChargeMovementForFiring(u, 0);
  EXPECT_EQ(r.fireMoves, 0) << "only with the move-and-shoot preference";
}

TEST_F(WeaponChoiceTest, CountingAndCarryingShots) {
  const int16_t w = battle->AddWeapon("Weapon", 6);
  battle->Weapon(w).warhead = 4;
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 5);
  battle->GiveWeapon(u, 0, w);
  battle->GiveWeapon(u, 1, w);
  UnitRecord& r = gUnit[u];
  r.rateOfFire = 12;
  r.experience = 75;  // 12 / 4 + 3 = 6 shots a turn

  // Slot -1 adds to every slot's count. With the last argument 0, shotsFired is left alone, so the
  // next call brings it to exactly 3.
  CountShotsFired(u, -1, 2, 0);
  EXPECT_EQ(r.weaponShots[0], 2);
  EXPECT_EQ(r.weaponShots[1], 2);
  EXPECT_EQ(r.weaponShots[3], 2) << "slot -1 counts every slot";
  // With the last argument 1, the shots count in shotsFired and firedMark is set.
  CountShotsFired(u, 0, 3, 1);
  EXPECT_EQ(r.weaponShots[0], 5);
  EXPECT_EQ(r.shotsFired, 3);
  EXPECT_EQ(r.firedMark, 1);
  // While gFiredThisAction is set, further rounds of the same action leave shotsFired unchanged.
  gFiredThisAction = 1;
  CountShotsFired(u, 0, 1, 1);
  EXPECT_EQ(r.shotsFired, 3) << "a later round of the same action";
  // Unit ids 1000 and -1 must be ignored without touching any record.
  CountShotsFired(1000, 0, 1, 1);
  CountShotsFired(-1, 0, 1, 1);

  r.shotsFired = 0;
  r.weaponShots[0] = 5;
  // With 6 shots a turn, a carried count of 5 comes down to 3, and firedMark is cleared.
  CapCarriedShots(0);
  EXPECT_EQ(r.weaponShots[0], 3);
  EXPECT_EQ(r.firedMark, 0);
  gLeader[7].rallyBonus = 4;
  // Reset brings the capped 3 down to 1 and clears leader 7's rally bonus.
  ResetTurnShots(0);
  EXPECT_EQ(r.weaponShots[0], 1);
  EXPECT_EQ(gLeader[7].rallyBonus, 0);
  r.order = ORDER_BOMBARD;
  r.weaponShots[0] = 5;
  // Under a bombard order, the cap leaves the count at 5, and the turn reset then takes it to 0.
  CapCarriedShots(0);
  EXPECT_EQ(r.weaponShots[0], 5) << "a bombarding unit keeps its count at the phase end";
  ResetTurnShots(0);
  EXPECT_EQ(r.weaponShots[0], 0);
}

TEST_F(WeaponChoiceTest, HexAttackRange) {
  const int16_t w = battle->AddWeapon("Weapon", 6);
  battle->Weapon(w).range = 8;
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 10);
  battle->GiveWeapon(u, 0, w, 10, 0);
  // Negative coordinates name a hex. (-10, -10) is 5 away, (-5, 10) is the unit's own hex at 0,
  // and (-20, 10) is 15 away, past the weapon's 8, so it gives 999.
  EXPECT_EQ(HexAttackRange(u, -10, -10), 5);
  EXPECT_EQ(HexAttackRange(u, -5, 10), 0);
  EXPECT_EQ(HexAttackRange(u, -20, 10), 999) << "beyond the weapon";
  // A hex of height 40 at (8, 10) blocks the line to (10, 10), so that range becomes 999.
  battle->Hex(8, 10).height = 40;
  EXPECT_EQ(HexAttackRange(u, -10, -10), 999) << "a ridge between";
  EXPECT_EQ(HexAttackRange(1000, -10, 10), 999);
  EXPECT_EQ(HexAttackRange(-1, -10, 10), 999);
}

// The struck location is rolled whether or not the caller names one, so the
// draws after it come in the same order. Against an armoured target whose
// hull front has no AP armour, an AP-only gun draws nothing more than the
// location and the threshold of the adjustments.
TEST_F(WeaponChoiceTest, ChooseAmmoRollsTheLocationWhateverItIsGiven) {
  const int16_t tank = battle->AddUnit(1, kClassTank, 10, 10);
  // Every location has HE armour 10, but the hull front has no AP armour, so an AP-only gun's
  // draws stay fixed whatever the location.
  for (int loc = 0; loc < 9; ++loc) gUnit[tank].armour[loc][AMMO_HE] = 10;
  gUnit[tank].armour[0][AMMO_AP] = 0;
  const int16_t firer = battle->AddUnit(0, kClassTank, 5, 10);
  battle->GiveWeapon(firer, 0, Weapon(6, 30, 3, 0, 30), 0, 10);
  for (const int location : {-1, 0, 4, 8}) {
    for (const uint32_t seed : {3u, 41u, 977u}) {
      RandomSeed(seed);
      // The expected generator state is one location roll followed by one draw below 5 for the
      // adjustment threshold. ChooseAmmo must end in that same state for every location it is
      // given.
      int band = 0;
      RollHitLocation(tank, firer, &band, 0);
      RandomBelow(5);
      const uint32_t low = gRandomState, high = gRandomHighWord;
      RandomSeed(seed);
      EXPECT_EQ(ChooseAmmo(firer, 0, tank, nullptr, location), AMMO_AP);
      EXPECT_EQ(gRandomState, low) << "location " << location << " seed " << seed;
      EXPECT_EQ(gRandomHighWord, high) << "location " << location << " seed " << seed;
    }
  }
}

TEST_F(WeaponChoiceTest, RandomModuloStepsTheSharedGenerator) {
  // RandomModulo and RandomNext must leave the same low word from the same start.
  RandomSeed(99);
  const uint32_t before = gRandomState;
  RandomModulo(1000);
  const uint32_t low = gRandomState;
  gRandomState = before;
  RandomNext();
  EXPECT_EQ(low, gRandomState) << "both advance the same low word";

  // Two draws after seed 5 repeat exactly after seeding 5 again.
  RandomSeed(5);
  const int a = RandomModulo(99), b = RandomModulo(99);
  RandomSeed(5);
  EXPECT_EQ(RandomModulo(99), a) << "seeding starts the high word again";
  EXPECT_EQ(RandomModulo(99), b);
  // n = 0 gives 0 without a step; a negative n steps like any other and
  // gives what its size would.
  RandomSeed(5);
  // After seeding, the high word reads 0; RandomModulo(0) returns 0 and leaves both words as they
  // were.
  const uint32_t seeded = gRandomState;
  EXPECT_EQ(RandomModulo(0), 0);
  EXPECT_EQ(gRandomState, seeded);
  EXPECT_EQ(gRandomHighWord, 0u);
  // -32768 is included as the most negative 16-bit value; each n must match -n in its result and
  // in both words.
  for (const int n : {-1, -3, -99, -32768}) {
    RandomSeed(5);
    const int negative = RandomModulo(n);
    const uint32_t low = gRandomState, high = gRandomHighWord;
    RandomSeed(5);
    EXPECT_EQ(negative, RandomModulo(-n)) << n;
    EXPECT_EQ(low, gRandomState) << n;
    EXPECT_EQ(high, gRandomHighWord) << n;
  }
  // A thousand draws of RandomModulo(7) must each fall in 0..6.
  for (int i = 0; i < 1000; ++i) {
    const int r = RandomModulo(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
}

}  // namespace
}  // namespace battletest
