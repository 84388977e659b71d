#include "battle/bombardment.h"

#include <cstring>

#include "battle/line_of_sight.h"
#include "core/hexgeom.h"
#include "core/map_objects.h"
#include "core/units.h"
#include "mapgen/map_data.h"

uint8_t gClusterVolley = 0;
// stand-in: the full rule comes with bombardment
uint8_t gBombardActive = 0;
// stand-in: the full rule comes with bombardment
uint8_t gDirectHexAttack = 0;

// stand-in: the full rule comes with fire missions and bombardment
void BombardHex(int, int, int, int) {}

// stand-in: the full rule comes with fire missions and bombardment
void SightAlongHeading(int aircraft) {
  if (aircraft < 0 || aircraft >= gUnitCount || aircraft >= kMaxUnits) return;
  std::memset(gLosList[aircraft], 0, sizeof gLosList[aircraft]);
  const int16_t ax = gLoc[aircraft].x, ay = gLoc[aircraft].y;
  const int eye = UnitEyeHeight(aircraft);
  int16_t x = ax, y = ay;
  const int limit = gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits;
  for (int step = 1; step <= 15; ++step) {
    StepHex(gLoc[aircraft].facing, 1, x, y, &x, &y);
    if (!InMapStorage(x, y)) break;
    const uint32_t flags = gBlock[x][y].flags;
    const bool cover = flags & (HEX_TREES | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_ROUGH);
    for (int u = 0; u < limit; ++u) {
      const UnitRecord& r = gUnit[u];
      if (!r.inUse || u == aircraft || gLoc[u].x != x || gLoc[u].y != y || r.moveClass == 99)
        continue;
      const int reach = (cover || r.dugIn) ? r.size : r.size * 2;
      if (step >= reach * 2 + 4) continue;
      if (HexLineOfSight(x, y, ax, ay, static_cast<int16_t>(UnitEyeHeight(u)),
                         static_cast<int16_t>(eye), 30, ThermalSight(aircraft, u) != 0) >= 0)
        gLosList[aircraft][u] = 1;
    }
  }
}
