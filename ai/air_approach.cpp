/*
 * Chooses the hexside directions by which a computer aircraft enters and leaves the map for its
 * mission, and draws the blast circle on the map pane. BestAirApproach rebuilds the side's per-hex
 * unit counts and scores three candidate directions by enemy minus friendly units near the target.
 * ChooseAirEntryExit turns the winning direction into an entry and exit pair. When no direction
 * scores above zero, it takes a random pair on the home side instead.
 */
#include "ai/air_approach.h"

#include "ai/fire_classes.h"
#include "battle/destruction.h"
#include "platform/vfx.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/hex_occupancy.h"
#include "world/hex_units.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// +n for a hex whose first unit is an enemy, -n for one of the side's own.
int HexWeight(int side, int16_t x, int16_t y) {
  if (!InMapStorage(x, y)) return 0;
  const int16_t u = UnitAtHex(x, y);
  if (u < 0) return 0;
  // The whole stack counts, read from gHexUnitCount, so the counts must be rebuilt for this side
  // before any call.
  const int n = gHexUnitCount[x][y];
  return gLoc[u].side == side ? -n : n;
}

}  // namespace

int BestAirApproach(int unit) {
  if (!IsUnitIndex(unit)) return -1;
  const int side = gLoc[unit].side;
  if (side != 0 && side != 1) return -1;
  const int home = gScenario.homeEdge[side];
  const int16_t px = gUnit[unit].targetX, py = gUnit[unit].targetY;
  const int load = BombLoad(unit);
  // HexWeight reads gHexUnitCount, so it is refreshed here before any hex is scored.
  RebuildHexUnitCount(side);
  static constexpr int kWest[3] = {2, 3, 4};
  static constexpr int kEast[3] = {0, 1, 5};
  const int* open = home == 0 ? kWest : kEast;
  int best = 0, bestDir = -1;
  for (int i = 0; i < 3; ++i) {
    const int d = open[i];
    int score = 0;
    int16_t x, y;
    // Three hexes out along the approach count, whatever the bomb load.
    for (int step = 1; step <= 3; ++step) {
      StepHex(d, step, px, py, &x, &y);
      score += HexWeight(side, x, y);
    }
    // The run out goes the opposite way, d + 3 wrapped, over load + 1 hexes: a load of 2 scores
    // three more hexes beyond the target.
    const int back = WrapDirection(static_cast<int16_t>(d + 3));
    for (int step = 1; step <= load + 1; ++step) {
      StepHex(back, step, px, py, &x, &y);
      // A straight run never comes back onto the map once it has left it.
      if (!InMapStorage(x, y)) break;
      score += HexWeight(side, x, y);
    }
    // best starts at 0, so only a positive score wins. Ties keep the earlier direction in the
    // list, and an all-negative result returns -1.
    if (score > best) {
      best = score;
      bestDir = d;
    }
  }
  return bestDir;
}

void ChooseAirEntryExit(int unit) {
  if (!IsUnitIndex(unit)) return;
  UnitRecord& u = gUnit[unit];
  // Only units of move class 7 get entry and exit directions.
  if (u.moveClass != 7) return;
  const int y = u.targetY;
  // These flag a target within 15 rows of the top or bottom of the map.
  const bool north = y < 15;
  const bool south = y > gMaxY - 15;
  const int d = BestAirApproach(unit);
  int entry, exit;
  if (d >= 0) {
    // The exit is looked up by entry: entry 2 leaves by 4, entry 5 by 1. Entries 0 and 3 are
    // changed below when the target lies near an edge.
    static constexpr int kExit[6] = {3, 5, 4, 0, 2, 1};
    entry = d;
    exit = kExit[d];
    if (d == 0 && north) exit = 4;
    if (d == 0 && south) exit = 2;
    if (d == 3 && north) exit = 5;
    if (d == 3 && south) exit = 1;
  } else {
    const int side = gLoc[unit].side;
    const int home = (side == 0 || side == 1) ? gScenario.homeEdge[side] : 0;
    const bool swap = RandomBelow(1000) < 500;
    if (home == 0) {
      entry = swap ? 4 : 2;
      exit = swap ? 2 : 4;
      // Near an edge, the entry is fixed and the exit follows row 11. A target on row 13 is also
      // north, yet exits by 1 (or 2) because 13 is not below 11.
      if (north || south) {
        entry = 3;
        exit = y < 11 ? 5 : 1;
      }
    } else {
      entry = swap ? 5 : 1;
      exit = swap ? 1 : 5;
      if (north || south) {
        entry = 0;
        exit = y < 11 ? 4 : 2;
      }
    }
  }
  u.airEntry = static_cast<uint8_t>(entry);
  u.airExit = static_cast<uint8_t>(exit);
}

void DrawBlastCircle(int x, int y, int radius, int colour) {
  if (!gBlastCircleOn || !gPane[0]) return;
  if (radius < 0) radius = 0;
  int px = 0, py = 0;
  ViewCellToPixel(x - gViewLeft, y - gViewTop, &px, &py);
  const ViewGeometry g = CurrentViewGeometry();
  const int w = g.column, h = g.row;
  // The radius is in columns plus half a column, so radius 0 still draws a half-hex ring. With
  // 16-pixel columns, radius 2 gives 40.
  const int r = radius * w + w / 2;
  VfxDrawEllipse(gPane[0], px + (w + 1) / 2, py + (h + 1) / 2, r, r, colour);
}
