/*
 * Keeps the map objects that mark units in step with the unit records: each unit's flag object and
 * each fire mission's target marker. UpdateUnitFlagMarkers shows or removes every unit's flag.
 * ShowTargetMarkers shows target markers for the current side, HideTargetMarkers removes them all
 * at once, and PlaceTargetMarker sets one at a time. The current side's reference points are shown
 * and hidden together with the target markers. Every marker is placed through PlaceObject and
 * cleared through RemoveObject, so hex stacks and the turn's recorded events follow each change.
 */
#include "world/map_markers.h"

#include "world/battle_state.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"
#include "world/units.h"

namespace {

// The facing that SetMarker gives every marker.
constexpr int kMarkerDirection = 5;

bool IsFireMission(int16_t order) {
  return order == ORDER_BOMBARD || order == ORDER_SMOKE_MISSION || order == ORDER_CLUSTER_MISSION;
}

// The unit count clamped to kMaxUnits, so loops bounded by it stay inside gUnit and the marker
// ranges.
int UnitLimit() { return gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits; }

void ShowReferencePoints(uint8_t shown) {
  // Only sides 0 and 1 have reference-point lists in gPri; any other current side leaves them
  // untouched.
  if (gCurrentSide != 0 && gCurrentSide != 1) return;
  for (PriorityPoint& p : gPri[gCurrentSide]) p.shown = shown;
}

void SetMarker(MapObject& m, int16_t picture, int16_t side, uint8_t hidden) {
  m.icon = picture;
  m.turretIcon = -1;
  m.facing = kMarkerDirection;
  m.turretFacing = -1;
  m.side = side;
  m.hidden = hidden;
}

}  // namespace

void UpdateUnitFlagMarkers() {
  // The loop runs to kMaxUnits rather than gUnitCount, so flags of unit numbers past the count are
  // removed too.
  for (int u = 0; u < kMaxUnits; ++u) {
    const MapObject& unit = gLoc[u];
    const int16_t flag = static_cast<int16_t>(LOC_UNIT_FLAGS + u);
    const UnitRecord& r = gUnit[u];
    const bool shown = u < gUnitCount && unit.x > 0 && unit.y > 0 && r.inUse && r.carriedBy < 0 &&
                       r.offMap == 0;
    if (shown) {
      // Side 1 flies the shared-nation flag when both sides are of one
      // nation, so that the two sides' flags can be told apart.
      const bool shared = unit.side == 1 && gScenario.nation[0] == gScenario.nation[1];
      const int nation = shared ? kSharedNationFlag : r.nation;
      // With gRevealAll set, the flag is hidden from neither side; otherwise it is hidden from the
      // side that does not own it.
      SetMarker(gLoc[flag], NationPicture(nation, 2), unit.side, gRevealAll ? 0 : 1);
      PlaceObject(flag, unit.x, unit.y);
    } else {
      gLoc[flag].icon = gLoc[flag].turretIcon = -1;
      RemoveObject(flag);
    }
  }
}

int16_t TargetMarkerPicture(int unit) {
  const UnitRecord& r = gUnit[unit];
  // A smoke mission takes the smoke marker whatever the unit's class.
  if (r.order == ORDER_SMOKE_MISSION) return MARKER_SMOKE;
  switch (r.unitClass) {
    case 47:
    case 60:
    case 61:
      return MARKER_AIR_DROP;
    case 50:
      return MARKER_LIGHT_AIRCRAFT;
    default:
      return MARKER_TARGET;
  }
}

void ShowTargetMarkers() {
  for (int u = 0; u < UnitLimit(); ++u) {
    const UnitRecord& r = gUnit[u];
    const int16_t marker = static_cast<int16_t>(LOC_TARGET_MARKS + u);
    // Units of class 0 and orders other than the three fire missions have their marker removed.
    if (r.inUse && r.side == gCurrentSide && r.unitClass != 0 && IsFireMission(r.order)) {
      SetMarker(gLoc[marker], TargetMarkerPicture(u), r.side, 1);
      PlaceObject(marker, r.targetX, r.targetY);
    } else {
      RemoveObject(marker);
    }
  }
  ShowReferencePoints(1);
}

void HideTargetMarkers() {
  // Clears the whole target range, one marker per unit number up to kMaxUnits, not only those
  // below gUnitCount.
  for (int n = LOC_TARGET_MARKS; n < LOC_UNIT_FLAGS; ++n) RemoveObject(static_cast<int16_t>(n));
  ShowReferencePoints(0);
}

void PlaceTargetMarker(int unit, int x, int y) {
  if (unit < 0 || unit >= kMaxUnits) return;
  const int16_t marker = static_cast<int16_t>(LOC_TARGET_MARKS + unit);
  // A coordinate below 1 in either axis means no target, so the marker is removed rather than
  // placed.
  if (x < 1 || y < 1) {
    RemoveObject(marker);
    return;
  }
  SetMarker(gLoc[marker], MARKER_TARGET, gUnit[unit].side, 1);
  PlaceObject(marker, static_cast<int16_t>(x), static_cast<int16_t>(y));
}
