/*
 * Computes the cost a unit's class routine gives, before CostUnit adds the class extras.
 * BaseRoutineCost picks a routine through ClassRoutine for the rule set. Each routine adds
 * component costs read from the unit's columns in the image, mostly multiplied by the class scale,
 * logs each one, writes the Base column and, through ArmingCost, the Ammo column. Unit bundles the
 * calculator, unit number, class and effective scale, and is built anew for each outside call.
 * Weapon costs read the weapon value grid, so FillWeaponValues must run before them.
 */
#include "costwright/cost_routines.h"

#include <algorithm>
#include <cmath>

#include "costwright/arithmetic.h"
#include "costwright/calculator.h"
#include "formats/oob.h"
#include "toolkit_qt/number_text.h"

namespace {

// One unit's columns and its class scale.
struct Unit {
  // Holds a reference to the calculator, so it lives only within one call; s is the effective
  // scale, which is at least 1.
  CostCalculator& calc;
  int n;
  int cls;
  int s;

  Unit(CostCalculator& c, int unit)
      : calc(c), n(unit), cls(OobByte(c.image, kOobUnitClass, unit)), s(EffectiveScale(c, cls)) {}
  // Reads the unit's byte of an image column; index selects the element, as the armour facings and
  // round counts use.
  int Col(size_t column, int index = 0) const { return OobByte(calc.image, column, n, index); }
  bool Ww2() const { return calc.rules == RuleSet::Ww2; }
  void Debug(const std::string& text) const { DebugLine(calc, text); }
};

// Writes a cost to the debug log after its label and passes it on.
int Logged(const Unit& u, const char* label, int cost) {
  u.Debug(label + Num(cost));
  return cost;
}

int CrewCost(const Unit& u) {
  return Logged(u, "Crew cost = ", u.s * u.Col(kOobUnitCrew));
}

// Only size-0 units pay: 10 × scale for move kind 7, otherwise 2 × scale with up to 3 crew and 4 ×
// scale with more. The result is logged even when it is 0.
int SizeCost(const Unit& u) {
  int v = 0;
  if (u.Col(kOobUnitSize) == 0) {
    if (ClassMoveKind(u.calc.rules, u.cls) == 7)
      v = u.s * 10;
    else
      v = u.Col(kOobUnitCrew) <= 3 ? u.s * 2 : u.s * 4;
  }
  u.Debug("Size cost = " + Num(v));
  return v;
}

// Lifts from 100 up are cut down, by slightly less for classes 47, 60, 61 and 255: a lift of 150
// on other classes counts 52, and at scale 40 costs 40 × 52 / 3 = 693, the division truncating.
int CarryCost(const Unit& u) {
  const int lift = u.Col(kOobUnitCarry);
  const bool aircraft = u.cls == 47 || u.cls == 60 || u.cls == 61 || u.cls == 255;
  int v = lift;
  if (lift > 200)
    v = lift - (aircraft ? 188 : 194);
  else if (lift >= 100)
    v = lift - (aircraft ? 95 : 98);
  return Logged(u, "carry capacity cost = ", (u.s * v) / 3);
}

// A nonzero move class byte names the category one above its number; 0 takes the class's move
// kind. Speed 0 gives −5 points, a negative cost: −100 at scale 40. Categories not listed cost 0.
int MoveCost(const Unit& u) {
  const int speed = u.Col(kOobUnitSpeed);
  const int moveClass = u.Col(kOobUnitMoveClass);
  const int category = moveClass != 0 ? moveClass - 1 : ClassMoveKind(u.calc.rules, u.cls);
  int mp = 0;
  if (speed == 0)
    mp = -5;
  else if (category == 0 || category == 3 || category == 6)
    mp = speed / 3;
  else if (category == 1)
    mp = speed / 5;
  else if (category == 2)
    mp = speed / 4;
  u.Debug("Move Class = " + Num(category));
  return Logged(u, "Ground Unit MP cost = ", (u.s * mp) / 2);
}

// Not logged.
int SwimCost(const Unit& u) { return u.s * u.Col(kOobUnitSwimSpeed); }

// WW2 units pay nothing and log nothing. Unknown codes are logged and cost 0; code 15 costs 15 for
// any class, and only its debug line depends on the class.
int ElectronicWarfareCost(const Unit& u) {
  if (u.Ww2()) return 0;
  const int code = u.Col(kOobUnitEw);
  int v = 0;
  switch (code) {
    case 0: break;
    case 1: v = 6; u.Debug("ARENA - 1 Shot"); break;
    case 2: v = 12; u.Debug("ARENA - 2 Shots"); break;
    case 3: v = 5; u.Debug("VIRSS - 1 Shot"); break;
    case 4: v = 10; u.Debug("VIRSS - 2 Shots"); break;
    case 15:
      v = 15;
      if (u.cls == 57 || u.cls == 63 || u.cls == 229 || u.cls == 243) u.Debug("GPS artillery");
      break;
    default: u.Debug("Spurious EW value of " + Num(code)); break;
  }
  return Logged(u, "non - AAA Electronic Warfare value = ", u.s * v);
}

// Used in place of the ground EW cost by the AAA and air routines: each EW point costs 10 × scale.
int AirEwCost(const Unit& u) {
  return Logged(u, "Air or AAA Electronic Warfare value = ", u.s * u.Col(kOobUnitEw) * 10);
}

// One level per threshold reached, and WW2 adds one more from 10 up: radio 55 gives 3 levels, or 4
// under WW2.
int RadioCost(const Unit& u) {
  const int radio = u.Col(kOobUnitRadio);
  int level = 0;
  for (const int threshold : {10, 30, 50, 70})
    if (radio >= threshold) ++level;
  if (u.Ww2() && radio >= 10) ++level;
  return Logged(u, "Radio value = ", u.s * level);
}

// The radar branch applies only to AAA with fire control above 99: 120 gives trunc(21 × 2.5) + 15
// = 67. Otherwise the first 99 points cost 1.15 each, truncated, and each point above 29 costs one
// more: 50 gives 57 + 21 = 78, or trunc(78 × 1.5) = 117 under WW2.
int FireControl(const Unit& u, bool radar) {
  const int f = u.Col(kOobUnitFireControl);
  int v = 0;
  if (radar && f > 99) {
    u.Debug("AAA radar type unit ");
    v = TruncProduct(f - 99, 2.5) + 15;
    if (f > 129) v += f - 129;
  } else {
    v = TruncProduct(std::min(f, 99), 1.15);
    if (f > 29) v += f - 29;
  }
  if (u.Ww2() && v > 0) v = TruncProduct(v, 1.5);
  return Logged(u, "FC cost = ", u.s * v);
}

// A range finder of 20 gives 45 + 3 = 48, or 72 under WW2.
int RangeFinderCost(const Unit& u) {
  const int f = u.Col(kOobUnitRangeFinder);
  int v = TruncProduct(f, 2.25);
  if (f > 17) v += f - 17;
  if (u.Ww2() && v > 0) v = TruncProduct(v, 1.5);
  return Logged(u, "RF cost = ", u.s * v);
}

int StabiliserCost(const Unit& u) {
  return Logged(u, "Stabiliser cost = ", u.s * u.Col(kOobUnitStabiliser) * 4);
}

// Survivability, rate of fire and smoke dischargers are not multiplied by the scale.
int SurvivabilityCost(const Unit& u) {
  return Logged(u, "Survivability cost = ", u.Col(kOobUnitSurvivability) * 2);
}

int RateOfFireCost(const Unit& u) {
  return Logged(u, "Rate of Fire cost = ", u.Col(kOobUnitRateOfFire));
}

int SmokeDischargerCost(const Unit& u) {
  return Logged(u, "Smoke Discharger cost = ", u.Col(kOobUnitSmokeDischargers));
}

// Thermal or radar vision (above 39) costs 2 per point; lower vision costs 1 per started 3 points,
// so 10 gives 4. WW2 triples either.
int VisionCost(const Unit& u) {
  const int vision = u.Col(kOobUnitVision);
  int v = 0;
  if (vision > 39) {
    u.Debug("Thermal or Radar Vision");
    v = 2 * vision;
  } else {
    v = (vision + 2) / 3;  // the real quotient rounded up
  }
  if (u.Ww2()) v *= 3;
  return Logged(u, "Vision cost = ", u.s * v);
}

// Takes for each facing the larger of the two seven-byte armour sets. Classes 0 and 254 count as
// fort-like.
int Armour(const Unit& u) {
  const bool fortLike = u.cls == 0 || u.cls == 254;
  int m[7];
  for (int f = 0; f < 7; ++f) m[f] = std::max(u.Col(kOobUnitArmour, f), u.Col(kOobUnitArmour, 7 + f));
  if (u.Ww2()) {
    for (int f = 0; f < 7; ++f) {
      // Under WW2, classes 36 and 37 have front armour capped at 40 when both the second set's
      // front and the larger value exceed 40. Fort-like units skip the rest: facings 1 and 4 above
      // 5 add twice the excess (10 becomes 20), tiers then multiply (12 gives trunc(12 × 1.9) =
      // 22), and a first-set value of 6 or more adds 1.
      if (f == 0 && (u.cls == 36 || u.cls == 37) && u.Col(kOobUnitArmour, 7) > 40 && m[0] > 40) m[0] = 40;
      if (fortLike) continue;
      if ((f == 1 || f == 4) && m[f] > 5) m[f] += 2 * (m[f] - 5);
      if (m[f] >= 28)
        m[f] = TruncProduct(m[f], 2.75);
      else if (m[f] >= 12)
        m[f] = TruncProduct(m[f], 1.9);
      else if (m[f] >= 4)
        m[f] = TruncProduct(m[f], 1.33);
      if (u.Col(kOobUnitArmour, f) >= 6) m[f] += 1;
    }
  }
  // The hull side counts one and a half times.
  int t = 0;
  // The running total is truncated when facing 1 is added; fort-like units leave facing 1 out
  // entirely and halve the sum.
  for (int f = 0; f < 7; ++f) {
    if (f == 1) {
      if (!fortLike) t = TruncProduct(t + 1.5L * m[1], 1.0);
    } else {
      t += m[f];
    }
  }
  if (fortLike) t /= 2;
  if (t < 0) t = 0;
  t *= u.s;
  u.Debug("Basic Armour value = " + Num(t));

  int era = 0;
  bool advanced = false;
  // ERA counts only outside WW2: values 1..10 add themselves (the truncation of × 1.01), and
  // values above 10 add 1.75 per point over 10 and mark the ERA as advanced.
  if (!u.Ww2()) {
    for (int f = 0; f < 7; ++f) {
      const int e = u.Col(kOobUnitEra, f);
      if (e >= 1 && e <= 10) {
        era += TruncProduct(e, 1.01);
      } else if (e > 10) {
        era += TruncProduct(e - 10, 1.75);
        advanced = true;
      }
    }
    era *= u.s;
  }

  // Only a positive armour total gets the rest, ERA included. It is divided by 3 (WW2, not
  // fort-like) or by 4, then gains half the ERA plus 1. A nonzero seventh facing then adds 6 ×
  // scale, while a zero one gives trunc((t + 2 × scale) × 0.666).
  if (t > 0) {
    t = (u.Ww2() && !fortLike) ? t / 3 : t / 4;
    if (era > 0) {
      if (advanced) u.Debug("Unit has Advanced ERA");
      u.Debug("ERA armour value = " + Num(era));
      t = t + era / 2 + 1;
    }
    if (u.Col(kOobUnitArmour, 6) != 0)
      t += 6 * u.s;
    else
      t = TruncProduct(t + 2 * u.s, 0.666);  // open-topped
  }
  return std::max(t, 0);
}

// Hull points cost 5 × scale each and protection points 15 × scale.
int AircraftArmourCost(const Unit& u) {
  const int hull = u.Col(kOobUnitArmour, 0);
  const int protection = u.Col(kOobUnitArmour, 1);
  const int cost = hull * u.s * 5 + protection * u.s * 15;
  u.Debug("Aircraft hull value is " + Num(hull));
  u.Debug("Aircraft protection value is " + Num(protection));
  u.Debug("Aircraft armour value is " + Num(cost));
  return cost;
}

// Speed 10 at scale 40 gives 20 × 40 + 10 × 20 = 1000; the per-point part is not scaled.
int AirSpeedCost(const Unit& u) {
  const int speed = u.Col(kOobUnitSpeed);
  return (speed <= 8 ? u.s * 10 : u.s * 20) + speed * 20;
}

// Value of k rounds of weapon w from its grid cell: at least 1, rounded up.
int AmmoCost(const Unit& u, int w, int k, int column) {
  // No weapon or no rounds costs 0; otherwise the cost is at least 1, even when the cell holds no
  // number. A value of 0.35 for 7 rounds gives ceil(2.45) = 3.
  if (w < 1 || k == 0) return 0;
  const double v = toolkit::ParseRealNumber(u.calc.weapons.Cell(column, w)).value_or(0.0);
  double x = v * k;
  if (x < 1) x = 1;
  return static_cast<int>(std::ceil(x));
}

int HeAmmoCost(const Unit& u, int w, int k, bool offMap) {
  const int cost = AmmoCost(u, w, k, offMap ? kWpnOffMapHe : kWpnOnMapHe);
  u.Debug(offMap ? "offmap" : "onmap");
  u.Debug(std::string(offMap ? "Off map unit HE cost for " : "ON map unit HE cost for ") + Num(k) +
          " shots = " + Num(cost));
  return cost;
}

int ShellCost(const Unit& u, int w, int k, int column, const char* kind) {
  const int cost = AmmoCost(u, w, k, column);
  u.Debug(std::string(kind) + " shell cost for " + Num(k) + " shots = " + Num(cost));
  return cost;
}

// The unit's whole arming cost, at least its scale when it carries
// anything; it also goes to the ammunition column.
int ArmingCost(const Unit& u, int total) {
  // At scale 40, an arming total of 12 becomes 40; a total of 0 stays 0 and is still written.
  if (total > 0) {
    total = std::max(total, u.s);
    u.Debug("min cost of arming");
  }
  u.Debug("value of weapons Ammo = " + Num(total));
  u.calc.costs.SetCell(kCostAmmo, u.n, Num(total));
  return total;
}

std::string WeaponName(const Unit& u, int w) { return OobName(u.calc.image, kOobWeaponName, w); }
int WeaponClass(const Unit& u, int w) { return OobByte(u.calc.image, kOobWeaponClass, w); }

// Flamethrower and napalm classes add flat amounts per slot. Each kind of rounds is priced with a
// floor of 13 at scale 40, HE from the on-map or off-map column, and only slot 0 carries sabot and
// HEAT. The sum is tripled.
int Weapons(const Unit& u, bool offMap) {
  int total = 0;
  const int floor = u.s / 3;  // every kind of round carried costs at least this
  for (int i = 0; i < 4; ++i) {
    const int w = SlotWeapon(u.calc, u.n, i);
    u.Debug("Weapon " + Num(i) + " - " + WeaponName(u, w));
    switch (WeaponClass(u, w)) {
      case 8: total += 2 * u.s; u.Debug("Add " + Num(2 * u.s) + " for infantry flamethrower"); break;
      case 9: total += 6 * u.s; u.Debug("Add " + Num(6 * u.s) + " for vehicle flamethrower"); break;
      case 18: total += 6 * u.s; u.Debug("Add " + Num(6 * u.s) + " for using napalm weapon"); break;
      default: break;
    }
    const int he = u.Col(kOobUnitRounds, 2 * i);
    const int ap = u.Col(kOobUnitRounds, 2 * i + 1);
    if (he > 0) total += std::max(HeAmmoCost(u, w, he, offMap), floor);
    if (ap > 0) total += std::max(ShellCost(u, w, ap, kWpnAp, "AP"), floor);
    if (i == 0) {
      const int sabot = u.Col(kOobUnitSabotRounds);
      const int heat = u.Col(kOobUnitHeatRounds);
      if (sabot > 0) total += std::max(ShellCost(u, w, sabot, kWpnSabot, "SABOT"), floor);
      if (heat > 0) total += std::max(ShellCost(u, w, heat, kWpnHeat, "HEAT"), floor);
    }
  }
  total *= 3;
  return ArmingCost(u, total);
}

// A heavily armed aircraft goes past 2^31 here: every step is formed wide
// and wrapped to 32 bits, as the costs are defined.
int AircraftWeapons(const Unit& u) {
  int total = 0;
  for (int i = 0; i < 4; ++i) {
    const int w = SlotWeapon(u.calc, u.n, i);
    u.Debug("Weapon " + Num(i) + " - " + WeaponName(u, w));
    // HE is always priced from the on-map column; a slot with no HE rounds costs 0 before the guns
    // and class steps.
    int v = HeAmmoCost(u, w, u.Col(kOobUnitRounds, 2 * i), false);
    // An aircraft's AP rounds count its guns.
    const int guns = u.Col(kOobUnitRounds, 2 * i + 1);
    if (guns > 0) {
      v = TruncProduct(static_cast<long double>(guns) * v, 0.666);
      u.Debug("Weapon cannons multiplier applied = " + Num(guns));
    }
    // Weapons of class 14 count twelve times, and the whole sum counts 33 times.
    if (WeaponClass(u, w) == 14) v = Wrap32(12LL * v);
    total = Wrap32(static_cast<long long>(total) + v);
  }
  total = Wrap32(33LL * total);
  return ArmingCost(u, total);
}

// The order is fixed and is also the debug order; an AAA unit takes the air EW cost and the radar
// fire-control branch.
int GroundList(const Unit& u, bool antiAircraft) {
  int base = CrewCost(u);
  base += SizeCost(u);
  base += CarryCost(u);
  base += MoveCost(u);
  base += SwimCost(u);
  base += antiAircraft ? AirEwCost(u) : ElectronicWarfareCost(u);
  base += RadioCost(u);
  base += FireControl(u, antiAircraft);
  base += RangeFinderCost(u);
  base += StabiliserCost(u);
  base += SurvivabilityCost(u);
  base += RateOfFireCost(u);
  base += SmokeDischargerCost(u);
  base += VisionCost(u);
  base += Armour(u);
  return base;
}

void SetBase(const Unit& u, int base) { u.calc.costs.SetCell(kCostBase, u.n, Num(base)); }

// A ground routine's base: logged under the routine's name, the ground list,
// kept in the base column.
int GroundBase(const Unit& u, const char* routine, bool antiAircraft) {
  u.Debug(routine);
  const int base = GroundList(u, antiAircraft);
  SetBase(u, base);
  return base;
}

}  // namespace

// Weapon numbers at or past kOobWeaponEntries read as 0, an empty slot.
int SlotWeapon(const CostCalculator& calc, int unit, int slot) {
  const int w = OobByte(calc.image, kOobUnitWeapons, unit, slot);
  return w < kOobWeaponEntries ? w : 0;
}

// Each wrapper builds a fresh Unit, so the scale is read at the time of the call.
int ArmourCost(CostCalculator& calc, int unit) { return Armour(Unit(calc, unit)); }
int GroundMoveCost(CostCalculator& calc, int unit) { return MoveCost(Unit(calc, unit)); }
int CarryCapacityCost(CostCalculator& calc, int unit) { return CarryCost(Unit(calc, unit)); }
int FireControlCost(CostCalculator& calc, int unit, bool radar) { return FireControl(Unit(calc, unit), radar); }
int WeaponsCost(CostCalculator& calc, int unit, bool offMap) { return Weapons(Unit(calc, unit), offMap); }

int AircraftWeaponsCost(CostCalculator& calc, int unit) { return AircraftWeapons(Unit(calc, unit)); }

int BaseRoutineCost(CostCalculator& calc, int unit, int unitClass) {
  const Unit u(calc, unit);
  const int s = u.s;
  // Any routine not handled in the switch falls through to the ground list plus weapons, as Others
  // does.
  switch (ClassRoutine(calc.rules, unitClass)) {
    case CostRoutine::Mortar: {
      const int base = GroundBase(u, "CalcMortar routine called", false);
      return base + Weapons(u, false) + 5 * s;
    }
    case CostRoutine::Aaa: {
      const int base = GroundBase(u, "CalcAAA routine called", true);
      return base + Weapons(u, false);
    }
    case CostRoutine::OnMapArty: {
      const int base = GroundBase(u, "CalcOnMapArty routine called", false);
      int cost = base + Weapons(u, false) + 5 * s;
      // Classes 43, 137 and 151 pay 10% more, truncated.
      if (unitClass == 43 || unitClass == 137 || unitClass == 151) cost = TruncProduct(cost, 1.1);
      return cost;
    }
    case CostRoutine::StrikePlane: {
      u.Debug("CalcStrikePlane routine called");
      int base = CrewCost(u);
      base += SizeCost(u);
      base += AirSpeedCost(u);
      base += AirEwCost(u);
      base += FireControl(u, false);
      base += RangeFinderCost(u);
      base += StabiliserCost(u);
      base += VisionCost(u);
      base += AircraftArmourCost(u);
      SetBase(u, base);
      // Summed and wrapped to 32 bits like the weapon total; bombers (62, 243, 244) then keep 0.66
      // of it, others 0.75.
      const int armed = Wrap32(static_cast<long long>(base) + AircraftWeapons(u));
      const bool bomber = unitClass == 62 || unitClass == 243 || unitClass == 244;
      int cost = TruncProduct(armed, bomber ? 0.66 : 0.75);
      if (calc.rules == RuleSet::Hexmarch && unitClass == 214) cost = TruncProduct(cost, 1.1);
      return cost;
    }
    case CostRoutine::TransportPlane: {
      u.Debug("CalcTransportPlane routine called");
      int base = CrewCost(u);
      base += SizeCost(u);
      // Carrying counts six times, and the whole base is cut to 30%.
      base += 6 * CarryCost(u);
      base += AirSpeedCost(u);
      base += AirEwCost(u);
      base += AircraftArmourCost(u);
      SetBase(u, base);
      return TruncProduct(base, 0.3);
    }
    case CostRoutine::OffMapArty: {
      u.Debug("CalcOFFMapArty routine called");
      int base = CrewCost(u);
      base += RadioCost(u);
      base += RateOfFireCost(u);
      SetBase(u, base);
      // Off-map weapons use the off-map HE column, and 75 × scale is a flat charge. Classes 31,
      // 210 and 211 pay 10% more.
      int cost = base + Weapons(u, true) + 75 * s;
      if (unitClass == 31 || unitClass == 210 || unitClass == 211) cost = TruncProduct(cost, 1.1);
      return cost;
    }
    case CostRoutine::Helicopter: {
      u.Debug("CalcHelicopter routine called");
      int base = CrewCost(u);
      base += SizeCost(u);
      base += CarryCost(u);
      base += 2 * u.Col(kOobUnitSpeed);
      base += AirEwCost(u);
      base += RadioCost(u);
      base += FireControl(u, false);
      base += RangeFinderCost(u);
      base += StabiliserCost(u);
      base += RateOfFireCost(u);
      base += VisionCost(u);
      base += AircraftArmourCost(u);
      SetBase(u, base);
      // Weapons count 1.25 times before truncation: base 500 with weapons 333 gives trunc(916.25)
      // = 916, which WW2 triples.
      int cost = static_cast<int>(std::trunc(base + 1.25L * Weapons(u, false)));
      if (calc.rules == RuleSet::Ww2) cost *= 3;
      return cost;
    }
    case CostRoutine::Spotter: {
      u.Debug("CalcSpotter routine called");
      int base = CrewCost(u);
      base += SizeCost(u);
      const int speed = u.Col(kOobUnitSpeed);
      u.Debug("Speed is " + Num(speed));
      // Speed up to 20 adds 15 × scale, speed under 90 adds 30 × scale, and anything faster adds
      // 50 × scale. Spotters and transport planes have no weapon cost, and their routines leave
      // the Ammo column unwritten.
      base += speed <= 20 ? 15 * s : speed < 90 ? 30 * s : 50 * s;
      base += AirEwCost(u);
      base += VisionCost(u);
      base += AircraftArmourCost(u);
      SetBase(u, base);
      return base;
    }
    case CostRoutine::Others: break;
  }
  const int base = GroundBase(u, "Calcothers routine called", false);
  return base + Weapons(u, false);
}
