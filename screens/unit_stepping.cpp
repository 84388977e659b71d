/*
 * Steps between a side's units in (formation, member) order, shows or hides the objective flags
 * and unloads a side's carriers. Step scans the units once per tier. It returns the closest key in
 * the chosen direction from the first tier that has any, else the start unit.
 * FindNextFormationUnit makes a single scan that compares formation numbers only.
 */
#include "screens/unit_stepping.h"

#include "battle/transport.h"
#include "ui/map_view.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"
#include "world/units.h"

namespace {

// With all 1, every in-use unit of the side qualifies, and the editor takes any uncarried one.
// Otherwise a unit must also be routed or better, on the map, not of an off-map class and without
// a pending reinforcement.
bool Qualifies(int u, int side, uint8_t all) {
  const UnitRecord& r = gUnit[u];
  if (!r.inUse || r.side != side) return false;
  if (all == 1) return true;
  if (gEditorMode == 1) return r.carriedBy < 0;
  return r.carriedBy < 0 && r.status <= STATUS_ROUTED && !r.offMap && !r.offMapClass &&
         r.reinforceTurn == 0;
}

struct Key {
  int formation, member;
};

Key KeyOf(int unit) {
  // A start outside the table gets key (-1, -1), so a forward step finds nothing in tier 0 and
  // takes the lowest key of all in tier 1.
  if (unit < 0 || unit >= kMaxUnits) return Key{-1, -1};
  return Key{gUnit[unit].formation, gUnit[unit].member};
}

bool Less(Key a, Key b) {
  return a.formation < b.formation || (a.formation == b.formation && a.member < b.member);
}

// Direction +1: the lowest key among the candidates; -1: the highest.
int Step(int unit, int side, uint8_t all, int direction) {
  const Key start = KeyOf(unit);
  const int count = UnitLoopBound();
  // Tiers: the same formation past the start's member, then the formations
  // beyond it, then (wrapping) everything before the start, its own
  // formation's first members included.
  for (int tier = 0; tier < 3; ++tier) {
    // Stepping forward from (1,1), a unit at (1,3) wins in tier 0. Without it, (2,0) wins in tier
    // 1, and without that, tier 2 takes the lowest key before the start, such as (0,5). A unit
    // with exactly the start's key falls in no tier.
    int best = -1;
    Key bestKey{};
    for (int u = 0; u < count; ++u) {
      if (u == unit || !Qualifies(u, side, all)) continue;
      const Key k = KeyOf(u);
      bool in;
      if (tier == 0)
        in = k.formation == start.formation &&
             (direction > 0 ? k.member > start.member : k.member < start.member);
      else if (tier == 1)
        in = direction > 0 ? k.formation > start.formation : k.formation < start.formation;
      else
        in = direction > 0 ? Less(k, start) : Less(start, k);
      if (!in) continue;
      // The strict comparison keeps the lowest index among equal keys.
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

int16_t FindNextUnit(int unit, int side, uint8_t all) {
  return static_cast<int16_t>(Step(unit, side, all, 1));
}

int16_t FindPreviousUnit(int unit) {
  if (unit < 0 || unit >= kMaxUnits) return static_cast<int16_t>(unit);
  // The side comes from the unit's map entry, and only units that pass the normal filter are
  // candidates.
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
    // Only x is checked against the map. With formations 2, 5 and 7 present, starting from 5
    // returns the first unit of 7, and starting from 7 wraps to 2.
    if (f > from && (above < 0 || f < gUnit[above].formation)) above = u;
    if (lowest < 0 || f < gUnit[lowest].formation) lowest = u;
  }
  if (above >= 0) return static_cast<int16_t>(above);
  if (lowest >= 0) return static_cast<int16_t>(lowest);
  return static_cast<int16_t>(unit);
}

void ShowObjectiveFlags(uint8_t redraw, uint8_t toggle) {
  if (toggle) gPref[PREF_OBJ_FLAGS] = static_cast<int16_t>(1 - gPref[PREF_OBJ_FLAGS]);
  if (gPref[PREF_OBJ_FLAGS]) {
    for (int i = 0; i < kObjectiveCount; ++i) {
      const int x = gScenario.objectiveX[i], y = gScenario.objectiveY[i];
      // An objective not set (222) has no hex to stand on.
      if (!OnPlayableMap(x, y)) continue;
      MapObject& flag = gLoc[LOC_OBJECTIVES + i];
      const int owner = gScenario.objectiveOwner[i];
      if (owner > 1) {
        flag.icon = 9524;
        flag.facing = 1;
      } else {
        int nation = gScenario.nation[owner];
        // An owner above 1 gets one fixed flag. Owner 1 is looked up as nation 100 when both sides
        // share a nation.
        if (owner == 1 && gScenario.nation[0] == gScenario.nation[1]) nation = 100;
        flag.icon = static_cast<int16_t>(9500 + NationPicture(nation, 3));
        flag.facing = 5;
      }
      flag.turretIcon = -1;
      flag.side = 2;
      flag.turretFacing = 0;
      flag.hidden = 0;
      PlaceObject(static_cast<int16_t>(LOC_OBJECTIVES + i), static_cast<int16_t>(x),
                  static_cast<int16_t>(y));
    }
    CentreViewOn(gCursorX, gCursorY, redraw, gCurrentSide);
  } else {
    // Every flag slot is hidden and removed, whether it was placed or not.
    for (int i = 0; i < kObjectiveCount; ++i) {
      gLoc[LOC_OBJECTIVES + i].hidden = 1;
      RemoveObject(static_cast<int16_t>(LOC_OBJECTIVES + i));
    }
    ClearHexMarks();
    KeepCursorInViewMargin();
  }
}

void ToggleObjectiveFlags() { ShowObjectiveFlags(1, 1); }

void UnloadAllTransports(int side) {
  const int count = UnitLoopBound();
  for (int u = 0; u < count; ++u) {
    const UnitRecord& r = gUnit[u];
    // A unit is unloaded only if it is on the map, uncarried, motorised and below Abandoned. It
    // must also carry a passenger, await no reinforcement and have an auxiliary value other than
    // 2.
    if (!r.inUse || r.side != side || r.carriedBy >= 0 || r.motorised != 1 ||
        r.status >= STATUS_ABANDONED || r.offMap || gLoc[u].x < 0 || gLoc[u].x >= gMaxX ||
        gLoc[u].y < 0 || gLoc[u].y >= gMaxY || r.passenger < 0 || r.reinforceTurn != 0 ||
        r.auxiliary == 2)
      continue;
    UnloadCarrier(static_cast<int16_t>(u), 0, 0, 0, 0);
  }
}
