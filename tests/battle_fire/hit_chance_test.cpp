// The hit chance and the small tests around it.
#include "battle/hit_chance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/fire.h"
#include "battle/weapon_choice.h"
#include "world/random.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

class HitChanceTest : public BattleTest {
 protected:

  int16_t Weapon(uint8_t cls, uint8_t accuracy, uint8_t range, uint8_t warhead = 2,
                 uint8_t minRange = 0) {
    const int16_t w = battle->AddWeapon("Gun", cls);
    WeaponSlot& s = battle->Weapon(w);
    s.accuracy = accuracy;
    s.range = range;
    s.warhead = warhead;
    s.range2 = minRange;
    s.penetration[AMMO_HE] = 5;
    s.kill[AMMO_HE] = 5;
    return w;
  }

  // A unit aiming at another with its first weapon; the firer's order names
  // the target.
  int16_t Firer(uint8_t cls, int x, int y, int16_t weapon) {
    const int16_t u = battle->AddUnit(0, cls, x, y);
    battle->GiveWeapon(u, 0, weapon, 20, 20);
    return u;
  }

  int Estimate(int16_t firer, int16_t weapon, int16_t target, int range) {
    gUnit[firer].order = target;
    gHitEstimate = 1;
    const int p = HitChance(firer, weapon, target, range, 0);
    gHitEstimate = 0;
    return p;
  }
};

TEST_F(HitChanceTest, RangeAccuracyCurve) {
  const int16_t gun = Weapon(6, 20, 40);
  const int16_t rifle = Weapon(1, 20, 40, 1);
  const int16_t atgm = Weapon(13, 60, 40, 2, 3);
  const int16_t blind = Weapon(6, 0, 40);
  const int16_t rocket = Weapon(11, 30, 1);
  struct Case {
    int16_t weapon;
    int range;
    int want;
  };
  const Case cases[] = {
      {gun, 0, 490},
      {gun, 10, 370},
      {gun, 20, 250},
      {gun, 40, 10},
      {gun, 41, -2},
      // Warhead 1 loses a fifth of its accuracy past range 4, again past 8.
      {rifle, 4, 442},
      {rifle, 5, 415},
      {rifle, 9, 321},
      // Guided: flat, a quarter inside twice the minimum range, refused
      // inside it.
      {atgm, 2, -3},
      {atgm, 3, 150},
      {atgm, 6, 300},
      {atgm, 40, 300},
      {blind, 0, 0},
      {blind, 30, 0},
      {rocket, 1, 300},
      {rocket, 2, -2},
      {-1, 0, -4},
      {500, 0, -4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RangeAccuracy(c.weapon, c.range), c.want)
        << "weapon " << c.weapon << " range " << c.range;
}

TEST_F(HitChanceTest, SizeAndVisibilityFactors) {
  const int16_t tank = battle->AddUnit(1, kClassTank, 10, 10);
  const int16_t rifles = battle->AddUnit(1, kClassRifles, 11, 10);
  struct SizeCase {
    int size, target, want;
  };
  const SizeCase sizes[] = {
      {-9, rifles, 3},  {-7, rifles, 3},  {-6, rifles, 4},  {-3, rifles, 10},
      {-1, rifles, 25}, {0, rifles, 50},  {1, tank, 100},   {1, rifles, 75},
      {1, 1000, 75},    {2, rifles, 125}, {3, rifles, 180}, {5, tank, 240},
  };
  for (const SizeCase& c : sizes)
    EXPECT_EQ(SizeFactor(c.size, c.target), c.want) << "size " << c.size;

  struct VisCase {
    int visibility, chance, want;
  };
  const VisCase vis[] = {{40, 80, 80}, {6, 80, 60},   {7, 80, 80},
                         {40, 0, 1},   {40, 150, 99}, {3, 1, 1}};
  for (const VisCase& c : vis) {
    gScenario.visibility = static_cast<uint8_t>(c.visibility);
    EXPECT_EQ(VisibilityFactor(c.chance), c.want) << c.visibility << " " << c.chance;
  }
}

TEST_F(HitChanceTest, SoftTargetsCoverAndWater) {
  const int16_t rifles = battle->AddUnit(1, kClassRifles, 10, 10);
  const int16_t fort = battle->AddUnit(1, 0, 11, 10);
  const int16_t tank = battle->AddUnit(1, kClassTank, 12, 10);
  const int16_t truck = battle->AddUnit(1, kClassTruck, 13, 10);
  gUnit[tank].armour[1][AMMO_AP] = 20;
  struct Case {
    int unit, soft;
  };
  const Case cases[] = {{rifles, 1}, {fort, 0}, {tank, 0}, {truck, 1},
                        {1001, 1},   {1000, 1}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(IsSoftTarget(c.unit), c.soft) << "unit " << c.unit;

  const int16_t firer = battle->AddUnit(0, kClassTank, 5, 10);
  EXPECT_FALSE(TargetInCover(rifles, firer));
  battle->AddFlags(10, 10, HEX_STONE_BUILDING);
  EXPECT_TRUE(TargetInCover(rifles, firer));
  gUnit[rifles].hexesMoved = 2;
  EXPECT_FALSE(TargetInCover(rifles, firer)) << "a unit on the move is not in cover";
  gUnit[rifles].dugIn = 1;
  EXPECT_TRUE(TargetInCover(rifles, firer)) << "dug in counts even after moving";
  battle->Hex(12, 10).height = 2;
  EXPECT_TRUE(TargetInCover(tank, firer)) << "two levels above the firer";
  battle->Hex(12, 10).height = 1;
  EXPECT_FALSE(TargetInCover(tank, firer));
  EXPECT_FALSE(TargetInCover(1000, firer));

  battle->AddFlags(3, 3, HEX_WATER);
  EXPECT_TRUE(IsWaterHex(3, 3));
  EXPECT_FALSE(IsWaterHex(4, 3));
  EXPECT_FALSE(IsWaterHex(-1, 3));
  EXPECT_FALSE(IsWaterHex(kMapColumns, 3));
}

TEST_F(HitChanceTest, WhoMayEngageAircraft) {
  const int16_t flak = Weapon(4, 30, 110);
  const int16_t shortFlak = Weapon(4, 30, 100);
  const int16_t sam = Weapon(12, 60, 200);
  const int16_t shortSam = Weapon(12, 60, 150);
  const int16_t rifle = Weapon(1, 20, 5, 1);
  const int16_t flame = Weapon(8, 20, 2, 1);
  const int16_t gun = Weapon(6, 20, 30, 3);

  const int16_t bomber = battle->AddUnit(1, 62, 10, 10);
  const int16_t heli = battle->AddUnit(1, kClassHelicopter, 8, 10);
  const int16_t tank = battle->AddUnit(1, kClassTank, 9, 10);
  const int16_t shooter = battle->AddUnit(0, kClassRifles, 5, 10);
  const int16_t pilot = battle->AddUnit(0, kClassHelicopter, 6, 10);

  struct Case {
    int year;
    int16_t firer, weapon, target;
    int altitude;
    bool want;
  };
  const Case cases[] = {
      // The bomber rule holds before the general anti-aircraft rule.
      {70, shooter, sam, bomber, 2, true},
      {70, shooter, shortSam, bomber, 2, false},
      {70, shooter, flak, bomber, 2, false},
      {55, shooter, flak, bomber, 2, true},
      {55, shooter, shortFlak, bomber, 2, false},
      {55, shooter, shortSam, bomber, 2, true},
      // Helicopters.
      {80, shooter, gun, heli, 0, true},  // landed
      {80, shooter, gun, heli, 1, true},  // hovering, not moved
      {80, shooter, flame, heli, 1, false},
      {80, shooter, rifle, heli, 1, true},  // rifle at range 3 and below 10
      {80, pilot, gun, heli, 2, true},      // not moved and flying
      {80, shooter, gun, tank, 0, true},    // ground targets always
  };
  for (const Case& c : cases) {
    gScenario.year = static_cast<uint8_t>(c.year);
    gUnit[c.target].flightState = static_cast<int16_t>(c.altitude);
    battle->GiveWeapon(c.firer, 0, c.weapon);
    EXPECT_EQ(WeaponCanEngage(c.firer, c.target, 0), c.want)
        << "year " << c.year << " weapon " << c.weapon << " target " << c.target;
  }
  gUnit[heli].hexesMoved = 12;
  battle->GiveWeapon(shooter, 0, gun);
  EXPECT_FALSE(WeaponCanEngage(shooter, heli, 0)) << "a fast helicopter escapes a field gun";
  gUnit[shooter].carriedBy = pilot;
  EXPECT_FALSE(WeaponCanEngage(shooter, tank, 0)) << "a carried unit does not fire";
  EXPECT_FALSE(WeaponCanEngage(-1, tank, 0));
  EXPECT_TRUE(WeaponCanEngage(pilot, 1004, 0)) << "hex orders";
}

// An aircraft on the ground (its airborne flag clear) is a ground target:
// any weapon may engage it, and its speed no longer counts as movement.
TEST_F(HitChanceTest, LandedAircraftAreGroundTargets) {
  const int16_t gun = Weapon(6, 15, 40, 3);
  const int16_t firer = Firer(kClassTank, 5, 10, gun);
  gScenario.year = 70;
  struct Case {
    const char* what;
    uint8_t targetClass;
    bool airborne;
    bool engages;
  };
  const Case cases[] = {
      {"glider in the air", kClassGlider, true, false},
      {"glider landed", kClassGlider, false, true},
      {"transport in the air", kClassLightAircraft, true, false},
      {"transport landed", kClassLightAircraft, false, true},
      // The bomber rule is for bombers in the air.
      {"level bomber in the air", 62, true, false},
      {"level bomber landed", 62, false, true},
  };
  battle->SaveUnits();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle->RestoreUnits();
    const int16_t target = battle->AddUnit(1, c.targetClass, 13, 10);
    gUnit[target].aircraft = c.airborne ? 1 : 0;
    gUnit[target].flightState = c.airborne ? 1 : 0;
    EXPECT_EQ(WeaponCanEngage(firer, target, 0), c.engages);
    const int chance = Estimate(firer, gun, target, 8);
    if (!c.engages) {
      EXPECT_EQ(chance, 0);
      continue;
    }
    // Worked as the tank gun at a still tank (size 3) at range 8: a landed
    // aircraft that has not moved is no moving target, whatever its speed.
    gUnit[firer].experience = 65;
    gUnit[firer].leader = 3;
    gLeader[3].armourCommand = 65;
    gLastAmmoKind = AMMO_HE;
    EXPECT_EQ(Estimate(firer, gun, target, 8), 30);
  }
}

TEST_F(HitChanceTest, RefusalsBeforeAnyTableAccess) {
  const int16_t gun = Weapon(6, 20, 30, 3);
  const int16_t firer = Firer(kClassTank, 5, 10, gun);
  const int16_t target = battle->AddUnit(1, kClassTank, 10, 10);
  EXPECT_EQ(HitChance(-1, gun, target, 5, 0), -9);
  EXPECT_EQ(HitChance(1000, gun, target, 5, 0), -9);
  EXPECT_EQ(HitChance(firer, gun, 1000, 5, 0), -9);
  EXPECT_EQ(HitChance(firer, 500, target, 5, 0), -9);
  gUnit[firer].status = STATUS_RETREATING;
  EXPECT_EQ(HitChance(firer, gun, target, 5, 0), -9);
  gUnit[firer].status = STATUS_READY;
  EXPECT_EQ(HitChance(firer, gun, target, 31, 0), -20);
  gLastAmmoKind = AMMO_AP;
  EXPECT_EQ(HitChance(firer, gun, target, 31, 0), -30);
  battle->TakeOffMap(target);
  EXPECT_EQ(HitChance(firer, gun, target, 5, 0), -8);
  gStandoffAttack = 1;
  EXPECT_GT(HitChance(firer, gun, target, 5, 0), 0) << "a stand-off attack ignores the map";
}

// Each row changes one thing against the plain case (a tank gun at a tank
// in the open at range 8); the chance must move the way the row says.
TEST_F(HitChanceTest, FactorsMoveTheChanceTheRightWay) {
  struct Case {
    const char* what;
    void (*change)(int16_t firer, int16_t target, BattleHarness& b);
    int sign;  // -1 lower, +1 higher, 0 the same
  };
  const Case cases[] = {
      {"longer range", [](int16_t, int16_t t, BattleHarness& b) { b.Place(t, 20, 10); }, -1},
      {"bigger target", [](int16_t, int16_t t, BattleHarness&) { gUnit[t].size = 5; }, +1},
      {"smaller target", [](int16_t, int16_t t, BattleHarness&) { gUnit[t].size = 1; }, -1},
      {"target in trees", [](int16_t, int16_t, BattleHarness& b) { b.AddFlags(13, 10, HEX_TREES); },
       -1},
      {"firer moving", [](int16_t f, int16_t, BattleHarness&) { gUnit[f].hexesMoved = 4; }, -1},
      {"poor visibility", [](int16_t, int16_t, BattleHarness&) { gScenario.visibility = 5; }, -1},
      {"suppressed firer", [](int16_t f, int16_t, BattleHarness&) { gUnit[f].suppression = 20; },
       -1},
      {"veteran crew", [](int16_t f, int16_t, BattleHarness&) { gUnit[f].experience = 110; }, +1},
      {"range finder", [](int16_t f, int16_t, BattleHarness&) { gUnit[f].rangeFinder = 10; }, +1},
      {"firer afloat", [](int16_t, int16_t, BattleHarness& b) { b.AddFlags(5, 10, HEX_WATER); },
       -1},
      {"target retreating",
       [](int16_t, int16_t t, BattleHarness&) { gUnit[t].status = STATUS_RETREATING; },
       0},  // only beyond range 10
  };
  for (const Case& c : cases) {
    battle.reset();  // one harness at a time: it owns the shared display state
    battle = std::make_unique<BattleHarness>();
    const int16_t gun = Weapon(6, 15, 40, 3);
    const int16_t firer = Firer(kClassTank, 5, 10, gun);
    const int16_t target = battle->AddUnit(1, kClassTank, 13, 10);
    gUnit[firer].suppression = 1;  // keeps the chance off the ceiling
    const int plain = Estimate(firer, gun, target, 8);
    c.change(firer, target, *battle);
    const int range = gLoc[target].x - 5;
    const int changed = Estimate(firer, gun, target, range);
    ASSERT_GT(plain, 0) << c.what;
    if (c.sign < 0) {
      EXPECT_LT(changed, plain) << c.what;
    } else if (c.sign > 0) {
      EXPECT_GT(changed, plain) << c.what;
    } else {
      EXPECT_EQ(changed, plain) << c.what;
    }
  }
}

TEST_F(HitChanceTest, FootTroopsStandingInCoverAreHarderToHit) {
  const int16_t rifle = Weapon(1, 30, 10, 1);
  const int16_t firer = Firer(kClassRifles, 5, 10, rifle);
  const int16_t target = battle->AddUnit(1, kClassRifles, 10, 10);
  gUnit[target].experience = 75;
  battle->AddFlags(10, 10, HEX_TREES);
  const int still = Estimate(firer, rifle, target, 5);
  gUnit[target].hexesMoved = 2;
  const int moving = Estimate(firer, rifle, target, 5);
  EXPECT_LT(still, moving);
}

TEST_F(HitChanceTest, GuidedMissilesDoNotFadeWithRange) {
  const int16_t atgm = Weapon(13, 80, 40, 2, 2);
  const int16_t gun = Weapon(6, 15, 40, 3);
  const int16_t firer = Firer(5, 5, 10, atgm);
  const int16_t target = battle->AddUnit(1, kClassTank, 10, 10);
  gLastAmmoKind = AMMO_HEAT;
  EXPECT_EQ(Estimate(firer, atgm, target, 6), Estimate(firer, atgm, target, 16));
  battle->GiveWeapon(firer, 0, gun);
  EXPECT_GT(Estimate(firer, gun, target, 6), Estimate(firer, gun, target, 16));
}

TEST_F(HitChanceTest, AntiAircraftRules) {
  const int16_t flak = Weapon(4, 40, 60, 2);
  const int16_t gun = Weapon(6, 40, 60, 3);
  const int16_t plane = battle->AddUnit(1, kClassLightAircraft, 10, 10);
  gUnit[plane].flightState = 1;
  gUnit[plane].speed = 5;
  const int16_t mobile = Firer(kClassTank, 5, 10, flak);
  const int16_t flakTruck = Firer(181, 5, 11, flak);  // anti-aircraft class: no penalty
  // Far enough off for the halved accuracy of a gun not built for it to
  // tell.
  const int viaTank = Estimate(mobile, flak, plane, 30);
  const int viaFlak = Estimate(flakTruck, flak, plane, 30);
  EXPECT_GT(viaTank, 0);
  EXPECT_GT(viaFlak, viaTank);
  // A field gun cannot take on an aircraft at all.
  battle->GiveWeapon(mobile, 0, gun);
  EXPECT_EQ(Estimate(mobile, gun, plane, 30), 0);
  // Faster and higher is harder.
  gUnit[plane].flightState = 2;
  gUnit[plane].speed = 10;
  EXPECT_LT(Estimate(flakTruck, flak, plane, 30), viaFlak);
}

TEST_F(HitChanceTest, SquadsInHardCoverFollowTheSmallTeamFlag) {
  // Against a dug-in target in a stone building at range 3 fired at by
  // rifles: a unit with the small-team flag loses 2 size steps whether or not
  // it has fired, one without it 3 unless it has fired.
  const int16_t rifle = Weapon(1, 30, 10, 1);
  const int16_t firer = Firer(kClassRifles, 5, 10, rifle);
  const auto chanceAgainst = [&](uint8_t flag, uint8_t fired) {
    const int16_t t = battle->AddUnit(1, kClassRifles, 8, 10);
    gUnit[t].squadFlag = flag;
    gUnit[t].firedMark = fired;
    gUnit[t].dugIn = 1;
    gUnit[t].experience = 75;  // no experience step either way
    gUnit[t].size = 6;
    battle->AddFlags(8, 10, HEX_STONE_BUILDING);
    const int p = Estimate(firer, rifle, t, 3);
    battle->TakeOffMap(t);
    gUnit[t].inUse = 0;
    return p;
  };
  const int squad = chanceAgainst(1, 0);
  const int squadFired = chanceAgainst(1, 1);
  const int teamFired = chanceAgainst(0, 1);
  const int team = chanceAgainst(0, 0);
  EXPECT_EQ(squad, squadFired);
  EXPECT_EQ(squad, teamFired);
  EXPECT_LT(team, squad);
}

TEST_F(HitChanceTest, EstimatesAgreeRollsDiffer) {
  const int16_t gun = Weapon(6, 15, 40, 3);
  const int16_t firer = Firer(kClassTank, 5, 10, gun);
  const int16_t target = battle->AddUnit(1, kClassTank, 12, 10);
  gLeader[0].armourCommand = 90;
  gUnit[firer].leader = 0;
  const int first = Estimate(firer, gun, target, 7);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Estimate(firer, gun, target, 7), first);
  gUnit[firer].order = target;
  bool differs = false;
  for (int i = 0; i < 200 && !differs; ++i) differs = HitChance(firer, gun, target, 7, 0) != first;
  EXPECT_TRUE(differs) << "the crew and skill rolls move the figure";
}

// Exact figures, worked by hand through the steps of the rule. Every firer
// has experience 65 (the experience factor is 1) and a leader of command 65,
// so an estimate's crew quality Q is 65; no fire control, range finder or
// stabiliser unless a row gives one (fire control counts 1 for a firer that
// has not moved); the target is Ready, size 3 (factor 180), on open ground.
TEST_F(HitChanceTest, ExactChancesWorkedByHand) {
  struct Shooter {
    uint8_t firerClass, weaponClass, accuracy, range, warhead, minRange, ammo;
  };
  const Shooter tankGun{kClassTank, 6, 15, 40, 3, 0, AMMO_HE};
  const Shooter rifles{kClassRifles, 1, 30, 10, 1, 0, AMMO_HE};
  const Shooter missile{kClassTank, 13, 60, 60, 2, 2, AMMO_HEAT};
  struct Case {
    const char* what;
    Shooter by;
    uint8_t targetClass;
    int range;
    uint8_t targetMoved, targetDugIn, firerMoved, stabiliser, suppression;
    int want;
  };
  const Case cases[] = {
      // Base 362 at range 8, + fire control 1 = 363, x 1.2 below 3 x warhead
      // = 435; x 100; size x 1.8 = 78300; aim 33% = 25839; no crew bonus
      // without range finder; + 5000 unsuppressed = 30839: 30.
      {"tank gun at a still tank", tankGun, kClassTank, 8, 0, 0, 0, 0, 0, 30},
      // Moved 2 hexes: fire control 0, base 362 x 1.2 = 434; x 1.8 = 78120;
      // aim 33% = 25779; suppressed, so no + 5000; x 0.90 = 23201; moving
      // firer (1 + 4) x 8 + 50 - 10 = 80% = 18560: 18.
      {"tank gun on the move, suppressed", tankGun, kClassTank, 8, 0, 0, 2, 1, 5, 18},
      // Accuracy 300 less a fifth past range 4 = 240; base 190 x 240 / 240 +
      // 250 = 440, + 1 = 441; x 100 x 1.8 = 79380; a rifle's aim is at least
      // 50% below range 6: 39690; + 5000 = 44690: 44.
      {"rifles at still rifles", rifles, kClassRifles, 5, 0, 0, 0, 0, 0, 44},
      // Dug in: size 3 - 3 (not fired, no small-team flag) - 1 (range above
      // 2, small warhead) = -1, factor 25: 44100 x 0.25 = 11025; aim 50% =
      // 5512; + 5000 = 10512: 10.
      {"rifles at dug-in rifles", rifles, kClassRifles, 5, 0, 1, 0, 0, 0, 10},
      // A missile: accuracy 600 / 2 = 300, + fire control x 5 = 305; x 100 x
      // 1.8 = 54900; aim 100%; ambush (range above 4, at most 30, vehicle)
      // + 20000 = 74900; the target moved 8 hexes, but at range 20 or less
      // that costs nothing; + 5000 = 79900: 79.
      {"missile at a mover, range 16", missile, kClassTank, 16, 8, 0, 0, 0, 0, 79},
      {"missile at a mover, range 20", missile, kClassTank, 20, 8, 0, 0, 0, 0, 79},
      // Past range 20: 74900 x 0.9 = 67410; moved above 6 x 0.8 = 53928; moved
      // hexes above 6 x 0.8 = 43142; + 5000 = 48142: 48.
      {"missile at a mover, range 21", missile, kClassTank, 21, 8, 0, 0, 0, 0, 48},
      // Range 40, beyond the ambush: 54900 x 0.9 (above 20) x 0.9 (above 30)
      // = 44469; x 0.8 = 35575; x 0.8 = 28460; + 5000 = 33460: 33.
      {"missile at a mover, range 40", missile, kClassTank, 40, 8, 0, 0, 0, 0, 33},
      // Moved 12: 44469 x 0.8 (above 6) x 0.8 (above 9) = 28460; moved hexes
      // above 6 x 0.8 = 22768, above 10 x 0.6 = 13660; + 5000 = 18660: 18.
      {"missile at a fast mover, range 40", missile, kClassTank, 40, 12, 0, 0, 0, 0, 18},
      // A still target at range 40: 54900 + 5000 (still, guided) = 59900;
      // + 5000 = 64900: 64.
      {"missile at a still tank, range 40", missile, kClassTank, 40, 0, 0, 0, 0, 0, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t w = Weapon(c.by.weaponClass, c.by.accuracy, c.by.range, c.by.warhead,
                             c.by.minRange);
    const int16_t firer = Firer(c.by.firerClass, 5, 10, w);
    const int16_t target = battle->AddUnit(1, c.targetClass, 12, 10);
    UnitRecord& f = gUnit[firer];
    f.experience = 65;
    f.leader = 3;
    gLeader[3].armourCommand = 65;
    gLeader[3].infantryCommand = 65;
    f.hexesMoved = c.firerMoved;
    f.stabiliser = c.stabiliser;
    f.suppression = c.suppression;
    gUnit[target].hexesMoved = c.targetMoved;
    gUnit[target].dugIn = c.targetDugIn;
    gLastAmmoKind = c.by.ammo;
    EXPECT_EQ(Estimate(firer, w, target, c.range), c.want);
  }
}

// Whatever the firer and target, a chance is 1..99 (at most 90 in a
// stand-off attack) or one of the refusal codes.
TEST_F(HitChanceTest, ChanceStaysInItsBounds) {
  RandomSeed(77);
  const uint8_t classes[] = {kClassRifles, kClassTank,       kClassTruck, kClassMortar, 0, 4,
                             45,           kClassHelicopter, 44};
  // One harness for every case: HitChance writes no table, so each case only
  // takes back its weapon and its two units and reseeds the generator as a
  // fresh harness would.
  battle->SaveUnits();
  for (int i = 0; i < 600; ++i) {
    battle->RestoreUnits();
    for (int s = 0; s < kWeaponSlotCount; ++s) gWeaponSlots[s].inUse = 0;
    battle->Seed(1000 + i);
    gStandoffAttack = i % 5 == 0;
    const int16_t w =
        Weapon(static_cast<uint8_t>(1 + RandomBelow(22)), static_cast<uint8_t>(RandomBelow(100)),
               static_cast<uint8_t>(1 + RandomBelow(60)), static_cast<uint8_t>(RandomBelow(9)),
               static_cast<uint8_t>(RandomBelow(4)));
    const int16_t f = Firer(classes[RandomBelow(9)], 5, 5 + RandomBelow(10), w);
    const int16_t t =
        battle->AddUnit(1, classes[RandomBelow(9)], 6 + RandomBelow(15), 2 + RandomBelow(20));
    UnitRecord& fu = gUnit[f];
    fu.experience = static_cast<uint8_t>(RandomBelow(160));
    fu.suppression = static_cast<uint8_t>(RandomBelow(60));
    fu.hexesMoved = static_cast<uint8_t>(RandomBelow(8));
    fu.fireControl = static_cast<uint8_t>(RandomBelow(140));
    fu.rangeFinder = static_cast<uint8_t>(RandomBelow(30));
    fu.stabiliser = static_cast<uint8_t>(RandomBelow(6));
    fu.targetFireCount = static_cast<uint8_t>(RandomBelow(4));
    fu.order = RandomBelow(2) ? static_cast<int16_t>(t) : int16_t{ORDER_ATTACK_HEX};
    UnitRecord& tu = gUnit[t];
    tu.size = static_cast<uint8_t>(RandomBelow(7));
    tu.hexesMoved = static_cast<uint8_t>(RandomBelow(40));
    tu.dugIn = static_cast<uint8_t>(RandomBelow(2));
    tu.flightState = static_cast<int16_t>(RandomBelow(3));
    gLastAmmoKind = static_cast<uint8_t>(RandomBelow(4));
    gHitEstimate = static_cast<uint8_t>(RandomBelow(2));
    const int range = RandomBelow(70);
    const int p = HitChance(f, w, t, range, 0);
    const bool refusal = p == -20 || p == -30 || p == 0;
    EXPECT_TRUE(refusal || (p >= 1 && p <= (gStandoffAttack ? 90 : 99)))
        << "case " << i << " gave " << p;
  }
}

// Over about 2000 seeded shots, rolling each shot against the chance the
// routine gave for it hits about as often as the chances say: the routine's
// own draws do not bias the roll that follows them.
TEST_F(HitChanceTest, MeasuredHitRateMatchesTheChance) {
  const int16_t gun = Weapon(6, 15, 40, 3);
  const int16_t firer = Firer(kClassTank, 5, 10, gun);
  const int16_t target = battle->AddUnit(1, kClassTank, 11, 10);
  gUnit[firer].order = target;
  gUnit[firer].suppression = 4;
  gLeader[0].armourCommand = 90;
  gUnit[firer].leader = 0;
  RandomSeed(2024);
  constexpr int kShots = 2000;
  double expected = 0;
  int hits = 0;
  for (int i = 0; i < kShots; ++i) {
    const int p = HitChance(firer, gun, target, 6, 0);
    ASSERT_GE(p, 1);
    expected += p / 100.0;
    if (RandomBelow(100) < p) ++hits;
  }
  const double mean = expected / kShots;
  EXPECT_GT(mean, 0.1);
  EXPECT_LT(mean, 0.9);
  const double sigma = std::sqrt(mean * (1 - mean) / kShots);
  EXPECT_NEAR(static_cast<double>(hits) / kShots, mean, 3 * sigma);
}

TEST_F(HitChanceTest, BestHitChanceOverUsableSlots) {
  const int16_t poor = Weapon(6, 5, 40, 3);
  const int16_t good = Weapon(6, 25, 40, 3);
  const int16_t firer = battle->AddUnit(0, kClassTank, 5, 10);
  const int16_t target = battle->AddUnit(1, kClassTank, 12, 10);
  battle->GiveWeapon(firer, 0, poor);
  battle->GiveWeapon(firer, 1, good);
  gUnit[firer].order = target;
  gHitEstimate = 1;
  const int best = BestHitChance(firer, target);
  EXPECT_EQ(best, HitChance(firer, good, target, 7, 1));
  gUnit[firer].weaponDisabled[1] = 1;
  EXPECT_EQ(BestHitChance(firer, target), HitChance(firer, poor, target, 7, 0));
  gUnit[firer].ammo[0][AMMO_HE] = gUnit[firer].ammo[0][AMMO_AP] = 0;
  EXPECT_EQ(BestHitChance(firer, target), 0) << "no rounds";
  EXPECT_EQ(BestHitChance(firer, 1000), 0);
  EXPECT_EQ(BestHitChance(-1, target), 0);
}

}  // namespace
}  // namespace battletest
