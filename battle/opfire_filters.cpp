/*
 * Decides whether a unit answers an enemy unit with opportunity fire, and keeps three standard
 * fire filters in an INI file. DecideOpFire runs a long chain of range, sight, threat and
 * hit-chance tests, many of them random rolls. When the firer's gOpFireFilter record is on and the
 * target is not an aircraft, it hands the choice to OpFireFilterDecision, which engages by the
 * record's thresholds instead. Both either launch a close assault or end in FireReaction, which
 * picks the round, may still decline, records the target as the firer's order and fires.
 * ReadOpFireFilter and WriteOpFireFilter walk one table of keys, defaults and member pointers over
 * section opfireN.
 */
#include "battle/opfire_filters.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "world/class_tables.h"
#include "battle/close_assault.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "world/turret_classes.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "runtime/memory_pool.h"
#include "world/random.h"
#include "world/scenario.h"
#include "runtime/shell_state.h"
#include "formats/ini_profile.h"
#include "formats/winpath.h"

// While non-zero, FleeingTargetHeld drops its rule that holds fire at retreating targets more than
// 4 hexes off; its category rule still applies.
uint8_t gRoutPassActive = 0;


namespace {

// Each predicate below tests a class against a fixed list with ClassIn; the lists overlap (class 2
// is in three of them), so one class can answer several.
bool NonReactingAircraft(int c) { return ClassIn(c, {44, 50, 61, 62, 214, 215, 223, 253}); }
bool InfantryAtTeam(int c) { return ClassIn(c, {2, 142, 146, 244}); }
bool AntiAircraftUnit(int c) { return ClassIn(c, {8, 22, 128, 181}); }
// A superset of AntiAircraftUnit: the same four classes plus three more.
bool AirDefenceUnit(int c) { return AntiAircraftUnit(c) || ClassIn(c, {16, 29, 30}); }
bool MachineGunTeam(int c) { return ClassIn(c, {4, 144, 149, 176, 177, 193, 194}); }
bool CloseSupportGun(int c) { return ClassIn(c, {15, 17, 18, 39, 104, 106}); }
bool HighFiringUnit(int c) {
  return ClassIn(c, {5, 200, 201, 202, 255, 38, 133, 137, 151, 152, 153, 236});
}
bool LongRangeVehicle(int c) {
  return ClassIn(c, {15,  23,  24,  25,  26,  27,  28,  33,  34,  39,  52,  56,
                     104, 105, 106, 108, 120, 121, 122, 123, 124, 125, 126, 127,
                     130, 136, 138, 167, 217, 219, 220, 237, 238, 239, 245, 251});
}
bool LightAntiTankInfantry(int c) {
  return ClassIn(c, {2, 29, 142, 146, 165, 206, 207, 208, 209, 212, 213});
}
bool AntiTankGunClass(int c) { return ClassIn(c, {2, 6, 8, 157, 206, 207, 208, 209, 212, 213}); }
bool FixedWingTarget(int c) { return ClassIn(c, {44, 60, 61, 62, 214, 223, 253}); }

// Gives 0 when w is not a weapon index, so a caller's test against a non-zero class simply fails.
int WeaponClassOf(int w) { return IsWeaponIndex(w) ? gWeaponSlots[w].weaponClass : 0; }

// Whether the unit carries a weapon of one of the classes in any slot. A
// weapon at table index 0 is a weapon like any other.
bool CarriesWeaponClass(const UnitRecord& u, std::initializer_list<int> classes) {
  // Units have four weapon slots, 0 to 3; an empty slot fails IsWeaponIndex and is passed over.
  for (int s = 0; s < 4; ++s) {
    const int w = u.weaponSlot[s];
    if (IsWeaponIndex(w) && ClassIn(gWeaponSlots[w].weaponClass, classes)) return true;
  }
  return false;
}

// Lets DecideOpFire treat an unarmed soft vehicle on its own; true as soon as one slot holds a
// weapon.
bool HasAnyWeapon(const UnitRecord& u) {
  for (int s = 0; s < 4; ++s)
    if (IsWeaponIndex(u.weaponSlot[s])) return true;
  return false;
}

// Used only by the filter's ATG band: anti-tank either by class or by a weapon of class 13, 20 or
// 21 in any slot.
bool AntiTankForFilter(const UnitRecord& t) {
  return AntiTankGunClass(t.unitClass) || CarriesWeaponClass(t, {13, 20, 21});
}

// True when the target stands within 4 hexes of any objective; an objective X of 222 marks a slot
// that is not counted.
bool NearObjective(int t) {
  for (int i = 0; i < kObjectiveCount; ++i) {
    const int ox = gScenario.objectiveX[i], oy = gScenario.objectiveY[i];
    if (ox == 222) continue;
    if (HexDistance(gLoc[t].x, gLoc[t].y, static_cast<int16_t>(ox), static_cast<int16_t>(oy)) <= 4)
      return true;
  }
  return false;
}

// The threat an armoured firer weighs before it gives its position away.
bool ArmouredFirerEngages(int f, int t, int eff, bool hidden) {
  const UnitRecord& fu = gUnit[f];
  const UnitRecord& tu = gUnit[t];
  // Carrying a weapon of one of these classes makes the target worth engaging at once, before any
  // roll.
  if (CarriesWeaponClass(tu, {13, 20, 21, 12, 8, 9})) return true;
  // Otherwise each non-class-1 weapon is asked which round it would fire back at the firer. Only
  // kinds from AMMO_HE to AMMO_HEAT count, and penetration at eff is set against the firer's
  // armour rows 1 and 5, in the HEAT column for HEAT, else the AP column.
  for (int s = 0; s < 4; ++s) {
    const int w = tu.weaponSlot[s];
    if (!IsWeaponIndex(w) || gWeaponSlots[w].weaponClass == 1) continue;
    const int kind = ChooseAmmo(t, s, f, nullptr, -1);
    if (kind < AMMO_HE || kind > AMMO_HEAT) continue;
    const int column = kind == AMMO_HEAT ? AMMO_HEAT : AMMO_AP;
    const int pen = WeaponPenetration(w, eff, kind);
    if (pen >= fu.armour[1][column] || pen >= fu.armour[5][column]) return true;
  }
  // A target with a passenger: a hidden firer engages only under 7 hexes; an open one engages
  // while eff stays below 10 plus a roll.
  if (tu.passenger >= 0 && (hidden ? eff < 7 : 10 + RandomBelow(5) > eff)) return true;
  if (NearObjective(t)) return true;
  const int tCat = gClassCategory[tu.unitClass];
  // Soft or weakly armoured targets (category 2 or 6, or front AP armour under 6): hidden firers
  // engage under 6 hexes, close support guns against a larger base of 20.
  if (IsSoftTarget(t) || tCat == 2 || tCat == 6 || tu.armour[0][AMMO_AP] < 6) {
    if (hidden) {
      if (eff < 6) return true;
    } else if (CloseSupportGun(fu.unitClass)) {
      if (20 + RandomBelow(10) > eff) return true;
    } else if (10 + RandomBelow(10) > eff) {
      return true;
    }
  }
  // The last fallback: category 1 targets and classes 41 and 48 are always engaged.
  return tCat == 1 || tu.unitClass == 41 || tu.unitClass == 48;
}

bool MayCloseAssault(int f, int t, int range) {
  const UnitRecord& fu = gUnit[f];
  const UnitRecord& tu = gUnit[t];
  // Only category 4 or infantry AT teams assault, at range 0 or 1, when ready, against a ground
  // target with a move kind and front armour; suppression must lose to a roll.
  return (gClassCategory[fu.unitClass] == 4 || InfantryAtTeam(fu.unitClass)) && range < 2 &&
         fu.status == STATUS_READY && !tu.aircraft && RandomBelow(6) > fu.suppression &&
         gClassMoveKind[tu.unitClass] > 0 && tu.armour[0][AMMO_AP] > 0;
}

// The visibility rule: beyond the battle's visibility only a unit that sees
// that far (or follows aircraft by radar) reacts.
bool BeyondSight(const UnitRecord& fu, int dist, bool aircraftTarget) {
  // Within the battle's visibility every firer sees. Beyond it, vision must cover dist, except
  // that against aircraft a fireControl of 100 or more ignores vision. Example: visibility 10,
  // vision 15, dist 16 holds fire unless that rule applies.
  if (dist <= gScenario.visibility) return false;
  if (aircraftTarget) return fu.fireControl < 100 && dist > fu.vision;
  return dist > fu.vision;
}

bool FleeingTargetHeld(const UnitRecord& fu, const UnitRecord& tu, int dist) {
  // Status values at or above STATUS_RETREATING count as fleeing; a firer of category 0 or 1 never
  // shoots at fleeing targets above category 2.
  if (gClassCategory[tu.unitClass] > 2 && gClassCategory[fu.unitClass] < 2 &&
      tu.status >= STATUS_RETREATING)
    return true;
  return !gRoutPassActive && dist > 4 && tu.status >= STATUS_RETREATING;
}

// The shot itself, common to both decisions: the round, a last look at the
// odds and the armour, the spread of reactions over the turn, and the fire.
int16_t FireReaction(int f, int t, int wpn, int slot, int dist, bool vehicleTarget) {
  UnitRecord& fu = gUnit[f];
  const UnitRecord& tu = gUnit[t];
  // Targets that are not vehicles always get HE.
  int kind = AMMO_HE;
  if (vehicleTarget) {
    // The slot 0 weapon asks ChooseAmmo; any other weapon takes AP when it has AP penetration,
    // else HE.
    if (wpn == fu.weaponSlot[0])
      kind = ChooseAmmo(f, 0, t, nullptr, -1);
    else
      kind = gWeaponSlots[wpn].penetration[AMMO_AP] > 0 ? AMMO_AP : AMMO_HE;
  }
  if (kind == kNoAmmo) kind = AMMO_HE;
  // Stored before the shot, so the chosen kind is what is left in gLastAmmoKind when FireAtTarget
  // runs.
  gLastAmmoKind = static_cast<uint8_t>(kind);
  const int hc = HitChance(f, wpn, t, dist, slot);
  // A poor hit chance aborts only vehicle shots beyond 3 hexes; close shots go ahead whatever the
  // odds.
  if (4 + RandomBelow(4) > hc && vehicleTarget && dist > 3) return 0;
  if (vehicleTarget) {
    const int pen = WeaponPenetration(wpn, dist, kind);
    // The direction from target to firer picks the armour row: the target's own facing is row 0
    // (front), the opposite direction row 3, any other row 1. Example: facing 2, direction 5 gives
    // row 3.
    const int dir = HexDirections(nullptr, gLoc[t].x, gLoc[t].y, gLoc[f].x, gLoc[f].y);
    const int facing = gLoc[t].facing;
    int location = 1;
    if (dir == facing)
      location = 0;
    else if (dir == (facing + 3) % 6)
      location = 3;
    // Armour that the round plainly cannot beat stops the shot only beyond 20 hexes.
    if (pen + RandomBelow(6) < tu.armour[location][AMMO_AP] && dist > 20) return 0;
  }
  // Switching to a new target may be declined on a roll against shots already fired; a switch
  // clears targetFireCount.
  if (fu.order != t) {
    if (RandomBelow(15) < fu.shotsFired) return 0;
    fu.targetFireCount = 0;
  }
  // The target is written into the firer's order before FireAtTarget(f, -1), and the pool is
  // checked after it; 1 means the unit reacted.
  fu.order = static_cast<int16_t>(t);
  FireAtTarget(f, -1);
  PoolCheck();
  return 1;
}

}  // namespace

// Returns 1 when the unit fired or close-assaulted, 0 when it held fire. The order of the tests
// matters, because each random roll taken changes the ones that follow.
int16_t DecideOpFire(int16_t f, int16_t t) {
  // Cheap tests first: indices, sides, ranges, sight, the filter.
  if (!IsUnitInPlay(f) || !IsUnitInPlay(t)) return 0;
  UnitRecord& fu = gUnit[f];
  const UnitRecord& tu = gUnit[t];
  // Reinforcements not yet arrived, carried units, same-side pairs, special mode 1, off-map units
  // and the listed aircraft classes never react.
  if (fu.reinforceTurn > 0 || fu.carriedBy >= 0 || fu.side == tu.side || fu.specialMode == 1 ||
      fu.offMap || NonReactingAircraft(fu.unitClass))
    return 0;
  // Move kind 7 marks an aircraft target; kinds 2 to 6 mark vehicles, which get vehicle rounds and
  // armour checks in FireReaction.
  const int tKind = gClassMoveKind[tu.unitClass];
  const bool aircraftTarget = tKind == 7;
  const bool vehicleTarget = tKind >= 2 && tKind <= 6;
  // A filter on the firer decides ground targets alone; aircraft targets stay here, where only its
  // AAAHold flag is consulted.
  if (gOpFireFilter[f].on && !aircraftTarget) return OpFireFilterDecision(f, t);

  const int range = UnitRange(f, t);
  // In a standoff attack every range test below uses 50; close assault and BestWeaponAgainst still
  // get the true range.
  const int eff = gStandoffAttack ? 50 : range;
  if (eff > fu.fireRangeLimit) return 0;
  if (BeyondSight(fu, eff, aircraftTarget)) return 0;

  const int slot = aircraftTarget ? BestAntiAircraftSlot(f, t) : LongestRangeSlot(f, t);
  if (slot < 0 || slot > 3) return 0;
  int wpn = fu.weaponSlot[slot];
  int shots = ShotsAvailable(f, slot, 0);
  // Lacking shots matters only beyond 1 hex and never against aircraft.
  if (shots < 1 && eff > 1 && !aircraftTarget) return 0;
  if (FleeingTargetHeld(fu, tu, eff)) return 0;

  const bool hidden = gLoc[f].hidden != 0;
  const int fCat = gClassCategory[fu.unitClass];
  const int tCat = gClassCategory[tu.unitClass];
  const bool helicopter = fireclass::Helicopter(tu.unitClass);
  bool committed = false;
  // A category 1 firer must judge the target worth revealing itself for; having judged so, it is
  // committed and passes several later odds rolls.
  if (fCat == 1 && !aircraftTarget) {
    if (!ArmouredFirerEngages(f, t, eff, hidden)) return 0;
    committed = true;
  }
  // Close assault comes before any fire and ends the decision.
  if (MayCloseAssault(f, t, range)) {
    CloseAssault(f, t, 0);
    return 1;
  }
  const bool soft = IsSoftTarget(t) != 0;
  // A hidden firer at 2 or more hexes from a hard target needs a penetrating slot, and unless
  // committed a hit chance above 40 plus a roll.
  if (!soft && hidden && eff >= 2) {
    const int pslot = BestPenetratingSlot(f, eff, t);
    if (pslot < 0 || pslot > 3) return 0;
    const int phc = HitChance(f, fu.weaponSlot[pslot], t, eff, pslot);
    if (!committed && 40 + RandomBelow(8) > phc) return 0;
  }

  // BestHitChance is computed on the first bhc() call and cached, so it runs at most once however
  // many tests below use it.
  bool haveBhc = false;
  int bhcValue = 0;
  auto bhc = [&]() {
    if (!haveBhc) {
      bhcValue = BestHitChance(f, t);
      haveBhc = true;
    }
    return bhcValue;
  };

  // Soft motor vehicles with no passenger. A hidden machine-gun team holds only when the odds are
  // under 20 and the range beyond 7 plus a roll; other hidden firers need odds above 50 plus a
  // roll and a short range.
  if (tu.motorised && !tu.aircraft && soft && tu.passenger < 0) {
    const bool closeHelicopter = helicopter && eff < 2;
    if (hidden) {
      if (!closeHelicopter && !committed) {
        if (MachineGunTeam(fu.unitClass)) {
          if (bhc() < 20 && 7 + RandomBelow(3) < eff) return 0;
        } else {
          if (50 + RandomBelow(10) > bhc()) return 0;
          if (3 + RandomBelow(3) < eff) return 0;
        }
      }
    } else if (!HasAnyWeapon(tu) && !closeHelicopter && !committed && eff >= 2) {
      if (bhc() < 20) return 0;
      if (1 + RandomBelow(2) < eff) return 0;
    }
  }

  // Setting toLastChecks skips the range and odds bands and goes straight to the final checks.
  bool toLastChecks = false;
  if (tu.aircraft || aircraftTarget) {
    if (bhc() > 9 || (6 + RandomModulo(5) > eff && !hidden) || eff <= 3) toLastChecks = true;
  }
  if (!toLastChecks) {
    // No hit chance at all ends the decision, whatever else follows.
    if (bhc() <= 0) return 0;
    shots = ShotsAvailable(f, slot, 0);
    // Close non-motorised targets skip the bands when the firer's squadFlag is 0: under 9 hexes in
    // the open, under 4 hidden.
    if (((!hidden && eff < 9) || (hidden && eff < 4)) && !tu.motorised && fu.squadFlag == 0) {
      toLastChecks = true;
    }
  }
  if (!toLastChecks) {
    // A motorised firer against infantry (category 4 or 5) beyond a random distance has its own
    // thresholds, stricter for classes outside the long-range list.
    if (6 + RollDie(3) + RollDie(3) < eff && fu.motorised && (tCat == 4 || tCat == 5)) {
      if (LongRangeVehicle(fu.unitClass)) {
        if (8 + RandomBelow(8) > bhc() && 15 + RandomBelow(5) < eff) return 0;
      } else {
        if (LightAntiTankInfantry(tu.unitClass) && bhc() < 10 && eff > 20) return 0;
        if (15 + RandomBelow(10) > bhc() && 10 + RandomBelow(3) < eff) return 0;
      }
    }
    const bool skipBands = helicopter && bhc() > 5 && 11 + RandomBelow(6) > eff;
    if (!skipBands) {
      const int b = bhc();
      // Any eff above 10 needs odds of at least 15. Example: eff 12 with odds 14 holds, eff 8
      // passes. A fleeing target always holds here.
      if ((eff > 10 && b < 15) || (eff > 20 && b < 10) || (eff > 30 && b < 5) ||
          tu.status >= STATUS_RETREATING)
        return 0;
    }
    if (hidden && eff > 20 && bhc() < 33) return 0;
    // A hidden firer with poor odds against an aircraft fires only if it is an anti-aircraft unit
    // and its roll is high.
    if (hidden && eff > 5 && bhc() < 5 && tu.aircraft) {
      if (!AntiAircraftUnit(fu.unitClass)) return 0;
      if (RandomBelow(99) > 70) return 0;
    }
  }

  // Hidden infantry (category 4 or 5) with a class 1 weapon hold fire at motorised targets beyond
  // 1 hex.
  if (eff > 1 && (fCat == 4 || fCat == 5) && hidden && WeaponClassOf(wpn) == 1 && tu.motorised)
    return 0;
  if (gOpFireFilter[f].on && aircraftTarget && gOpFireFilter[f].AAAHold) return 0;

  if (aircraftTarget) {
    const bool aa = AntiAircraftUnit(fu.unitClass);
    const int wc = WeaponClassOf(wpn);
    const WeaponSlot& w = gWeaponSlots[wpn];
    // Non-AA firers without a class 12 weapon and with fewer than 2 shots need a close helicopter
    // or odds of 10.
    if (!aa && wc != 12 && shots < 2) {
      const bool pass = (helicopter && eff < 3 && wc == 1) ||
                        (helicopter && 6 + RandomBelow(3) > eff) || bhc() >= 10;
      if (!pass) return 0;
    }
    // Aircraft classes 62 and 253, and 50 when the scenario year is after 70, face only AA units
    // or class 12 weapons; small warheads are held further.
    if (tu.unitClass == 62 || tu.unitClass == 253 || (tu.unitClass == 50 && gScenario.year > 70)) {
      if (!aa && wc != 12) return 0;
      if (w.warhead < 2 && (eff > w.range / 2 || w.range < 30)) return 0;
    }
    // A minimum range of warhead plus 2 applies, except to class 12 weapons and to helicopters met
    // with class 1 or 19.
    if (eff < w.warhead + 2 && wc != 12 && !(helicopter && (wc == 1 || wc == 19))) return 0;
    if (eff < w.range2 && !gStandoffAttack && wc == 12) return 0;
    // The skill number must beat a roll below 90. Example: experience 30 and odds of 45 give 60;
    // an air defence unit adds its own bonus too.
    int skill = fu.experience;
    if (AirDefenceUnit(fu.unitClass)) skill += 5 + RandomBelow(5);
    if (bhc() > 39) skill += 30;
    if (bhc() < 10) skill -= 5 + RandomBelow(5);
    if (helicopter && 11 + RandomBelow(5) > eff && bhc() >= 6 && (wc == 4 || wc == 19)) {
      skill += hidden ? 10 : 100;
      if (eff < 4) skill += 50;
    }
    if (gStandoffAttack) {
      // In a standoff attack skill is halved unless the firer is class 16 or carries a long-ranged
      // class 12 weapon, each needing odds above 19.
      if (fu.unitClass == 16 && bhc() > 19)
        skill += 5;
      else if (wc == 12 && bhc() > 19 && w.range >= 100)
        skill += 2;
      else
        skill /= 2;
      if (tu.unitClass == 214 && RandomBelow(99) > 80) skill /= 2;
    }
    if (RandomBelow(90) > skill) return 0;
    if (FixedWingTarget(tu.unitClass) && wc == 19) return 0;
    if (w.warhead < 2 && eff > 3 && !aa && wc != 12 && fu.shotsFired > 3 &&
        RandomBelow(1000) > fu.experience && !(helicopter && eff < 10))
      return 0;
    // A firer whose chosen weapon is not anti-aircraft switches to the first class 4, 12 or 19
    // weapon in slots 1 to 3.
    if (wc != 4 && wc != 12 && wc != 19 && !aa) {
      for (int s = 1; s < 4; ++s) {
        const int other = fu.weaponSlot[s];
        if (IsWeaponIndex(other) && ClassIn(gWeaponSlots[other].weaponClass, {4, 12, 19})) {
          wpn = other;
          break;
        }
      }
    }
    const int wc2 = WeaponClassOf(wpn);
    if (!(AirDefenceUnit(fu.unitClass) || fCat == 4 || wc2 == 12 || wc2 == 4 || wc2 == 19 ||
          (helicopter && eff < 3 && wc2 == 1)))
      return 0;
  }
  // Against vehicles the weapon is chosen again for the true range, which may drop the slot picked
  // earlier.
  if (vehicleTarget) wpn = BestWeaponAgainst(f, range, t);
  if (!IsWeaponIndex(wpn) || gWeaponSlots[wpn].range < eff) return 0;
  // High-firing classes and units on bombard or smoke missions never react, even after every roll
  // above has been taken.
  if (HighFiringUnit(fu.unitClass) || fu.order == ORDER_BOMBARD || fu.order == ORDER_SMOKE_MISSION)
    return 0;
  return FireReaction(f, t, wpn, slot, eff, vehicleTarget);
}

int16_t OpFireFilterDecision(int16_t f, int16_t t) {
  if (!IsUnitInPlay(f) || !IsUnitInPlay(t)) return 0;
  const OpFireFilter r = gOpFireFilter[f];  // by value: the record is packed
  const UnitRecord& fu = gUnit[f];
  const UnitRecord& tu = gUnit[t];
  const int tKind = gClassMoveKind[tu.unitClass];
  const bool aircraftTarget = tKind == 7;
  const bool vehicleTarget = tKind >= 2 && tKind <= 6;
  // The overwatch circle counts only when both centre coordinates are positive; the target is in
  // it when its distance from the centre is within the radius.
  int ov = -1;
  if (r.overwatchX > 0 && r.overwatchY > 0)
    ov = HexDistance(r.overwatchX, r.overwatchY, gLoc[t].x, gLoc[t].y);
  const bool inCircle = ov >= 0 && ov <= r.overwatchRadius;

  const int slot = LongestRangeSlot(f, t);
  if (slot < 0 || slot > 3) return 0;
  const int wpn = fu.weaponSlot[slot];
  const int range = UnitRange(f, t);
  if (ShotsAvailable(f, slot, 0) < 1 && range > 1 && !aircraftTarget) return 0;
  if (fu.order == ORDER_BOMBARD || fu.order == ORDER_SMOKE_MISSION ||
      fu.order == ORDER_CLUSTER_MISSION)
    return 0;
  if (FleeingTargetHeld(fu, tu, range)) return 0;
  if (BeyondSight(fu, range, aircraftTarget)) return 0;
  // Close assault happens only within the AFV engagement range.
  if (range <= r.AFVEngagementRange && MayCloseAssault(f, t, range)) {
    CloseAssault(f, t, 0);
    return 1;
  }
  if (aircraftTarget) return 0;

  const bool soft = IsSoftTarget(t) != 0;
  const int tCat = gClassCategory[tu.unitClass];
  const int front = tu.armour[0][AMMO_AP];
  // The first matching band decides: armour window, soft vehicles, infantry, anti-tank targets,
  // then range 0. A soft motorised anti-tank target meets the soft-vehicle band first.
  bool engage = false;
  if (!soft && front >= r.AFVArmourMin && front <= r.AFVArmourMax &&
      (range <= r.AFVEngagementRange || (inCircle && r.CircleEngageAFV)) &&
      BestPenetratingSlot(f, range, t) >= 0) {
    engage = true;
  } else if (soft && tu.motorised &&
             (range <= r.SoftVehicleEngagementRange || (inCircle && r.CircleEngageSoftVehicles))) {
    engage = true;
  } else if ((tCat == 4 || tCat == 5) &&
             (range <= r.InfEngagementRange || (inCircle && r.CircleEngageInfantry))) {
    engage = true;
  } else if (soft && AntiTankForFilter(tu) &&
             (range <= r.ATGEngagementRange || (inCircle && r.CircleEngageATG))) {
    engage = true;
  } else if (range == 0) {
    engage = true;
  }
  if (!engage || !IsWeaponIndex(wpn)) return 0;
  return FireReaction(f, t, wpn, slot, range, vehicleTarget);
}

// --- The standard filters ---

namespace {

// Relative to gGameFolder, joined as a Windows path.
constexpr const char* kOpFireFile = "game data\\opfire.INI";

// A flag key holds 0 or 1; field points at the byte of OpFireFilter that the key fills.
struct FilterKey {
  const char* key;
  int defaultValue;
  bool flag;
  uint8_t OpFireFilter::*field;
};

// One table drives both reading and writing, so a key added here is read and saved in step; the
// default stands in for a missing or invalid value.
const FilterKey kFilterKeys[] = {
    {"AFVArmourMin", 0, false, &OpFireFilter::AFVArmourMin},
    {"AFVArmourMax", 255, false, &OpFireFilter::AFVArmourMax},
    {"AFVEngagementRange", 66, false, &OpFireFilter::AFVEngagementRange},
    {"InfEngagementRange", 9, false, &OpFireFilter::InfEngagementRange},
    {"SoftVehicleEngagementRange", 11, false, &OpFireFilter::SoftVehicleEngagementRange},
    {"ATGEngagementRange", 0, false, &OpFireFilter::ATGEngagementRange},
    {"CircleEngageAFV", 0, true, &OpFireFilter::CircleEngageAFV},
    {"CircleEngageInfantry", 0, true, &OpFireFilter::CircleEngageInfantry},
    {"CircleEngageSoftVehicles", 0, true, &OpFireFilter::CircleEngageSoftVehicles},
    {"CircleEngageATG", 0, true, &OpFireFilter::CircleEngageATG},
    {"AAAHold", 0, true, &OpFireFilter::AAAHold},
};

// Sections are opfire1 to opfire3.
void SectionName(int n, char* out, size_t size) { std::snprintf(out, size, "opfire%d", n); }

// The file is outside input: a value counts only when the whole text is a
// decimal number that fits its byte; anything else leaves the default.
int CheckedValue(const char* section, const char* key, int defaultValue, const std::string& path) {
  char text[64];
  const int length = IniGetString(section, key, "", text, sizeof text, path.c_str());
  // A missing or empty key keeps the default.
  if (length <= 0) return defaultValue;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0') return defaultValue;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  // No digits or an overflow keeps the default.
  if (end == p || errno != 0) return defaultValue;
  while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
  if (*end != '\0' || v < 0 || v > 255) return defaultValue;
  return static_cast<int>(v);
}

}  // namespace

std::string OpFireFilterPath() { return JoinWinPath(gGameFolder, kOpFireFile); }

void ReadOpFireFilter(int n, OpFireFilter* record) {
  // Only filters 1 to 3 exist; any other n leaves the record untouched.
  if (n < 1 || n > 3 || !record) return;
  char section[16];
  SectionName(n, section, sizeof section);
  const std::string path = OpFireFilterPath();
  for (const FilterKey& k : kFilterKeys) {
    const int v = CheckedValue(section, k.key, k.defaultValue, path);
    // Flags become 1 only for a value of exactly 1; a 2 reads as 0.
    record->*k.field = static_cast<uint8_t>(k.flag ? (v == 1 ? 1 : 0) : v);
  }
  // The overwatch circle and the on switch never come from the file: a freshly loaded filter is
  // off, with no circle.
  record->overwatchRadius = 0;
  record->overwatchX = -1;
  record->overwatchY = -1;
  record->on = 0;
}

bool WriteIniInt(const char* section, const char* key, const char* file, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return IniWriteString(section, key, text, file);
}

// Any non-zero flag is written as 1.
bool WriteIniFlag(const char* section, const char* key, const char* file, int flag) {
  return WriteIniInt(section, key, file, flag != 0 ? 1 : 0);
}

bool WriteOpFireFilter(int n, const OpFireFilter* record, std::string* why) {
  if (n < 1 || n > 3 || !record) {
    if (why) *why = "There is no standard filter " + std::to_string(n) + ".";
    return false;
  }
  char section[16];
  SectionName(n, section, sizeof section);
  const std::string path = OpFireFilterPath();
  for (const FilterKey& k : kFilterKeys) {
    // Each value is read back through the same member pointer that ReadOpFireFilter fills.
    const int v = record->*k.field;
    const bool written = k.flag ? WriteIniFlag(section, k.key, path.c_str(), v)
                                : WriteIniInt(section, k.key, path.c_str(), v);
    if (!written) {
      // Stop at the first key that did not go in: the player is told the
      // filter was not saved rather than left with a part of it.
      if (why) *why = "Standard filter " + std::to_string(n) + " could not be saved: " + path +
                      " cannot be written.";
      return false;
    }
  }
  // On success why is left empty, so a caller can tell the outcome from it as well as from the
  // return value.
  if (why) why->clear();
  return true;
}
