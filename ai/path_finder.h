// The path finder the computer opponent and the orders screen share, and
// the set-up routines of the computer deployment that thin out crowded and
// flooded hexes.
#pragma once
#include <cstdint>

#include "world/map_data.h"

// The starting budget the computer gives a search.
constexpr int16_t kPathBudget = 9999;
// The most hexes a path stores, the most nodes a search takes, the most
// nodes the open list holds.
constexpr int kPathMaxSteps = 260;
constexpr int kPathMaxTaken = 9999;
constexpr int kOpenListSize = 798;

struct PathStep {
  int16_t x;
  int16_t y;
};

// One node of a sorted open list: a hex, the key it is sorted by and a tag
// (the arrival direction for the path finder, a carrier for the mount-up).
struct OpenNode {
  int16_t x;
  int16_t y;
  int16_t key;
  int16_t tag;
};

// The last search: the best remaining budget that reached each hex (-1 not
// reached) and the direction of the step that entered it. A search the
// computer's turn proves out of reach from a kept failed one
// (KeepMoveCostTables) takes no node and leaves every hex at -1; one
// answered from the last search leaves the grid a fresh search leaves.
// Only the path finder writes the costs: each search puts back just the
// hexes the one before it reached.
extern const int16_t (&gPathCost)[kMapColumns][kMapRows];
extern uint8_t gPathFrom[kMapColumns][kMapRows];
// The last path, goal first: gPath[n-1] is the first hex to enter.
extern PathStep gPath[kPathMaxSteps];
// The nodes every search has taken so far, a failed search's carried on
// past its limit among them: a measure of the searches' work that the
// machine's load does not move (the benchmarks read it).
extern uint64_t gPathNodesTaken;

// A cheapest path for the unit from one hex to another within the budget,
// stored in gPath. The number of hexes stored (at most kPathMaxSteps: a
// longer path keeps the hexes nearest the goal), 0 when the start is the
// goal, -1 when there is no path or a limit was hit.
int16_t FindPath(int16_t unit, int16_t budget, int16_t fromX, int16_t fromY, int16_t toX,
                 int16_t toY);

// While on, the searches keep what each kind of unit pays to enter each
// hex from one search to the next, for as long as the map's layers do not
// change, and work out again only the hexes whose layers are noted changed
// one by one (the computer's turn sets it for its length: its units search
// over the same ground again and again). They also keep their failed
// searches, carried a little further, and answer -1 without searching
// where one of those proves that a search would fail; and a search from
// the start of the last one, while nothing it reads has changed, is
// answered from that one, carried on where its goal lies beyond. Each
// switch forgets what was kept.
void KeepMoveCostTables(bool keep);

// Inserts a node into a list of `count` nodes kept in ascending key order,
// below any nodes of the same key, so that of equal keys the oldest is taken
// first from the top. Returns count + 1; the caller keeps room for it.
int16_t InsertOpenNode(int16_t x, int16_t y, int16_t tag, int16_t count, int16_t key,
                       OpenNode* list);

// Moves the side's units off hexes holding more than two units, each to the
// first neighbour it may stand on.
void SpreadStackedUnits(int side);
// Walks the side's ground units that stand in water towards their home edge
// until dry land or a bridge, then digs the side in.
void MoveUnitsOffWater(int side);
