/*
 * Resolves one unit's direct shot at another. After checking its inputs, it hands air targets to
 * missile fire, chooses the ammunition and kill value, spends the round and updates the shot
 * counters. It then builds the hit chance from a long, ordered chain of modifiers, rolls each shot
 * for hits and near misses, animates the shot, and applies smoke, terrain damage, suppression,
 * casualties and the blast. Several steps read and write shared fire globals (fired this action,
 * round bookkept, last ammo kind, shot range, target gone), which FireFlagsScope saves and
 * restores around a nested action. The target's op-fire filter learns from each attacker.
 */
#include "battle/direct_fire.h"

#include <algorithm>

#include "battle/blast.h"
#include "battle/bombardment.h"
#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/missile_fire.h"
#include "battle/opfire_filters.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/turret_classes.h"
#include "world/unit_refs.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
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
#include "world/units.h"
#include "world/map_data.h"

ExperienceAwardFn gAwardFireExperience = nullptr;
ExperienceAwardFn gAwardHitExperience = nullptr;

// Captures the shared fire globals on construction; the destructor writes them all back, so a shot
// resolved inside the scope leaves them as they were.
FireFlagsScope::FireFlagsScope()
    : firedThisAction_(gFiredThisAction),
      fireBookkept_(gFireBookkept),
      targetGone_(gTargetGone),
      standoff_(gStandoffAttack),
      noAtgm_(gNoAtgmReaction),
      lastAmmoKind_(gLastAmmoKind),
      shotRange_(gShotRange),
      threatUnit_(gThreatUnit) {}

FireFlagsScope::~FireFlagsScope() {
  gFiredThisAction = firedThisAction_;
  gFireBookkept = fireBookkept_;
  gTargetGone = targetGone_;
  gStandoffAttack = standoff_;
  gNoAtgmReaction = noAtgm_;
  gLastAmmoKind = lastAmmoKind_;
  gShotRange = shotRange_;
  gThreatUnit = threatUnit_;
}

namespace {

constexpr int kEngagementRangeMax = 255;

// An engagement range byte raised to range + 1 when the range reaches it;
// a shot from 255 hexes or more keeps the byte at its top instead of
// wrapping it round to a short range.
uint8_t RaisedRange(uint8_t current, int range) {
  if (range < current) return current;
  return static_cast<uint8_t>(std::min(range + 1, kEngagementRangeMax));
}

// A unit outside map storage, such as one off the map, counts as height 0.
int HexHeightOf(int unit) {
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  return InMapStorage(x, y) ? gBlock[x][y].height : 0;
}

bool MachineGunOrSniperClass(int c) {
  return ClassIn(static_cast<uint8_t>(c),
                 {4, 45, 143, 144, 147, 149, 164, 176, 177, 193, 194, 235, 242, 249, 254});
}

bool RocketLauncherClass(int c) { return c == 137 || c == 151 || c == 236; }

void Award(ExperienceAwardFn fn, int unit) {
  if (fn) fn(unit);
}

void BadTarget() {
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(16, 16, "BAD TARGET");
  SetMessageInk(10);
}

}  // namespace

// Picks the shot's animation effect: class 18 has its own, and the rest are banded by warhead as
// below 2, 2 to 4, 5 to 7, and 8 or more.
int ShotEffect(int weaponClass, int warhead) {
  if (weaponClass == 18) return 6400;
  if (warhead < 2) return 1561;
  if (warhead < 5) return 1513;
  if (warhead < 8) return 1548;
  return 1526;
}

void ShowFiringWeapon(const WeaponSlot& w) {
  StartTitleBarLine();
  if (w.range > 1)
    PrintAt(8, 1, "firing %.15s :::::::::::::::::::::::::", w.name);
  else
    PrintAt(8, 1, "using %.15s ::::::::::::::::::::::::::", w.name);
  SetMessageInk(10);
}

// Does nothing when the ammunition preference is off, and a slot already at zero stays at zero.
void SpendRound(int unit, int slot, int kind) {
  if (!InUnitRange(unit)) return;
  if (slot < 0 || slot >= 4 || kind < 0 || kind >= 4 || !gPref[PREF_AMMO]) return;
  UnitRecord& u = gUnit[unit];
  if (u.ammo[slot][kind] > 0) u.ammo[slot][kind] = static_cast<uint8_t>(u.ammo[slot][kind] - 1);
}

// Only a start column at or past gMaxX is moved: it goes to mid-height on column 1 or gMaxX - 1,
// depending on the home edge of the unit's side.
void OffMapTargetHex(int unit, int16_t* x, int16_t* y) {
  if (!IsUnitRef(unit) || !x || !y || *x < gMaxX) return;
  *y = static_cast<int16_t>(gMaxY / 2);
  *x = static_cast<int16_t>(gScenario.homeEdge[gUnit[unit].side == 1 ? 1 : 0] != 0 ? gMaxX - 1 : 1);
}

// Takes steps random one-hex moves (none from an off-map start), then clamps to the map, with x no
// lower than 1 and y no lower than 0.
void ScatterHex(int steps, int x, int y, int16_t* outX, int16_t* outY) {
  int16_t cx = static_cast<int16_t>(x), cy = static_cast<int16_t>(y);
  if (!IsOffMap(x, y)) {
    for (int i = 0; i < steps; ++i) StepHex(RandomBelow(6), 1, cx, cy, &cx, &cy);
  }
  if (cx < 0) cx = 1;
  if (cx >= gMaxX) cx = static_cast<int16_t>(gMaxX - 1);
  if (cy < 0) cy = 0;
  if (cy >= gMaxY) cy = static_cast<int16_t>(gMaxY - 1);
  if (outX) *outX = cx;
  if (outY) *outY = cy;
}

// The rolled penetration gets a 15% margin, rounded: 40 becomes (4600 + 50) / 100 = 46. It is
// compared with the thinnest of the eight armour locations, or also location 8 when the target
// sits more than 9 height units below the firer.
bool CanDefeatThinnestArmour(int weapon, int range, int kind, int firer, int target) {
  if (!IsUnitRef(target) || kind < 0 || kind > AMMO_HEAT) return false;
  const int p = RollPenetration(weapon, range, kind);
  const int reach = (p * 115 + 50) / 100;
  const UnitRecord& t = gUnit[target];
  int thinnest = t.armour[0][kind];
  for (int loc = 1; loc < 8; ++loc) thinnest = std::min<int>(thinnest, t.armour[loc][kind]);
  if (IsUnitRef(firer) && HexHeightOf(target) < HexHeightOf(firer) - 9)
    thinnest = std::min<int>(thinnest, t.armour[8][kind]);
  return reach >= thinnest;
}

// Air-defence attackers clear AAAHold. Soft vehicles raise the soft-vehicle range. Armoured
// vehicles raise the AFV range and widen the armour bounds from their front AP armour, but only
// when their last ammo kind could defeat the thinnest armour. Foot categories 4 and 5 raise the
// infantry range, and category 3 raises the ATG range.
void LearnFromAttacker(int target, int firer, int range, int weapon) {
  if (!IsUnitRef(target) || !IsUnitRef(firer)) return;
  OpFireFilter& f = gOpFireFilter[target];
  const UnitRecord& a = gUnit[firer];
  if (a.moveClass == 7) {
    f.AAAHold = 0;
  } else if (a.motorised) {
    if (IsSoftTarget(firer)) {
      f.SoftVehicleEngagementRange = RaisedRange(f.SoftVehicleEngagementRange, range);
    } else {
      // DirectFire sets gLastAmmoKind before it calls this, so the kind read here is the current
      // shot's.
      const int kind = gLastAmmoKind;
      if ((kind == AMMO_AP || kind == AMMO_SABOT || kind == AMMO_HEAT) &&
          CanDefeatThinnestArmour(weapon, range, kind, firer, target)) {
        f.AFVEngagementRange = RaisedRange(f.AFVEngagementRange, range);
        const uint8_t front = a.armour[0][AMMO_AP];
        if (f.AFVArmourMax < front) f.AFVArmourMax = front;
        if (f.AFVArmourMin > front) f.AFVArmourMin = front;
      }
    }
  } else {
    const int category = gClassCategory[a.unitClass];
    if (category == 4 || category == 5)
      f.InfEngagementRange = RaisedRange(f.InfEngagementRange, range);
    else if (category == 3)
      f.ATGEngagementRange = RaisedRange(f.ATGEngagementRange, range);
  }
}

// Invalid inputs, an empty weapon slot or a target not yet arrived (reinforceTurn above 0) show
// BAD TARGET and do nothing else.
void DirectFire(int firer, int slot, int target) {
  if (!IsUnitRef(firer) || !IsUnitRef(target) || slot < 0 || slot >= 4 ||
      !IsWeaponIndex(gUnit[firer].weaponSlot[slot]) || gUnit[target].reinforceTurn > 0) {
    BadTarget();
    return;
  }
  UnitRecord& f = gUnit[firer];
  UnitRecord& t = gUnit[target];
  const int weapon = f.weaponSlot[slot];
  const WeaponSlot& w = gWeaponSlots[weapon];
  const int cls = w.weaponClass;
  // An air target not in a special mode is handed to missile fire whole.
  if (t.moveClass == 7 && t.specialMode == 0) {
    MissileFire(firer, slot, target);
    return;
  }
  const int kind = ChooseAmmo(firer, slot, target, nullptr, -1);
  if (kind >= AMMO_HE && kind <= AMMO_HEAT) gLastAmmoKind = static_cast<uint8_t>(kind);
  const bool canister = kind == AMMO_AP && w.penetration[AMMO_AP] == kPenetrationMarker;
  // Ammunition other than HE or HEAT continues only against motorised targets outside the listed
  // classes, or as canister against a non-motorised target the weapon has ammo for. Every other
  // case returns without firing.
  if (kind != AMMO_HE && kind != AMMO_HEAT) {
    if (t.motorised) {
      if (ClassIn(t.unitClass, {44, 47, 50, 60, 61, 62, 214, 215, 223, 253})) return;
    } else if (!(canister && WeaponHasAmmoFor(firer, target, slot))) {
      return;
    }
    if (kind < AMMO_HE || kind > AMMO_HEAT) return;
  }
  int wh = w.warhead;
  const int heKill = w.kill[AMMO_HE];
  int kill = 1;
  // HEAT and canister kill at two-thirds of the HE value and no less than 1, so a kill value of 9
  // gives 5. Any other kind kills at 1.
  if (kind == AMMO_HE)
    kill = heKill;
  else if (kind == AMMO_HEAT || canister)
    kill = std::max(1, heKill * 666 / 1000);

  // One round is spent per action: gFireBookkept stops a second deduction, and gKeepRounds skips
  // it.
  if (!gKeepRounds && !gFireBookkept) {
    SpendRound(firer, slot, kind);
    gFireBookkept = 1;
  }
  CountShotsFired(firer, slot, 1, 1);
  if (t.suppression == 0) AddSuppression(static_cast<int16_t>(target), 1);
  Award(gAwardFireExperience, firer);

  if ((wh > 3 && w.range > 4 && f.moveClass == 7) || fireclass::GuidedWeapon(cls)) {
    PlayRecordedSound(25);
    SuppressIfReady(static_cast<int16_t>(target), 2);
  }
  if (RocketLauncherClass(f.unitClass)) {
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 5));
    if (!t.dugIn) {
      SuppressIfReady(static_cast<int16_t>(target), 3);
      SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 5));
    }
  }
  // These classes multiply kill by their AP count when it is above 1; the cap of 250 keeps the
  // later sums in range.
  if ((f.unitClass == 44 || f.unitClass == 223 || f.unitClass == 214) && f.ammo[slot][AMMO_AP] > 1)
    kill *= f.ammo[slot][AMMO_AP];
  kill = std::min(kill, 250);

  ShowFiringWeapon(w);
  PumpAndPresent();
  ShotPause();

  int16_t fromX = gLoc[firer].x, fromY = gLoc[firer].y;
  const int16_t impactX0 = gLoc[target].x, impactY0 = gLoc[target].y;
  bool bombing = false;
  // A bombing run moves the firer one hex along its facing and gives it the attack-hex order. The
  // shot then starts from the target hex, so the range is 0.
  if (ClassIn(f.unitClass, {44, 223, 253, 62, 214}) && w.range < 2 && !gFiredThisAction) {
    ClearMessagePane();
    SetMessageInk(14);
    PrintAt(2, 2, "BOMBING %.15s", t.name);
    SetMessageInk(10);
    int16_t nx = fromX, ny = fromY;
    StepHex(gLoc[firer].facing, 1, fromX, fromY, &nx, &ny);
    PlaceObject(static_cast<int16_t>(firer), nx, ny);
    MoveCursorToHex(nx, ny);
    f.order = ORDER_ATTACK_HEX;
    bombing = true;
    fromX = impactX0;
    fromY = impactY0;
  }
  // Only the first round of an action raises targetFireCount (capped at 255) and counts a shot on
  // counter 4.
  const bool firstRound = !gFiredThisAction;
  if (firstRound) {
    f.targetFireCount = static_cast<uint8_t>(std::min(f.targetFireCount + 1, 255));
    CountShotsFired(firer, 4, 1, 1);
    gFiredThisAction = 1;
  }

  const int range = bombing ? 0 : HexRange(fromX, fromY, impactX0, impactY0);
  t.fireRangeLimit = RaisedRange(t.fireRangeLimit, range);
  if (gOpFireFilter[target].on) LearnFromAttacker(target, firer, range, weapon);
  // Close fire boosts a warhead above 5 by half, so 8 becomes 12.
  if (range < 4 && wh > 5) wh = wh * 3 / 2;

  // The hit chance and the modifiers of direct fire, in their order.
  int v = HitChance(firer, weapon, target, range, slot);
  const bool areaFire = f.order == ORDER_BOMBARD || f.order == ORDER_CLUSTER_MISSION;
  const int moved = f.hexesMoved;
  const bool firerReady = f.status == STATUS_READY;
  const bool firerHidden = gLoc[firer].hidden != 0;
  const bool groundTarget = t.moveClass != 7 && !t.aircraft;
  if (cls == 16) {
    v += 50 - t.ew * 3 + f.ew * 2;
    if (f.unitClass == 214) v += f.experience / 8;
  }
  if (cls == 13 || cls == 20 || cls == 21 || cls == 17) {
    v += 30;
    if (cls == 17 && gScenario.year > 79) {
      v += 20;
      if (gScenario.year > 99) v += 10;
    }
    if (t.motorised && range > 2 * w.range2) v += 25;
  }
  if (cls == 18 && (range < 2 || gBombardActive)) {
    v += 50;
    kill = kill * 3 / 2;
    v = std::min(v, 90);
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(10) + 15));
  }
  if ((cls == 8 || cls == 9 || areaFire) && (range < 2 || areaFire)) {
    kill = kill * 13 / 10;
    v += 30;
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(12) + 8));
  }
  if (RocketLauncherClass(f.unitClass)) {
    if (t.dugIn) {
      v += 5;
      AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(4) + wh / 4 + 4));
      kill = kill * 125 / 100;
    } else {
      kill = kill * 25 / 10;
      v += 20;
      AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(6) + wh / 2 + 8));
    }
  }
  // The cap of 90 covers only the modifiers so far; the close-range and ambush bonuses below can
  // raise v again before the final clamp to 1..99.
  v = std::min(v, 90);
  bool panicked = false;
  // Within one hex, the firer panics when a roll beats morale plus experience (cut by a quarter
  // when pinned or worse, capped at 195). Panic needs a Ready target that is not a fortification,
  // costs the firer shock and can set gTargetGone.
  if (range < 2) {
    int m = f.morale + f.experience;
    if (f.status >= STATUS_PINNED) m = m * 75 / 100;
    m = std::min(m, 195);
    if (RandomBelow(201) > m && t.status == STATUS_READY && t.unitClass != 0) {
      panicked = true;
      AddSuppression(static_cast<int16_t>(firer), static_cast<int16_t>(RandomBelow(2) + 1));
      CountShotsFired(firer, 4, 1, 0);
      if (RollDie(4) == 1) gTargetGone = 1;
    }
  }
  bool closeBonus = false;
  if (range < 2 && RandomBelow(100) < f.experience && !panicked) {
    closeBonus = true;
    // One draw a statement: the order of the draws is part of the rule.
    if (firerReady) {
      v += RandomBelow(5);
      v += RandomBelow(static_cast<int16_t>(wh)) + 15;
    } else {
      v += RandomBelow(3) + 5;
    }
    if (range == 0) v += 10;
    if (moved > 0) v -= 10;
  }
  if (!closeBonus && range < 4 && RandomBelow(100) < f.experience && !panicked) {
    v += RandomBelow(2) + 1;
    if (cls == 1 && w.range > 1) {
      v += 2;
      if (range < 3 && w.range < 5 && kill > 2) v += 2;
    }
  }
  const int targetCategory = gClassCategory[t.unitClass];
  if ((targetCategory == 4 || targetCategory == 5) && t.hexesMoved > 0) {
    v += t.hexesMoved;
    if (range < 8) v += 1;
  }
  if ((t.motorised || ClassIn(t.unitClass, {0, 3, 49, 109, 150, 182, 187, 188})) && range <= 6 && firerReady)
    v += t.size + 1;
  if (moved == 0 && firerReady && range < 10 && !panicked) {
    v += 1;
    if (firerHidden) v += RollDie(3) + 2;
  }
  if (range <= 3 && moved == 0 && firerHidden && !panicked) {
    v += RandomBelow(6) + 25;
    kill += RollDie(3);
    kill += RandomBelow(static_cast<int16_t>(wh));
  }
  if (range < wh * 2 + 10 - moved && wh > 3 && groundTarget && !panicked && RandomBelow(10) < wh &&
      RandomBelow(10) < moved) {
    kill += RollDie(3) * wh;
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(6) + wh + 4));
  }
  // Panic halves the chance but leaves at least 5.
  if (panicked && range < 2) v = std::max(v / 2, 5);
  if ((f.dugIn || t.unitClass == 0) && firerReady && !panicked && groundTarget) {
    v += RollDie(4);
    v += RandomBelow(2);
  }
  // Dug-in infantry beyond 3 hexes keeps 60% of the chance, except against machine-gun and sniper
  // classes.
  if (range > 3 && t.dugIn && (targetCategory == 4 || targetCategory == 5) &&
      !MachineGunOrSniperClass(f.unitClass))
    v = v * 6 / 10;
  if (f.status >= STATUS_PINNED) v = v * 8 / 10;
  v = std::clamp(v, 1, 99);
  kill = std::clamp(kill, 1, 250);
  gCurrentPane = 4;
  SetMessageInk(1);
  if (panicked)
    PrintAt(320, 1, "Hit Chance %d%% * - Firer Panicked ", v);
  else
    PrintAt(320, 1, "Hit Chance %d%%   ", v);
  SetMessageInk(10);

  // A target with enough experience and equipment may shut down, setting v to 1. If the roll still
  // succeeds against a target whose fireControl is above 99, fireControl is zeroed and the shot
  // ends without casualties or blast.
  if (cls == 16) {
    if (RandomBelow(120) < t.experience && RandomBelow(static_cast<int16_t>(f.ew)) < t.ew) {
      v = 1;
      t.shotsFired = 9;
      ClearMessagePane();
      SetMessageInk(14);
      PrintAt(16, 16, "%.15s RADAR shuts down", t.name);
      SetMessageInk(10);
      PumpAndPresent();
      Delay(1000);
    }
    if (RandomBelow(100) < v && t.fireControl > 99) {
      t.fireControl = 0;
      if (!gLoc[target].hidden) {
        ClearMessagePane();
        SetMessageInk(14);
        PrintAt(12, 14, "Radar Knocked Out");
        SetMessageInk(10);
        PumpAndPresent();
        RecordEvent(REC_SOUND, {22});
        Delay(250);
        Delay(1000);
      }
      return;
    }
  }
  // Classes 44 and 223 set 99 here; the value is reset to the true range after the roll and
  // animation.
  gShotRange = static_cast<int16_t>((f.unitClass == 44 || f.unitClass == 223) ? 99 : range);

  int shots = 1;
  // A class 1 weapon in slot 0 against a ground target fires a volley. For example, 10 men at
  // range 4 give 6 - 4 = 2 shots, with at least 1 and one more on an experience roll.
  if (cls == 1 && slot == 0 && groundTarget) {
    shots = f.men * 6 / 10;
    if (range > 2) shots -= range;
    if (range > 6) shots -= 1;
    shots = std::max(shots, 1);
    if (RandomBelow(100) < f.experience) shots += 1;
  }
  int hits = 0, nearMisses = 0;
  // A hit also counts two near misses. A roll within 20 above v counts one near miss, a roll
  // within 5 counts another, and the listed classes add one more.
  for (int i = 0; i < shots; ++i) {
    const int roll = RandomBelow(100);
    if (roll <= v) {
      ++hits;
      nearMisses += 2;
    } else if (roll <= v + 20) {
      nearMisses += 1;
      if (roll <= v + 5) nearMisses += 1;
      if (cls == 4 || ((cls == 2 || cls == 3 || cls == 5) && w.warhead == 1)) nearMisses += 1;
    }
  }
  int16_t impactX = impactX0, impactY = impactY0;
  // A round that hit has dealt with its target already; one that missed
  // bursts on the ground like any shell at a hex, so its blast spares no one
  // there (the aimed-at unit included) and keeps its full radius when the
  // firer stands close.
  int blastTarget = target;
  bool stray = false;
  if (hits == 0) {
    blastTarget = ORDER_ATTACK_HEX;
    const int accuracy = std::max(0, RangeAccuracy(weapon, range));
    // Only a complete miss beyond 4 hexes can stray, when a roll beats the range accuracy; it then
    // lands one random hex away.
    if (RandomBelow(250) > accuracy && range > 4) {
      ScatterHex(1, impactX0, impactY0, &impactX, &impactY);
      stray = true;
    }
  }

  // Area fire is not animated, and later rounds of an action are animated only when the animation
  // level is above 0.
  if (!areaFire && (firstRound || gPref[PREF_ANIM_LEVEL] > 0)) {
    const int effect = ShotEffect(cls, wh);
    int16_t startX = fromX, startY = fromY;
    const bool offMapFirer = startX >= gMaxX;
    if (offMapFirer) OffMapTargetHex(firer, &startX, &startY);
    // Unit to unit needs both numbers negated; unit 0 cannot be told from a
    // hex that way, so it is shown from hex to hex.
    if (!stray && !offMapFirer && !bombing && firer > 0 && target > 0)
      AnimateShot(static_cast<int16_t>(-firer), static_cast<int16_t>(-target), 0, 0, hits > 0 ? 1 : 0,
                  static_cast<int16_t>(effect), static_cast<int16_t>(weapon));
    else
      AnimateShot(startX, startY, impactX, impactY, 1, static_cast<int16_t>(effect),
                  static_cast<int16_t>(weapon));
  }
  // Small warheads leave smoke only on a one-in-three draw; only HE damages terrain.
  if (wh > 3 || RandomBelow(3) == 0) AddSmoke(impactX, impactY, wh);
  if (kind == AMMO_HE) ApplyHitToTerrain(impactX, impactY, weapon, areaFire ? 1 : 0);

  if (IsSoftTarget(target) && nearMisses > 0) {
    AddSuppression(static_cast<int16_t>(target), 1);
    SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + nearMisses));
    if (firerHidden) SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 1));
  }
  if (firerHidden) {
    SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 1));
    if (range < 3) SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RandomBelow(2) + 1));
  }
  const int hits100 = hits * 100;
  gShotRange = static_cast<int16_t>(range);
  if (t.unitClass == 44 || t.unitClass == 223) {
    SuppressIfReady(static_cast<int16_t>(target), static_cast<int16_t>(RollDie(6) + 2));
    gShotRange = 99;
  }
  // Class 15 stops here, after suppression but before casualties and the blast.
  if (cls == 15) return;
  if (hits > 0) {
    AddSuppression(static_cast<int16_t>(target), static_cast<int16_t>(hits + 2));
    // The hit count goes in as hundreds, capped at 32000.
    InflictCasualties(static_cast<int16_t>(target), static_cast<int16_t>(kill), static_cast<int16_t>(wh),
                      static_cast<int16_t>(std::min(hits100, 32000)), static_cast<int16_t>(firer));
    Award(gAwardHitExperience, firer);
  }
  // Emptying the target eases the firer's shock by one while it is above 1.
  if (t.men == 0 && f.suppression > 1) AddSuppression(static_cast<int16_t>(firer), -1);
  // Runs for hits and misses alike; on a miss blastTarget is ORDER_ATTACK_HEX.
  BlastRadius(impactX, impactY, blastTarget, firer, weapon, kind);
}
