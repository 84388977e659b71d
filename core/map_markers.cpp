/*
 * Each unit's flag marker in gLoc is moved to follow its unit.
 */
#include "core/map_markers.h"

#include "core/map_objects.h"
#include "core/units.h"
#include "mapgen/map_data.h"

void UpdateUnitFlagMarkers() {
  for (int u = 0; u < kMaxUnits; ++u) {
    const MapObject& unit = gLoc[u];
    MapObject& flag = gLoc[LOC_UNIT_FLAGS + u];
    // Slots at or beyond gUnitCount stay off the map even when they are flagged as in use.
    const bool onMap = gUnit[u].inUse && u < gUnitCount && unit.x >= 0 && unit.x < gMaxX &&
                       unit.y >= 0 && unit.y < gMaxY;
    if (onMap) {
      flag.x = unit.x;
      flag.y = unit.y;
      flag.side = unit.side;
      flag.hidden = unit.hidden;
    } else {
      flag.x = -1;
      flag.y = -1;
    }
  }
}
