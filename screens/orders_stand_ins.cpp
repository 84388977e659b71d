/*
 * Steps the orders screen's current unit through one side's units. FindNextUnit and
 * FindPreviousUnit share Step, which orders candidates by (formation, member) and wraps past
 * either end; Qualifies decides which units count. FindNextFormationUnit scans separately for the
 * lowest formation number above the unit's own that has a unit on the map. The two globals are
 * shared with the HQ menu and the orders screen.
 */
#include "screens/orders_stand_ins.h"

#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

int16_t gHqMenuUnit = -1;
uint8_t gFormationMode = 0;

namespace {

// all 1 admits every unit of the side in use. In the editor any uncarried unit counts. Otherwise
// only uncarried units on the map count, with status up to routed and not awaiting reinforcement.
bool Qualifies(int u, int side, uint8_t all) {
  const UnitRecord& r = gUnit[u];
  if (!r.inUse || r.side != side) return false;
  if (all == 1) return true;
  if (gEditorMode == 1) return r.carriedBy < 0;
  return r.carriedBy < 0 && r.status <= STATUS_ROUTED && !r.offMap && !r.offMapClass && r.reinforceTurn == 0;
}

struct Key {
  int formation, member;
};

Key KeyOf(int unit) {
  // An out-of-range start gets key (-1, -1), so stepping forward from it finds no tier 0 match and
  // takes the lowest key of any formation.
  if (unit < 0 || unit >= kMaxUnits) return Key{-1, -1};
  return Key{gUnit[unit].formation, gUnit[unit].member};
}

bool Less(Key a, Key b) { return a.formation < b.formation || (a.formation == b.formation && a.member < b.member); }

// Direction +1: the lowest key among the candidates; -1: the highest.
int Step(int unit, int side, uint8_t all, int direction) {
  const Key start = KeyOf(unit);
  const int count = UnitLoopBound();
  // Tiers: the same formation past the start's member, then the formations
  // beyond it, then (wrapping) the formations before it.
  for (int tier = 0; tier < 3; ++tier) {
    int best = -1;
    Key bestKey{};
    for (int u = 0; u < count; ++u) {
      if (u == unit || !Qualifies(u, side, all)) continue;
      const Key k = KeyOf(u);
      bool in;
      if (tier == 0)
        in = k.formation == start.formation && (direction > 0 ? k.member > start.member : k.member < start.member);
      else if (tier == 1)
        in = direction > 0 ? k.formation > start.formation : k.formation < start.formation;
      else
        in = direction > 0 ? k.formation < start.formation : k.formation > start.formation;
      if (!in) continue;
      if (best < 0 || (direction > 0 ? Less(k, bestKey) : Less(bestKey, k))) {
        best = u;
        bestKey = k;
      }
    }
    if (best >= 0) return best;
  }
  return unit;
}

}  // namespace

int16_t FindNextUnit(int unit, int side, uint8_t all) { return static_cast<int16_t>(Step(unit, side, all, 1)); }

int16_t FindPreviousUnit(int unit) {
  if (unit < 0 || unit >= kMaxUnits) return static_cast<int16_t>(unit);
  return static_cast<int16_t>(Step(unit, gLoc[unit].side, 0, -1));
}

int16_t FindNextFormationUnit(int unit) {
  if (unit < 0 || unit >= kMaxUnits) return static_cast<int16_t>(unit);
  const int side = gLoc[unit].side;
  const int from = gUnit[unit].formation;
  const int count = UnitLoopBound();
  int above = -1, lowest = -1;
  for (int u = 0; u < count; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || gLoc[u].x >= gMaxX || gLoc[u].x < 0) continue;
    const int f = r.formation;
    // Ties on formation keep the lowest index, because only a strictly lower formation replaces a
    // pick; lowest is the target when nothing lies above.
    if (f > from && (above < 0 || f < gUnit[above].formation)) above = u;
    if (lowest < 0 || f < gUnit[lowest].formation) lowest = u;
  }
  if (above >= 0) return static_cast<int16_t>(above);
  if (lowest >= 0) return static_cast<int16_t>(lowest);
  return static_cast<int16_t>(unit);
}

void UnitInfoPanel(int, uint8_t) {
  // drawn by the orders screen's panel
}
