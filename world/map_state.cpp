#include "world/map_state.h"

#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace {

constexpr int kClassDdTank = 134;
constexpr int kSwimming = 4;          // the unit's special mode afloat
constexpr int16_t kSwimmingIcon = 3900;
constexpr int16_t kWaterTerrain = 40;
constexpr int kDugInMarks = 1000;     // LOC_DUG_IN and the 999 after it
constexpr int16_t kUnusedMark = -1;   // side of a dug-in mark not in use

}  // namespace

void UpdateDdTanks() {
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u) {
    UnitRecord& r = gUnit[u];
    if (r.unitClass != kClassDdTank || !r.inUse || r.status >= STATUS_DESTROYED) continue;
    MapObject& o = gLoc[u];
    const int x = o.x, y = o.y;
    // The map layers are read only inside the current map.
    if (!InMapInUse(x, y)) continue;
    const bool water = (gBlock[x][y].flags & HEX_WATER) || gTerId[x][y] == kWaterTerrain;
    if (water) {
      if (r.specialMode == kSwimming && o.icon == kSwimmingIcon) continue;
      r.specialMode = kSwimming;
      r.savedIcon = o.icon;
      r.savedTurretIcon = o.turretIcon;
      o.icon = kSwimmingIcon;
      o.turretIcon = -1;
    } else if (r.specialMode == kSwimming) {
      r.specialMode = 0;
      o.icon = r.savedIcon;
      o.turretIcon = r.savedTurretIcon;
      r.savedIcon = 0;
      r.savedTurretIcon = 0;
    }
  }
}

void ClearOrphanDugInFlags() {
  const int w = MapColumnsInUse(), h = MapRowsInUse();
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      if (!(gBlock[x][y].flags & HEX_DUG_IN)) continue;
      bool marked = false;
      for (int n = LOC_DUG_IN; n < LOC_DUG_IN + kDugInMarks && !marked; ++n) {
        const MapObject& m = gLoc[n];
        marked = m.x == x && m.y == y && m.side != kUnusedMark;
      }
      if (!marked) {
        gBlock[x][y].flags &= ~HEX_DUG_IN;
        NoteMapLayerChange();
      }
    }
}
