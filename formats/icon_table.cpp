/*
 * Builds the unit icon shape table at compile time: a rule fills all 4698 entries from each icon's
 * kind and colour scheme, then the fixed rows overwrite their own icons. kRuleTable keeps the
 * rule-only values that IconRuleShape reports, while gIconShapes holds the table with the fixed
 * rows applied.
 */
#include "formats/icon_table.h"

#include <array>
#include <cstddef>

namespace {

// Figure shapes of a set: a squad of nine, the machine-gun team, the
// anti-tank team and three riders.
constexpr int16_t FigureShape(int kind, int set) {
  const int base = 1000 + 100 * set;
  switch (kind) {
    case kIconMachineGun:
      return static_cast<int16_t>(base + 60);
    case kIconAntiTank:
      return static_cast<int16_t>(base + 42);
    case kIconCavalry:
      return static_cast<int16_t>(base + 51);
    default:
      // The full squad takes base + 12; for set 0 that is shape 1012.
      return static_cast<int16_t>(base + 39 - 3 * 9);
  }
}

// This relies on the four foot kinds being the last enumerators before kIconKindCount.
constexpr bool IsFigure(int kind) { return kind >= kIconInfantry; }

constexpr bool HasTurret(int kind) {
  return kind == kIconMainTank || kind == kIconLightTank || kind == kIconTrackedApc || kind == kIconIfv ||
         kind == kIconWheeledApc || kind == kIconArmouredCar || kind == kIconAntiAir || kind == kIconHelicopter ||
         kind == kIconAtgmCarrier || kind == kIconEngineerVehicle;
}

constexpr std::array<std::array<int16_t, 2>, kIconShapeEntries> MakeTable() {
  std::array<std::array<int16_t, 2>, kIconShapeEntries> t{};
  for (int i = 0; i < kIconShapeEntries; ++i) {
    // For example, icon 50 gives kind 2 and scheme 2, so its hull is 2204 and its turret 2205.
    const int kind = i % kIconKindCount, scheme = (i / kIconKindCount) % kIconSchemeCount;
    if (IsFigure(kind)) {
      // Schemes 4 and 5 reuse figure sets 0 and 1.
      t[i] = {FigureShape(kind, scheme % 4), -1};
    } else {
      const int hull = (kIconVehicleFileBase + scheme) * 100 + 2 * kind;
      t[i] = {static_cast<int16_t>(hull), static_cast<int16_t>(HasTurret(kind) ? hull + 1 : -1)};
    }
  }
  return t;
}

constexpr std::array<std::array<int16_t, 2>, kIconShapeEntries> kRuleTable = MakeTable();

constexpr std::array<std::array<int16_t, 2>, kIconShapeEntries> WithFixedRows() {
  auto t = kRuleTable;
  for (const FixedIconRow& row : kFixedIconRows) t[row.icon] = {row.hull, row.turret};
  return t;
}

}  // namespace

constinit const std::array<std::array<int16_t, 2>, kIconShapeEntries> gIconShapes = WithFixedRows();

bool IconKindHasTurret(int kind) { return HasTurret(kind); }

int IconRuleShape(int icon, bool turret) {
  // An out-of-range icon number gives -1 rather than indexing past the table.
  if (icon < 0 || icon >= kIconShapeEntries) return -1;
  return kRuleTable[static_cast<size_t>(icon)][turret ? 1 : 0];
}
