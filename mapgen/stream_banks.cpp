/*
 * Paints bank ground on the land neighbours of one stream hex. Each hex is painted by its own
 * chance out of 20, set by gGenStreams; marsh sinks and rough is flagged.
 */
#include "mapgen/stream_banks.h"

#include "world/hexgeom.h"
#include "world/random.h"
#include "mapgen/generator_vars.h"
#include "world/map_data.h"

void SprayBankClass(int16_t x, int16_t y, int16_t terrainClass, int16_t marshClass, int16_t roughClass) {
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, x, y, &nx, &ny);
    if (nx < 1 || nx > gMaxX - 1 || ny < 0 || ny > gMaxY - 1 || !InMapStorage(nx, ny)) continue;
    HexRecord& h = gBlock[nx][ny];
    if (h.flags & HEX_WATER) continue;
    // A hex is painted only when the draw below 20 falls under gGenStreams, so 0 paints none.
    if (RandomBelow(20) >= gGenStreams) continue;
    gTerrain[nx][ny] = RandomBaseTile(terrainClass);
    gTerId[nx][ny] = terrainClass;
    if (terrainClass == marshClass) {
      h.height = -2;
      h.flags |= HEX_SWAMP;
    } else if (terrainClass == roughClass) {
      h.flags |= HEX_ROUGH;
    }
    if (!(h.flags & HEX_STREAM)) gRiver[nx][ny] = -1;
  }
}
