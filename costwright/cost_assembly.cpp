// A unit's new cost: the base routine's result, the extras of its class and
// of its infantry weapons, divided by the class scale, times the overall
// multiplier, kept within the purchase points.
#include <algorithm>
#include <cmath>

#include "costwright/arithmetic.h"
#include "costwright/calculator.h"
#include "costwright/cost_routines.h"
#include "formats/oob.h"
#include "toolkit_qt/number_text.h"

namespace {

// One class extra: amount is multiplied by the class scale and added to both the cost and the
// extras column; line is the debug text; applies tests the rule set and the class.
struct ClassExtra {
  int amount;  // times the scale
  const char* line;
  bool (*applies)(RuleSet, int);
};

// Every entry whose test passes applies, independently and in this order; with scale 40, a forward
// observer adds 30 × 40 = 1200 to each.
const ClassExtra kClassExtras[] = {
    {1, "Extras - 1 for sniper or engineer",
     [](RuleSet r, int c) { return ClassInList(r, ClassList::SniperOrEngineer, c); }},
    {20, "Extras - 20 for MSW tank", [](RuleSet, int c) { return c == 36; }},
    {15, "Extras - 15 for ENG tank", [](RuleSet, int c) { return c == 37; }},
    {10, "Extras - 10 for barge carrier", [](RuleSet, int c) { return c == 48; }},
    {10, "Extras - 10 for Ammo carrier", [](RuleSet, int c) { return c == 56; }},
    {30, "Extras - 30 for FOO", [](RuleSet r, int c) { return ClassInList(r, ClassList::ForwardObserver, c); }},
    {25, "Extras - 25 for snort or DD tank", [](RuleSet, int c) { return c == 134 || c == 135; }},
    {5, "Extras - 5 for mineproof APC", [](RuleSet r, int c) { return ClassInList(r, ClassList::MineproofApc, c); }},
    {10, "Extras - 10 for rocket APC", [](RuleSet r, int c) { return r == RuleSet::Hexmarch && c == 245; }},
};

// The multiplier edit's text as a 32-bit float, at least 0.05; the edit
// then shows the float as it is held. Text that is no number, or a number
// too large for a float, counts as 1.
float TakeMultiplier(CostCalculator& calc) {
  float m = 1.0f;
  if (const std::optional<double> v = toolkit::ParseRealNumber(std::string_view(calc.multiplierText))) {
    const float f = static_cast<float>(*v);
    if (std::isfinite(f)) m = f;
  }
  if (static_cast<double>(m) < 0.05) m = 0.05f;
  calc.overallMultiplier = m;
  // The edit text is replaced by the float's own rendering; CostUnit calls this for every unit, so
  // each call parses the text left by the one before.
  calc.multiplierText = Real(m);
  return m;
}

}  // namespace

// Adds extras only for infantry classes; any other class returns 0 and logs only the final two
// lines. The sum is a float, with each step formed in long double and rounded back to float.
int InfantryWeaponExtras(CostCalculator& calc, int unit) {
  const int cls = OobByte(calc.image, kOobUnitClass, unit);
  const int s = EffectiveScale(calc, cls);
  float sum = 0;
  if (IsInfantryClass(cls)) {
    DebugLine(calc, "Check infantry unit for weapon slot usage, LMG and At weapons");
    const bool sizeZero = OobByte(calc.image, kOobUnitSize, unit) == 0;
    for (int i = 0; i < 4; ++i) {
      const int w = SlotWeapon(calc, unit, i);
      if (w <= 0) continue;
      // A size-0 unit's fourth weapon is its heavy support weapon.
      sum = static_cast<float>(sum + static_cast<long double>(s) * ((sizeZero && i == 3) ? 2.25 : 0.25));
      DebugLine(calc, "weapon slot " + Num(i) + " used, add some points ");
      // The special code comes from the weapon grid's SCode column; a cell with no whole number,
      // or a code of 0 or below, adds nothing beyond the slot's share. Codes not listed give 0.
      const int code = toolkit::WholeNumberOr(std::string_view(calc.weapons.Cell(kWpnSCode, w)), 0);
      if (code <= 0) continue;
      DebugLine(calc, " ** weapon " + calc.weapons.Cell(kWpnName, w) + " is a " + calc.weapons.Cell(kWpnSpecial, w));
      int d = 0;
      bool roundsAddMore = false;
      switch (code) {
        case 1: d = TruncProduct(s, 1); break;
        case 2: d = TruncProduct(s, 2.5); break;
        case 3: d = TruncProduct(s, 1); roundsAddMore = true; break;
        case 4: d = TruncProduct(s, 2); roundsAddMore = true; break;
        case 5: d = TruncProduct(s, 3); roundsAddMore = true; break;
        case 9: d = TruncProduct(s, 0.5); break;
        case 10: d = TruncProduct(s, 7); roundsAddMore = true; break;
        case 91: d = TruncProduct(s, 2); break;
        case 92: d = TruncProduct(s, 4); break;
        default: break;
      }
      // Codes 3, 4, 5 and 10 also price the slot's AP rounds, plus the HEAT rounds for slot 0.
      // With scale 40 and code 3, d is 40; over 6 rounds it becomes trunc(40 + 66.64) = 106; over
      // 12 rounds it adds 80 more, giving 186.
      if (roundsAddMore) {
        int rounds = OobByte(calc.image, kOobUnitRounds, unit, 2 * i + 1);
        if (i == 0) rounds += OobByte(calc.image, kOobUnitHeatRounds, unit);
        if (rounds > 6) {
          d = static_cast<int>(std::trunc(d + static_cast<long double>(s) * 1.666));
          DebugLine(calc, "add extra for >6 AP rounds");
          if (rounds > 12) {
            d += 2 * s;
            DebugLine(calc, "add extra for >12 AP rounds");
          }
        }
      }
      sum = static_cast<float>(sum + d);
    }
  }
  DebugLine(calc, "scratch value = " + Real(sum));
  const int result = static_cast<int>(std::trunc(sum));
  DebugLine(calc, "Extras added = " + Num(result));
  return result;
}

// Fills the old cost, class and nation columns first, then runs the base routine, which fills the
// Base and Ammo columns itself.
int CostUnit(CostCalculator& calc, int n, int cls) {
  const bool ww2 = calc.rules == RuleSet::Ww2;
  const int s = EffectiveScale(calc, cls);
  const bool sizeZero = OobByte(calc.image, kOobUnitSize, n) == 0;
  DebugLine(calc, " ");
  DebugLine(calc, std::string(ww2 ? "WW2" : "Hexmarch") + " >>>>> Process unit " + Num(n) + " - " +
                      OobName(calc.image, kOobUnitName, n));
  TextGrid& g = calc.costs;
  g.SetCell(kCostOld, n, Num(OobWord(calc.image, kOobUnitCost, n)));
  g.SetCell(kCostClass, n, CostClassName(calc.rules, cls));
  g.SetCell(kCostNation, n, Num(OobByte(calc.image, kOobUnitNation, n)));

  int cost = BaseRoutineCost(calc, n, cls);
  int extras = 0;
  for (const ClassExtra& e : kClassExtras) {
    if (!e.applies(calc.rules, cls)) continue;
    cost += e.amount * s;
    extras += e.amount * s;
    DebugLine(calc, e.line);
  }
  // Forts take two thirds of the cost so far, class extras included, and get no elite extra: a
  // cost of 300 gives trunc(300 × 0.66666) = 199.
  if (ClassInList(calc.rules, ClassList::Fort, cls)) {
    cost = TruncProduct(cost, 0.66666);
    DebugLine(calc, "fort - cost is 2/3");
  } else if (ClassInList(calc.rules, ClassList::Elite, cls)) {
    cost += 2 * s;
    extras += 2 * s;
    DebugLine(calc, ww2 ? "Extras for elite infantry/cavalry" : "Extras for elite infantry");
  }
  if (sizeZero && ClassInList(calc.rules, ClassList::SizeZeroScout, cls)) {
    cost += s;
    extras += s;
    DebugLine(calc, "Extras for size 0 scouts");
  }
  // Infantry weapon extras go only into the extras, not into the cost.
  extras += InfantryWeaponExtras(calc, n);
  // These overrides come last and replace everything before them: classes 42 and 54 cost nothing,
  // and class 55 costs 50 times its scale.
  if (cls == 42 || cls == 54) {
    cost = 0;
    extras = 0;
    DebugLine(calc, ww2 ? "Extras -crews and assault rafts are zero cost"
                        : "Extras -crews and assault boats are zero cost");
  } else if (cls == 55) {
    cost = 50 * s;
    extras = 0;
    DebugLine(calc, "Extras - HQ always costs 50");
  }
  const int total = cost + extras;
  g.SetCell(kCostCost, n, Num(cost));
  g.SetCell(kCostExtras, n, Num(extras));
  g.SetCell(kCostTotal, n, Num(total));

  // The total per scale unit is rounded up, then multiplied by the multiplier and rounded up
  // again: total 205, scale 40 and multiplier 1.5 give ceil(5.125) = 6, then 9.
  const double perScale = std::ceil(static_cast<double>(total) / s);
  const float m = TakeMultiplier(calc);
  // Compared as a double before it becomes an integer: a large multiplier
  // must cap the cost, not overflow it.
  double scaled = std::ceil(static_cast<double>(static_cast<long double>(perScale) * m));
  // Every class except 42 and 54 costs at least 2.
  if (scaled < 2 && cls != 42 && cls != 54) scaled = 2;
  if (scaled > kMaxCost) {
    scaled = kMaxCost;
    DebugLine(calc, "Cost capped to MAX_COST of " + Num(kMaxCost));
  }
  const int result = static_cast<int>(scaled);
  g.SetCell(kCostScaled, n, Num(result));
  return result;
}
