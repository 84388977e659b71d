#include "world/hex_units.h"

#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace {

// The place first: the object records lie close together, each unit record
// far from the next, and few units stand on any one hex.
bool StandsOn(int u, int x, int y) { return gLoc[u].x == x && gLoc[u].y == y && gUnit[u].inUse; }

}  // namespace

int16_t UnitAtHex(int x, int y) {
  if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return -1;
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u)
    if (StandsOn(u, x, y)) return static_cast<int16_t>(u);
  return -1;
}

int CountUnitsAtHex(int x, int y) {
  int count = 0;
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u)
    if (StandsOn(u, x, y) && !gLoc[u].hidden) ++count;
  return count;
}

int CountAllUnitsAtHex(int x, int y) {
  int count = 0;
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u)
    if (StandsOn(u, x, y)) ++count;
  return count;
}
