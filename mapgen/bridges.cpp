/*
 * Removes bridges from the battle map by scanning each hex from column 1 and row 1, resetting a
 * bridge hex's flags and clearing its road and paved tiles.
 */
#include "mapgen/bridges.h"

#include "world/map_data.h"

namespace {

constexpr int16_t kDryBridgeTerrain = 431;

}  // namespace

void RemoveAllBridges() {
  const int w = MapColumnsInUse(), h = MapRowsInUse();
  for (int x = 1; x < w; ++x)
    for (int y = 1; y < h; ++y) {
      const uint32_t flags = gBlock[x][y].flags;
      const bool bridge = flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE);
      if (!bridge) continue;
      if (flags & HEX_WATER) {
        gBlock[x][y].flags = HEX_WATER;
      } else if (gTerId[x][y] == kDryBridgeTerrain) {
        gBlock[x][y].flags = 0;
      } else {
        // A bridge flag on any other dry terrain is left as it is, road tiles included.
        continue;
      }
      gRoad[x][y] = gPaved[x][y] = -1;
    }
}
