/*
 * Turns line-piece numbers into tile codes, file * 250 + frame, taking the tile file of a terrain
 * class chosen from the scenario's season, ground and month.
 */
#include "ui/line_pieces.h"

#include "runtime/resources.h"
#include "world/map_data.h"
#include "world/scenario.h"
#include "world/terrain_classes.h"

namespace {

int LineFrame(int piece) {
  if (piece < 133) return -1;
  // Pieces 133 to 146 give frames 0 to 13; higher pieces count from 146, so 150 gives frame 4.
  return piece <= 146 ? piece - 133 : piece - 146;
}

int16_t LineTile(int terrainClass, int piece) {
  const int frame = LineFrame(piece);
  if (frame < 0) return -1;
  return static_cast<int16_t>(TerrainTileFile(terrainClass) * 250 + frame);
}

bool FrozenMonth() { return gScenario.month == 1 || gScenario.month == 2; }

}  // namespace

int16_t StreamPieceTile(int piece) {
  const bool frozen = gScenario.season == 2 && gScenario.groundType != 3 && !gBeach &&
                      !gWideRiver && FrozenMonth();
  return LineTile(frozen ? 432 : 11, piece);
}

int16_t RoutePieceTile(int piece) {
  if (piece < 936) return -1;
  return static_cast<int16_t>(TerrainTileFile(16) * 250 + piece - 936);
}

int16_t HedgerowPieceTile(int piece) { return LineTile(gScenario.season == 2 ? 281 : 280, piece); }

int16_t TrenchPieceTile(int piece) {
  // Sets the message ink as a side effect before the code is returned.
  SetMessageInk(gScenario.season == 2 ? 14 : 10);
  const int cls = gScenario.season == 0 ? 283 : (gScenario.season == 1 ? 282 : 284);
  return LineTile(cls, piece);
}
