// Armoured platoons held back as reinforcements by the computer.
#include "ai/armour_reinforcements.h"

#include "ai/computer_deploy.h"

#include <algorithm>
#include <cmath>

#include "ai/computer_deploy.h"
#include "world/class_tables.h"
#include "world/map_data.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kMaxSweeps = 98;
constexpr int kDelay = 2, kDefend = 3, kAssault = 0, kAdvance = 1;

bool ValidSide(int side) { return side == 0 || side == 1; }
bool ValidFormation(int f) { return f >= 0 && f < kMaxFormations; }

// Turns run from 3 to ten before the end; a short battle still gets turn 3.
uint8_t ClampTurn(int t, int length) { return static_cast<uint8_t>(std::max(std::min(t, length - 10), 3)); }

// trunc(r(9) + 0.5 L - r(6)), the draws in that order.
int BaseTurn(int length) {
  const int early = RandomBelow(9);
  const int late = RandomBelow(6);
  return static_cast<int>(std::trunc(early + 0.5 * length - late));
}

// The middle row give or take eleven, kept on the map: on a map of fewer
// than 24 rows the spread would reach past its edge.
uint8_t ArrivalRow() {
  const int row = gMaxY / 2 + RandomSpread(12);
  return static_cast<uint8_t>(std::clamp(row, 0, std::max(gMaxY - 1, 0)));
}

struct Limits {
  int most, chance, fewest;
};

Limits LimitsFor(int n) {
  if (n <= 6) return {1, 10, 0};
  if (n <= 12) return {2, 15, 1};
  if (n <= 24) return {4, 20, 2};
  if (n <= 39) return {6, 25, 3};
  if (n <= 49) return {8, 35, 4};
  return {10, 40, 5};
}

}  // namespace

bool IsTankClass(uint8_t c) {
  switch (c) {
    case 13: case 14: case 59: case 102: case 103: case 105: case 107: case 131: case 175:
      return true;
    default:
      return false;
  }
}

bool IsArmouredCarrierClass(uint8_t c) { return gClassCategory[c] == 2; }

bool IsTankOrCarrierClass(uint8_t c) { return IsTankClass(c) || IsArmouredCarrierClass(c); }

bool IsArmouredPlatoon(int16_t formation, int side) {
  if (!ValidSide(side) || !ValidFormation(formation)) return false;
  const FormationRecord& f = gForm[formation];
  if (!f.inUse || f.kind != 0 || f.side != side) return false;
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.formation != formation) continue;
    const uint8_t c = r.unitClass;
    if (IsTankOrCarrierClass(c) || c == 36 || c == 37) return true;
  }
  return false;
}

int CountArmouredPlatoons(int side) {
  int n = 0;
  for (int f = 0; f < kMaxFormations; ++f) n += IsArmouredPlatoon(static_cast<int16_t>(f), side) ? 1 : 0;
  return n;
}

// Only records in use count: a freed record keeps its old formation and
// reinforcement turn, and must neither block the platoon nor be scheduled.
bool ScheduleArmouredPlatoon(int16_t formation, uint8_t x, uint8_t y, uint8_t turn, int side) {
  if (!IsArmouredPlatoon(formation, side)) return false;
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& r = gUnit[u];
    if (r.inUse && r.formation == formation && r.reinforceTurn > 0) return false;
  }
  for (int u = 0; u < kMaxUnits; ++u) {
    if (gUnit[u].inUse && gUnit[u].formation == formation) SetReinforcementArrival(u, x, y, turn);
  }
  return true;
}

void ScheduleArmourReinforcements(int side) {
  if (!ValidSide(side)) return;
  LoadOobFile(gScenario.nation[side]);
  const bool differ = gScenario.mission[0] != gScenario.mission[1];
  if (RandomBelow(99) > 79) return;
  if (differ && RandomBelow(99) > 79) return;
  if (!ComputerPlaysSide(side)) return;

  const int length = gScenario.gameLength;
  const uint8_t column = static_cast<uint8_t>(gScenario.homeEdge[side] == 0 ? 1 : std::max(gMaxX - 2, 0));
  uint8_t row = ArrivalRow();
  int t = BaseTurn(length);
  if (differ) {
    const int mission = gScenario.mission[side];
    if (mission == kAssault || mission == kAdvance) {
      const int a = RandomBelow(3);
      const int b = RandomBelow(3);
      t = static_cast<int>(std::trunc(a + 0.25 * length - b));
    } else if ((mission == kDelay || mission == kDefend) && RandomBelow(99) > 90) {
      const int a = RandomBelow(5);
      const int b = RandomBelow(3);
      t = static_cast<int>(std::trunc(a + 0.33 * length - b));
    }
  }
  uint8_t turn = ClampTurn(t, length);

  // Which platoons are armoured does not change while the schedule is made.
  bool armoured[kMaxFormations];
  int n = 0;
  for (int f = 0; f < kMaxFormations; ++f) {
    armoured[f] = IsArmouredPlatoon(static_cast<int16_t>(f), side);
    n += armoured[f] ? 1 : 0;
  }
  if (n == 0) return;
  Limits limits = LimitsFor(n);
  if (differ) {
    limits.most = std::max(limits.most / 2, 1);
    limits.fewest = std::max(limits.fewest / 2, 1);
  }

  int scheduled = 0;
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    for (int f = 0; f < kMaxFormations && scheduled < limits.most; ++f) {
      if (!armoured[f] || RandomBelow(100) >= limits.chance) continue;
      if (!ScheduleArmouredPlatoon(static_cast<int16_t>(f), column, row, turn, side)) continue;
      ++scheduled;
      row = ArrivalRow();
      turn = ClampTurn(BaseTurn(length), length);
    }
    if (scheduled >= limits.fewest) break;
  }
}
