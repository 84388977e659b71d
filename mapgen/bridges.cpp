#include "mapgen/bridges.h"

#include "world/map_data.h"

void RemoveAllBridges() {
  const int w = MapColumnsInUse(), h = MapRowsInUse();
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      HexRecord& hex = gBlock[x][y];
      if (!(hex.flags & HEX_WATER) && gTerId[x][y] != 431) continue;
      gRoad[x][y] = gPaved[x][y] = -1;
      hex.flags &= ~(HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE);
    }
}
