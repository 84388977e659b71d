/*
 * Resolves one weapon slot's missile or bomb shot. MissileFire picks the ammunition kind and
 * spends the round, then builds a hit chance from HitChance. The target's defences then lower that
 * chance in a fixed order: active protection, the SAM's limits against low aircraft, defensive
 * ECM, then evasion. After the roll and the animation, a hit on an aircraft goes to
 * DamageAircraft, and any other hit goes to penetration, terrain and blast effects. A surviving
 * helicopter may flee through TakeEvasiveAction, which holds gEvasiveMove for the whole move.
 * gLastAmmoKind, gFiredThisAction and gFireBookkept carry state between calls; this code sets them
 * to 1 but never clears them.
 */
#include "battle/missile_fire.h"

#include <algorithm>

#include "battle/blast.h"
#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

// Raised only inside TakeEvasiveAction's move here. MissileFire tests it before starting another
// evasion, so a shot fired during the flight cannot start a nested flight.
uint8_t gEvasiveMove = 0;

namespace {

// Gliders count among the fixed wings here: nothing they do is evasive.
bool FixedWing(int c) { return ClassIn(c, {44, 47, 50, 60, 61, 62, 214, 215, 223, 253}); }
bool Helicopter(int c) { return InClassSet(kHelicopterClasses, c); }
bool AirUnit(int c) { return FixedWing(c) || Helicopter(c); }
// A firer of these classes whose weapon range is under 2 makes a bombing run on the first shot of
// an action. Classes 44 and 223 also count their AP rounds as extra bombs.
bool BombingAircraft(int c) { return ClassIn(c, {44, 223, 253, 62, 214}); }
bool RocketLauncher(int c) { return ClassIn(c, {137, 151, 236, 245}); }
bool AntiTankMissile(int c) { return c == 13 || c == 20 || c == 21; }

// Experience hooks may be left unset; a null hook skips the award.
void Award(ExperienceAwardFn fn, int unit) {
  if (fn) fn(unit);
}

// Prints in highlight ink 14, presents the pane, then returns to the ordinary ink 10. Several
// places in this file repeat this pattern inline.
void Message(int x, int y, const char* text) {
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(x, y, "%s", text);
  PumpAndPresent();
  SetMessageInk(10);
}

void TitleInk() { SetMessageInk(1); }

// Decides whether a helicopter flees, using a draw r from RandomBelow(99). Class 53 flees when r
// >= 66, class 205 when r >= 80, and any other class when r >= 50.
bool FlightCheck(int target) {
  const int c = gUnit[target].unitClass;
  const int r = RandomBelow(99);
  if (c == 53) return r >= 66;
  if (c == 205) return r >= 80;
  return r >= 50;
}

// Returns 0 outside map storage, so off-map coordinates count as having no cover, water or bridge.
uint32_t HexFlags(int x, int y) { return InMapStorage(x, y) ? gBlock[x][y].flags : 0; }

// The evasion value of a target dodging a guided missile (percent x 3).
int EvasionValue(int firer, int target, int weaponClass, int range, int16_t ox, int16_t oy,
                 bool firerHidden) {
  const UnitRecord& t = gUnit[target];
  const int x = t.experience;
  const bool sam = weaponClass == 12;
  const bool airborne = t.aircraft != 0;
  // Worked example, with experience x = 40, range 30, a visible firer, a ground target and no
  // damage. RollDie(20) gives 10, so e = 10 + 30 + 20 = 60. The visible firer raises it to 90. If
  // the experience draw below fails and there is no cover, e stays 90. MissileFire then tests
  // RandomBelow(300) < 90.
  int32_t e = RollDie(static_cast<int16_t>(x / 2)) + range + x / 2;
  if (!firerHidden) e = e * 3 / 2;
  if (sam) e += 25;
  if (t.status >= STATUS_PINNED)
    e = e * 4 / 10;
  else if (t.suppression > 9)
    e = e * 8 / 10;
  if (t.damage > 1) e = e * 75 / 100;
  if (t.damage >= 3) e = e * 75 / 100;
  if (RandomBelow(99) < x) e = e * 25 / 100;
  e -= 5 * t.damage;
  const uint32_t flags = HexFlags(ox, oy);
  if (!airborne && ((flags & (HEX_TREES | HEX_ROUGH | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING |
                              HEX_HEDGEROW)) ||
                    UnitEyeHeight(target) > UnitEyeHeight(firer)))
    e = e * 75 / 100;
  // Zeroes the value; the floor of 3 applied further down then lifts it back to 3.
  if ((flags & (HEX_WATER | HEX_STONE_BRIDGE)) || ((flags & HEX_WOOD_BRIDGE) && !airborne)) e = 0;
  // At 20 hexes or less the value keeps two thirds, e.g. 90 becomes 59.
  if (range <= 20) e = e * 666 / 1000;
  if (range > 60 && !sam) e += 10;
  if (range > 99) e += 5;
  e = std::min<int32_t>(e, 250);
  if (airborne) {
    e = std::max<int32_t>(e, 15);
    if (sam && range > 30) e += RollDie(3) * t.ew;
    if (sam && range <= 20) e = e * 6666 / 10000;
  }
  e = std::max<int32_t>(e, 3);
  if (airborne && sam && gStandoffAttack && e < 50 && RandomBelow(99) > 75 && !firerHidden) e = 50;
  if (ClassIn(t.unitClass, {60, 61, 62})) e = e * 666 / 1000;
  // The clamp below turns this -1 into 0, so an immobile or class 0 target fails every evasion
  // roll unless the class 214 bonus follows.
  if (t.unitClass == 0 || t.speed == 0) e = -1;
  if (t.unitClass == 214 && sam) {
    e += RollDie(2) * t.ew + 25;
    if (RandomBelow(99) < x) e += 50;
    if (gStandoffAttack) e += 15;
  }
  e = std::clamp<int32_t>(e, 0, 280);
  // When RollDie(50) returns 23, any value above 5 drops to 5.
  if (RollDie(50) == 23 && e > 5) e = 5;
  return static_cast<int>(e);
}

// Points the target's turret facing and bearing at the firer, so both reactions start by facing
// the shooter.
void TurnTurretTo(int target, int firer) {
  const int16_t tx = gLoc[target].x, ty = gLoc[target].y;
  const int16_t fx = gLoc[firer].x, fy = gLoc[firer].y;
  gLoc[target].turretFacing = HexDirections(nullptr, tx, ty, fx, fy);
  gUnit[target].turretBearing = HexBearing(tx, ty, fx, fy);
  KeepCursorInView();
}

}  // namespace

// After the turret turns, sets impact sound 23 and animates a burst on the adjacent hex in the
// firer's direction.
void ArenaReaction(int target, int firer) {
  if (!IsUnitRef(target) || !IsUnitRef(firer)) return;
  TurnTurretTo(target, firer);
  gImpactSound = 23;
  const int16_t tx = gLoc[target].x, ty = gLoc[target].y;
  const int dir = HexDirections(nullptr, tx, ty, gLoc[firer].x, gLoc[firer].y);
  int16_t hx = tx, hy = ty;
  StepHex(dir, 1, tx, ty, &hx, &hy);
  AnimateShot(hx, hy, hx, hy, 1, 6415, -1);
}

void VirssReaction(int target, int firer) {
  if (!IsUnitRef(target) || !IsUnitRef(firer)) return;
  TurnTurretTo(target, firer);
  UnitRecord& t = gUnit[target];
  // The discharge uses none of the vehicle's own dischargers.
  const uint8_t own = t.smokeDischargers;
  // Lends one discharger when the vehicle has none. Restoring the saved count afterwards undoes
  // whatever FireSmokeDischargers does to it.
  if (own == 0) t.smokeDischargers = 1;
  FireSmokeDischargers(static_cast<int16_t>(target));
  t.smokeDischargers = own;
}

void TakeEvasiveAction(int unit) {
  // Indices at or beyond gUnitCount are refused even when they pass IsUnitRef.
  if (!IsUnitRef(unit) || unit >= gUnitCount) return;
  UnitRecord& u = gUnit[unit];
  if (FixedWing(u.unitClass) || gNoAtgmReaction) return;
  const uint8_t movesUsed = u.movesUsed;
  // movesUsed is cleared for the flight and restored afterwards with 3 added, capped at 255.
  u.movesUsed = 0;
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(16, 16, "%.15s TAKES EVASIVE ACTION !!!", u.name);
  PumpAndPresent();
  SetMessageInk(10);
  const int16_t animation = gPref[PREF_ANIMATION];
  // Animation is forced to 1 during the flight; the player's setting is put back at the end.
  gPref[PREF_ANIMATION] = 1;
  gEvasiveMove = 1;
  const int destY = RandomBelow(static_cast<int16_t>(gMaxY - 4)) + 2;
  // Column 5 when the side's home edge is 0, otherwise gMaxX - 5. The row is drawn at random, at
  // least 2 away from the top.
  const int destX = gScenario.homeEdge[u.side ? 1 : 0] == 0 ? 5 : gMaxX - 5;
  int count = 0;
  for (;;) {
    const uint8_t stepped = MoveUnitStep(destX, destY, unit, 1, 0, 1, 0);
    gCursorX = gLoc[unit].x;
    gCursorY = gLoc[unit].y;
    KeepCursorInViewMargin();
    ++count;
    if (u.status >= STATUS_ABANDONED) break;
    // The stop bound RandomBelow(6) + 4 is redrawn on every step. The flight ends when a step
    // fails, when the unit is abandoned or worse, or when the count reaches that step's bound.
    // Unless it is stopped earlier, it therefore lasts at least four steps.
    if (!stepped || RandomBelow(6) + 4 <= count) break;
  }
  // A unit still at routed or better comes out ready, with suppression reset to 1 and then raised
  // once more through AddSuppression.
  if (u.status <= STATUS_ROUTED) {
    u.suppression = 1;
    u.status = STATUS_READY;
    AddSuppression(static_cast<int16_t>(unit), 1);
  }
  u.movesUsed = static_cast<uint8_t>(std::min(movesUsed + 3, 255));
  gPref[PREF_ANIMATION] = animation;
  gEvasiveMove = 0;
}

// Computes damage points and adds them to the target's damage. MissileFire counts the aircraft as
// downed once damage reaches armour[0][AMMO_HE]. HE damage is RandomModulo(warhead) plus
// RandomBelow(kill) + 1; any other kind is RandomBelow(6 x warhead) + 4.
void DamageAircraft(int target, int weapon, int firer, int slot, int kind) {
  if (!IsUnitRef(target) || !IsUnitRef(firer) || !IsWeaponIndex(weapon)) return;
  UnitRecord& t = gUnit[target];
  const UnitRecord& f = gUnit[firer];
  const WeaponSlot& w = gWeaponSlots[weapon];
  const int wh = w.warhead;
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(12, 4, "%.15s hit by %.15s", t.name, f.name);
  PumpAndPresent();
  SetMessageInk(10);
  MessagePause();
  Delay(500);
  // armour[1][AMMO_HE] is used as a subtraction from the damage, not as a threshold.
  const int a = t.armour[1][AMMO_HE];
  int d;
  if (kind == AMMO_HE) {
    d = RandomModulo(wh);
    d += RandomBelow(w.kill[AMMO_HE]) + 1;
  } else {
    d = RandomBelow(static_cast<int16_t>(6 * wh)) + 4;
  }
  if (w.weaponClass == 12 && ClassIn(f.unitClass, {22, 29, 128, 181}) && !gStandoffAttack &&
      kind == AMMO_HE)
    d += 2;
  // Example: warhead 2, d = 10, and RandomBelow(45) returns 1 (at most the warhead). d is then
  // multiplied by RandomBelow(3) + 2, giving 20, 30 or 40 if that draw is 0 to 2.
  if (RandomBelow(45) <= wh) d *= RandomBelow(3) + 2;
  if (RollDie(5) == wh) d += 1;
  if (kind == AMMO_HEAT) d += 3;
  // For a firer with no squad flag and no motor, slot 0 with warhead 1 and not class 12, every
  // earlier term is replaced by RollDie(men).
  if (!f.squadFlag && !f.motorised && slot == 0 && wh == 1 && w.weaponClass != 12)
    d = RollDie(f.men);
  if (d < 1) return;
  // Suppression is added before armour is subtracted, so a hit that armour fully absorbs still
  // suppresses.
  AddSuppression(static_cast<int16_t>(target), RollDie(static_cast<int16_t>(std::min(d, 32000))));
  if (a > 0) {
    d -= RandomBelow(static_cast<int16_t>(a)) + 1;
    if (kind == AMMO_HE && RandomBelow(static_cast<int16_t>(wh + 1)) < a) d -= a;
  }
  // In one draw of 25 under RandomBelow(100), a hit reduced to nothing still does 1 point. A
  // larger hit (above 2) can instead shrink to RandomBelow(3) + 1.
  if (d <= 0) {
    if (RandomBelow(100) < 25) d = 1;
  } else if (RandomBelow(100) < 25 && d > 2) {
    d = RandomBelow(3) + 1;
  }
  if (d < 1) return;
  t.damage = static_cast<int16_t>(std::min(t.damage + d, 32000));
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(12, 4, "%.15s damaged (%d)", t.name, t.damage);
  PumpAndPresent();
  SetMessageInk(10);
  MessagePause();
  Delay(1000);
}

void MissileFire(int firer, int slot, int target) {
  // Only slots 0 to 3 exist.
  if (!IsUnitRef(firer) || !IsUnitRef(target) || slot < 0 || slot > 3) return;
  UnitRecord& f = gUnit[firer];
  UnitRecord& t = gUnit[target];
  if (t.reinforceTurn > 0) return;

  int kind;
  // A fresh choice is made only when the target is the firer's ordered target. Otherwise the kind
  // chosen on the last such call is reused.
  if (f.order == target) {
    kind = ChooseAmmo(firer, slot, target, nullptr, -1);
    gLastAmmoKind = static_cast<uint8_t>(kind);
  } else {
    kind = gLastAmmoKind;
  }
  if (kind == kNoAmmo) return;
  const int weapon = f.weaponSlot[slot];
  const bool validWeapon = IsWeaponIndex(weapon);
  const int cls = validWeapon ? gWeaponSlots[weapon].weaponClass : 0;
  const int tc = t.unitClass;
  // Against air units, missile classes 13, 20 and 21 take HEAT if slot 0 holds any, then AP, then
  // HE. Helicopters keep the chosen kind if it is in the HE..HEAT span and stocked. Fixed-wing
  // targets always get HE.
  if (AirUnit(tc)) {
    if (AntiTankMissile(cls)) {
      if (AmmoLeft(firer, 0, AMMO_HEAT) > 0)
        kind = AMMO_HEAT;
      else if (AmmoLeft(firer, slot, AMMO_AP) > 0)
        kind = AMMO_AP;
      else
        kind = AMMO_HE;
    } else if (Helicopter(tc)) {
      if (kind < AMMO_HE || kind > AMMO_HEAT || AmmoLeft(firer, slot, kind) <= 0) kind = AMMO_HE;
    } else {
      kind = AMMO_HE;
    }
  }
  if (kind < AMMO_HE || kind > AMMO_HEAT) return;
  // A fixed-wing target already at its damage threshold is not fired at again, but the flag still
  // records that combat took place.
  if (FixedWing(tc) && t.damage >= t.armour[0][AMMO_HE]) {
    gCombatOccurred = 1;  // already going down: not engaged again
    return;
  }
  if (AmmoLeft(firer, slot, kind) <= 0) return;
  // The round is spent once per action, before the weapon index is checked; gKeepRounds skips
  // spending altogether.
  if (!gKeepRounds && !gFireBookkept) {
    SpendRound(firer, slot, kind);
    gFireBookkept = 1;
  }
  if (!validWeapon) return;
  const WeaponSlot& w = gWeaponSlots[weapon];
  const int wh = w.warhead;
  int kill = w.kill[kind];

  // Missile classes, and warheads over 3 with range over 4 fired by a moveClass 7 unit, play sound
  // 25 and call SuppressIfReady with RandomBelow(2) + 5.
  if ((wh > 3 && w.range > 4 && f.moveClass == 7) || cls == 12 || cls == 13 || cls == 16 ||
      cls == 17 || cls == 20 || cls == 21) {
    PlayRecordedSound(25);
    SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 5));
  }
  // Rocket launchers add suppression only to a ready target. A target that is not dug in also gets
  // two more SuppressIfReady calls.
  if (RocketLauncher(f.unitClass) && t.status == STATUS_READY) {
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 2));
    if (!t.dugIn) {
      SuppressIfReady(static_cast<int16_t>(target), 2);
      SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 2));
    }
  }
  Award(gAwardFireExperience, firer);

  int16_t ox = gLoc[firer].x, oy = gLoc[firer].y;
  bool bombing = false;
  // The bomber steps one hex along its facing and shows there. The shot is then measured from the
  // target's own hex, and 20 is added to the hit chance later.
  if (BombingAircraft(f.unitClass) && w.range < 2 && !gFiredThisAction) {
    int16_t nx = ox, ny = oy;
    StepHex(gLoc[firer].facing, 1, ox, oy, &nx, &ny);
    ClearMessagePane();
    SetMessageInk(14);
    PrintAt(18, 4, "BOMBING %.15s", t.name);
    PumpAndPresent();
    SetMessageInk(10);
    PlaceUnitAndPause(firer, nx, ny);
    KeepCursorInView();
    bombing = true;
    ox = gLoc[target].x;
    oy = gLoc[target].y;
  }
  CountShotsFired(firer, slot, 1, 1);
  bool firstRound = false;
  // The first shot of an action counts toward targetFireCount. It also marks firstRound, which
  // forces the shot animation even at animation level 0.
  if (!gFiredThisAction) {
    f.targetFireCount = static_cast<uint8_t>(std::min(f.targetFireCount + 1, 255));
    gFiredThisAction = 1;
    firstRound = true;
  }
  if (t.moveClass == 7) gLoc[target].hidden = 0;

  const int range = HexRange(ox, oy, gLoc[target].x, gLoc[target].y);
  int v = HitChance(firer, weapon, target, range, slot);
  // Example: with the limit at 10, a shot from range 12 raises it to 13. A shot from range 9
  // leaves it unchanged.
  if (range >= t.fireRangeLimit) t.fireRangeLimit = static_cast<uint8_t>(std::min(range + 1, 255));
  LearnFromAttacker(target, firer, range, weapon);

  // Class 18 gains 50 at range 0 or during a bombardment, capped at 90. Classes 8 and 9, or any
  // cluster volley, gain a fifth under range 3, e.g. 60 becomes 72, also capped at 90.
  if (cls == 18) {
    if (range == 0 || gBombardActive) v = std::min(v + 50, 90);
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(8) + 8));
  } else if (cls == 8 || cls == 9 || gClusterVolley) {
    if (range < 3 || gClusterVolley) v = std::min(v * 12 / 10, 90);
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(4) + 4));
  }
  // At range 0 or 1, a RandomBelow(100) draw under the firer's experience adds RandomBelow(20) +
  // 30 when the firer is ready, or RandomBelow(15) + 10 otherwise. Range 0 adds 10 more, and a
  // firer that has moved loses 10.
  if (range < 2 && RandomBelow(100) < f.experience) {
    if (f.status == STATUS_READY)
      v += RandomBelow(20) + 30;
    else
      v += RandomBelow(15) + 10;
    if (range == 0) v += 10;
    if (f.hexesMoved > 0) v -= 10;
  }
  if (bombing) v += 20;
  // This cap comes before the bomb and defence steps, so the bomb bonus below can still lift v
  // past 99.
  v = std::min(v, 99);
  // Class 16 against a target that wins both draws (experience, then EW) cuts v to a tenth and
  // sets the target's shotsFired to 9.
  if (cls == 16 && RandomBelow(120) < t.experience && RandomBelow(f.ew) < t.ew) {
    v /= 10;
    t.shotsFired = 9;
    ClearMessagePane();
    SetMessageInk(14);
    PrintAt(16, 16, "%.15s RADAR shuts down", t.name);
    PumpAndPresent();
    SetMessageInk(10);
    Delay(1000);
    MessagePause();
  }
  gShotRange = static_cast<int16_t>(range);
  // Classes 44 and 223 set gShotRange to 99, so the short-range terms in the helicopter flight
  // tests never hold for them. Their slot's AP count acts as bombs: with 4, kill rises by 4 and v
  // by 12.
  if (f.unitClass == 44 || f.unitClass == 223) {
    gShotRange = 99;
    SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(6) + 1));
    const int bombs = f.ammo[slot][AMMO_AP];
    if (bombs > 1) {
      kill += bombs;
      v += 3 * bombs;
    }
  }

  ShowFiringWeapon(w);

  // Active protection: ARENA (EW 1, 2) and VIRSS (EW 3, 4 with EW - 2 shots).
  const bool firerHidden = gLoc[firer].hidden != 0;
  const int ew = t.ew;
  // Only ground targets with EW 1 to 4 react, and only to classes 13, 17, 20 and 21. The trigger
  // chance is 70 against a hidden firer and 90 against a visible one. Classes 16, 22, 30 and 128
  // never react.
  if (!t.aircraft && (cls == 13 || cls == 17 || cls == 20 || cls == 21) && ew >= 1 && ew <= 4) {
    const int p = 70 + (firerHidden ? 0 : 20);
    if (RandomBelow(100) < p && !ClassIn(tc, {16, 22, 30, 128})) {
      const bool arena = ew <= 2;
      // The defeat chance is 60, or 80 when the firer is visible. VIRSS (EW 3 or 4) also gets 80
      // when the firer's vision is under 40. A defeated missile has v set to 0, which the common
      // floor later lifts to 1.
      const int q = 60 + ((!firerHidden || (ew >= 3 && f.vision < 40)) ? 20 : 0);
      const bool defeated = RandomBelow(100) < q;
      if (defeated) v = 0;
      if (arena) {
        ArenaReaction(target, firer);
        Message(16, 16,
                defeated ? "ARENA Defence System defeats Missile"
                         : "ARENA Defence System fails to defeat Missile");
      } else {
        Message(16, 16, defeated ? "VIRSS defeats Missile" : "VIRSS fails to defeat Missile");
        VirssReaction(target, firer);
      }
      PumpAndPresent();
      Delay(500);
      MessagePause();
      TitleInk();
      // ARENA loses one step per use, so EW 2 gives two uses. VIRSS drops straight to 0 from 3, so
      // EW 4 gives two uses (4, then 3) and EW 3 gives one.
      if (arena) {
        t.ew = static_cast<uint8_t>(ew - 1);
      } else {
        t.ew = static_cast<uint8_t>(ew - 1 <= 2 ? 0 : ew - 1);
      }
      SetMessageInk(10);
    }
  }
  // For a SAM, an aircraft below altitude 2 cuts v to three quarters, e.g. 90 becomes 67. v is
  // then held between 5 and 80. The following draws may reveal the firer.
  if (cls == 12) {
    if (gLoc[target].altitude < 2) v = v * 75 / 100;
    v = std::clamp(v, 5, 80);
    bool revealed = false;
    if (gStandoffAttack && (RandomBelow(100) < 85 || tc == 214)) revealed = true;
    if (!revealed && tc == 214 && RandomBelow(100) < 75) revealed = true;
    if (!revealed && t.ew > 0 && RandomBelow(20) < t.ew) revealed = true;
    if (revealed) gLoc[firer].hidden = 0;
  }
  // Each side draws ew + RandomBelow(ew + 1). Example: the target has EW 6 and draws 10, the firer
  // has EW 2 and draws 3, so diff = 7. v = 60 loses 21 to give 39, and then keeps two thirds,
  // giving 25.
  if (AirUnit(tc) && t.ew > 0 && cls == 12 && RandomBelow(100) <= 85) {
    const int dTarget = RandomBelow(static_cast<int16_t>(t.ew + 1)) + t.ew;
    const int dFirer = RandomBelow(static_cast<int16_t>(f.ew + 1)) + f.ew;
    const int diff = dTarget - dFirer;
    if (diff > 0 && v > 5) {
      v -= 3 * diff;
      if (diff > 8)
        v /= 2;
      else if (diff > 5)
        v = v * 666 / 1000;
      v = std::max(v, 5);
      ClearMessagePane();
      SetMessageInk(14);
      PrintAt(16, 16, "Targets defensive ECM lowers accuracy to %d%%", v);
      PumpAndPresent();
      SetMessageInk(10);
      Delay(1000);
      MessagePause();
      TitleInk();
      SetMessageInk(10);
    }
  }
  // Evasion covers classes 12, 13, 20 and 21 only. The target must be an aircraft or a moving unit
  // that is not dug in, and at pinned or better. A success keeps three quarters of v, halves it
  // again on a RandomBelow(150) draw under the target's experience, and never goes below 1.
  if ((cls == 12 || cls == 13 || cls == 20 || cls == 21) &&
      (t.aircraft || (t.speed > 0 && !t.dugIn)) && t.status <= STATUS_PINNED) {
    const int e = EvasionValue(firer, target, cls, range, ox, oy, firerHidden);
    if (RandomBelow(300) < e) {
      ClearMessagePane();
      SetMessageInk(14);
      PrintAt(16, 16, "%.15s evading missile", t.name);
      PumpAndPresent();
      Delay(1000);
      MessagePause();
      v = v * 75 / 100;
      if (RandomBelow(150) < t.experience) v /= 2;
      v = std::max(v, 1);
      ClearMessagePane();
      PrintAt(16, 16, "Defensive manoeuvre lowers missile accuracy to %d%%", v);
      PumpAndPresent();
      SetMessageInk(10);
      Delay(1000);
      MessagePause();
    }
  }
  v = std::max(v, 1);
  gCurrentPane = 4;
  TitleInk();
  PrintAt(320, 1, "Hit Chance %d%%   ", v);
  SetMessageInk(10);
  PumpAndPresent();
  Delay(250);
  MessagePause();

  // A hit at v of 10 or less is cancelled when a second RandomBelow(100) draw exceeds 50, by
  // pushing the roll to 101.
  int roll = RandomBelow(100);
  if (roll <= v && v <= 10 && RandomBelow(100) > 50) roll = 101;
  const bool hit = roll <= v;
  int16_t ix = gLoc[target].x, iy = gLoc[target].y;
  bool strayed = false;
  // A miss beyond range 4 strays to a scattered hex when RandomBelow(5) exceeds v, or always for a
  // moveClass 7 target. A stray's blast is aimed at the hex rather than at the unit.
  if (!hit && range > 4 && (RandomBelow(5) > v || t.moveClass == 7)) {
    ScatterHex(1, ix, iy, &ix, &iy);
    strayed = true;
  }
  CentreViewOn(ix, iy, 1, gViewSide);
  // Cluster volleys never animate here. Other shots animate on the first round, or on every round
  // when the animation level is above 0.
  if (!gClusterVolley && (firstRound || gPref[PREF_ANIM_LEVEL] > 0)) {
    const int effect = ShotEffect(cls, wh);
    // Unit to unit needs both numbers negated; unit 0 cannot be told from a
    // hex that way, so it is shown from hex to hex.
    if (target < gUnitCount && firer > 0 && target > 0)
      AnimateShot(static_cast<int16_t>(-firer), static_cast<int16_t>(-target), 0, 0, hit ? 1 : 0,
                  static_cast<int16_t>(effect), static_cast<int16_t>(weapon));
    else
      AnimateShot(ox, oy, ix, iy, 1, static_cast<int16_t>(effect), static_cast<int16_t>(weapon));
  }
  // Every shot leaves at least 1 suppression on an unsuppressed target, hit or miss.
  if (t.suppression == 0) AddSuppression(static_cast<int16_t>(target), 1);

  const bool helicopterTarget = Helicopter(tc);
  // A hit on an aircraft or a moveClass 7 unit is resolved wholly by DamageAircraft. Past the
  // damage threshold, a fixed-wing target only credits the kill hook. Other targets explode, mark
  // the terrain and are removed and destroyed.
  if (hit && (t.moveClass == 7 || t.aircraft)) {
    gLoc[target].hidden = 0;
    DamageAircraft(target, weapon, firer, slot, kind);
    Award(gAwardHitExperience, firer);
    if (t.damage >= t.armour[0][AMMO_HE]) {
      if (FixedWing(tc)) {
        if (gAwardKillExperience) gAwardKillExperience(firer, target);
        return;
      }
      const int16_t cx = gLoc[target].x, cy = gLoc[target].y;
      gImpactSound = 0;
      AnimateShot(cx, cy, cx, cy, 1, 1526, -1);
      ApplyHitToTerrain(cx, cy, 999, 1);
      MoveCursorToHex(cx, cy);
      PlayRecordedSound(4);
      RemoveObject(static_cast<int16_t>(target));
      DestroyUnit(static_cast<int16_t>(target), 1, static_cast<int16_t>(firer));
      t.targetX = 0;
      t.order = ORDER_NONE;
      return;
    }
    // A surviving helicopter flees only outside another evasive move. It also needs a short range
    // (RandomBelow(15) + 5 above gShotRange), existing damage or a SAM shot, and then a passing
    // FlightCheck.
    if (!gEvasiveMove && helicopterTarget &&
        (RandomBelow(15) + 5 > gShotRange || t.damage > 0 || cls == 12) && FlightCheck(target))
      TakeEvasiveAction(target);
    return;
  }
  if (hit) {
    // A carrier with a passenger not inside is passed to UnloadCarrier with the kill value and
    // twice the warhead. This happens before penetration is resolved.
    if (t.passenger >= 0 && !t.insideCarrier &&
        HexFlags(gLoc[target].x, gLoc[target].y) != HEX_WATER)
      UnloadCarrier(static_cast<int16_t>(target), 0, static_cast<int16_t>(kill),
                    static_cast<int16_t>(2 * wh), static_cast<int16_t>(firer));
    ResolvePenetration(target, weapon, range, kind, firer, roll);
    Award(gAwardHitExperience, firer);
  }
  // This second flight test also runs after misses. It requires the helicopter to still be flying,
  // in use and not destroyed.
  if (!gEvasiveMove && helicopterTarget && t.aircraft && t.inUse && t.status < STATUS_DESTROYED &&
      (RandomBelow(6) + 3 > gShotRange || t.damage > 0 || cls == 12 ||
       (RandomBelow(50) < v && RandomBelow(5) + 6 < v)) &&
      FlightCheck(target))
    TakeEvasiveAction(target);
  if (IsUnitRef(f.order) && gVehicleFaceFirer && t.inUse && t.status < STATUS_DESTROYED) {
    // Example: warhead 5 turns the target at ranges under 50. Warhead 3 turns it under 20. A front
    // AP armour below 5 turns it under 40 for warheads over 1.
    const bool turns = (wh == 3 && range < 20) || (wh > 3 && range < 10 * wh) ||
                       kind == AMMO_SABOT || kind == AMMO_HEAT || cls == 12 || cls == 13 ||
                       cls == 17 || cls == 20 || cls == 21 ||
                       (t.armour[0][AMMO_AP] < 5 && range < 40 && wh > 1);
    if (turns) gVehicleFaceFirer(target, firer);
  }
  // Aircraft above altitude 0 skip the terrain and blast effects.
  if (AirUnit(tc) && gLoc[target].altitude > 0) return;
  if (kind == AMMO_HE)
    ApplyHitToTerrain(ix, iy, weapon,
                      f.order == ORDER_CLUSTER_MISSION || f.order == ORDER_BOMBARD ? 1 : 0);
  BlastRadius(ix, iy, strayed ? ORDER_ATTACK_HEX : target, firer, weapon, kind);
}
