#include "ai/path_finder.h"

#include <algorithm>
#include <cstdint>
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

// The neighbour in each direction (east, south-east, south-west, west,
// north-west, north-east) by the row's parity: odd rows lie half a hex to
// the east. The same steps as StepHex, without a call per neighbour.
constexpr int8_t kNeighbourDx[2][6] = {{1, 0, -1, -1, -1, 0}, {1, 1, 0, -1, 0, 1}};
constexpr int8_t kNeighbourDy[6] = {0, 1, 1, 0, -1, -1};

// What the unit pays to enter each hex, -1 not asked yet in this search.
int16_t gStepCost[kMapColumns][kMapRows];

// The open list of a search. Its order is that of a list kept sorted by key
// with equal keys oldest first (InsertOpenNode's order): a queue per key,
// filled at the back and taken from the front, the highest non-empty key
// taken first. That takes the nodes in the same order without moving blocks
// of a sorted list on every insertion; the node count and its limit are the
// list's.
struct QueuedNode {
  int16_t x;
  int16_t y;
  int16_t tag;
  int32_t next;  // the next node of the same key, -1 none
};
// Every expansion queues at most six nodes.
constexpr int kQueuedNodeCount = kPathMaxTaken * 6 + 1;
QueuedNode gQueued[kQueuedNodeCount];
int32_t gKeyHead[32768];
int32_t gKeyTail[32768];

class OpenQueue {
 public:
  explicit OpenQueue(int16_t topKey) : top_(topKey) {
    std::fill(gKeyHead, gKeyHead + topKey + 1, -1);
  }
  int Count() const { return count_; }
  void Push(int16_t x, int16_t y, int16_t key, int16_t tag) {
    const int32_t n = used_++;
    gQueued[n] = QueuedNode{x, y, tag, -1};
    if (key > top_) {  // only if a cost were negative
      std::fill(gKeyHead + top_ + 1, gKeyHead + key + 1, -1);
      top_ = key;
    }
    if (gKeyHead[key] < 0)
      gKeyHead[key] = n;
    else
      gQueued[gKeyTail[key]].next = n;
    gKeyTail[key] = n;
    ++count_;
  }
  // The node with the highest key, the oldest of its key; count_ > 0.
  QueuedNode Pop(int16_t* key) {
    while (gKeyHead[top_] < 0) --top_;
    const QueuedNode node = gQueued[gKeyHead[top_]];
    gKeyHead[top_] = node.next;
    --count_;
    *key = top_;
    return node;
  }

 private:
  int16_t top_;
  int count_ = 0;
  int32_t used_ = 0;
};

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
  // Nothing moves during a search, so each hex's cost is asked once.
  std::memset(gStepCost, 0xFF, sizeof gStepCost);
  if (budget < 0) return -1;
  OpenQueue open(budget);
  open.Push(fromX, fromY, budget, 0);
  RebuildHexUnitCount(gCurrentSide);

  // The search stays strictly inside the map, and inside the storage
  // whatever size a saved file claims.
  const int lastColumn = std::min<int>(gMaxX, kMapColumns) - 1;
  const int lastRow = std::min<int>(gMaxY, kMapRows) - 1;
  int taken = 0;
  bool reached = false;
  while (open.Count() > 0 && taken < kPathMaxTaken) {
    int16_t nodeKey = 0;
    const QueuedNode node = open.Pop(&nodeKey);
    ++taken;
    if (nodeKey < gPathCost[node.x][node.y]) continue;  // bettered since it was queued
    gPathCost[node.x][node.y] = nodeKey;
    gPathFrom[node.x][node.y] = static_cast<uint8_t>(node.tag);
    if (node.x == toX && node.y == toY) {
      reached = true;
      break;
    }
    const int parity = node.y & 1;
    for (int d = 0; d < 6; ++d) {
      const int nx = node.x + kNeighbourDx[parity][d];
      const int ny = node.y + kNeighbourDy[d];
      if (nx < 1 || nx >= lastColumn || ny < 1 || ny >= lastRow) continue;
      int16_t& cost = gStepCost[nx][ny];
      if (cost < 0) cost = MoveCost(nx, ny, unit, 0);
      const int key = nodeKey - cost;
      if (key <= gPathCost[nx][ny] || key > INT16_MAX) continue;
      gPathCost[nx][ny] = static_cast<int16_t>(key);
      if (open.Count() > kOpenListSize - 1) return -1;
      open.Push(static_cast<int16_t>(nx), static_cast<int16_t>(ny), static_cast<int16_t>(key),
                static_cast<int16_t>(d));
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
