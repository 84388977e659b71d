#include "world/hex_occupancy.h"

#include <cstring>

#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"
#include "world/units.h"

uint8_t gHexUnitCount[kMapColumns][kMapRows];

void RebuildHexUnitCount(int side) {
  std::memset(gHexUnitCount, 0, sizeof gHexUnitCount);
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u) {
    const MapObject& o = gLoc[u];
    // A saved map size may exceed the storage; the storage bounds hold.
    if (IsOffMap(o.x, o.y) || !InMapStorage(o.x, o.y)) continue;
    uint8_t& count = gHexUnitCount[o.x][o.y];
    if (count < 255) ++count;
    if (o.side == side && gUnit[u].status > STATUS_ROUTED && gGameMode == side && count < 255) ++count;
  }
  // Whoever asks for the count next reads the map: amphibious tanks show
  // whether they swim or drive.
  UpdateDdTanks();
}
