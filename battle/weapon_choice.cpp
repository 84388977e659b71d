/*
 * Decides what a unit fires and how often. AmmoLeft and WeaponPenetration supply stocks and
 * penetration scaled by range. WeaponHasAmmoFor judges whether a slot has rounds that suit the
 * order and target, and ChooseAmmo scores each kind against the struck armour, then applies draws
 * to settle the choice. The slot pickers build on these. ShotsAvailable turns rate of fire,
 * experience, suppression, damage and movement into a shot count, CountShotsFired and
 * ChargeMovementForFiring book the shots, and the two turn routines carry part of each slot's
 * tally into the next turn. Several paths consume random draws, so their order affects results.
 */
#include "battle/weapon_choice.h"

#include <algorithm>
#include <cstdlib>

#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/penetration.h"
#include "world/turret_classes.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

uint8_t gLastAmmoKind = AMMO_HE;

namespace {

// Units have four weapon slots, 0..3.
bool ValidSlot(int slot) { return slot >= 0 && slot < 4; }

// The weapon a slot holds when it is fitted and not knocked out; -1 else.
int UsableWeapon(const UnitRecord& u, int slot) {
  const int weapon = u.weaponSlot[slot];
  if (!IsWeaponIndex(weapon) || !u.weaponActive[slot] || u.weaponDisabled[slot]) return -1;
  return weapon;
}

bool MoveAndShoot() { return gPref[PREF_MOVE_SHOOT] != 0; }

// Canister is marked by the marker value in the AP penetration column; WeaponPenetration then
// reads the HEAT figure instead.
bool IsCanister(const WeaponSlot& w) { return w.penetration[AMMO_AP] == kPenetrationMarker; }

// Armour location and facing index by height band and struck face.
constexpr int kLocation[3][5] = {{0, 1, 3, 2, 8}, {4, 5, 7, 6, 8}, {8, 8, 8, 8, 8}};
constexpr int kFacing[3][5] = {{0, 1, 2, 1, 6}, {3, 4, 5, 4, 6}, {6, 6, 6, 6, 6}};
constexpr int kTopFacing = 6;

// Shots a turn before suppression, damage and movement (step 3 of the shot
// count); `high` gives the figures above 6 by experience.
double BaseShots(const UnitRecord& u, int warhead, bool chargeScale) {
  // Rate of fire is divided by the warhead (at least 2) and floored at 1; experience / 25 is added
  // and the sum is floored at 2. Rate 10, warhead 3 and experience 50 give 3.33 + 2 = 5.33.
  double s = static_cast<double>(u.rateOfFire) / (warhead < 2 ? 2 : warhead);
  s = std::max(s, 1.0);
  s += u.experience / 25;
  s = std::max(s, 2.0);
  // Above 6, experience alone sets the figure: 6, rising to 7, 8 and 9 at 100, 125 and 150. Both
  // branches give the same numbers.
  if (s > 6) {
    if (chargeScale) {
      s = u.experience >= 150 ? 9 : u.experience >= 125 ? 8 : u.experience >= 100 ? 7 : 6;
    } else {
      s = 6 + (u.experience >= 100) + (u.experience >= 125) + (u.experience >= 150);
    }
  }
  return s;
}

bool IsCrewWeaponClass(int c) {
  return ClassIn(static_cast<uint8_t>(c),
                 {4,   5,   6,   7,   8,   9,   16,  29,  144, 149, 151, 152, 153, 154, 157,
                  158, 176, 177, 184, 193, 194, 196, 200, 201, 202, 236, 252, 254, 255});
}

bool IsBombardBonusClass(int c) {
  return ClassIn(static_cast<uint8_t>(c),
                 {5, 31, 38, 133, 137, 151, 153, 200, 201, 202, 236, 245, 255});
}

bool IsRocketLauncherClass(int c) {
  return ClassIn(static_cast<uint8_t>(c), {31, 137, 151, 236, 245});
}

// Clamps to the byte range instead of wrapping.
uint8_t AddCapped(uint8_t value, int amount) {
  return static_cast<uint8_t>(std::clamp(value + amount, 0, 255));
}

}  // namespace

int16_t AmmoLeft(int unit, int slot, int kind) {
  // Any negative kind sums all four stocks; a bad unit or slot, or a kind above 3, gives 0.
  if (!IsUnitRef(unit) || !ValidSlot(slot) || kind > 3) return 0;
  const UnitRecord& u = gUnit[unit];
  if (kind >= 0) return u.ammo[slot][kind];
  return static_cast<int16_t>(u.ammo[slot][0] + u.ammo[slot][1] + u.ammo[slot][2] +
                              u.ammo[slot][3]);
}

int16_t WeaponPenetration(int weapon, int range, int kind) {
  if (!IsWeaponIndex(weapon) || kind < 0 || kind > 3) return 0;
  const WeaponSlot& w = gWeaponSlots[weapon];
  int p = w.penetration[kind];
  // A marker in the asked column means the round uses HEAT figures, and the plain HEAT penetration
  // is returned without range scaling.
  if (p == kPenetrationMarker) {
    p = w.penetration[AMMO_HEAT];
    kind = AMMO_HEAT;
  }
  // Penetration grows as range falls: x = p + 2p(m - r)/m, which is 3p at range 0 and p at full
  // range. With p 30, m 20 and r 5, x is 75, AP returns 25 and HE returns 22 plus half the
  // warhead.
  int m = w.range == 0 ? 1 : w.range;
  int r = range;
  if (w.weaponClass == 11 && w.warhead < 3) r = std::min(r * 10, m);
  if (fireclass::GuidedWeapon(w.weaponClass) || gClusterVolley) r = 1;
  // Sabot scales by the second range figure and has no penetration when that figure is 0.
  if (kind == AMMO_SABOT) {
    m = w.range2;
    if (m == 0) return 0;
  }
  const int x = p + 2 * p * (m - r) / m;
  switch (kind) {
    case AMMO_HE:
      return static_cast<int16_t>((x + x * 80 / 100) / 6 + w.warhead / 2);
    case AMMO_AP:
    case AMMO_SABOT:
      return static_cast<int16_t>(x / 3);
    default:
      return static_cast<int16_t>(p);
  }
}

bool WeaponHasAmmoFor(int firer, int target, int slot) {
  if (!IsUnitRef(firer) || !ValidSlot(slot)) return false;
  const UnitRecord& f = gUnit[firer];
  const int weapon = f.weaponSlot[slot];
  const int he = AmmoLeft(firer, slot, AMMO_HE);
  const int ap = AmmoLeft(firer, slot, AMMO_AP);
  const int sabot = AmmoLeft(firer, slot, AMMO_SABOT);
  const int heat = AmmoLeft(firer, slot, AMMO_HEAT);

  // Orders that name their own ammunition return true as soon as that stock is present; otherwise
  // the target tests below still run.
  switch (f.order) {
    case ORDER_SMOKE_MISSION:
      if (f.smokeAmmo > 0) return true;
      break;
    case ORDER_DIRECT_SMOKE:
      // Direct smoke fires only from slot 0 or from a weapon whose warhead is above 3.
      if (f.smokeAmmo > 0)
        return slot == 0 || (IsWeaponIndex(weapon) && gWeaponSlots[weapon].warhead > 3);
      break;
    case ORDER_BOMBARD:
    case ORDER_ATTACK_HEX:
      if (he > 0) return true;
      break;
    case ORDER_CLUSTER_MISSION:
      if (ap > 0) return true;
      break;
    default:
      break;
  }

  // A hex (or no target) is soft, and only HE suits it.
  if (!IsUnitRef(target)) return he > 0;
  const bool soft = IsSoftTarget(target) != 0;
  // Against a hard target any round will do. Against a soft one HE settles it, and the tests below
  // decide whether HEAT or canister may stand in.
  if (!soft) return he + ap + sabot + heat > 0;
  if (he > 0) return true;

  const UnitRecord& t = gUnit[target];
  const int tCat = gClassCategory[t.unitClass];
  bool r = false;
  // Only an unmotorised target of categories 3..5, fired at by a weapon with an HE kill value,
  // qualifies. It needs more than four HEAT rounds, or more than four canister rounds when no HEAT
  // is left.
  if (!t.motorised && tCat >= 3 && tCat <= 5 && IsWeaponIndex(weapon) &&
      gWeaponSlots[weapon].kill[AMMO_HE] > 0) {
    if (heat > 0)
      r = heat > 4;
    else if (ap > 0 && IsCanister(gWeaponSlots[weapon]))
      r = ap > 4;
  }
  if (r) {
    const int wc = gWeaponSlots[weapon].weaponClass;
    const bool antiTank = fireclass::GuidedAntiTank(wc);
    const int d = HexDistance(gLoc[firer].x, gLoc[firer].y, gLoc[target].x, gLoc[target].y);
    // While gSpottingBusy is set, ranges beyond 3 rule the shot out except against category 3, and
    // guided anti-tank weapons also need an even draw. Sides the computer does not play keep r
    // unchanged.
    if (gSpottingBusy) {
      if (d > 3 && tCat != 3) r = false;
      if (r && antiTank && tCat != 3) r = RandomBelow(99) >= 50;
    } else if (ComputerPlaysSide(f.side) && (tCat == 4 || tCat == 5)) {
      const MapObject& o = gLoc[target];
      const bool building = InMapStorage(o.x, o.y) &&
                            (gBlock[o.x][o.y].flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING));
      // Against dug-in or sheltered targets, long range makes firing less likely, guided anti-tank
      // weapons fire only within 10 hexes on a high draw, and at 3 hexes or less r is set true.
      if (t.dugIn || building) {
        if (d > 15 && RandomBelow(99) < 80) r = false;
        if (d > 25 && RandomBelow(99) < 50) r = false;
        if (antiTank) r = d < 11 && RandomModulo(99) > 85;
        if (d <= 3) r = true;
      } else {
        if (antiTank) r = false;
        if (r && RandomBelow(99) < (d <= 5 ? 33 : 66)) r = false;
      }
    }
  }
  // Vehicles other than aircraft, and helicopters, need AP, sabot or HEAT whatever was decided
  // above.
  if ((t.motorised && !t.aircraft) || fireclass::Helicopter(t.unitClass))
    return ap + sabot + heat > 0;
  return r;
}

int ChooseAmmo(int firer, int slot, int target, uint8_t* defeats, int location) {
  if (defeats) *defeats = 0;
  int result = kNoAmmo;
  if (!IsUnitRef(firer) || !ValidSlot(slot)) return kNoAmmo;
  // With no target, or one beyond the unit count, the result is HE when any is left, otherwise no
  // ammo.
  if (!IsUnitRef(target) || target >= gUnitCount)
    return AmmoLeft(firer, slot, AMMO_HE) > 0 ? AMMO_HE : kNoAmmo;

  // The location is rolled even when the caller names one, so that the
  // draws that follow come in the same order either way.
  int band = 0;
  // Face and band are clamped so the tables are never indexed out of range. A location named by
  // the caller is capped at 8 and its armour is read flat, with no slope.
  const int face = std::clamp(RollHitLocation(target, firer, &band, 0), 0, 4);
  band = std::clamp(band, 0, 2);
  int struckLocation = std::min(location, 8);
  int facing = kTopFacing;
  if (location < 0) {
    struckLocation = kLocation[band][face];
    facing = kFacing[band][face];
  }

  const UnitRecord& f = gUnit[firer];
  const UnitRecord& t = gUnit[target];
  const int weapon = f.weaponSlot[slot];
  if (!IsWeaponIndex(weapon)) return kNoAmmo;
  const WeaponSlot& w = gWeaponSlots[weapon];
  // Class 12 weapons without HEAT penetration fire only at aircraft.
  if (w.weaponClass == 12 && !t.aircraft && w.penetration[AMMO_HEAT] == 0) return kNoAmmo;

  // Soft targets take HE while any is left. For categories 3..5, slot 0 tries HEAT first and
  // canister AP comes next, before any scoring.
  if (IsSoftTarget(target)) {
    if (AmmoLeft(firer, slot, AMMO_HE) > 0) return AMMO_HE;
    const int tCat = gClassCategory[t.unitClass];
    if (tCat >= 3 && tCat <= 5 && WeaponHasAmmoFor(firer, target, slot)) {
      if (slot == 0 && AmmoLeft(firer, slot, AMMO_HEAT) > 0) return AMMO_HEAT;
      if (AmmoLeft(firer, slot, AMMO_AP) > 0 && IsCanister(w)) return AMMO_AP;
    }
  }

  const int d = UnitRange(firer, target);
  int best[4];
  // result starts at the first kind in stock, so a slot whose scores all stay at -1 still returns
  // a kind it holds.
  for (int k = 0; k < 4; ++k) {
    best[k] = -1;
    if (AmmoLeft(firer, slot, k) <= 0) continue;
    if (result == kNoAmmo) result = k;
    best[k] = WeaponPenetration(weapon, d, k);
  }

  int score[4] = {-1, -1, -1, -1};
  // Armour counts only when the target has front HE armour and the squad flag and is not an
  // aircraft. Otherwise HE scores 200, HEAT 100, and AP and sabot stay unscored.
  const bool armoured = t.armour[0][AMMO_HE] > 0 && t.squadFlag && !t.aircraft;
  for (int k = 0; k < 4; ++k) {
    if (best[k] < 0) continue;
    if (armoured) {
      const int column = w.penetration[k] == kPenetrationMarker ? AMMO_HEAT : k;
      const int thickness = t.armour[struckLocation][column];
      int a = thickness;
      if (location < 0) {
        // The top has no slope byte of its own: it counts as flat.
        const int slope = facing < 6 ? t.faceSlope[facing] : 0;
        a = SlopedArmour(thickness, slope);
      }
      // The score is penetration as a percentage of effective armour plus one; penetration 60
      // against 29 scores 200. A score of 100 or more defeats the armour.
      score[k] = best[k] * 100 / (a + 1);
    } else if (k == AMMO_HE) {
      score[k] = 200;
    } else if (k == AMMO_HEAT) {
      score[k] = 100;
    }
  }
  int bestScore = -1;
  for (int k = 0; k < 4; ++k) {
    // The comparison is strict, so on equal scores the lower kind index wins.
    if (score[k] > bestScore) {
      bestScore = score[k];
      result = k;
    }
  }

  // q is always drawn, keeping the draw order fixed. Sabot gives way to AP scoring 200 or more,
  // then to HEAT scoring 300 or more; HEAT gives way to AP or sabot reaching 135 plus a draw under
  // 5, but only when a further draw stays below the front AP armour.
  const int q = RandomBelow(5) + 135;
  const int sA = score[AMMO_AP], sS = score[AMMO_SABOT], sH = score[AMMO_HEAT];
  const int frontAp = t.armour[0][AMMO_AP];
  if (result == AMMO_SABOT && sA >= 200) result = AMMO_AP;
  if (result == AMMO_SABOT && sH >= 300) {
    result = AMMO_HEAT;
  } else if (result == AMMO_HEAT && (sA >= q || sS >= q)) {
    if (RandomBelow(3) + 6 < frontAp) result = sA >= sS ? AMMO_AP : AMMO_SABOT;
  } else if (frontAp > 0 && RandomBelow(6) + 6 > frontAp && RandomBelow(15) + 100 <= sH) {
    // The era test's two draws in their own statements: inside one
    // expression their order would be the compiler's.
    bool keepAp = result == AMMO_AP;
    if (keepAp) {
      const int later = RandomBelow(3);
      // AP is kept only while the scenario year is below 73 plus the difference of two small
      // draws; a further draw must then beat the front AP armour as well.
      keepAp = later + 73 - RandomBelow(3) > gScenario.year;
    }
    keepAp = keepAp && RandomBelow(3) + 5 > frontAp;
    if (!keepAp) result = AMMO_HEAT;
  }

  // defeats reports whether the best score reached 100, even when a later draw switched the kind.
  if (defeats && bestScore >= 100) *defeats = 1;
  return result;
}

namespace {

// The slot whose round penetrates deepest at the range; -1 none.
int DeepestSlot(int unit, int range, int target) {
  // Slots with no usable ammo (kind 4 or above) or a weapon that cannot reach the range are
  // skipped. Ties keep the earlier slot, and zero penetration never counts.
  const UnitRecord& u = gUnit[unit];
  int bestSlot = -1;
  int bestPen = 0;
  for (int slot = 0; slot < 4; ++slot) {
    const int weapon = UsableWeapon(u, slot);
    if (weapon < 0) continue;
    // Each ChooseAmmo call rolls a hit location and may draw more, so every slot checked advances
    // the generator.
    const int kind = ChooseAmmo(unit, slot, target, nullptr, -1);
    if (kind >= 4 || gWeaponSlots[weapon].range < range) continue;
    const int p = WeaponPenetration(weapon, range, kind);
    if (p > bestPen) {
      bestPen = p;
      bestSlot = slot;
    }
  }
  return bestSlot;
}

}  // namespace

int BestWeaponAgainst(int unit, int range, int target) {
  // An invalid unit returns 0, while a valid unit with no qualifying slot returns -1.
  if (!IsUnitRef(unit) || unit >= gUnitCount) return 0;
  const int slot = DeepestSlot(unit, range, target);
  return slot < 0 ? -1 : gUnit[unit].weaponSlot[slot];
}

int BestPenetratingSlot(int unit, int range, int target) {
  if (!IsUnitRef(unit) || unit >= gUnitCount) return 0;
  return DeepestSlot(unit, range, target);
}

int LongestRangeSlot(int unit, int target) {
  if (!IsUnitRef(unit) || unit >= gUnitCount) return -1;
  const UnitRecord& u = gUnit[unit];
  const bool armouredTarget = IsUnitRef(target) && !IsSoftTarget(target);
  int bestRange = 0;
  int bestSlot = -1;
  for (int slot = 0; slot < 4; ++slot) {
    const int weapon = UsableWeapon(u, slot);
    // Only slots with rounds and shots left this turn count; the longest range wins, and ties keep
    // the earlier slot.
    if (weapon < 0 || AmmoLeft(unit, slot, -1) <= 0 || ShotsAvailable(unit, slot, 1) <= 0) continue;
    const WeaponSlot& w = gWeaponSlots[weapon];
    if (w.range <= bestRange) continue;
    // A hidden unit facing an armoured target skips slots whose chosen round cannot hurt it, such
    // as HE with penetration 0 or below the target's front AP armour.
    if (armouredTarget && gLoc[unit].hidden) {
      const int kind = ChooseAmmo(unit, slot, target, nullptr, -1);
      if (kind > 3 || AmmoLeft(unit, slot, kind) <= 0) continue;
      if (kind == AMMO_HE && (w.penetration[AMMO_HE] == 0 ||
                              w.penetration[AMMO_HE] < gUnit[target].armour[0][AMMO_AP]))
        continue;
    }
    bestRange = w.range;
    bestSlot = slot;
  }
  return bestSlot;
}

int BestAntiAircraftSlot(int unit, int target) {
  if (!IsUnitRef(unit) || !IsUnitRef(target)) return -1;
  const UnitRecord& u = gUnit[unit];
  const int d = HexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[target].x, gLoc[target].y);
  const bool helicopter = fireclass::Helicopter(gUnit[target].unitClass);
  int bestRange = -1;
  int bestSlot = -1;
  for (int slot = 0; slot < 4; ++slot) {
    const int weapon = u.weaponSlot[slot];
    if (!IsWeaponIndex(weapon)) continue;
    const WeaponSlot& w = gWeaponSlots[weapon];
    const int c = w.weaponClass;
    // Weapon classes 4, 12 and 19 always suit. Class 1 suits only against helicopters within 10
    // hexes and within its own range, and only when that range exceeds 2. The longest range wins.
    const bool suits = (c == 1 && w.range > 2 && w.range >= d && d < 11 && helicopter) || c == 4 ||
                       c == 12 || c == 19;
    if (suits && w.range > bestRange) {
      bestRange = w.range;
      bestSlot = slot;
    }
  }
  return bestSlot;
}

int16_t ShotsAvailable(int unit, int slot, int ignoreMovement) {
  if (!IsUnitRef(unit) || !ValidSlot(slot)) return 0;
  const UnitRecord& u = gUnit[unit];
  const int transit = u.specialMode;
  const int weapon = u.weaponSlot[slot];
  if (transit == 1 || transit == 2 || transit == 4 || transit == 5) return 0;
  if (!IsWeaponIndex(weapon) || u.weaponDisabled[slot] || u.status >= STATUS_RETREATING) return 0;
  if (AmmoLeft(unit, slot, -1) == 0 && u.smokeAmmo == 0) return 0;
  const WeaponSlot& w = gWeaponSlots[weapon];
  const int wc = w.weaponClass;
  const bool guided = wc == 12 || wc == 13 || wc == 20 || wc == 21;
  // At Pinned or beyond, class 4 weapons with warheads below 2 fire nothing.
  if (u.status >= STATUS_PINNED && wc == 4 && w.warhead < 2) return 0;
  // With move-and-shoot on, a unit just unloaded cannot fire guided weapons; crew-weapon classes
  // may then fire only class 1 weapons.
  if (MoveAndShoot() && u.unloadedMark) {
    if (IsCrewWeaponClass(u.unitClass) && wc != 1) return 0;
    if (guided) return 0;
  }

  // s0 keeps the figure before suppression and damage, so the movement penalty below scales from
  // the undamaged rate.
  double s = BaseShots(u, w.warhead, false);
  double s0 = s;
  // An unmoved bombarding unit triples for rocket classes, gains half for other bonus classes and
  // otherwise adds one; base 4 becomes 12, 6 or 5.
  if (u.order == ORDER_BOMBARD && u.fireMoves == 0) {
    if (IsBombardBonusClass(u.unitClass)) {
      const double factor = IsRocketLauncherClass(u.unitClass) ? 3.0 : 1.5;
      s *= factor;
      s0 *= factor;
    } else {
      s += 1;
      s0 += 1;
    }
  }
  // One shot is lost per whole 5 points of suppression; suppression 12 costs 2.
  s -= u.suppression / 5;
  // Damage costs half a shot per point, plus two more when it reaches the man count, floored at 1
  // here. Class 1 weapons ignore damage.
  if (u.damage > 0 && wc != 1) {
    s -= 0.5 * u.damage;
    if (u.damage >= u.men) s -= 2;
    s = std::max(s, 1.0);
  }
  if (!ignoreMovement && u.speed > 0 &&
      !ClassIn(u.unitClass, {44, 223, 253, 47, 60, 215, 62, 61, 214}) && MoveAndShoot()) {
    const int m = u.movesUsed - u.fireMoves;
    // Moves spent beyond those charged for firing cost a share of s0: half per full speed spent,
    // or a third with a stabiliser. s0 6 with 4 of speed 8 spent costs 1.5 shots.
    if (m > 0) s -= s0 * m / u.speed * (u.stabiliser > 0 ? 1.0 / 3.0 : 0.5);
  }
  if (s < 0) s = 0;
  // The count is truncated toward zero, so 2.9 shots give 2.
  int n = static_cast<int>(s);

  // Guided weapons fire half as often. Ground units lose one shot after moving, are held to 1
  // after moving further than their stabiliser figure, and fire none just after unloading with
  // move-and-shoot on; helicopters are held to 1 only beyond twice that figure.
  if (guided) {
    n /= 2;
    if (!u.aircraft) {
      if (u.hexesMoved > 0) n -= 1;
      if (u.hexesMoved > u.stabiliser && n > 1) n = 1;
      if (u.unloadedMark && MoveAndShoot()) n = 0;
    } else if (fireclass::Helicopter(u.unitClass)) {
      if (u.hexesMoved > 2 * u.stabiliser && n > 1) n = 1;
    }
  }
  // Class 15 weapons are set to one shot except on the listed classes.
  if (wc == 15 && !ClassIn(u.unitClass, {31, 137, 151, 210, 236, 245})) n = 1;
  // Shots already fired this turn come off last, so the result is what is left, never below 0.
  n -= u.shotsFired;
  return static_cast<int16_t>(std::max(n, 0));
}

void CountShotsFired(int unit, int slot, int rounds, int mark) {
  if (!IsUnitRef(unit) || unit >= gUnitCount) return;
  UnitRecord& u = gUnit[unit];
  // The per-slot counters are signed bytes: they wrap as bytes do.
  if (slot < 0 || slot >= 4) {
    // A slot outside 0..3 adds the rounds to all four tallies and does nothing else; the
    // river-boat unload counts 4 this way.
    for (int s = 0; s < 4; ++s) u.weaponShots[s] = static_cast<uint8_t>(u.weaponShots[s] + rounds);
    return;
  }
  // Marked shots always set the fired flag; the turn total and the movement charge are added only
  // while gFiredThisAction is clear.
  if (mark) {
    u.firedMark = 1;
    if (!gFiredThisAction) {
      u.shotsFired = static_cast<uint8_t>(u.shotsFired + rounds);
      ChargeMovementForFiring(unit, slot);
    }
  }
  u.weaponShots[slot] = static_cast<uint8_t>(u.weaponShots[slot] + rounds);
}

void ChargeMovementForFiring(int unit, int slot) {
  if (!IsUnitRef(unit) || !MoveAndShoot()) return;
  UnitRecord& u = gUnit[unit];
  // These classes, and any unit on a water hex, pay no movement for firing.
  if (ClassIn(u.unitClass, {44, 223, 47, 61, 60, 10, 155, 156, 31})) return;
  if (IsWaterHex(gLoc[unit].x, gLoc[unit].y)) return;
  const int weapon = ValidSlot(slot) ? u.weaponSlot[slot] : -1;
  const int warhead = IsWeaponIndex(weapon) ? gWeaponSlots[weapon].warhead : 0;
  const double s = BaseShots(u, warhead, true);
  const int v = u.speed;
  // Each charge is made once: repeating the fast units' charge until half
  // the speed is spent would never end when a shot costs less than half a
  // point (v < s).
  if (v == 0) {
    u.movesUsed = 1;
    u.fireMoves = 1;
  } else if (v < 3) {
    if (u.fireMoves == 0) {
      u.movesUsed = AddCapped(u.movesUsed, 1);
      u.fireMoves = AddCapped(u.fireMoves, 1);
    }
  } else if (v < 5) {
    if (u.fireMoves <= 1) {
      u.movesUsed = AddCapped(u.movesUsed, 1);
      u.fireMoves = AddCapped(u.fireMoves, 1);
    }
  } else if (v < 7) {
    if (u.fireMoves <= 2) {
      u.movesUsed = AddCapped(u.movesUsed, 1);
      u.fireMoves = AddCapped(u.fireMoves, 1);
    }
  } else if (u.fireMoves < v / 2) {
    // Fast units pay half their speed spread over their base shots, plus half a point, until half
    // the speed is in fireMoves. Storing truncates, so from whole values speed 10 with 5 shots
    // adds 1 per shot, not 1.5.
    const double step = v * 0.5 / s + 0.5;
    u.movesUsed = static_cast<uint8_t>(std::min(255.0, u.movesUsed + step));
    u.fireMoves = static_cast<uint8_t>(std::min(255.0, u.fireMoves + step));
  }
}

// Caps each slot's carried tally at half the current shot figure, with bombarding units keeping
// theirs; then it clears every unit's turn total and fired flag.
void CapCarriedShots(int side) {
  for (int n = 0; n < UnitLoopBound(); ++n) {
    UnitRecord& u = gUnit[n];
    if (!u.inUse || u.side != side || u.order == ORDER_BOMBARD) continue;
    for (int slot = 0; slot < 4; ++slot) {
      const int cap = ShotsAvailable(n, slot, 1) / 2;
      // Tallies are read as signed bytes, so a tally at 128 or more reads negative and is never
      // capped.
      const int fired = static_cast<int8_t>(u.weaponShots[slot]);
      if (fired > cap) u.weaponShots[slot] = static_cast<uint8_t>(cap);
    }
    u.shotsFired = 0;
    u.firedMark = 0;
  }
}

void ResetTurnShots(int side) {
  for (int n = 0; n < UnitLoopBound(); ++n) {
    UnitRecord& u = gUnit[n];
    if (!u.inUse || u.side != side) continue;
    for (int slot = 0; slot < 4; ++slot) {
      const int a = ShotsAvailable(n, slot, 1);
      const int fired = static_cast<int8_t>(u.weaponShots[slot]);
      // Bombarding units start the turn clean; others keep half their fired count, first capped at
      // the shots available. Fired 7 with 4 available keeps 2.
      u.weaponShots[slot] =
          u.order == ORDER_BOMBARD ? 0 : static_cast<uint8_t>(std::min(fired, a) / 2);
      // Cleared inside the loop: only the first slot's figure sees the old
      // total.
      u.shotsFired = 0;
      u.firedMark = 0;
    }
  }
  // Every leader's rally bonus is reset, whatever side the leader is on.
  for (LeaderRecord& l : gLeader) l.rallyBonus = 0;
}

int HexAttackRange(int unit, int target, int y) {
  if (!IsUnitRef(unit)) return 999;
  int tx, ty, eye;
  // A negative target names a hex by its absolute x, with |y| as the row, and the eye height there
  // is the hex height + 3.
  if (target < 0) {
    tx = std::abs(target);
    ty = std::abs(y);
    if (!InMapStorage(tx, ty)) return 999;
    eye = gBlock[tx][ty].height + 3;
  } else {
    if (!IsUnitRef(target)) return 999;
    tx = gLoc[target].x;
    ty = gLoc[target].y;
    eye = UnitEyeHeight(target);
  }
  const MapObject& o = gLoc[unit];
  const int r = HexRange(o.x, o.y, tx, ty);
  // A target on the unit's own hex is range 0, with no weapon or sight check.
  if (r == 0) return 0;
  const UnitRecord& u = gUnit[unit];
  int longest = 0;
  for (int slot = 0; slot < 4; ++slot) {
    const int weapon = UsableWeapon(u, slot);
    if (weapon < 0 || !WeaponHasAmmoFor(unit, ORDER_ATTACK_HEX, slot)) continue;
    longest = std::max<int>(longest, gWeaponSlots[weapon].range);
  }
  // 999 means out of reach: beyond every usable weapon's range or with the line of sight blocked.
  if (r > longest) return 999;
  if (!HexLineClear(o.x, o.y, static_cast<int16_t>(tx), static_cast<int16_t>(ty),
                    static_cast<int16_t>(UnitEyeHeight(unit)), static_cast<int16_t>(eye), 199, true))
    return 999;
  return r;
}

int RandomModulo(int n) {
  // A negative n steps the generator like any other; the remainder then
  // takes the draw's sign, 0..-n-1.
  if (n == 0) return 0;
  // The two state words form one 64-bit linear congruential state; the new low half and high half
  // are stored back, and the high word's low 31 bits are taken modulo n.
  uint64_t state = (static_cast<uint64_t>(gRandomHighWord) << 32) | gRandomState;
  state = state * 22695477u + 1u;
  gRandomState = static_cast<uint32_t>(state);
  gRandomHighWord = static_cast<uint32_t>(state >> 32);
  return static_cast<int>(gRandomHighWord & 0x7FFFFFFFu) % n;
}
