#include "mapgen/editor_tools.h"

#include "mapgen/line_builders.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace {

void LayTrenchPiece(int16_t x, int16_t y) {
  HexRecord& h = gBlock[x][y];
  const bool hadTrench = (h.flags & HEX_TRENCH) != 0;
  if (!gEditorMode) {
    // No side's phase runs: no points to spend, nothing to build.
    if (gCurrentSide < 0 || gCurrentSide > 1) return;
    int16_t& points = gMineBuy2[gCurrentSide];
    if (points <= 0) return;
    if (!hadTrench) --points;
  }
  int16_t dir;
  gRiver[x][y] = TrenchTileFromNeighbours(x, y, &dir);
  h.flags = HEX_TRENCH;
}

}  // namespace

void ApplyEditorTool(int16_t x, int16_t y, int16_t tool) {
  if (x < 1 || x > gMaxX - 2 || y < 1 || y > gMaxY - 2 || !InMapStorage(x, y)) return;
  if (tool == kTrenchTool) LayTrenchPiece(x, y);
}
