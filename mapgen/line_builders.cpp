#include "mapgen/line_builders.h"

#include "core/edge_overlays.h"
#include "core/hexgeom.h"
#include "core/random.h"
#include "mapgen/generator_vars.h"
#include "mapgen/map_data.h"

namespace {
// Straight pieces by the direction of travel.
constexpr int16_t kStraightPiece[6] = {133, 134, 160, 133, 134, 160};
}  // namespace

int LayStream(int x0, int y0, int x1, int y1, int /*last*/) {
  int16_t x = static_cast<int16_t>(x0), y = static_cast<int16_t>(y0);
  int dir = 0;
  for (int steps = 0; steps < 4 * (kMapColumns + kMapRows); ++steps) {
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return -1;
    if (x != x1 || y != y1) dir = HexDirections(nullptr, x, y, static_cast<int16_t>(x1), static_cast<int16_t>(y1));
    HexRecord& h = gBlock[x][y];
    if (h.flags != HEX_WATER) {
      gRiver[x][y] = StreamPieceTile(kStraightPiece[dir]);
      h.height = -2;
      h.flags = HEX_STREAM;
    }
    if (x == x1 && y == y1) return dir;
    StepHex(dir, 1, x, y, &x, &y);
  }
  return dir;
}

void SprayBankClass(int x, int y, int bankClass, int marshClass, int roughClass) {
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    if (nx < 1 || nx > gMaxX - 1 || ny < 0 || ny > gMaxY - 1 || !InMapStorage(nx, ny)) continue;
    HexRecord& h = gBlock[nx][ny];
    if (h.flags & HEX_WATER) continue;
    if (RandomBelow(20) >= gGenStreams) continue;
    gTerrain[nx][ny] = RandomBaseTile(bankClass);
    gTerId[nx][ny] = static_cast<int16_t>(bankClass);
    if (bankClass == marshClass) {
      h.height = -2;
      h.flags |= HEX_SWAMP;
    } else if (bankClass == roughClass) {
      h.flags |= HEX_ROUGH;
    }
    if (!(h.flags & HEX_STREAM)) gRiver[nx][ny] = -1;
  }
}

void RetilePavedRoads() {
  // nothing to retile until roads are laid
}
