#include "ai/path_finder.h"

#include <algorithm>
#include <cstring>

#include "battle/end_of_phase.h"
#include "battle/move_cost.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

int16_t gPathCost[kMapColumns][kMapRows];
uint8_t gPathFrom[kMapColumns][kMapRows];
PathStep gPath[kPathMaxSteps];

namespace {

// Hexes the search may step onto: strictly inside the map, and inside the
// storage whatever size a saved file claims.
bool Searchable(int x, int y) {
  const int width = std::min<int>(gMaxX, kMapColumns);
  const int height = std::min<int>(gMaxY, kMapRows);
  return x >= 1 && x < width - 1 && y >= 1 && y < height - 1;
}

bool IsWater(int x, int y) { return (gBlock[x][y].flags & HEX_WATER) != 0; }

}  // namespace

int16_t InsertOpenNode(int16_t x, int16_t y, int16_t tag, int16_t count, int16_t key,
                       OpenNode* list) {
  const OpenNode* at =
      std::lower_bound(list, list + count, key, [](const OpenNode& n, int16_t k) { return n.key < k; });
  const int pos = static_cast<int>(at - list);
  std::memmove(list + pos + 1, list + pos, static_cast<size_t>(count - pos) * sizeof(OpenNode));
  list[pos] = OpenNode{x, y, key, tag};
  return static_cast<int16_t>(count + 1);
}

int16_t FindPath(int16_t unit, int16_t budget, int16_t fromX, int16_t fromY, int16_t toX,
                 int16_t toY) {
  if (fromX == toX && fromY == toY) return 0;
  if (IsOffMap(fromX, fromY) || IsOffMap(toX, toY) || !InMapStorage(fromX, fromY) ||
      !InMapStorage(toX, toY))
    return -1;
  if (HexDistance(fromX, fromY, toX, toY) == 1) {
    if (MoveCost(toX, toY, unit, 0) >= kImpassable) return -1;
    gPath[0] = PathStep{toX, toY};
    return 1;
  }

  std::memset(gPathCost, 0xFF, sizeof gPathCost);
  OpenNode open[kOpenListSize];
  int16_t count = 0;
  count = InsertOpenNode(fromX, fromY, 0, count, budget, open);
  RebuildHexUnitCount(gCurrentSide);

  int taken = 0;
  bool reached = false;
  while (count > 0 && taken < kPathMaxTaken) {
    const OpenNode node = open[--count];
    ++taken;
    if (node.key < gPathCost[node.x][node.y]) continue;  // bettered since it was queued
    gPathCost[node.x][node.y] = node.key;
    gPathFrom[node.x][node.y] = static_cast<uint8_t>(node.tag);
    if (node.x == toX && node.y == toY) {
      reached = true;
      break;
    }
    for (int d = 0; d < 6; ++d) {
      int16_t nx = 0;
      int16_t ny = 0;
      StepHex(d, 1, node.x, node.y, &nx, &ny);
      if (!Searchable(nx, ny)) continue;
      const int key = node.key - MoveCost(nx, ny, unit, 0);
      if (key <= gPathCost[nx][ny]) continue;
      gPathCost[nx][ny] = static_cast<int16_t>(key);
      if (count > kOpenListSize - 1) return -1;
      count = InsertOpenNode(nx, ny, static_cast<int16_t>(d), count, static_cast<int16_t>(key), open);
    }
  }
  if (!reached && (taken >= kPathMaxTaken || gPathCost[toX][toY] < 0)) return -1;

  // Back from the goal along the entering steps; a long path keeps the hexes
  // nearest the goal.
  int16_t n = 0;
  int16_t x = toX;
  int16_t y = toY;
  while ((x != fromX || y != fromY) && n < kPathMaxSteps) {
    gPath[n++] = PathStep{x, y};
    int16_t bx = 0;
    int16_t by = 0;
    StepHex(WrapDirection(static_cast<int16_t>(gPathFrom[x][y] + 3)), 1, x, y, &bx, &by);
    if (IsOffMap(bx, by) || !InMapStorage(bx, by)) return -1;
    x = bx;
    y = by;
  }
  return n;
}

void SpreadStackedUnits(int side) {
  RebuildHexUnitCount(side);
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.carriedBy >= 0) continue;
    const int16_t x = gLoc[u].x;
    const int16_t y = gLoc[u].y;
    if (!OnPlayableMap(x, y) || gHexUnitCount[x][y] <= 2) continue;
    for (int d = 0; d < 6; ++d) {
      int16_t nx = 0;
      int16_t ny = 0;
      StepHex(d, 1, x, y, &nx, &ny);
      if (!OnPlayableMap(nx, ny)) continue;
      if (IsWater(nx, ny) && r.swim == 0) continue;
      PlaceObject(static_cast<int16_t>(u), nx, ny);
      if (gHexUnitCount[nx][ny] < 255) ++gHexUnitCount[nx][ny];
      --gHexUnitCount[x][y];
      break;
    }
  }
}

void MoveUnitsOffWater(int side) {
  if (side != 0 && side != 1) return;
  const int step = gScenario.homeEdge[side] == 0 ? -1 : 1;
  // The walk stays on the playable columns: the last column of the map is
  // the border ring, where no unit may stand.
  const int lastColumn = std::min<int>(gMaxX, kMapColumns) - 2;
  const bool swimAshore = gBeach == 1 && gScenario.mission[side] == 0;
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.carriedBy >= 0 || r.offMap) continue;
    int16_t x = gLoc[u].x;
    const int16_t y = gLoc[u].y;
    if (!OnPlayableMap(x, y)) continue;
    const int category = gClassCategory[r.unitClass];
    if (category < 1 || category > 6 || category == 3 || ClassIsAircraft(r.unitClass)) continue;
    const uint32_t flags = gBlock[x][y].flags;
    if (!(flags & HEX_WATER) || (flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE))) continue;
    if (r.swim > 0 && swimAshore) continue;
    for (;;) {
      const int next = x + step;
      if (next < 1 || next > lastColumn) break;
      x = static_cast<int16_t>(next);
      const uint32_t f = gBlock[x][y].flags;
      if (!(f & HEX_WATER) || (f & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE))) break;
    }
    PlaceObject(static_cast<int16_t>(u), x, y);
  }
  DigInAtStart(side);
}
