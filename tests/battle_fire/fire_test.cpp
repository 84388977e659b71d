// Fire resolution: the checks and result codes of FireAtTarget, the
// announcement, the firing sounds and the name test.
#include "battle/fire.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/weapon_choice.h"
#include "ui/map_view.h"
#include "world/hexgeom.h"
#include "save/recorder.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// A tank facing east at (5, 10) with a turret gun, and an enemy tank five
// hexes east of it; each case changes what it needs.
struct Scene {
  // Unit and weapon indices stay -1 until MakeScene fills them.
  int16_t firer = -1;
  int16_t target = -1;
  int16_t gun = -1;
  // Points at the fixture's harness and does not own it.
  BattleHarness* battle = nullptr;

  // F and T look up gUnit by index on each call, so after NewFirer or a target swap they follow
  // the new unit.
  UnitRecord& F() const { return gUnit[firer]; }
  UnitRecord& T() const { return gUnit[target]; }
  // Every weapon made here shares accuracy 15, HE and AP penetration of 10 and 40, and an HE kill
  // of 6; only the class, range and warhead vary.
  int16_t AddWeapon(uint8_t cls, uint8_t range, uint8_t warhead) const {
    const int16_t w = battle->AddWeapon("Weapon", cls);
    WeaponSlot& s = battle->Weapon(w);
    s.range = range;
    s.warhead = warhead;
    s.accuracy = 15;
    s.penetration[AMMO_HE] = 10;
    s.penetration[AMMO_AP] = 40;
    s.kill[AMMO_HE] = 6;
    return w;
  }
  // Replaces the firer with a unit of another class on the same hex.
  void NewFirer(uint8_t cls, int16_t weapon) {
    // The old firer goes off the map and is marked unused so it no longer acts. The new one takes
    // hex (5, 10).
    battle->TakeOffMap(firer);
    F().inUse = 0;
    firer = battle->AddUnit(0, cls, 5, 10);
    battle->GiveWeapon(firer, 0, weapon, 10, 10);
    // A new record lacks the rate of fire and the order, so both are set again for the
    // replacement.
    F().rateOfFire = 10;
    F().order = target;
  }
};

class FireTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Set to a unit number so FireAtAUnit can see that a shot resets it to -1.
    gMoveUndo.unit = 3;
    // Weapon index 0 stays a dummy: a refusal for range names only weapons
    // above it.
    battle->AddWeapon("Dummy", 1);
  }

  Scene MakeScene() {
    Scene s;
    s.battle = battle.get();
    // Weapon class 6 with range 20 and warhead 3; cases that need something else add their own
    // weapon.
    s.gun = s.AddWeapon(6, 20, 3);
    s.firer = battle->AddUnit(0, kClassTank, 5, 10);
    s.target = battle->AddUnit(1, kClassTank, 10, 10);
    battle->GiveWeapon(s.firer, 0, s.gun, 10, 10);
    // Only this first firer gets a turret icon; NewFirer does not set one for a replacement.
    gLoc[s.firer].turretIcon = 1201;
    s.F().rateOfFire = 10;
    s.F().order = s.target;
    for (int loc = 0; loc < 9; ++loc) {
      s.T().armour[loc][AMMO_HE] = 20;
      // The target's armour is 20 against HE and 30 against AP in every location.
      s.T().armour[loc][AMMO_AP] = 30;
    }
    return s;
  }
};

// Fire at a soft unit goes to direct fire; at an armoured vehicle it takes
// the missile path, whatever the weapon.
TEST_F(FireTest, FireAtAUnit) {
  Scene s = MakeScene();
  EXPECT_EQ(FireAtTarget(s.firer, -1), FIRE_MISSILE);
  EXPECT_EQ(+s.F().turretBearing, HexBearing(5, 10, 10, 10)) << "the turret turns to the target";

  const int16_t rifles = battle->AddUnit(1, kClassRifles, 9, 10);
  s.F().order = rifles;
  battle->ClearMessages();
  gCombatOccurred = 0;
  EXPECT_EQ(FireAtTarget(s.firer, -1), FIRE_DIRECT);
  EXPECT_EQ(gFiredThisAction, 1);
  EXPECT_EQ(gCombatOccurred, 1);
  EXPECT_EQ(gThreatUnit, s.firer);
  EXPECT_EQ(gMoveUndo.unit, -1) << "a move can no longer be taken back once anybody fires";
  EXPECT_EQ(+s.F().order, rifles);
  EXPECT_TRUE(battle->MessagesContain("Unit 0 firing"));
  EXPECT_TRUE(battle->MessagesContain(" at Unit 2"));
  // The rifles are 4 hexes away, which the default range code reports as 200 yards; with
  // gRangeCode 2 below the same shot reads "4 hexes".
  EXPECT_TRUE(battle->MessagesContain("range 200 yards"));
  EXPECT_NE(gImpactSound, 0);
  EXPECT_BATTLE_INVARIANTS(*battle);

  battle->ClearMessages();
  gRangeCode = 2;
  FireAtTarget(s.firer, -1);
  EXPECT_TRUE(battle->MessagesContain("range 4 hexes"));
}

TEST_F(FireTest, RefusalCodes) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> setup;
    int16_t want;
    bool orderCleared;
    // Passed as FireAtTarget's second argument; only the pinned flak case asks for 3, and every
    // other case passes -1.
    int shots = -1;
  };
  const Case cases[] = {
      {"out of ammunition", [](Scene& s) { s.F().ammo[0][AMMO_HE] = s.F().ammo[0][AMMO_AP] = 0; },
       FIRE_NO_AMMO, true},
      {"beyond every weapon: nothing usable, the gate refuses",
       [](Scene& s) {
         s.battle->Weapon(s.gun).range = 8;
         s.battle->Place(s.target, 20, 14);
       },
       FIRE_NO_AMMO, true},
      {"no line of sight",
       [](Scene& s) {
         // Fills a block of hexes between firer and target so that the firer cannot see the
         // target.
         s.battle->FillHexes(7, 8, 8, 12, HexSpec{0, 40, 0, 0});
       },
       FIRE_OUT_OF_RANGE, true},
      {"outside the fixed arc of a gun without a turret",
       [](Scene& s) {
         s.NewFirer(18, s.gun);
         s.F().speed = 0;
         s.F().hullBearing = 180;
       },
       FIRE_FIXED_ARC, false},
      {"hull weapon outside its arc",
       [](Scene& s) {
         s.F().speed = 0;
         s.F().hullBearing = 180;
         // Empties slot 0 and puts the gun in slot 3, so the only weapon is a hull weapon while
         // the hull faces away.
         s.F().weaponSlot[0] = -1;
         s.battle->GiveWeapon(s.firer, 3, s.gun, 10, 10);
       },
       FIRE_HULL_ARC, false},
      {"a turret covers the rear",
       [](Scene& s) {
         s.F().speed = 0;
         s.F().hullBearing = 180;
       },
       FIRE_MISSILE, false},
      {"firer routed",
       [](Scene& s) {
         s.F().status = STATUS_ROUTED;
         s.F().suppression = 40;
       },
       FIRE_FIRER_BROKEN, false},
      {"firer waiting to arrive",
       [](Scene& s) {
         s.F().offMap = 1;
         s.F().reinforceTurn = 3;
       },
       FIRE_NOT_NOW, false},
      {"firer record not in use", [](Scene& s) { s.F().inUse = 0; }, FIRE_NOT_IN_USE, true},
      {"no target", [](Scene& s) { s.F().order = ORDER_NONE; }, FIRE_NO_TARGET, true},
      {"own-side target", [](Scene& s) { s.T().side = 0; }, FIRE_OWN_SIDE, false},
      {"hex on the border",
       [](Scene& s) {
         s.F().order = ORDER_ATTACK_HEX;
         s.F().targetX = 0;
         s.F().targetY = 10;
       },
       FIRE_HEX_ON_BORDER, false},
      {"mission countdown running",
       [](Scene& s) {
         s.F().order = ORDER_BOMBARD;
         s.F().targetX = 10;
         s.F().targetY = 10;
         s.F().missionCountdown = 6;
       },
       FIRE_BAD_HEX_ORDER, false},
      {"foot troops smoking beyond 1 hex",
       [](Scene& s) {
         s.NewFirer(kClassRifles, s.AddWeapon(1, 5, 1));
         s.F().order = ORDER_DIRECT_SMOKE;
         s.F().smokeAmmo = 5;
         s.F().targetX = 8;
         s.F().targetY = 10;
       },
       FIRE_BAD_HEX_ORDER, false},
      {"infantry next to a tank assaults",
       [](Scene& s) {
         s.NewFirer(kClassRifles, s.AddWeapon(1, 5, 1));
         s.battle->Place(s.target, 6, 10);
         s.F().morale = 80;
         // Morale and suppression are set so that the infantry can carry out an assault rather
         // than fire.
         s.F().suppression = 3;
       },
       FIRE_ASSAULTED, false},
      {"flame at an aircraft",
       [](Scene& s) {
         s.NewFirer(kClassRifles, s.AddWeapon(8, 5, 1));
         s.battle->TakeOffMap(s.target);
         s.T().inUse = 0;
         s.target = s.battle->AddUnit(1, kClassHelicopter, 8, 10);
         s.T().flightState = 0;  // landed: a flame gun may engage it, then holds
         s.F().order = s.target;
       },
       FIRE_FLAME_AT_AIRCRAFT, false},
      {"pinned light flak",
       [](Scene& s) {
         const int16_t flak = s.AddWeapon(4, 20, 1);
         s.battle->GiveWeapon(s.firer, 0, flak, 10, 10);
         s.F().status = STATUS_PINNED;
         s.F().suppression = 10;
       },
       FIRE_PINNED_FLAK, false, 3},
      {"support team that moved",
       [](Scene& s) {
         const int16_t mg = s.AddWeapon(3, 10, 1);
         s.battle->Weapon(mg).size = 2;
         s.NewFirer(176, mg);
         s.F().movesUsed = 1;
       },
       FIRE_TEAM_MOVED, false},
      {"guided weapon inside its minimum range",
       [](Scene& s) {
         const int16_t atgm = s.AddWeapon(13, 30, 2);
         s.battle->Weapon(atgm).range2 = 8;
         s.battle->Weapon(atgm).penetration[AMMO_HEAT] = 80;
         s.battle->GiveWeapon(s.firer, 1, atgm, 0, 0);
         s.F().ammo[1][AMMO_HEAT] = 5;
       },
       FIRE_INSIDE_MINIMUM, false},
      {"precision-guided weapon inside its minimum range",
       [](Scene& s) {
         const int16_t pgm = s.AddWeapon(17, 30, 4);
         s.battle->Weapon(pgm).range2 = 8;
         s.battle->Weapon(pgm).penetration[AMMO_HEAT] = 80;
         s.battle->GiveWeapon(s.firer, 1, pgm, 0, 0);
         s.F().ammo[1][AMMO_HEAT] = 5;
       },
       FIRE_INSIDE_MINIMUM, false},
      {"anti-radiation missile inside its minimum range",
       [](Scene& s) {
         const int16_t arm = s.AddWeapon(16, 30, 4);
         s.battle->Weapon(arm).range2 = 8;
         s.battle->GiveWeapon(s.firer, 1, arm, 5, 0);
         s.T().fireControl = 120;
       },
       FIRE_INSIDE_MINIMUM, false},
      // Not counted usable in the survey: nothing is left to fire with.
      {"a lone precision-guided weapon inside its minimum range",
       [](Scene& s) {
         const int16_t pgm = s.AddWeapon(17, 30, 4);
         s.battle->Weapon(pgm).range2 = 8;
         s.battle->Weapon(pgm).penetration[AMMO_HEAT] = 80;
         s.battle->GiveWeapon(s.firer, 0, pgm, 0, 0);
         s.F().ammo[0][AMMO_HEAT] = 5;
       },
       FIRE_NO_AMMO, true},
      {"target without men", [](Scene& s) { s.T().men = 0; }, FIRE_NO_MEN + 0, false},
      {"level bomber without shots",
       [](Scene& s) {
         s.NewFirer(62, s.gun);
         s.F().shotsFired = 40;
       },
       FIRE_NO_SHOTS, true},
      {"strike aircraft without sight of the target",
       [](Scene& s) {
         s.NewFirer(44, s.gun);
         s.battle->FillHexes(7, 8, 8, 12, HexSpec{0, 40, 0, 0});
       },
       FIRE_STRIKE_OUT_OF_RANGE, true},
      {"order 1000 is neither a unit nor a hex order",
       [](Scene& s) {
         s.F().order = 1000;
         s.F().targetX = 10;
         s.F().targetY = 10;
       },
       FIRE_BAD_HEX_ORDER, false},
      {"order 1005 is no hex order",
       [](Scene& s) {
         s.F().order = 1005;
         s.F().targetX = 10;
         s.F().targetY = 10;
       },
       FIRE_BAD_HEX_ORDER, false},
      {"another weapon chosen", [](Scene&) { gChosenWeapon = 2; }, FIRE_OUT_OF_REACH, false},
      {"secondary weapon too short",
       [](Scene& s) { s.battle->GiveWeapon(s.firer, 1, s.AddWeapon(2, 3, 1), 10, 0); },
       FIRE_OUT_OF_REACH, false},
  };
  // Each case gets a fresh harness and scene, and gChosenWeapon is reset first because some cases
  // set it.
  for (const Case& c : cases) {
    battle.reset();  // one harness at a time: it owns the shared display state
    battle = std::make_unique<BattleHarness>();
    // The new harness needs its own dummy at weapon index 0, as SetUp made for the first one.
    battle->AddWeapon("Dummy", 1);
    gChosenWeapon = 0;
    Scene s = MakeScene();
    c.setup(s);
    // Captured after setup so that the check compares against the order the case itself set.
    const int16_t order = s.F().order;
    const int16_t got = FireAtTarget(s.firer, c.shots);
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_EQ(+s.F().order, c.orderCleared ? int16_t{ORDER_NONE} : order) << c.what;
    // Codes of 100 and above, other than the assault result, must leave nothing fired and nothing
    // announced.
    if (got >= 100 && got != FIRE_ASSAULTED) {
      EXPECT_EQ(gFiredThisAction, 0) << c.what;
      EXPECT_FALSE(battle->MessagesContain("firing")) << c.what << ": a refusal is silent";
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  // Put back so that later tests do not inherit the last case's chosen weapon.
  gChosenWeapon = 0;
}

TEST_F(FireTest, BadFirerNumbersAreRefusedFirst) {
  MakeScene();
  // A negative index, exactly gUnitCount and a far larger index must all be refused before
  // anything else.
  EXPECT_EQ(FireAtTarget(-1, -1), FIRE_BAD_FIRER);
  EXPECT_EQ(FireAtTarget(gUnitCount, -1), FIRE_BAD_FIRER);
  EXPECT_EQ(FireAtTarget(1000, -1), FIRE_BAD_FIRER);
}

TEST_F(FireTest, PinnedFlakCountsItsRoundsAnyway) {
  Scene s = MakeScene();
  const int16_t flak = s.AddWeapon(4, 20, 1);
  battle->GiveWeapon(s.firer, 0, flak, 10, 10);
  s.F().status = STATUS_PINNED;
  s.F().suppression = 10;
  ASSERT_EQ(FireAtTarget(s.firer, 3), FIRE_PINNED_FLAK);
  // Even though the shot is refused, the slot's shot count is set, here to 8 when 3 shots are
  // asked for.
  EXPECT_EQ(s.F().weaponShots[0], 8);
}

TEST_F(FireTest, FireMissions) {
  Scene s = MakeScene();
  const int16_t mortar = s.AddWeapon(7, 8, 4);
  s.NewFirer(kClassMortar, mortar);
  // With no AP rounds, only the HE rounds stand behind the bombardment.
  s.F().ammo[0][AMMO_AP] = 0;

  // A bombardment beyond the mortar's reach fires at its limit.
  s.F().order = ORDER_BOMBARD;
  s.F().targetX = 20;
  s.F().targetY = 10;
  EXPECT_EQ(FireAtTarget(s.firer, -1), FIRE_BOMBARDED);
  EXPECT_TRUE(battle->MessagesContain("indirect fire"));
  // The target is a hex, not a unit, so the announcement has no " at " part.
  EXPECT_FALSE(battle->MessagesContain(" at "));
  EXPECT_EQ(gFiredThisAction, 1);

  // A smoke mission passes the ammunition gate on smoke rounds alone.
  s.F().ammo[0][AMMO_HE] = 0;
  s.F().smokeAmmo = 4;
  s.F().order = ORDER_SMOKE_MISSION;
  s.F().targetX = 9;
  EXPECT_EQ(FireAtTarget(s.firer, -1), FIRE_SMOKE);
  s.F().smokeAmmo = 0;
  // With no smoke rounds left, the same mission fails the ammunition check.
  EXPECT_EQ(FireAtTarget(s.firer, -1), FIRE_NO_AMMO);
}

// A target destroyed by the first slot stops the call at the next usable
// slot. The screens' turn-to-face service runs right after each direct-fire
// shot, so a stand-in for it plays the part of the fatal round.
TEST_F(FireTest, TargetGoneStopsTheNextSlot) {
  Scene s = MakeScene();
  const int16_t rifles = battle->AddUnit(1, kClassRifles, 9, 10);
  s.F().order = rifles;
  battle->GiveWeapon(s.firer, 1, s.gun, 10, 10);
  // calls is static so the capture-free lambda can count without a capture.
  static int calls;
  calls = 0;
  gUnitFaceFirer = [](int, int) {
    ++calls;
    gTargetGone = 1;
  };
  const int16_t got = FireAtTarget(s.firer, -1);
  // The hook is cleared before the checks so that a failing expectation never leaves it set for
  // later tests.
  gUnitFaceFirer = nullptr;
  EXPECT_EQ(got, FIRE_TARGET_GONE);
  EXPECT_EQ(calls, 1) << "only the first slot fired";
  EXPECT_EQ(gFiredThisAction, 1);
}

TEST_F(FireTest, ChosenWeaponOnlyFires) {
  Scene s = MakeScene();
  s.F().order = battle->AddUnit(1, kClassRifles, 9, 10);
  battle->GiveWeapon(s.firer, 1, s.gun, 10, 10);
  battle->GiveWeapon(s.firer, 2, s.gun, 10, 10);
  gChosenWeapon = 3;
  // Slot 2 fires; slot 3 is empty; slots 0 and 1 end at range 0 before it.
  EXPECT_EQ(FireAtTarget(s.firer, -1), FIRE_DIRECT);
  // Choosing slot 1 fires it, but the later slots held back overwrite the result code.
  gChosenWeapon = 1;
  EXPECT_EQ(FireAtTarget(s.firer, -1), FIRE_OUT_OF_REACH)
      << "the later slots held back overwrite the code of the one that fired";
  EXPECT_EQ(gFiredThisAction, 1);
}

TEST_F(FireTest, FiringSounds) {
  Scene s = MakeScene();
  struct Case {
    uint8_t unitClass, weaponClass, warhead, heKill, range;
    int16_t order;
    int want;
  };
  // Each row gives unit class, weapon class, warhead, HE kill, range and order, followed by the
  // expected sound number from FiringSound.
  const Case cases[] = {
      {44, 11, 4, 0, 5, 0, 23},
      {kClassTank, 4, 2, 20, 5, 0, 200},
      {kClassTank, 4, 3, 0, 5, 0, 213},
      {kClassTank, 11, 2, 36, 5, 0, 101},
      {44, 11, 1, 0, 5, 0, 9},
      {kClassTank, 14, 5, 0, 5, 0, 28},
      {kClassTank, 6, 2, 9, 5, 0, 100},
      {kClassTank, 6, 2, 5, 5, 0, 213},
      {kClassRifles, 1, 1, 0, 5, ORDER_DIRECT_SMOKE, 21},
      {kClassTank, 7, 6, 0, 5, ORDER_BOMBARD, 74},
      {kClassTank, 6, 5, 10, 5, 0, 221},
      {kClassTank, 6, 6, 0, 5, 0, 212},
      {kClassTank, 7, 7, 0, 5, 0, 73},
      {kClassTank, 7, 9, 0, 5, 0, 74},
      {kClassTank, 6, 4, 0, 5, 0, 23},
      {kClassRifles, 1, 1, 14, 5, 0, 212},
      {kClassRifles, 1, 1, 12, 5, 0, 208},
      {kClassRifles, 1, 1, 11, 5, 0, 209},
      {kClassRifles, 1, 1, 7, 5, 0, 206},
      {kClassRifles, 1, 1, 6, 5, 0, 51},
      {kClassRifles, 1, 1, 4, 5, 0, 52},
      {kClassTank, 19, 1, 10, 5, 0, 210},
  };
  for (const Case& c : cases) {
    const int16_t w = s.AddWeapon(c.weaponClass, c.range, c.warhead);
    battle->Weapon(w).kill[AMMO_HE] = c.heKill;
    // HE penetration is zeroed so that only the kill value and the classes steer the choice of
    // sound.
    battle->Weapon(w).penetration[AMMO_HE] = 0;
    s.NewFirer(c.unitClass, w);
    EXPECT_EQ(FiringSound(s.firer, 0, c.order), c.want)
        << "class " << int(c.unitClass) << " weapon " << int(c.weaponClass) << " warhead "
        << int(c.warhead) << " kill " << int(c.heKill);
  }
  // Small arms with a low kill value pick among the rifle sounds.
  const int16_t rifle = s.AddWeapon(1, 5, 1);
  battle->Weapon(rifle).kill[AMMO_HE] = 1;
  s.NewFirer(kClassRifles, rifle);
  // Fifty calls give the random pick a chance to show any sound outside the allowed set.
  for (int i = 0; i < 50; ++i) {
    const int sound = FiringSound(s.firer, 0, 0);
    EXPECT_TRUE(sound == 66 || (sound >= 61 && sound <= 65)) << sound;
  }
  // An invalid firer index gives sound 0.
  EXPECT_EQ(FiringSound(-1, 0, 0), 0);
}

// A reaction that launches a guided missile on a long flight, inside the
// pass of the unit it fires at: the launcher's refresh waits for that pass,
// and then still runs with the guided-missile exclusion of its launch.
struct ReactionCall {
  int firer, target;
  // The exclusion flag as it stood when the reaction was requested.
  uint8_t noAtgm;
};
// Globals because LaunchOnce must fit the ReactionFireFn slot and cannot carry state of its own.
std::vector<ReactionCall>* gReactionCalls = nullptr;
int16_t gLauncher = -1;
bool gLaunched = false;

// Logs every reaction request. Only the launcher fires, and only once, by taking the requested
// unit as its order and calling FireAtTarget.
int16_t LaunchOnce(int16_t firer, int16_t target) {
  gReactionCalls->push_back({firer, target, gNoAtgmReaction});
  if (firer != gLauncher || gLaunched) return 0;
  gLaunched = true;
  gUnit[firer].order = target;
  return FireAtTarget(firer, -1);
}

TEST_F(FireTest, ALongMissileFlightDuringAPassRefreshesTheLauncherWithoutGuidedReactions) {
  const int16_t atgm = battle->AddWeapon("Missile", 13);
  WeaponSlot& w = battle->Weapon(atgm);
  w.range = 30;
  w.range2 = 2;
  w.warhead = 2;
  w.accuracy = 15;
  w.penetration[AMMO_HEAT] = 80;
  w.kill[AMMO_HE] = 6;
  const int16_t launcher = battle->AddUnit(0, kClassTank, 1, 10);
  battle->GiveWeapon(launcher, 0, atgm, 5, 5);
  gUnit[launcher].ammo[0][AMMO_HEAT] = 5;
  gUnit[launcher].rateOfFire = 10;
  gLoc[launcher].turretIcon = 1201;
  const int16_t mover = battle->AddUnit(1, kClassTank, 22, 10);
  // The hull and turret face the mover so that the missile is fired inside the launcher's arc.
  gUnit[launcher].hullBearing = HexBearing(1, 10, 22, 10);
  gUnit[launcher].turretBearing = gUnit[launcher].hullBearing;
  // Beside the launcher, in a formation of its own: it takes no part in
  // the mover's return fire and sees the launcher at range 1.
  const int16_t watcher = battle->AddUnit(1, kClassRifles, 2, 10, battle->AddFormation(1));
  ASSERT_GE(UnitRange(launcher, mover), 20) << "a flight that is always long";

  std::vector<ReactionCall> calls;
  gReactionCalls = &calls;
  gLauncher = launcher;
  gLaunched = false;
  // The real reaction hook is saved and restored around the spotting pass so other tests keep it.
  const ReactionFireFn kept = gReactionFire;
  gReactionFire = LaunchOnce;
  UpdateSpotting(mover, SPOT_MOVED);
  gReactionFire = kept;
  gReactionCalls = nullptr;

  ASSERT_TRUE(gLaunched);
  EXPECT_TRUE(battle->MessagesContain("ATGM LAUNCH"));
  // Cursor at the launcher's hex (1, 10) shows that the refresh came last.
  EXPECT_EQ(gCursorX, 1) << "the launcher's refresh ran after the pass";
  EXPECT_EQ(gCursorY, 10);
  // Both flags must be clear again once the pass and the refresh have finished.
  EXPECT_EQ(gNoAtgmReaction, 0);
  EXPECT_EQ(gSpottingBusy, 0);
  // Every reaction aimed at the launcher must have been requested while the exclusion was set.
  for (const ReactionCall& c : calls) {
    if (c.target != launcher) continue;
    EXPECT_EQ(c.noAtgm, 1) << "unit " << c.firer << " reacted to the launch without the exclusion";
  }
  (void)watcher;
}

// The refresh of a long missile flight excludes guided-missile answers
// while it runs (see the test above) and then puts back the exclusion it
// found: one that an enclosing refresh had set stays in force for the rest
// of that refresh.
TEST_F(FireTest, ALongMissileFlightRefreshPutsBackTheExclusionItFound) {
  const int16_t launcher = battle->AddUnit(0, kClassTank, 5, 10);
  battle->AddUnit(1, kClassTank, 8, 10);
  // Both starting values are tried; the refresh must leave each one as it found it.
  for (const uint8_t found : {uint8_t{0}, uint8_t{1}}) {
    gNoAtgmReaction = found;
    RefreshDuringLongMissileFlight(launcher);
    EXPECT_EQ(gNoAtgmReaction, found);
  }
  // Cleared so that later tests start without the exclusion.
  gNoAtgmReaction = 0;
}

TEST_F(FireTest, NameContainsIgnoresCase) {
  struct Case {
    const char* name;
    const char* word;
    bool want;
  };
  // An empty word matches any non-null name, while a null name never matches.
  const Case cases[] = {
      {"M47 DRAGON", "dragon", true}, {"Dragon", "DRAGON", true}, {"Milan", "dragon", false},
      {"", "dragon", false},          {"Dragon", "", true},       {nullptr, "dragon", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameContains(c.name, c.word), c.want) << (c.name ? c.name : "null");
  // The word begins at character 300, past the 120 characters that are searched.
  const std::string longName(300, 'a');
  EXPECT_FALSE(NameContains((longName + "dragon").c_str(), "dragon"))
      << "only the first 120 characters are searched";
}

}  // namespace
}  // namespace battletest
