#include "world/hex_units.h"

#include "world/map_objects.h"
#include "world/units.h"
#include "world/map_data.h"

int16_t UnitAtHex(int x, int y) {
  if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return -1;
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u)
    if (gUnit[u].inUse && gLoc[u].x == x && gLoc[u].y == y) return static_cast<int16_t>(u);
  return -1;
}
