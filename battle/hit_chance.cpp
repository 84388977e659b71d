/*
 * Works out the percentage chance that one unit's weapon hits another, for fire resolution and for
 * estimates. RangeAccuracy turns a weapon's figures and the range into a base number. HitChance
 * scales that base through numbered steps: in thousandths of a percent it applies command, crew,
 * size, cover, aim, movement, aircraft and water rules, then turns the result into a percent and
 * applies close-range and visibility rules. WeaponCanEngage decides first whether a slot can reach
 * a target in the air, and BestHitChance keeps the best chance over the four slots. The results
 * depend on the shared flags gStandoffAttack, gClusterVolley and gLastAmmoKind, and on
 * gHitEstimate.
 */
#include "battle/hit_chance.h"

#include <algorithm>

#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "world/turret_classes.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

// While set, HitChance fixes the crew roll at 99 and skips the guided-weapon and skill rolls. The
// close-range draw in step 28 still runs.
uint8_t gHitEstimate = 0;

namespace {

constexpr uint32_t kHardCover =
    HEX_STONE_BUILDING | HEX_IMPASSABLE | HEX_HEDGEROW | HEX_TRENCH | HEX_ROUGH;
// Cover that counts only for a target that has not moved (tm of 0), and that caps the machine-gun
// bonus against foot targets.
constexpr uint32_t kStillCover = HEX_HOLE | HEX_TREES | HEX_FIELD | HEX_STONE_BUILDING | HEX_ROUGH |
                                 HEX_IMPASSABLE | HEX_HEDGEROW | HEX_TRENCH | HEX_WOODEN_BUILDING;

// Terrain flags and height of a unit's hex; nothing for a unit off the map.
struct HexInfo {
  bool onMap = false;
  uint32_t flags = 0;
  int height = 0;
};

// Both a hex outside map storage and an off-map hex leave onMap false, so callers must test onMap
// before they read flags or height.
HexInfo UnitHex(int unit) {
  HexInfo h;
  const MapObject& o = gLoc[unit];
  if (!InMapStorage(o.x, o.y) || IsOffMap(o.x, o.y)) return h;
  const HexRecord& r = gBlock[o.x][o.y];
  h.onMap = true;
  h.flags = r.flags;
  h.height = r.height;
  return h;
}

// Class sets as tables: the hit chance asks them of pair after pair.
constexpr ClassSet kMachineGunClasses = MakeClassSet({4, 144, 149, 176, 177, 193, 194, 254});
constexpr ClassSet kSniperClasses = MakeClassSet({45, 143, 147, 164, 235, 242, 249});
constexpr ClassSet kObserverClasses = MakeClassSet({63, 229, 243});

// The class is cast to uint8_t before the lookup, so only its low byte picks the entry.
bool IsMachineGunClass(int c) { return kMachineGunClasses[static_cast<uint8_t>(c)]; }
bool IsSniperClass(int c) { return kSniperClasses[static_cast<uint8_t>(c)]; }
bool IsObserverClass(int c) { return kObserverClasses[static_cast<uint8_t>(c)]; }

// The product is formed in 64 bits, so a k near 90000 times a large numerator does not overflow
// before the division, which truncates toward zero.
int Scale(int k, int numerator, int denominator) {
  return static_cast<int>(static_cast<int64_t>(k) * numerator / denominator);
}

// The command value of the arm the firer belongs to.
int CommandValue(int leader, int category) {
  // Category 3 reads the artillery value, 1 or 2 the armour value, and any other the infantry
  // value. An index that fails IsUnitIndex, such as the -1 from FormationCommanderLeader, gives 0.
  if (!IsUnitIndex(leader)) return 0;
  const LeaderRecord& l = gLeader[leader];
  if (category == 3) return l.artilleryCommand;
  if (category == 1 || category == 2) return l.armourCommand;
  return l.infantryCommand;
}

int FormationCommanderLeader(const UnitRecord& u) {
  if (u.formation >= kMaxFormations) return -1;
  const int commander = gForm[u.formation].commander;
  if (!IsUnitIndex(commander)) return -1;
  return gUnit[commander].leader;
}

}  // namespace

// Gives -4 for a bad weapon, -2 beyond maximum range, -3 inside a guided weapon's minimum, and 0
// when accuracy is 0. Otherwise the curve runs from 490 at range 0 to 250 where range*10 equals a,
// then down to 10 at maximum range. With accuracy 5 (a=50) and maximum 20, range 3 gives
// 250+20*240/50=346, and range 12 gives 250-70*240/150=138.
int RangeAccuracy(int weapon, int range) {
  if (!IsWeaponIndex(weapon)) return -4;
  const WeaponSlot& w = gWeaponSlots[weapon];
  const int cls = w.weaponClass;
  const int maxRange = w.range;
  int minRange = w.range2;
  const bool standoffMissile = gStandoffAttack && (cls == 17 || cls == 16 || cls == 12);
  // A standoff missile is scored as if it fired at its own maximum range with no minimum, so the
  // range checks below always pass.
  if (standoffMissile) {
    range = maxRange;
    minRange = 0;
  }
  if (range > maxRange) return -2;
  int a = w.accuracy * 10;
  // Warhead 1 loses a fifth past range 4 and another fifth past 8: a=50 becomes 40, then 32.
  if (w.warhead == 1 && range > 4) {
    a = a * 8 / 10;
    if (range > 8) a = a * 8 / 10;
  }
  if (gStandoffAttack && (cls == 17 || cls == 16)) a += 15;
  if (a < 1) return 0;  // an accuracy of 0 would divide by zero below
  if (cls == 11 && maxRange < 2) return a;
  if (fireclass::GuidedWeapon(cls)) {
    if (range < minRange) return -3;
    if (range < minRange * 2) return a / 4;
    return a / 2;
  }
  if (range * 10 <= a) return (a - range * 10) * 240 / a + 250;
  int d = maxRange * 10 - a;
  if (d < 1) d = 10;
  return 250 - (range * 10 - a) * 240 / d;
}

// Gives a percent multiplier for apparent size. Sizes -7 and below give 3, -6..0 come from the
// table, 1 gives 75 (100 for a motorised target), 2 gives 125, and each size from 3 up adds 30 to
// 180, so size 5 gives 240.
int SizeFactor(int size, int target) {
  static constexpr int kSmall[] = {3, 4, 5, 6, 10, 15, 25, 50};  // sizes -7..0
  if (size <= -7) return 3;
  if (size <= 0) return kSmall[size + 7];
  if (size == 1) return IsUnitIndex(target) && gUnit[target].motorised ? 100 : 75;
  if (size == 2) return 125;
  return 180 + (size - 3) * 30;
}

int VisibilityFactor(int chance) {
  // Visibility 6 or less cuts the chance by a quarter, for example 40 to 30, before the clamp to
  // 1..99.
  if (gScenario.visibility <= 6) chance = chance * 75 / 100;
  return std::clamp(chance, 1, 99);
}

bool TargetInCover(int target, int firer) {
  if (!IsUnitIndex(target)) return false;
  const UnitRecord& t = gUnit[target];
  // A dug-in unit counts as in cover even while moving. Otherwise only a still ground target in a
  // stone building or rough hex, or standing more than one level above the firer, counts.
  if (t.dugIn) return true;
  if (t.hexesMoved > 0 || t.aircraft) return false;
  const HexInfo th = UnitHex(target);
  if (!th.onMap) return false;
  if (th.flags & (HEX_STONE_BUILDING | HEX_ROUGH)) return true;
  if (!IsUnitIndex(firer)) return false;
  const HexInfo fh = UnitHex(firer);
  return fh.onMap && th.height > fh.height + 1;
}

bool IsWaterHex(int x, int y) {
  if (!InMapStorage(x, y)) return false;
  return (gBlock[x][y].flags & HEX_WATER) != 0;
}

// Only a firer being carried is refused here. A bad target, slot or weapon gives true, so those
// cases are left to the caller's own checks.
bool WeaponCanEngage(int firer, int target, int slot) {
  if (!IsUnitIndex(firer)) return false;
  const UnitRecord& f = gUnit[firer];
  if (f.carriedBy >= 0) return false;
  if (!InUnitRange(target)) return true;
  if (slot < 0 || slot > 3) return true;
  const int weapon = f.weaponSlot[slot];
  if (!IsWeaponIndex(weapon)) return true;
  const UnitRecord& t = gUnit[target];
  // A landed aircraft (a glider down, a transport on the ground) is a ground
  // target like any other; only one in the air needs a weapon that can reach it.
  if (!t.aircraft) return true;

  const WeaponSlot& w = gWeaponSlots[weapon];
  const int cls = w.weaponClass;
  const int altitude = t.flightState;
  const int range = UnitRange(firer, target);
  // The bombers are tested first: the general anti-aircraft rule below
  // would otherwise let any anti-aircraft gun engage them.
  if (t.unitClass == 62 || t.unitClass == 253) {
    // Bombers need a class 12 weapon or a class 4 weapon reaching 105. In scenarios past year 60,
    // only a class 12 weapon reaching 200 will do.
    const bool sam = cls == 12;
    if (!sam && !(cls == 4 && w.range >= 105)) return false;
    if (gScenario.year > 60) return sam && w.range >= 200;
    return true;
  }
  if (cls == 4 || cls == 12) return true;
  if (cls == 1 && altitude < 2 && range <= 10 && w.warhead < 2 && w.range > 3) return true;
  if (!fireclass::Helicopter(t.unitClass)) return false;
  if (altitude == 0) return true;
  if (cls == 1 && range < 3 && w.warhead < 2 && w.range > 3) return true;
  if (fireclass::Helicopter(f.unitClass) && range <= 10 &&
      (cls == 1 || cls == 2 || cls == 3 || cls == 11 || cls == 19))
    return true;
  // These classes cannot reach a helicopter in the air unless one of the rules above already
  // allowed the shot.
  if (cls == 8 || cls == 9 || cls == 16 || cls == 17 || cls == 18) return false;
  if (t.hexesMoved == 0 && altitude > 0) return true;
  // Reached when the helicopter moved fewer hexes than half the firer's stabiliser, the firer is
  // still, the weapon reaches past 10, and the helicopter is at altitude below 2.
  if (t.hexesMoved < f.stabiliser / 2 && f.hexesMoved == 0 && w.range > 10 && altitude < 2)
    return true;
  if (cls == 19) return true;
  if (cls == 14 && altitude < 2) return true;
  return false;
}

// Returns 1..99 (at most 90 under standoff attack), or 0 when the slot cannot engage. It gives -9
// for a bad index or a firer retreating or worse, -8 for an off-map target, and -20 or -30 when
// RangeAccuracy refuses the range. k holds thousandths of a percent, so a base of 346 becomes
// 34600, which is 34% if nothing else changes.
int16_t HitChance(int firer, int weapon, int target, int range, int slot) {
  if (!IsUnitIndex(firer) || !IsUnitIndex(target) || !IsWeaponIndex(weapon)) return -9;
  const UnitRecord& f = gUnit[firer];
  const UnitRecord& t = gUnit[target];
  if (f.status >= STATUS_RETREATING) return -9;
  const MapObject& tObj = gLoc[target];
  if (!gStandoffAttack && IsOffMap(tObj.x, tObj.y)) return -8;
  if (!WeaponCanEngage(firer, target, slot)) return 0;

  const WeaponSlot& w = gWeaponSlots[weapon];
  const int wc = w.weaponClass;
  bool guided = fireclass::GuidedWeapon(wc);
  bool antiTank = fireclass::GuidedAntiTank(wc);
  const int fCat = gClassCategory[f.unitClass];
  const int tCat = gClassCategory[t.unitClass];
  const bool unitOrder = IsUnitIndex(f.order);
  const bool hexOrder = f.order >= kMaxUnits;
  const bool artillery = f.fireSupport != 0;
  const bool firerAir = f.aircraft != 0;
  const bool targetAir = t.aircraft != 0;
  const bool vehicle = t.motorised != 0;
  const int altitude = t.flightState;
  const int stab = f.stabiliser;

  // 1. Command values.
  const int co = CommandValue(FormationCommanderLeader(f), fCat);
  const int own = CommandValue(f.leader, fCat);

  // 2. Movement of both.
  const int moved = fireclass::AttackAircraft(f.unitClass) ? 0 : f.hexesMoved;
  // steady means the firer moved no more hexes than its stabiliser covers. It gates most of the
  // range-finder and fire-control bonuses below.
  const bool steady = stab >= moved;
  int tm;
  if (fireclass::AirUnit(t.unitClass) && t.aircraft) {
    // A flying air unit's movement maps to 32..35 by speed, which is always above the cap of 30
    // that ground movers get.
    tm = t.speed > 8 ? 35 : t.speed > 6 ? 34 : t.speed > 4 ? 33 : 32;
  } else {
    tm = t.hexesMoved;
    if (fireclass::Helicopter(t.unitClass)) tm *= 2;
    tm = std::min(tm, 30);
  }
  // Range 0 is scored as range 1, both here and in RangeAccuracy.
  if (range < 1) range = 1;

  // 3. Fire control, range finder, accuracy, warhead.
  int fc = f.fireControl % 100 + (moved == 0 ? 1 : 0);
  const bool radar = f.fireControl >= 100;
  int rf = f.rangeFinder;
  int acc = w.accuracy + (moved == 0 && !antiTank ? 2 : 0);
  const int wh = w.warhead;

  // 4. Guns against aircraft in flight.
  if (t.moveClass == 7 && altitude > 0 && !ClassIn(f.unitClass, {8, 22, 29, 128, 181}) &&
      wc != 12) {
    // Against a flyer, accuracy halves up to three times: accuracy 8 at altitude 2 and speed 9
    // goes 8, 4, 2, 1. Weapons other than class 4 drop straight to 1.
    fc = 0;
    acc /= 2;
    if (altitude > 1) acc /= 2;
    if (t.speed > 8) acc /= 2;
    if (wc != 4) {
      acc = 1;
    } else if (wh < 3) {
      if (t.speed > 8 || altitude > 1) acc = 1;
      if (t.hexesMoved > 20 && range > 2 && altitude > 0) acc /= 2;
    }
    acc = std::max(acc, 1);
  }

  // 5. A guided anti-tank missile fired on the move.
  if (antiTank && moved > 0) acc = std::max(0, acc - moved * (firerAir ? 3 : 5));

  // 6. Base number.
  int k;
  if (gLastAmmoKind == AMMO_HE || (gLastAmmoKind == AMMO_AP && gClusterVolley)) {
    // The range check comes before the artillery override, so an indirect-fire weapon out of range
    // still returns -20.
    k = RangeAccuracy(weapon, range);
    if (k < 0) return -20;
    if (artillery && !gStandoffAttack) {
      // Indirect fire outside standoff attack replaces the range curve with a flat 100. It also
      // drops the guided and anti-tank rules for the rest of the calculation.
      k = 100;
      if (vehicle) k += t.size * 2 + 30;
      guided = false;
      antiTank = false;
    }
    if (guided) {
      k += fc * 2 + rf * 2;
      if (wc == 16) k += 35;
      if (wc == 17) k += 40;
    } else if (acc * 2 + fc + wh + 5 < range && t.moveClass != 7) {
      // Past acc*2+fc+wh+5 against a target that is not a flyer, k loses 30%, then another 30%
      // past wh*4+20. The else branch below instead boosts short ranges, up to 1.2*1.5*1.5 for a
      // heavy warhead at range 1.
      k = k * 7 / 10;
      if (range > wh * 4 + 20) k = k * 7 / 10;
    } else {
      k += fc;
      if (range < wh * 3) k = k * 12 / 10;
      if (range < wh + 1) k = k * 15 / 10;
      if (range < 2 && wh > 2) k = k * 15 / 10;
    }
  } else {
    k = RangeAccuracy(weapon, range);
    if (k < 0) return -30;
    k += guided ? fc * 5 : fc;
  }
  // From here on, additions such as 5000 are five percentage points, and the caps of 75000 and
  // 90000 mean 75% and 90%.
  k *= 100;

  // 7. Side preference and experience.
  const int side = f.side ? 1 : 0;
  k = Scale(k, gPref[PREF_HIT0 + side], 100);
  // Experience is measured against 65: experience 65 leaves k unchanged, and 78 raises it by a
  // fifth.
  k = Scale(k, f.experience, 65);

  // 8. Crew quality.
  const int roll = gHitEstimate ? 99 : RandomBelow(100);
  // A roll of 50 or more takes the firer's own leader's value. Below 50, the formation commander's
  // value is used when it is higher; otherwise experience is kept. Each shot already aimed at the
  // target adds to q.
  int q = f.experience;
  if (roll < 50 && own < co) q = co;
  if (roll >= 50 && roll < 100) q = own;
  q += f.targetFireCount;

  // 9.
  if (antiTank && f.targetFireCount > 1) k = k * 75 / 100;
  // A moved firer loses one point of range finder for all the later steps.
  if (moved > 0) rf = std::max(0, rf - 1);

  // 10. Apparent size.
  const HexInfo tHex = UnitHex(target);
  const HexInfo fHex = UnitHex(firer);
  int s = t.size;
  const bool fortTarget = t.unitClass == 0;
  if (vehicle && !fortTarget && !targetAir && tHex.onMap && range > 1 && !artillery && !antiTank) {
    // For a still vehicle above the firer, both this and the height test below apply. A size 1
    // vehicle still in a stone building drops to size -1, so its factor falls from 100 to 25.
    if (TargetInCover(target, firer)) --s;
    if ((tHex.flags & (HEX_TREES | HEX_WOODEN_BUILDING | HEX_STONE_BUILDING | HEX_STREAM)) ||
        (fHex.onMap && tHex.height > fHex.height + 1))
      --s;
  } else if (!vehicle && !targetAir && tHex.onMap) {
    const bool smallTeam = t.squadFlag != 0;
    if (!smallTeam) {
      if (IsSniperClass(t.unitClass) || IsObserverClass(t.unitClass)) --s;
      if (t.experience > 90 && !artillery)
        --s;
      else if (t.experience < 60)
        ++s;
      if (tm >= 3) ++s;
    }
    const bool hexHard = (tHex.flags & kHardCover) != 0;
    if (t.dugIn || hexHard) {
      if (fortTarget) {
        if (hexHard) --s;
      } else {
        // The steps decide here: a squad carries the small-team flag, so it
        // loses 2 even when it has not fired.
        s -= (!t.firedMark && !smallTeam) ? 3 : 2;
      }
      if (range > 2 && !artillery && wh < 3) --s;
    } else if (tHex.flags & (HEX_TREES | HEX_WOODEN_BUILDING | HEX_STREAM)) {
      --s;
    }
    if (tm == 0 && (tHex.flags & kStillCover)) {
      --s;
      if (range > 3 && !artillery) --s;
    }
    if (tm > 0 && (tHex.flags & (HEX_PAVED_ROAD | HEX_STONE_BRIDGE | HEX_MUD | HEX_SWAMP))) ++s;
    // Machine-gun firers, class 0 firers and class 5 weapons with warhead 1 see a target that
    // moved more than one hex as two sizes larger. Class 1 weapons are excluded.
    if ((IsMachineGunClass(f.unitClass) || f.unitClass == 0 || (wc == 5 && wh == 1)) && wc != 1 &&
        tm > 1)
      s += 2;
  }
  k = Scale(k, SizeFactor(s, target), 100);

  // 11. Aim.
  const int aimed = f.order == target ? f.targetFireCount : 0;
  int u;
  // First shots at the target count a third, the second two thirds, and later ones in full. With
  // rf 10 and range 4 while steady, a first shot gets 45, then the range-finder steps add 10,
  // giving 55.
  if (aimed < 2 && !guided) {
    u = 33;
    if (range <= rf && steady) u = range <= rf / 2 ? 45 : 40;
  } else if (aimed < 3 && !guided) {
    u = 66;
    if (range <= rf && steady) u = range <= rf / 2 ? 75 : 70;
  } else {
    u = 100;
  }
  if (wc == 1 && u < 50 && range < 6) u = 50;
  if (hexOrder) u = 100;
  if (u < 80 && range <= rf * 2 && steady) {
    u += 5;
    if (range <= rf) u += 5;
  }
  if (u < 80 && range <= fc * 2 && steady) {
    u += 5;
    if (range <= fc) u += 5;
  }
  if (u < 90 && range <= rf && range <= fc && steady) u = 90;
  if (rf >= 20 && range <= rf * 3 && u < 50) u = 50;
  if (guided) u = 100;
  u = std::clamp(u, 1, 100);
  k = Scale(k, u, 100);

  // 12. Crew bonus.
  if (unitOrder && !targetAir && k < 75000) {
    if (vehicle || fortTarget || tCat == 3) {
      if (range <= rf) {
        k += q * (steady ? 20000 : 10000) / 65;
      } else if (range * 2 <= rf * 3) {
        k += q * (steady ? 15000 : 5000) / 65;
      } else if (range <= rf * 2) {
        if (steady) k += q * 10000 / 65;
      } else if (range * 2 <= rf * 5) {
        if (steady) k += q * 5000 / 65;
      }
      if (fc > 0 && range <= fc * 2) {
        if (steady) k += q * 5000 / 65;
        if (range <= fc) k += (fc / 5 + 5) * q * 1000 / 65;
        if (range <= fc / 2 && steady) k += q * 5000 / 65;
      }
    } else {
      if (range <= rf) k += q * (steady ? 4000 : 2000) / 65;
      if (fc > 0 && range <= fc) k += q * (steady ? 4000 : 2000) / 65;
    }
    k = std::min(k, 75000);
  }

  // 13. Guided weapons.
  if (guided) {
    if (f.status >= STATUS_PINNED) k = f.motorised ? k * 75 / 100 : k * 66 / 100;
    // For guided weapons the accuracy figure also acts as a range. Past it, k loses a quarter;
    // step 18 compares it with range as well.
    if (range > w.accuracy) k = k * 75 / 100;
    if (t.hexesMoved == 0) k += 5000;
    if (!gHitEstimate) {
      // A higher suppression makes this draw more likely to exceed q, and then more likely to
      // bring the heavier cut to 45%.
      if (RandomBelow(static_cast<int16_t>(f.suppression * 2 + 155)) > q)
        k = RandomBelow(100) < f.suppression ? k * 45 / 100 : k * 75 / 100;
      if (RandomBelow(155) > q) k = k * 8 / 10;
    }
    k = std::min(k, 90000);
  }

  // 14. Long range.
  if (!guided && unitOrder && acc + rf * 4 + wh + fc < range) {
    // Unguided fire at a unit beyond acc+rf*4+wh+fc: fast or high flyers keep 60% with radar and
    // 30% without, and others lose a quarter, twice past the doubled limit.
    if (targetAir && (t.speed > 8 || altitude > 1)) {
      k = radar ? k * 6 / 10 : k * 3 / 10;
    } else {
      k = k * 75 / 100;
      if (acc * 2 + rf * 6 + wh * 2 + fc * 2 < range) k = k * 75 / 100;
    }
  }

  // 15. Aircraft targets.
  int firerEw = f.ew;
  if (targetAir) {
    if (!guided && !radar && !antiTank && altitude > 0) {
      k /= 2;
      if (t.hexesMoved > 30) k /= 2;
      if (t.hexesMoved > 60) k /= 2;
      if (altitude > 1) k /= 2;
    }
    if (radar && !antiTank) k += fc / 2;
    if (!guided && radar) {
      if (t.hexesMoved > 60) k = k * 8 / 10;
      if (altitude > 1) k = k * 8 / 10;
    }
    if (altitude == 0) k += fc + 15;
    if (guided && !antiTank) {
      if (!radar) {
        // A guided weapon without radar matches its electronic warfare against the target's by
        // accuracy/15 instead of the firer's figure.
        firerEw = w.accuracy / 15;
      } else if (altitude <= 1) {
        k = k * 8 / 10;
        if (range > 40) k = k * 8 / 10;
      }
      if (radar && range < 20) {
        k = k * 9 / 10;
        if (range < 10) k = k * 9 / 10;
      }
    }
    if ((radar || guided) && !antiTank && t.ew > firerEw) {
      const int d = t.ew - firerEw;
      // An edge of one point keeps 80%; an edge of d≥2 divides k by d.
      k = d == 1 ? k * 8 / 10 : k / d;
    }
  }

  // 16. A vehicle falling back, far off.
  if (vehicle && t.status >= STATUS_RETREATING && range > 10 && !guided) k = k * 7 / 10;

  // 17. A moving vehicle.
  if (vehicle && tm > 0 && !guided) {
    if (hexOrder) {
      k = k * 75 / 100;
    } else if (unitOrder) {
      k -= fc < range * tm ? tm * 25 : tm;
      k = std::max(k, 1);
      if (acc + fc * 5 + 5 < range) k = k * 9 / 10;
      if (acc * 2 + fc * 15 + 10 < range) k /= 2;
      k = std::max(k, 1);
    }
  }

  // 18. Missile ambush.
  if (antiTank && moved <= stab && f.status == STATUS_READY && range > w.range2 * 2 &&
      range <= w.accuracy / 2 && vehicle) {
    // An anti-tank missile fired from readiness between twice its minimum and half its accuracy
    // figure gains 20 points, 45 against a still target, plus 5 if the firer is hidden.
    k += 20000;
    if (t.hexesMoved == 0) k += 25000;
    if (gLoc[firer].hidden) k += 5000;
  }

  // 19. Missiles against movers far off; close in, a mover is no harder.
  if (antiTank && t.hexesMoved > 3 && range > 20) {
    // Each limit passed costs a tenth: range 60 passes three, leaving about 73%.
    for (int limit : {20, 30, 50, 70, 90}) {
      if (range > limit) k = k * 9 / 10;
    }
    if (tm > 6) k = k * 8 / 10;
    if (tm > 9) k = k * 8 / 10;
    if (t.hexesMoved > 6) k = k * 8 / 10;
    if (t.hexesMoved > 10) k = k * 6 / 10;
  }

  // 20. Skill roll.
  if (!gHitEstimate) {
    if (unitOrder) {
      if (RandomBelow(static_cast<int16_t>(range + 50)) > q)
        k = k * 9 / 10;
      else if (RandomBelow(static_cast<int16_t>(range + 50)) < q - 60)
        k = k * 11 / 10;
    } else if (hexOrder) {
      if (RandomBelow(110) < q) k = k * 11 / 10;
    }
  }

  // 21-23.
  if (f.suppression == 0 && unitOrder) k += 5000;
  if (f.unitClass == 44 || f.unitClass == 223) {
    if (range < acc * 2)
      k = k * 125 / 100;
    else if (gStandoffAttack)
      k += 5000;
  }
  k = Scale(k, std::max(1, 100 - f.suppression * (antiTank ? 4 : 2)), 100);

  // 24. A moving firer.
  if (moved > 0 && !firerAir) {
    if (guided)
      k = k * 7 / 10;
    else
      k = Scale(k, std::clamp((stab + 4) * 8 + 50 - moved * 5, 5, 90), 100);
  }
  if (moved > 0 && guided && fireclass::Helicopter(f.unitClass))
    k = Scale(k, std::clamp(stab * 8 + 50 - moved * 5, 5, 100), 100);

  // 25. Aircraft targets again.
  if (targetAir) {
    if (antiTank) {
      k /= 2;
      if (tm > 5) k /= 2;
      if (tm > 10) k /= 2;
      if (tm > 15) k /= 2;
      if (tm > 20) k /= 4;
    } else if (wc != 12 && wc != 4) {
      k = k * 7 / 10;
      if (range > stab * 6 || range > 30) k /= 2;
      if (t.hexesMoved > stab) k /= 2;
    }
  }

  // 26. A firer afloat.
  if (fHex.onMap && !firerAir && (fHex.flags & HEX_WATER) &&
      !(fHex.flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE)) &&
      !(fHex.flags & (HEX_ROAD | HEX_PAVED_ROAD))) {
    // A firer on water with no bridge or road keeps a fifth while under way (a tenth for guided)
    // and half while stopped.
    if (f.speed > 0) {
      k /= 5;
      if (guided) k /= 2;
    } else {
      k /= 2;
    }
  }

  // 27. HEAT far off.
  if (wh * 2 + rf + 20 < range && gLastAmmoKind == AMMO_HEAT && !guided) k = k * 75 / 100;

  // 28-31. To percent.
  int p = k / 1000;
  // This draw is made under an estimate too, so two estimates of a shot at
  // range 0 or 1 may differ by up to 3.
  if (range < 2 && q / 3 > p) p = RandomBelow(4) + q / 3;
  if (p > 99)
    p = 99;
  else
    p = std::max(p, f.targetFireCount + 2);
  // Unguided fire is capped at 100-range/5, so range 50 gives at most 90.
  if (!guided) p = std::max(std::min(p, 100 - range / 5), 1);

  // 32. A large HE warhead close in.
  if (wh > 3 && range <= 21 && p < wh * 2 + 10 && !gClusterVolley && wc != 8 && wc != 9 &&
      wc != 18 && moved == 0 && gLastAmmoKind == AMMO_HE && !firerAir && !targetAir) {
    int b;
    // With warhead 5 at range 6 against a target that is not dug in, b=6+5+10 plus 3 for size 1,
    // which is 24. It is clamped to 20 (wh*2+10), and p+b is clamped the same way.
    if (!t.dugIn)
      b = (wh - 3) * 3 + (7 - range / 3) + wh * 2;
    else if (hexOrder)
      b = ((wh - 3) * 2 + wh * 2) / 3;
    else
      b = ((wh - 3) * 2 + (7 - range / 3) + wh * 2) / 3;
    b += t.size * 3;
    if (tCat == 3 || range < 6) b += 5;
    if (range < 3) b += 10;
    if ((tCat == 4 || (tCat == 5 && !t.dugIn)) && t.hexesMoved > 1) b += t.hexesMoved * 3;
    b = std::clamp(b, 1, wh * 2 + 10);
    p = std::clamp(p + b, 5, wh * 2 + 10);
  }

  // 33. Machine guns close in.
  if (range < 16 && (IsMachineGunClass(f.unitClass) || f.unitClass == 7 || (wc == 5 && wh == 1)) &&
      !t.dugIn && moved == 0 && wc != 1 && !firerAir && !targetAir) {
    // Foot targets gain 2 per hex moved, but if they are in still cover they are held to b+2: 17
    // under range 11, 12 beyond.
    const int b = range < 11 ? 15 : 10;
    const bool foot = tCat == 4 || tCat == 5;
    if (foot && t.hexesMoved > 1) p += t.hexesMoved * 2;
    if (range < 12) {
      if (p < 10) p = 10;
    } else if (range < 6) {
      // Never reached (every range below 6 is below 12); kept as the rule
      // stands.
      if (p < 15) p = 15;
    } else if (p < 5) {
      p = 5;
    }
    if (foot && (tHex.flags & kStillCover)) p = std::min(p, b + 2);
  }

  // 34. Snipers.
  if (range < 12 && IsSniperClass(f.unitClass) && f.hexesMoved == 0 && f.status == STATUS_READY &&
      wc == 1 && wh == 1 && w.accuracy >= 20 && !firerAir && !targetAir)
    p += t.size + 15 + (t.dugIn ? 3 : 0);

  // 35. A fortification close in.
  if (range <= 2 && fortTarget && moved == 0 && f.status == STATUS_READY && !firerAir && !targetAir)
    p += 5;

  // 36-37. Targets in transit and afloat.
  if (t.specialMode == 5) p = p * 33 / 100;
  // A stone bridge without a wood bridge exempts the hex. A unit in transit on water is reduced to
  // 1.
  if (tHex.onMap && (tHex.flags & HEX_WATER) && range > 10 && !targetAir &&
      !((tHex.flags & HEX_STONE_BRIDGE) && !(tHex.flags & HEX_WOOD_BRIDGE))) {
    p = p * 66 / 100;
    if (t.specialMode == 5) p = 1;
  }

  // 38. Visibility.
  if ((!radar || !targetAir) && unitOrder) {
    p = VisibilityFactor(p);
    if (gScenario.visibility < 31 &&
        ((firerAir && f.hexesMoved > 5) || (targetAir && t.hexesMoved > 3)))
      p /= 2;
  }

  // 39.
  p = std::clamp(p, 1, 99);
  if (gStandoffAttack) p = std::min(p, 90);
  return static_cast<int16_t>(p);
}

// Returns 0 for a bad firer or target, or a target at or past gUnitCount. Otherwise it tries each
// active, undisabled slot that can engage and has ammunition. Negative codes lose to the starting
// 0. The chance uses whatever gLastAmmoKind already holds.
int16_t BestHitChance(int firer, int target) {
  if (!IsUnitIndex(firer) || !IsUnitIndex(target) || target >= gUnitCount) return 0;
  const UnitRecord& f = gUnit[firer];
  int best = 0;
  const int range = UnitRange(firer, target);
  for (int slot = 0; slot < 4; ++slot) {
    const int weapon = f.weaponSlot[slot];
    if (!IsWeaponIndex(weapon) || !f.weaponActive[slot] || f.weaponDisabled[slot]) continue;
    if (!WeaponCanEngage(firer, target, slot) || !WeaponHasAmmoFor(firer, target, slot)) continue;
    best = std::max<int>(best, HitChance(firer, weapon, target, range, slot));
  }
  return static_cast<int16_t>(best);
}
