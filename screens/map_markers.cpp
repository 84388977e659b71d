/*
 * Keeps the map's marker objects in step with unit state: a flag at each placed unit's hex, a
 * target marker at each fire-mission target of the current side, and hex shading for what a unit
 * faces or sees. Marker slots are indexed by unit, flags at LOC_UNIT_FLAGS + u and target marks at
 * LOC_TARGET_MARKS + u. Every marker is filled by SetMarker before PlaceObject puts it on the map.
 * Showing and hiding target markers also shows and hides the current side's reference points.
 */
#include "screens/map_markers.h"

#include <cstdlib>

#include "battle/line_of_sight.h"
#include "world/turret_classes.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "app/shell.h"
#include "world/units.h"
#include "flow/game_flow.h"
#include "world/map_data.h"

namespace {

// Every marker gets this one facing, whatever way its unit faces.
constexpr int kMarkerDirection = 5;

bool IsFireMission(int16_t order) {
  return order == ORDER_BOMBARD || order == ORDER_SMOKE_MISSION || order == ORDER_CLUSTER_MISSION;
}

// Caps loops at the table size, so a unit count above kMaxUnits never reads past gUnit or the
// marker slots.
int UnitLimit() { return gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits; }

// Only sides 0 and 1 have reference point tables; any other current side changes nothing.
void ShowReferencePoints(uint8_t shown) {
  if (gCurrentSide != 0 && gCurrentSide != 1) return;
  for (PriorityPoint& p : gPri[gCurrentSide]) p.shown = shown;
}

// Only fills the object in; the caller still places it, and the turret picture and turret facing
// are set to -1.
void SetMarker(MapObject& m, int16_t picture, int16_t side, uint8_t hidden) {
  m.icon = picture;
  m.turretIcon = -1;
  m.facing = kMarkerDirection;
  m.turretFacing = -1;
  m.side = side;
  m.hidden = hidden;
}

}  // namespace

// Walks every slot up to kMaxUnits, not only up to gUnitCount, so flags of slots past the count
// are taken down. A flag shows only for a unit in use, on a hex with both coordinates above 0, not
// carried (carriedBy below 0) and not off the map; it keeps its own picture and is hidden unless
// gRevealAll is set.
void UpdateUnitFlagMarkers() {
  for (int u = 0; u < kMaxUnits; ++u) {
    const MapObject& unit = gLoc[u];
    const int16_t flag = static_cast<int16_t>(LOC_UNIT_FLAGS + u);
    const UnitRecord& r = gUnit[u];
    const bool shown = u < gUnitCount && unit.x > 0 && unit.y > 0 && r.inUse && r.carriedBy < 0 &&
                       r.offMap == 0;
    if (shown) {
      SetMarker(gLoc[flag], gLoc[flag].icon, unit.side, gRevealAll ? 0 : 1);
      PlaceObject(flag, unit.x, unit.y);
    } else {
      gLoc[flag].icon = gLoc[flag].turretIcon = -1;
      RemoveObject(flag);
    }
  }
}

// A smoke order gives the smoke marker whatever the unit's class; otherwise the class picks the
// picture, and any unlisted class gets the plain target.
int16_t TargetMarkerPicture(int unit) {
  const UnitRecord& r = gUnit[unit];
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

// Units of the other side, unused units and units with no fire mission lose their marker, so only
// the current side's missions stay shown.
void ShowTargetMarkers() {
  for (int u = 0; u < UnitLimit(); ++u) {
    const UnitRecord& r = gUnit[u];
    const int16_t marker = static_cast<int16_t>(LOC_TARGET_MARKS + u);
    if (r.inUse && r.side == gCurrentSide && r.unitClass != 0 && IsFireMission(r.order)) {
      SetMarker(gLoc[marker], TargetMarkerPicture(u), r.side, 1);
      PlaceObject(marker, r.targetX, r.targetY);
    } else {
      RemoveObject(marker);
    }
  }
  ShowReferencePoints(1);
}

// Clears the whole range of target slots, whatever the unit count.
void HideTargetMarkers() {
  for (int n = LOC_TARGET_MARKS; n < LOC_UNIT_FLAGS; ++n) RemoveObject(static_cast<int16_t>(n));
  ShowReferencePoints(0);
}

void PlaceTargetMarker(int unit, int x, int y) {
  if (unit < 0 || unit >= kMaxUnits) return;
  const int16_t marker = static_cast<int16_t>(LOC_TARGET_MARKS + unit);
  // A coordinate below 1 means no target, so the marker is taken down.
  if (x < 1 || y < 1) {
    RemoveObject(marker);
    return;
  }
  SetMarker(gLoc[marker], MARKER_TARGET, gUnit[unit].side, 1);
  PlaceObject(marker, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

bool InFacingArc(int unit, int x, int y) {
  if (unit < 0 || unit >= kMaxUnits) return false;
  const MapObject& o = gLoc[unit];
  const int bearing = HexBearing(o.x, o.y, static_cast<int16_t>(x), static_cast<int16_t>(y));
  // A unit whose class turns a turret of its own aims with the turret.
  return AngleDifference(AimBearing(unit), bearing) < 46;
}

// Adjacent hexes give the exact direction from StepHex. Farther hexes are sorted by slope: from
// (5,5) to (9,7), dx 4 times 0.67 is 2.68, at least dy 2, so east; from (5,5) to (6,9), 0.67 is
// under 4 and y grows, so south-east. Equal x counts as west.
int HexDirection(int x0, int y0, int x1, int y1) {
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x0), static_cast<int16_t>(y0), &nx, &ny);
    if (nx == x1 && ny == y1) return d;
  }
  const int dx = std::abs(x0 - x1);
  const int dy = std::abs(y0 - y1);
  const bool east = x0 < x1;
  if (dx * 0.67 >= dy) return east ? DIR_EAST : DIR_WEST;
  if (y1 < y0) return east ? DIR_NORTH_EAST : DIR_NORTH_WEST;
  return east ? DIR_SOUTH_EAST : DIR_SOUTH_WEST;
}

namespace {

// Marks every hex of columns 1 .. gMaxX - 2 (all rows): 1 shades it. The
// first and last columns keep their marks.
template <typename Shaded>
void ShadeHexes(Shaded shaded) {
  SetMouseCursor(2);
  for (int x = 1; x < gMaxX - 1 && x < kMapColumns; ++x)
    for (int y = 0; y < gMaxY && y < kMapRows; ++y) gBlock[x][y].mark = shaded(x, y) ? 1 : 0;
  SetMouseCursor(0);
}

}  // namespace

void ShadeHexesOutsideView(int unit) {
  ShadeHexes([unit](int x, int y) {
    // Shaded unless the hex is inside the facing arc and in sight; a range of 999 or more counts
    // as not seen.
    return !(InFacingArc(unit, x, y) && LosRange(unit, -x, y) < 999);
  });
}

void ShadeHexesOutOfSight(int unit) {
  ShadeHexes([unit](int x, int y) { return LosRange(unit, -x, y) >= 999; });
}

void DrawLineBetweenUnits(int a, int b) {
  if (a < 0 || a >= kMapObjectCount || b < 0 || b >= kMapObjectCount) return;
  gCurrentPane = 0;
  DrawHexLine(gLoc[a].x, gLoc[a].y, gLoc[b].x, gLoc[b].y);
  PumpAndPresent();
}
