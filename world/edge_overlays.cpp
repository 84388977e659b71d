#include "world/edge_overlays.h"

#include "world/hexgeom.h"
#include "world/scenario.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"

const uint8_t gEdgePieces[kEdgePieceCount] = {
    1 << 2, 1 << 3, 1 << 4, 1 << 5, 1 << 0, 1 << 1,  // one side
    0x06,   0x0C,   0x18,   0x30,   0x21,   0x03,    // two adjacent sides
    0x0E,   0x1C,   0x38,   0x31,   0x23,   0x07,    // three
    0x1E,   0x3C,   0x39,   0x33,   0x27,   0x0F,    // four
    0x1F,   0x3E,   0x3D,   0x3B,   0x37,   0x2F,    // five
    0x3F};

namespace {

constexpr int kNoTerrain = -1;

// A class id read from a map file may lie outside the table: such a hex
// neither takes nor lays overlays.
bool TakesOverlays(int id) { return IsTerrainClass(id) && gTerrainClass[id].edgePriority >= 0; }

int EdgeKey(int id) { return gTerrainClass[id].edgePriority + 1000 * gTerrainClass[id].level; }

void BuildHex(int x, int y) {
  EdgeRecord& edge = gEdge[x][y];
  HexRecord& hex = gBlock[x][y];
  // Unused slots hold 0, so a hex's record depends on its terrain alone and
  // not on the map that came before.
  edge = EdgeRecord{};
  const int own = gTerId[x][y];
  if (!TakesOverlays(own)) return;
  const int ownKey = EdgeKey(own);
  const int ownLevel = gTerrainClass[own].level;

  int side[6];
  int remaining = 0;
  for (int d = 0; d < 6; ++d) {
    side[d] = kNoTerrain;
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    // A map size read from a file may claim more than the storage holds.
    if (IsOffMap(nx, ny) || !InMapStorage(nx, ny)) continue;
    const int other = gTerId[nx][ny];
    if (!TakesOverlays(other) || EdgeKey(other) <= ownKey) continue;
    side[d] = other;
    remaining |= 1 << d;
  }

  int count = 0;
  while (remaining) {
    int best = kNoTerrain;
    for (int d = 0; d < 6; ++d) {
      if (!(remaining & (1 << d))) continue;
      if (best == kNoTerrain || EdgeKey(side[d]) < EdgeKey(best)) best = side[d];
    }
    int mask = 0;
    for (int d = 0; d < 6; ++d)
      if ((remaining & (1 << d)) && side[d] == best) mask |= 1 << d;
    remaining &= ~mask;

    const TerrainClass& t = gTerrainClass[best];
    int tileId = best;
    if (t.level == ownLevel && t.family >= 0) tileId = t.family;
    for (int piece = kEdgePieceCount - 1; piece >= 0 && mask; --piece) {
      if ((gEdgePieces[piece] & mask) != gEdgePieces[piece]) continue;
      if (t.level > ownLevel) {
        hex.flags |= HEX_SLOPE;
        if (hex.height >= 0) hex.height = static_cast<int16_t>(t.level * 10 - 5);
        NoteMapLayerChange();
      }
      // Six sides give at most six pieces.
      if (count < kEdgeTilesPerHex)
        edge.tiles[count++] = static_cast<int16_t>(TerrainTileFile(tileId) * 250 + piece);
      mask &= ~gEdgePieces[piece];
    }
  }
  edge.count = static_cast<uint8_t>(count);
}

}  // namespace

void BuildEdgeOverlays() {
  const int maxX = gMaxX > kMapColumns ? kMapColumns : gMaxX;
  const int maxY = gMaxY > kMapRows ? kMapRows : gMaxY;
  for (int x = 0; x < maxX; ++x)
    for (int y = 0; y < maxY; ++y) BuildHex(x, y);
}
