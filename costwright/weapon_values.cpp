// The value of one round of each weapon, derived afresh at the start of
// every run. The grid's texts are the only store: the ammunition costs and
// the infantry extras parse them back.
#include <algorithm>

#include "costwright/arithmetic.h"
#include "costwright/calculator.h"
#include "formats/oob.h"

namespace {

// Held as an extended reciprocal, as the values have always been scaled.
constexpr long double kPerHeRound = 1.0L / 2500;
constexpr long double kPerShell = 1.0L / 1500;

// Multiplies in long double, then narrows to double; for example 5000 at kPerHeRound gives 2.0.
double Scaled(long long v, long double reciprocal) {
  return static_cast<double>(static_cast<long double>(v) * reciprocal);
}

bool AccuracyBonusClass(int c) { return c == 12 || c == 13 || c == 16 || c == 17 || c == 20 || c == 21; }

struct Weapon {
  int cls, accuracy, hePen, heKill, warhead, apPen, range, sabotRange, sabotPen, heatPen;
};

double HeValue(const Weapon& w, int r) {
  long long v = static_cast<long long>(w.hePen + 3 * w.heKill + 2 * (w.warhead - 1)) * r;
  // The sum can be zero or negative, since warhead 0 adds -2, so the value never falls below 1
  // before the class additions.
  if (v < 1) v = 1;
  if (AccuracyBonusClass(w.cls)) v += 500LL * w.accuracy;
  if (w.cls == 12) v += 1000LL * r + 1000LL * w.accuracy + 1500LL * w.heKill + 2000LL * w.hePen;
  if (w.cls == 8 || w.cls == 9 || w.cls == 18 || w.cls == 14) v *= 6;
  if (w.cls == 15) v *= 7;
  return Scaled(v, kPerHeRound);
}

}  // namespace

void FillWeaponValues(CostCalculator& calc) {
  TextGrid& g = calc.weapons;
  // Rows beyond the grid are ignored by SetCell, so this clears and zeroes only the rows that
  // exist.
  for (int row = 0; row <= 250; ++row) {
    g.ClearRow(row);
    g.SetCell(kWpnSCode, row, "0");
  }
  static const char* const kHeaders[kWpnColumns] = {"ID",          "Name",       "On map HE", "Off map HE", "AP Value",
                                                    "Sabot Value", "HEAT Value", "Special",   "SCode"};
  for (int c = 0; c < kWpnColumns; ++c) g.SetCell(c, 0, kHeaders[c]);

  const std::vector<uint8_t>& im = calc.image;
  // Row n holds weapon n and row 0 holds the headers, so weapons start at 1.
  for (int n = 1; n < kOobWeaponEntries; ++n) {
    if (IsUnusedWeapon(calc, n)) {
      // Unused entries still get zero texts, so the later steps that parse these cells read 0
      // rather than an empty cell.
      for (int c = kWpnOnMapHe; c <= kWpnHeat; ++c) g.SetCell(c, n, "0");
      g.SetCell(kWpnSpecial, n, "");
      g.SetCell(kWpnSCode, n, "0");
      continue;
    }
    const std::string name = OobName(im, kOobWeaponName, n);
    const Weapon w{OobByte(im, kOobWeaponClass, n),        OobByte(im, kOobWeaponAccuracy, n),
                   OobByte(im, kOobWeaponPenetration, n, 0), OobByte(im, kOobWeaponKill, n, 0),
                   OobByte(im, kOobWeaponWarhead, n),      OobByte(im, kOobWeaponPenetration, n, 1),
                   OobByte(im, kOobWeaponRange, n),        OobByte(im, kOobWeaponSabotRange, n),
                   OobByte(im, kOobWeaponSabotPenetration, n), OobByte(im, kOobWeaponHeatPenetration, n)};
    g.SetCell(kWpnId, n, Num(n));
    g.SetCell(kWpnName, n, name);
    DebugLine(calc, "weapon " + Num(n) + " -> " + name);
    DebugLine(calc, "accuracy= " + Num(w.accuracy));
    DebugLine(calc, "hepen= " + Num(w.hePen));
    DebugLine(calc, "APpen= " + Num(w.apPen));
    DebugLine(calc, "warhead= " + Num(w.warhead));
    DebugLine(calc, "hekill = " + Num(w.heKill));

    // On the map: ranges beyond 150 count as 150 except for missiles
    // against aircraft; an aircraft weapon of range 1 reaches 16.
    double onMap = 0;
    if (w.heKill != 0) {
      int r = w.range;
      if (r > 150 && w.cls != 12) r = 150;
      if (w.cls == 11 && r == 1) r = 16;
      r = TruncProduct(r, 1.25);
      onMap = HeValue(w, r);
    }
    g.SetCell(kWpnOnMapHe, n, Real(onMap));

    // Ranges above 199 stand for off-map fire and count double beyond it.
    const int R = (w.heKill != 0 && w.range > 199) ? w.range + (w.range - 199) : w.range;
    g.SetCell(kWpnOffMapHe, n, Real(w.heKill != 0 ? HeValue(w, R) : 0.0));

    long long h = 0;
    if (w.heatPen != 0) {
      h = 5LL * w.accuracy + 5LL * w.heatPen * R + 2LL * w.warhead;
      if (AccuracyBonusClass(w.cls)) h += 2000LL * w.accuracy;
      if (w.cls == 20) h = TruncProduct(h, 1.5);
      if (w.cls == 21) h = TruncProduct(h, 1.25);
      if (w.cls == 22) h = TruncProduct(h, 1.5) + 3000;
      // Only reported: the HEAT value itself has no range addition.
      if (R > 100) DebugLine(calc, "add for long range HEAT (>100) - " + Num((R - 100) * 25LL));
      h /= 1500;
    }

    double ap = 0;
    // Takes h as computed above, which is 0 when heatPen is 0.
    if (w.apPen == 222) {
      // A HEAT weapon that may sit in a slot other than the first one.
      ap = static_cast<double>(h);
      DebugLine(calc, "222 Kludge - use HEAT value for AP value");
    } else if (w.apPen != 0) {
      long long v = 5LL * w.accuracy + 5LL * w.apPen * R + 2LL * w.warhead;
      if (R > 199) {
        // For example, R 301 adds 102 × 1500 = 153000.
        v += (R - 199) * 1500LL;
        DebugLine(calc, "add for off map AP - " + Num((R - 199) * 1500LL));
      } else if (R <= 100 && calc.rules == RuleSet::Ww2) {
        if (R > 30) v += static_cast<long long>(R - 30) * w.apPen * 10;
        if (w.apPen > 7 && R > 50) v += static_cast<long long>(R - 50) * (w.apPen - 7) * 20;
      }
      if (AccuracyBonusClass(w.cls)) v += 500LL * w.accuracy;
      if (w.cls == 14) v *= 6;
      if (w.cls == 15) v *= 7;
      ap = Scaled(v, kPerShell);
    }
    g.SetCell(kWpnAp, n, Real(ap));

    double sabot = 0;
    if (w.sabotPen != 0) {
      long long v = 5LL * w.accuracy + 5LL * w.sabotPen * w.sabotRange + 2LL * w.warhead;
      if (AccuracyBonusClass(w.cls)) v += 500LL * w.accuracy;
      if (calc.rules == RuleSet::Ww2) {
        if (w.sabotRange >= 30) v += static_cast<long long>(w.sabotRange - 30) * w.sabotPen * 10;
        if (w.sabotPen > 10 && R > 40) v += static_cast<long long>(R - 40) * (w.sabotPen - 10) * 20;
      }
      sabot = Scaled(v, kPerShell);
    }
    g.SetCell(kWpnSabot, n, Real(sabot));
    g.SetCell(kWpnHeat, n, Num(h));

    // Infantry weapons that earn extras; a later match replaces an earlier.
    int code = 0;
    const char* special = "";
    auto mark = [&](int c, const char* s) { code = c; special = s; };
    // The checks run in order and each mark overwrites the last. An LMG that also passes the AT
    // test ends as an AT code, and class 22 always ends at 10 once the AT test passes.
    if (w.cls == 2 || w.cls == 22) {
      // Caps the range at 199 for these tests only; the values above keep using R.
      const int r2 = std::min(w.range, 199);
      if (r2 >= 10 && w.warhead == 1 && w.heKill > 3) {
        DebugLine(calc, "is an LMG");
        mark(1, "LMG");
        if (w.heKill > 9 || r2 > 15 || w.accuracy > 10) mark(2, "LMG2");
      }
      if (w.warhead >= 3 && w.heatPen >= 10) {
        DebugLine(calc, "is an AT weapon");
        mark(3, "INFATW1");
        if (r2 > 3 || w.heatPen > 19) {
          DebugLine(calc, "is an AT weapon type 2");
          mark(4, "INFATW2");
        }
        if ((r2 > 5 && w.heatPen > 20) || w.heatPen >= 40) {
          DebugLine(calc, "is an AT weapon type 3");
          mark(5, "INFATW3");
        }
        if (w.cls == 22) {
          DebugLine(calc, "is a Dual-Charge AT weapon");
          mark(10, "DC-RPG");
        }
      }
    } else if (w.cls == 8) {
      DebugLine(calc, "is a flame weapon");
      mark(9, "FLAME");
    } else if (w.cls == 1 && w.accuracy >= 20 && w.range >= 13) {
      DebugLine(calc, "is a sniper rifle");
      mark(91, "SNIPR");
      // A sniper rifle with range 20 or more, or any AP penetration, is raised from 91 to 92.
      if (w.range > 19 || w.apPen > 0) mark(92, "SNIPR2");
    }
    g.SetCell(kWpnSpecial, n, special);
    g.SetCell(kWpnSCode, n, Num(code));
  }
}
