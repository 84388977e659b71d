#include "ai/path_finder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "battle/end_of_phase.h"
#include "battle/move_cost.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

uint8_t gPathFrom[kMapColumns][kMapRows];
PathStep gPath[kPathMaxSteps];
uint64_t gPathNodesTaken = 0;

namespace {

int16_t TracePath(int16_t fromX, int16_t fromY, int16_t toX, int16_t toY);

// Hexes by one index, column-major as the map tables are laid out.
constexpr int kHexCount = kMapColumns * kMapRows;
int HexIndex(int x, int y) { return x * kMapRows + y; }
// The distance between two hexes given by their indexes.
int IndexDistance(int a, int b) {
  return HexDistance(static_cast<int16_t>(a / kMapRows), static_cast<int16_t>(a % kMapRows),
                     static_cast<int16_t>(b / kMapRows), static_cast<int16_t>(b % kMapRows));
}

// The neighbour in each direction (east, south-east, south-west, west,
// north-west, north-east) by the row's parity: odd rows lie half a hex to
// the east. The same steps as StepHex, without a call per neighbour.
constexpr int8_t kNeighbourDx[2][6] = {{1, 0, -1, -1, -1, 0}, {1, 1, 0, -1, 0, 1}};
constexpr int8_t kNeighbourDy[6] = {0, 1, 1, 0, -1, -1};

// --- What a unit pays to enter each hex ---
//
// MoveCost in its two parts (battle/move_cost.h): the points of the ground,
// obstacles and unit, kept per hex in a table, and the crowding of the hex,
// added as gHexUnitCount stands at the search. A table entry holds the
// points, with kCrowdedEntry set when the crowding adds to them; kUnknown
// until the hex is first asked for.
constexpr uint16_t kUnknown = 0xFFFF;
constexpr uint16_t kCrowdedEntry = 0x8000;

// Everything MoveCostWithoutCrowding reads of a unit and of the battle:
// units alike in all of it pay the same points everywhere.
struct CostProfile {
  uint8_t unitClass, moveClass, aircraft, side, swims, swimLeft, immobile, motorised, boatCarried, loadCost;
  uint8_t season, groundType, month, mission;
  int32_t maxX, maxY;
  bool operator==(const CostProfile&) const = default;
};

CostProfile ProfileOf(int unit) {
  const UnitRecord& u = gUnit[unit];
  CostProfile p{};
  p.unitClass = u.unitClass;
  p.moveClass = u.moveClass;
  p.aircraft = u.aircraft != 0;
  p.side = u.side;
  p.swims = u.swim > 0;
  p.swimLeft = u.movesUsed < u.swim;
  p.immobile = u.speed == 0;
  p.motorised = u.motorised != 0;
  p.boatCarried = u.boatCarried != 0;
  p.loadCost = u.loadCost;
  p.season = gScenario.season;
  p.groundType = gScenario.groundType;
  p.month = gScenario.month;
  p.mission = u.side < 2 ? gScenario.mission[u.side] : 0;
  p.maxX = gMaxX;
  p.maxY = gMaxY;
  return p;
}

struct CostTable {
  CostProfile profile{};
  // gMapLayerChanges and gHexLayerNotes when the entries were brought up to
  // date.
  uint32_t layers = 0, hexNotes = 0;
  uint32_t lastUsed = 0;
  std::vector<uint16_t> entries = std::vector<uint16_t>(kHexCount, kUnknown);
  // The least points any hex asks of the unit, crowding aside; -1 until
  // first asked for (LeastEntry).
  int32_t least = -1;
};

// The tables kept while the computer plays a turn: its units search again
// and again over the same ground, and units of one kind pay alike. Outside
// a turn every search starts from an empty table of its own, so nothing
// outlives a change the turn did not see (a map loaded or edited, a battle
// set up).
bool gKeepCostTables = false;
constexpr size_t kMostCostTables = 48;
std::vector<CostTable> gCostTables;
CostTable gSearchTable;
uint32_t gCostTableUse = 0;

CostTable& TableFor(int unit) {
  const CostProfile profile = ProfileOf(unit);
  if (!gKeepCostTables) {
    std::fill(gSearchTable.entries.begin(), gSearchTable.entries.end(), kUnknown);
    gSearchTable.profile = profile;
    return gSearchTable;
  }
  ++gCostTableUse;
  CostTable* table = nullptr;
  for (CostTable& t : gCostTables)
    if (t.profile == profile) table = &t;
  if (!table) {
    if (gCostTables.size() < kMostCostTables) {
      table = &gCostTables.emplace_back();
    } else {
      table = &*std::min_element(gCostTables.begin(), gCostTables.end(),
                                 [](const CostTable& a, const CostTable& b) { return a.lastUsed < b.lastUsed; });
    }
    table->profile = profile;
    table->layers = gMapLayerChanges - 1;  // emptied below
  }
  if (table->layers != gMapLayerChanges || table->hexNotes != gHexLayerNotes) {
    // The hexes noted one by one since are worked out again; a change to
    // the map as a whole, or more hexes than are kept, empties the table.
    uint16_t* const entries = table->entries.data();
    if (table->layers != gMapLayerChanges ||
        !ForEachHexLayerChangeSince(table->hexNotes, [entries](int h) { entries[h] = kUnknown; }))
      std::fill(table->entries.begin(), table->entries.end(), kUnknown);
    table->layers = gMapLayerChanges;
    table->hexNotes = gHexLayerNotes;
    table->least = -1;
  }
  table->lastUsed = gCostTableUse;
  return *table;
}

uint16_t WorkOutEntry(int x, int y, int16_t unit) {
  const MoveCostParts parts = MoveCostWithoutCrowding(x, y, unit, 0);
  const int points = parts.points < kImpassable ? parts.points : kImpassable;
  return static_cast<uint16_t>(points | (parts.crowded ? kCrowdedEntry : 0));
}

// A table entry, worked out when the hex was not asked for before. Inlined
// into the search's step, which asks for one on every new hex.
__attribute__((always_inline)) inline uint16_t Entry(uint16_t* entries, int h, int16_t unit) {
  if (__builtin_expect(entries[h] == kUnknown, 0)) entries[h] = WorkOutEntry(h / kMapRows, h % kMapRows, unit);
  return entries[h];
}

// The least points any hex of the storage asks, every entry worked out the
// first time. A path enters at least as many hexes as its ends lie apart,
// and crowding only adds to a hex's points: so a goal costs at least this
// much per hex of distance, whatever units stand where.
int LeastEntry(CostTable& table, int16_t unit) {
  if (table.least < 0) {
    int least = kImpassable;
    uint16_t* const entries = table.entries.data();
    for (int h = 0; h < kHexCount; ++h) least = std::min<int>(least, Entry(entries, h, unit) & ~kCrowdedEntry);
    table.least = least;
  }
  return table.least;
}

// The open list of a search. Its order is that of a list kept sorted by key
// with equal keys oldest first (InsertOpenNode's order): a queue per key,
// filled at the back and taken from the front, the highest non-empty key
// taken first. That takes the nodes in the same order without moving blocks
// of a sorted list on every insertion; the node count and its limit are the
// list's.
struct QueuedNode {
  uint32_t place;  // the hex index and the arrival direction << 16
  int32_t next;    // the next node of the same key, -1 none
};
uint32_t Place(int x, int y, int tag) {
  return static_cast<uint32_t>(HexIndex(x, y)) | static_cast<uint32_t>(tag) << 16;
}
// How far a failed search is carried on, past its own limit, to keep what
// it found for the searches after it (KeptField below).
constexpr int kKeptFieldTaken = 14000;
// Every expansion queues at most six nodes.
constexpr int kQueuedNodeCount = kKeptFieldTaken * 6 + 1;
// The tables the searches write, in one block: the search's loop reaches
// each of them from the one address, where tables of their own would each
// take one of the few registers the loop has, or an instruction at every
// use.
struct SearchTables {
  int16_t pathCost[kMapColumns][kMapRows];  // gPathCost
  // Each key's queue of nodes: its first and last node, -1 none.
  int32_t keyHead[32768];
  int32_t keyTail[32768];
  QueuedNode queued[kQueuedNodeCount];
  // What the last search left queued: so many nodes, none of a key above
  // the top. Every other head holds -1 (none), once the first search has
  // emptied them all.
  int leftTop = 0, leftCount = 0;
};
SearchTables gSearch;

bool gKeyHeadsReady = false;

class OpenQueue {
 public:
  // Every key empty: only the heads of the nodes the last search left
  // queued need emptying (-1 in every byte is -1 in every entry). They lie
  // at the keys from its top down.
  explicit OpenQueue(int16_t topKey) : top_(topKey) {
    if (!gKeyHeadsReady) {
      std::memset(gSearch.keyHead, 0xFF, sizeof gSearch.keyHead);
      gKeyHeadsReady = true;
    } else {
      int left = gSearch.leftCount;
      for (int key = gSearch.leftTop; left > 0 && key >= 0; --key) {
        for (int32_t n = gSearch.keyHead[key]; n >= 0; n = gSearch.queued[n].next) --left;
        gSearch.keyHead[key] = -1;
      }
    }
    gSearch.leftCount = 0;
  }
  // The list the last search left, carried on as it stands: nothing is
  // emptied, and its nodes count on.
  static OpenQueue LeftByLastSearch(int32_t used) {
    OpenQueue list;
    list.top_ = gSearch.leftTop;
    list.count_ = gSearch.leftCount;
    list.used_ = used;
    return list;
  }
  // What the list leaves queued, for the next one to empty: the search's
  // loop works on a copy and puts it back, and the list is done with when
  // FindPath returns.
  void Leave() const {
    gSearch.leftTop = top_;
    gSearch.leftCount = count_;
  }
  int Count() const { return count_; }
  // The nodes queued so far, in gSearch.queued from its start.
  int32_t Used() const { return used_; }
  // No key is above the top: the first is the top, and every other is the
  // key of the node just taken, the top then, less what a step costs, which
  // is never below 0. So the highest key used is the first.
  void Push(uint32_t place, int key) {
    const int32_t n = used_++;
    gSearch.queued[n] = QueuedNode{place, -1};
    if (gSearch.keyHead[key] < 0)
      gSearch.keyHead[key] = n;
    else
      gSearch.queued[gSearch.keyTail[key]].next = n;
    gSearch.keyTail[key] = n;
    ++count_;
  }
  // Puts the node taken last back at the head of its key, as it stood
  // before it was taken: no node was queued since. A hex is queued once.
  void PutBackLastTaken(uint32_t place, int key) {
    int32_t n = 0;
    while (n < used_ && gSearch.queued[n].place != place) ++n;
    gSearch.keyHead[key] = n;
    ++count_;
  }
  // The node with the highest key, the oldest of its key; count_ > 0.
  uint32_t Pop(int* key) {
    while (gSearch.keyHead[top_] < 0) --top_;
    const QueuedNode node = gSearch.queued[gSearch.keyHead[top_]];
    gSearch.keyHead[top_] = node.next;
    --count_;
    *key = top_;
    return node.place;
  }

 private:
  OpenQueue() = default;
  int top_ = 0;
  int count_ = 0;
  int32_t used_ = 0;
};

// Whatever way FindPath returns, the list it searched with is left for the
// next search to empty.
struct LeftOnReturn {
  const OpenQueue& list;
  ~LeftOnReturn() { list.Leave(); }
};

// The nodes the last search queued, in gSearch.queued from its start. A
// search writes gPathCost at the hexes it queues only (a hex when first
// reached, the start as it starts), and nothing else writes it: so putting
// those back to -1 leaves the whole grid at -1, as the first search finds it
// filled.
int32_t gQueuedBySearch = 0;
bool gPathCostFilled = false;
// Whether the last search's grid, queue and taken hexes stand as it left
// them, for the next search from its start (LastSearch below).
bool gLastSearchStands = false;

void ForgetLastSearch() {
  if (!gPathCostFilled) {
    std::memset(gSearch.pathCost, 0xFF, sizeof gSearch.pathCost);
    gPathCostFilled = true;
  }
  int16_t* const pathCost = &gSearch.pathCost[0][0];
  const QueuedNode* const queued = gSearch.queued;
  int32_t i = 0;
  for (; i + 4 <= gQueuedBySearch; i += 4) {  // four at a time: one loop test for four hexes
    pathCost[queued[i].place & 0xFFFF] = -1;
    pathCost[queued[i + 1].place & 0xFFFF] = -1;
    pathCost[queued[i + 2].place & 0xFFFF] = -1;
    pathCost[queued[i + 3].place & 0xFFFF] = -1;
  }
  for (; i < gQueuedBySearch; ++i) pathCost[queued[i].place & 0xFFFF] = -1;
  gQueuedBySearch = 0;
  gLastSearchStands = false;
}

bool IsWater(int x, int y) { return (gBlock[x][y].flags & HEX_WATER) != 0; }

// One search's expansion loop over a cost table: the costs the table holds
// for the unit, with each hex's crowding added as gHexUnitCount stands.
// Takes nodes until the goal, an empty list or `limit` nodes; *taken counts
// them, or is -1 when the open list overflowed. The list is left as the
// loop left it.
// kBorderByCost: the map fits the storage and no key can pay kImpassable,
// so the border ring, which costs that, bounds the search by itself.
// kExtending: a failed search carried on for a kept field: no goal and no
// bound on the open list.
// kNoting: the hexes taken are noted in takenHexes, in order.
// A hex is queued once, when first reached, with its key in gPathCost then,
// the key it is taken with: the loop writes no key as it takes a node. The
// caller writes the start's, queued first.
// kCarried: carried on from the list the last search left, its nodes
// counted on from carriedFrom, the nodes that one took before the one it
// stopped at, which is on the list again; takenHexes then holds those
// first, and *taken counts them too.
template <bool kBorderByCost, bool kExtending = false, bool kNoting = false, bool kCarried = false>
bool RunSearch(OpenQueue& queue, CostTable& table, int16_t unit, int goal, int limit, int* taken,
               uint16_t* takenHexes = nullptr, int carriedFrom = 0) {
  const int n0 = kCarried ? carriedFrom : 0;
  // The list's state kept in the loop's own registers.
  OpenQueue open = queue;
  int16_t crowding[256];
  const int side = gUnit[unit].side;
  for (int n = 0; n < 256; ++n) crowding[n] = static_cast<int16_t>(CrowdingOfCount(n, side));
  const unsigned lastColumn = static_cast<unsigned>(std::min<int>(gMaxX, kMapColumns) - 1);
  const unsigned lastRow = static_cast<unsigned>(std::min<int>(gMaxY, kMapRows) - 1);
  int16_t* const pathCost = &gSearch.pathCost[0][0];
  uint8_t* const pathFrom = &gPathFrom[0][0];
  uint16_t* const entries = table.entries.data();
  const uint8_t* const counts = &gHexUnitCount[0][0];

  // Queues a neighbour not reached yet, `nh` in direction `d`; false when
  // the open list overflowed.
  const auto queueNew = [&](int nh, int nodeKey, int d) __attribute__((always_inline)) -> bool {
    const uint16_t entry = Entry(entries, nh, unit);
    // The crowding counts where the entry says so; points are never below
    // 0, and a sum past kImpassable is out of any key's reach like
    // kImpassable itself.
    int cost = entry;
    if (__builtin_expect((entry & kCrowdedEntry) != 0, 1)) cost = (entry & ~kCrowdedEntry) + crowding[counts[nh]];
    if (!kBorderByCost && cost > kImpassable) cost = kImpassable;
    const int key = nodeKey - cost;
    // Not reached: -1 (a key below 0 is out of the budget).
    if (key < 0 || (!kBorderByCost && key > INT16_MAX)) return true;
    pathCost[nh] = static_cast<int16_t>(key);
    // Queued even when it overflows the list, which ends the search: the
    // next search puts back the hexes queued.
    const bool fits = kExtending || open.Count() <= kOpenListSize - 1;
    open.Push(static_cast<uint32_t>(nh) | static_cast<uint32_t>(d) << 16, key);
    return fits;
  };
  // One neighbour, bounds tested; false when the open list overflowed.
  const auto relax = [&](int h, int nodeKey, int parity, int d, int step) __attribute__((always_inline)) -> bool {
    const int nx = h / kMapRows + kNeighbourDx[parity][d];
    const int ny = h % kMapRows + kNeighbourDy[d];
    if (static_cast<unsigned>(nx - 1) >= lastColumn - 1 || static_cast<unsigned>(ny - 1) >= lastRow - 1)
      return true;
    const int nh = h + step;
    if (pathCost[nh] >= 0) return true;
    return queueNew(nh, nodeKey, d);
  };

  int n = n0;
  bool reached = false;
  while (open.Count() > 0 && n < limit) {
    int nodeKey = 0;
    const uint32_t place = open.Pop(&nodeKey);
    ++n;
    const int h = static_cast<int>(place & 0xFFFF);
    pathFrom[h] = static_cast<uint8_t>(place >> 16);
    if (kNoting) takenHexes[n - 1] = static_cast<uint16_t>(h);
    if (!kExtending && h == goal) {
      reached = true;
      break;
    }
    // The neighbours' hex indexes as steps from the hex's own, in the
    // directions' order, worked out by the row's parity without a branch on
    // it (the parity of the hexes taken is as good as random).
    const int odd = (h % kMapRows) & 1;
    const int oddStep = odd * kMapRows;
    bool fits = true;
    if (kBorderByCost) {
      // A hex's key is fixed when the search first reaches it: what it
      // costs to enter does not depend on the side it is entered from, and
      // the nodes are taken highest key first, so a later step into it
      // brings no more. Only a hex not reached yet (-1) can be queued, and
      // most neighbours were reached already: each is read at a fixed step
      // from the hex (east, west) or from the hex a row's shift east of it
      // (the diagonals).
      const int16_t* const at = pathCost + h;
      const int16_t* const shifted = at + oddStep;
      const int hs = h + oddStep;
      fits = (at[kMapRows] >= 0 || queueNew(h + kMapRows, nodeKey, 0)) &&
             (shifted[1] >= 0 || queueNew(hs + 1, nodeKey, 1)) &&
             (shifted[1 - kMapRows] >= 0 || queueNew(hs + 1 - kMapRows, nodeKey, 2)) &&
             (at[-kMapRows] >= 0 || queueNew(h - kMapRows, nodeKey, 3)) &&
             (shifted[-1 - kMapRows] >= 0 || queueNew(hs - 1 - kMapRows, nodeKey, 4)) &&
             (shifted[-1] >= 0 || queueNew(hs - 1, nodeKey, 5));
    } else {
      const int evenStep = kMapRows - oddStep;
      fits = relax(h, nodeKey, odd, 0, kMapRows) && relax(h, nodeKey, odd, 1, 1 + oddStep) &&
             relax(h, nodeKey, odd, 2, 1 - evenStep) && relax(h, nodeKey, odd, 3, -kMapRows) &&
             relax(h, nodeKey, odd, 4, -1 - evenStep) && relax(h, nodeKey, odd, 5, oddStep - 1);
    }
    if (!fits) {
      n = -1;
      break;
    }
  }
  queue = open;
  gQueuedBySearch = open.Used();
  *taken = n;
  if (n > n0) gPathNodesTaken += static_cast<uint64_t>(n - n0);
  return reached;
}

// --- Failed searches kept for the searches after them ---
//
// Most of the computer's searches fail: their goal is further than the
// nodes a search may take reach. A failed search, carried on a little past
// its limit, gives every hex it took an exact cost from its start. Later in
// the same turn a search from that start or a neighbouring one, for a unit
// that pays alike, can often be shown to fail without running it: if more
// hexes than a search may take are surely cheaper to reach than the goal,
// the goal cannot be among the nodes taken. "Surely" allows for every
// change of crowding since (each path's cost moves by at most the sum of
// the changes) and for the step between the two starts. Where the proof
// does not hold, the search runs as ever; it only ever answers -1, which
// is what the search would have answered.
struct KeptField {
  CostProfile profile{};
  uint32_t layers = 0, hexNotes = 0;  // the table's when searched
  int16_t budget = 0;
  int start = 0;
  // The costs of the hexes taken, in the order taken (ascending), and each
  // hex's own (-1 not taken).
  std::vector<int16_t> cost;
  std::vector<int16_t> costOf = std::vector<int16_t>(kHexCount, -1);
  // What every hex not taken costs at least.
  int32_t floor = 0;
  std::vector<uint8_t> counts;  // gHexUnitCount as the search saw it
  HexCountMark countsMark;      // and marked then
  uint32_t lastUsed = 0;
};
constexpr size_t kMostKeptFields = 64;
std::vector<KeptField> gKeptFields;
uint32_t gKeptFieldUse = 0;

// What entering the hex costs with `count` units on it.
int EntryCost(uint16_t* entries, int h, int16_t unit, int side, int count) {
  const uint16_t entry = Entry(entries, h, unit);
  return entry & kCrowdedEntry ? (entry & ~kCrowdedEntry) + CrowdingOfCount(count, side) : entry;
}

// The crowding changes since a field's search, each at the cost the field
// gave its hex from the field's start (a hex the field did not take: its
// floor), in ascending order of that cost, with what they add up to from
// the cheapest on.
struct CostChanges {
  // (cost, change) as noted; after Sum, (cost, the changes up to it).
  std::vector<std::pair<int32_t, int64_t>> changes;
  void Clear() { changes.clear(); }
  void Note(int32_t cost, int change) { changes.emplace_back(cost, change); }
  void Sum() {
    // Few changes, and most of them in order already.
    std::sort(changes.begin(), changes.end());
    int64_t sum = 0;
    for (auto& c : changes) c.second = sum += c.second;
  }
  // The first change at a hex that costs more than `cost`.
  size_t Above(int64_t cost) const {
    return std::upper_bound(
               changes.begin(), changes.end(), cost,
               [](int64_t c, const std::pair<int32_t, int64_t>& e) { return c < e.first; }) -
           changes.begin();
  }
  // The changes at hexes that cost no more than `cost`.
  int64_t UpTo(int64_t cost) const {
    const size_t end = Above(cost);
    return end > 0 ? changes[end - 1].second : 0;
  }
};

// Whether the kept field proves that the search from `start` cannot take
// `goal` within kPathMaxTaken nodes as the battle stands. The new start is
// one the field took.
//
// A path's cost moves only by the crowding changes on its own hexes, and
// every hex of a path costs, from the field's start, no more than the whole
// path did when the field was searched. So a rise counts only against the
// hexes that cost at least as much as the rising hex, and a fall only for
// paths that cost at least as much as the falling hex: changes far beyond
// the goal's cost, where most of a busy battle's moves happen, prove nothing
// away.
bool FieldProvesFailure(const KeptField& f, CostTable& table, int16_t unit, int start, int goal) {
  uint16_t* const entries = table.entries.data();
  const int side = gUnit[unit].side;
  const uint8_t* const now = &gHexUnitCount[0][0];
  // The most the proof below can show: a change of crowding since only
  // lowers what the goal costs or raises what the other hexes do, so where
  // the field's own costs, as they were, place too few hexes below the
  // goal, nothing does. Most searches a field is tried for reach their
  // goal: they are let go here, before the changes since are gone through.
  {
    const int64_t goalThen = f.costOf[goal] >= 0 ? f.costOf[goal] : f.floor;
    int64_t fromLeast = 0, toLeast = 0;
    if (start != f.start) {
      fromLeast = f.costOf[start];
      toLeast = f.costOf[start] - EntryCost(entries, start, unit, side, f.counts[start]) +
                EntryCost(entries, f.start, unit, side, f.counts[f.start]);
      if (IndexDistance(start, f.start) == 1) {
        fromLeast = std::min<int64_t>(fromLeast, EntryCost(entries, start, unit, side, now[start]));
        toLeast = std::min<int64_t>(toLeast, EntryCost(entries, f.start, unit, side, now[f.start]));
      }
    }
    const int64_t goalMost =
        std::max<int64_t>(goalThen - fromLeast, int64_t{LeastEntry(table, unit)} * IndexDistance(start, goal));
    if (goalMost <= f.budget &&
        std::partition_point(f.cost.begin(), f.cost.end(),
                             [&](int16_t cost) { return cost + toLeast < goalMost; }) -
                f.cost.begin() <
            kPathMaxTaken)
      return false;
  }
  static CostChanges rises, falls;
  rises.Clear();
  falls.Clear();
  const auto noteChange = [&](int h) {
    const int change = EntryCost(entries, h, unit, side, now[h]) - EntryCost(entries, h, unit, side, f.counts[h]);
    // A rise matters only on the field's own paths, which run over the
    // hexes it took.
    if (change > 0 && f.costOf[h] >= 0) rises.Note(f.costOf[h], change);
    if (change < 0) falls.Note(f.costOf[h] >= 0 ? f.costOf[h] : f.floor, -change);
  };
  // The hexes whose counts the kept rebuilds changed since the field's
  // search, where they are known and not too many to go through, each once;
  // else every hex, compared with the field's counts.
  const uint16_t* changed = nullptr;
  size_t changedCount = 0;
  if (HexUnitCountsChangedSince(f.countsMark, kHexCount / 16, &changed, &changedCount)) {
    static std::vector<uint32_t> seen(kHexCount, 0);
    static uint32_t seenMark = 0;
    if (++seenMark == 0) {  // wrapped: every stamp is stale
      std::fill(seen.begin(), seen.end(), 0);
      seenMark = 1;
    }
    for (size_t i = 0; i < changedCount; ++i) {
      const int h = changed[i];
      if (seen[h] == seenMark) continue;
      seen[h] = seenMark;
      if (now[h] != f.counts[h]) noteChange(h);
    }
  } else {
    for (int block = 0; block < kHexCount; block += 64) {
      const int end = std::min(block + 64, kHexCount);
      if (std::memcmp(now + block, f.counts.data() + block, static_cast<size_t>(end - block)) == 0) continue;
      for (int h = block; h < end; ++h)
        if (now[h] != f.counts[h]) noteChange(h);
    }
  }
  rises.Sum();
  falls.Sum();
  // What a hex the field took at `cost` costs at most now, from the field's
  // start: its old path, with every rise on it.
  const auto atMost = [&](int64_t cost) { return cost + rises.UpTo(cost); };

  // The least the goal costs now from the field's start: a path that cost c
  // then gained at most the falls at hexes of cost up to c; the least over
  // every c from the goal's old cost on is at that cost or at a fall.
  const int64_t goalThen = f.costOf[goal] >= 0 ? f.costOf[goal] : f.floor;
  int64_t goalFromFieldStart = goalThen - falls.UpTo(goalThen);
  for (size_t i = falls.Above(goalThen); i < falls.changes.size(); ++i)
    goalFromFieldStart =
        std::min<int64_t>(goalFromFieldStart, falls.changes[i].first - falls.changes[i].second);

  // From another start: the old start reaches the new one along the field's
  // path (fromStart), and the new start reaches the old one along the same
  // path walked back (toStart), which enters the old start instead of the
  // new one. Both paths run over hexes the field took that cost no more
  // than the new start.
  int64_t toStart = 0, fromStart = 0;
  if (start != f.start) {
    fromStart = atMost(f.costOf[start]);
    toStart = atMost(f.costOf[start]) - EntryCost(entries, start, unit, side, f.counts[start]) +
              EntryCost(entries, f.start, unit, side, f.counts[f.start]);
    if (IndexDistance(start, f.start) == 1) {
      // A step apart: each start reaches the other in one step.
      fromStart = std::min<int64_t>(fromStart, EntryCost(entries, start, unit, side, now[start]));
      toStart = std::min<int64_t>(toStart, EntryCost(entries, f.start, unit, side, now[f.start]));
    }
  }
  // Against a goal far beyond the field's reach, what it cost then proves
  // less than its distance does.
  const int64_t goalAtLeast = std::max<int64_t>(goalFromFieldStart - fromStart,
                                                int64_t{LeastEntry(table, unit)} * IndexDistance(start, goal));
  if (goalAtLeast > f.budget) return true;  // out of the budget
  // The hexes surely cheaper than the goal are all taken before it; what a
  // hex costs at most grows with what it cost then.
  const auto cheaper = std::partition_point(f.cost.begin(), f.cost.end(), [&](int16_t cost) {
                         return atMost(cost) + toStart < goalAtLeast;
                       }) -
                       f.cost.begin();
  return cheaper >= kPathMaxTaken;
}

bool KeptFieldProvesFailure(CostTable& table, int16_t unit, int16_t budget, int start, int goal) {
  // The fields that took the start, nearest start first; a few at most are
  // tried.
  constexpr int kMostTried = 6;
  KeptField* tried[kMostTried] = {};
  int count = 0;
  for (KeptField& f : gKeptFields) {
    if (f.profile != table.profile || f.layers != table.layers || f.hexNotes != table.hexNotes || f.budget != budget ||
        f.costOf[start] < 0)
      continue;
    int at = count < kMostTried ? count++ : kMostTried;
    while (at > 0 && tried[at - 1]->costOf[start] > f.costOf[start]) {
      if (at < kMostTried) tried[at] = tried[at - 1];
      --at;
    }
    if (at < kMostTried) tried[at] = &f;
  }
  for (int i = 0; i < count; ++i) {
    if (FieldProvesFailure(*tried[i], table, unit, start, goal)) {
      tried[i]->lastUsed = ++gKeptFieldUse;
      return true;
    }
  }
  return false;
}

// Where a new kept field goes: a place of its own while there is room,
// else the least used field's, given up. Its index in gKeptFields.
size_t NewKeptField() {
  if (gKeptFields.size() < kMostKeptFields) {
    gKeptFields.emplace_back();
    return gKeptFields.size() - 1;
  }
  const auto f = std::min_element(gKeptFields.begin(), gKeptFields.end(),
                                  [](const KeptField& a, const KeptField& b) { return a.lastUsed < b.lastUsed; });
  std::fill(f->costOf.begin(), f->costOf.end(), -1);
  return static_cast<size_t>(f - gKeptFields.begin());
}

// Carries a search that failed at its limit, or ran out of hexes, on to
// kKeptFieldTaken nodes and keeps what it found. gPathCost is put back as
// the search left it. The kept field's index, -1 none.
int KeepFailedSearch(OpenQueue& open, CostTable& table, int16_t unit, int16_t budget, int start, int taken,
                     uint16_t* takenHexes) {
  if (taken < 0) return -1;  // the open list overflowed: the search did not end as a field would
  const bool exhausted = taken < kPathMaxTaken;
  const int32_t queuedBySearch = open.Used();
  int more = 0;
  if (!exhausted)
    RunSearch<true, true, true>(open, table, unit, -1, kKeptFieldTaken - taken, &more, takenHexes + taken);
  const int takenAll = taken + more;

  const size_t at = NewKeptField();
  KeptField* const f = &gKeptFields[at];
  f->profile = table.profile;
  f->layers = table.layers;
  f->hexNotes = table.hexNotes;
  f->budget = budget;
  f->start = start;
  // Each hex's key, fixed when it was first reached, stands in gPathCost.
  int16_t* const pathCost = &gSearch.pathCost[0][0];
  f->cost.resize(static_cast<size_t>(takenAll));
  int16_t* __restrict const cost = f->cost.data();
  int16_t* __restrict const costOf = f->costOf.data();
  const uint16_t* __restrict const hexes = takenHexes;
  for (int i = 0; i < takenAll; ++i) {
    const int h = hexes[i];
    const int16_t c = static_cast<int16_t>(budget - pathCost[h]);
    cost[i] = c;
    costOf[h] = c;
  }
  // The hexes reached only while carried on, the nodes it queued, are put
  // back.
  for (int32_t i = queuedBySearch; i < open.Used(); ++i) pathCost[gSearch.queued[i].place & 0xFFFF] = -1;
  // A search that ran out took every hex within the budget; else every hex
  // not taken costs at least what the last one taken did.
  const bool allTaken = exhausted || takenAll < kKeptFieldTaken;
  f->floor = allTaken || f->cost.empty() ? budget + 1 : f->cost.back();
  f->counts.assign(&gHexUnitCount[0][0], &gHexUnitCount[0][0] + kHexCount);
  f->countsMark = MarkHexUnitCounts();
  f->lastUsed = ++gKeptFieldUse;
  return static_cast<int>(at);
}

// Keeps the field at `index` again, as the same search failing again with
// nothing it reads changed keeps the very same field: the fields given up
// after it, and so the searches they answer, stay those of fresh searches.
void KeepFieldAgain(int index) {
  KeptField again = gKeptFields[static_cast<size_t>(index)];  // a new field may take its place
  KeptField& f = gKeptFields[NewKeptField()];
  f = std::move(again);
  f.lastUsed = ++gKeptFieldUse;
}

// --- The last search, answering the next from the same start ---
//
// The computer's searches often come in runs from one start: a goal, then
// the goal beyond it or the halves of the way to it. As long as nothing a
// search reads has changed (the unit's kind, the map, the units' counts,
// the game mode, the budget), a search from the same start takes the very
// nodes the last one took, in the same order: a goal the last one took is
// where the fresh search would stop, a goal it did not take within the
// limit is out of reach again, and a goal beyond the one it stopped at is
// found by carrying it on. Each answer leaves the grid, the path and the list as the fresh
// search would.
struct LastSearch {
  // How it ended: at its goal, taken last and not yet expanded, the list
  // as it was then; at its limit, or with every hex it could reach taken,
  // kept as a failed search; or put back to where it took an earlier goal,
  // which answers only for the hexes taken by then.
  enum class End { kAtGoal, kFailed, kPutBack } end = End::kFailed;
  CostProfile profile{};
  uint32_t layers = 0, hexNotes = 0;  // the table's
  uint16_t gameMode = 0;              // the crowding's
  int16_t budget = 0;
  int start = 0;
  HexCountMark counts;
  int taken = 0;  // the nodes taken to the stop, in gTakenHexes
  int field = -1;  // a failed one's kept field, in gKeptFields
};
LastSearch gLastSearch;
// The hexes a kept search took, in order: a failed search's carried on
// past its limit follow.
std::vector<uint16_t> gTakenHexes(kKeptFieldTaken);

// The key the i-th node was taken with, fixed when it was first reached.
int TakenKey(int i) { return (&gSearch.pathCost[0][0])[gTakenHexes[i]]; }

// The first of the first `taken` nodes taken with a key no higher than
// `key`: the keys fall or stay in the order taken.
int FirstTakenAtOrBelow(int key, int taken) {
  int low = 0, high = taken;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (TakenKey(mid) > key)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// Where among the first `taken` nodes hex h was taken, -1 not among them.
// Every hex queued with a key above the last one taken was taken; of those
// with its key, only the ones before it.
int TakenIndex(int h, int taken) {
  const int key = (&gSearch.pathCost[0][0])[h];
  if (key < 0 || taken <= 0 || key < TakenKey(taken - 1)) return -1;
  for (int i = FirstTakenAtOrBelow(key, taken); i < taken && TakenKey(i) == key; ++i)
    if (gTakenHexes[i] == h) return i;
  return -1;
}

// Whether hex h, taken, was taken before the k-th node.
bool TakenBefore(int h, int k) {
  const int key = (&gSearch.pathCost[0][0])[h];
  const int keyK = TakenKey(k);
  if (key != keyK) return key > keyK;
  for (int i = FirstTakenAtOrBelow(keyK, k); i < k; ++i)
    if (gTakenHexes[i] == h) return true;
  return false;
}

// The hex a queued node was reached from: one step back against its
// arrival direction.
int ReachedFrom(uint32_t place) {
  const int h = static_cast<int>(place & 0xFFFF);
  const int d = (static_cast<int>(place >> 16) + 3) % 6;
  const int y = h % kMapRows;
  return (h / kMapRows + kNeighbourDx[y & 1][d]) * kMapRows + y + kNeighbourDy[d];
}

// Puts the grid back to what a search that stopped on taking the k-th node
// leaves: the hexes that node and the ones after it queued go back to -1.
// Each node queues its neighbours as it is taken, so the list holds them
// in the order taken, the start first.
void StopAt(int k) {
  int32_t low = 1, high = gQueuedBySearch;
  while (low < high) {
    const int32_t mid = (low + high) / 2;
    if (TakenBefore(ReachedFrom(gSearch.queued[mid].place), k))
      low = mid + 1;
    else
      high = mid;
  }
  int16_t* const pathCost = &gSearch.pathCost[0][0];
  for (int32_t i = low; i < gQueuedBySearch; ++i) pathCost[gSearch.queued[i].place & 0xFFFF] = -1;
}

// Whether the last search stands and read what a search by the unit, with
// the table, from `start` would read now.
bool LastSearchFrom(const CostTable& table, int16_t budget, int start) {
  const LastSearch& last = gLastSearch;
  const uint16_t* changed = nullptr;
  size_t changedCount = 0;
  return gLastSearchStands && last.start == start && last.budget == budget && last.gameMode == gGameMode &&
         last.profile == table.profile && last.layers == table.layers && last.hexNotes == table.hexNotes &&
         HexUnitCountsChangedSince(last.counts, 0, &changed, &changedCount);
}

// Notes a kept search as it ended; a failed one is kept for the searches
// after it first. Whether it reached its goal.
bool EndKeptSearch(OpenQueue& open, CostTable& table, int16_t unit, int16_t budget, int start, bool reached,
                   int taken) {
  LastSearch& last = gLastSearch;
  last.field = reached ? -1 : KeepFailedSearch(open, table, unit, budget, start, taken, gTakenHexes.data());
  last.end = reached ? LastSearch::End::kAtGoal : LastSearch::End::kFailed;
  last.profile = table.profile;
  last.layers = table.layers;
  last.hexNotes = table.hexNotes;
  last.gameMode = gGameMode;
  last.budget = budget;
  last.start = start;
  last.counts = MarkHexUnitCounts();
  last.taken = taken;
  // An overflowed list ended the search part-way.
  gLastSearchStands = taken >= 0;
  return reached;
}

// A kept search from the start, the last one forgotten.
bool FreshKeptSearch(CostTable& table, int16_t unit, int16_t budget, int16_t fromX, int16_t fromY, int goal) {
  OpenQueue open(budget);
  const LeftOnReturn left{open};
  open.Push(Place(fromX, fromY, 0), budget);
  gQueuedBySearch = open.Used();
  // The start is taken first, with the budget.
  gSearch.pathCost[fromX][fromY] = budget;
  int taken = 0;
  const bool reached = RunSearch<true, false, true>(open, table, unit, goal, kPathMaxTaken, &taken, gTakenHexes.data());
  return EndKeptSearch(open, table, unit, budget, HexIndex(fromX, fromY), reached, taken);
}

// A search of the computer's turn, over its kept table, the border ring
// bounding it: whether it reached the goal, gPathFrom tracing the way back.
bool KeptSearch(CostTable& table, int16_t unit, int16_t budget, int16_t fromX, int16_t fromY, int goal) {
  const int start = HexIndex(fromX, fromY);
  if (KeptFieldProvesFailure(table, unit, budget, start, goal)) {
    ForgetLastSearch();
    return false;
  }
  if (LastSearchFrom(table, budget, start)) {
    LastSearch& last = gLastSearch;
    const int k = TakenIndex(goal, last.taken);
    if (k >= 0) {
      // The fresh search stops on taking the goal. Where that is before
      // the last one stopped, what it queued after is put back, and the
      // list can no longer be carried on.
      if (k != last.taken - 1 || last.end == LastSearch::End::kFailed) {
        StopAt(k);
        last.end = LastSearch::End::kPutBack;
        last.taken = k + 1;
      }
      return true;
    }
    // Not within its limit, or out of reach: failed, and kept, again.
    if (last.end == LastSearch::End::kFailed) {
      KeepFieldAgain(last.field);
      return false;
    }
    if (last.end == LastSearch::End::kPutBack) {
      ForgetLastSearch();
      return FreshKeptSearch(table, unit, budget, fromX, fromY, goal);
    }
    OpenQueue open = OpenQueue::LeftByLastSearch(gQueuedBySearch);
    const LeftOnReturn left{open};
    int taken = 0;
    // The goal it stopped at goes back on the list, to be taken again and
    // its neighbours queued.
    const int stop = gTakenHexes[last.taken - 1];
    open.PutBackLastTaken(Place(stop / kMapRows, stop % kMapRows, (&gPathFrom[0][0])[stop]),
                          (&gSearch.pathCost[0][0])[stop]);
    const bool reached = RunSearch<true, false, true, true>(open, table, unit, goal, kPathMaxTaken, &taken,
                                                            gTakenHexes.data(), last.taken - 1);
    return EndKeptSearch(open, table, unit, budget, start, reached, taken);
  }
  ForgetLastSearch();
  return FreshKeptSearch(table, unit, budget, fromX, fromY, goal);
}
}  // namespace

const int16_t (&gPathCost)[kMapColumns][kMapRows] = gSearch.pathCost;

void KeepMoveCostTables(bool keep) {
  gKeepCostTables = keep;
  gLastSearchStands = false;
  gCostTables.clear();
  gKeptFields.clear();
}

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

  // A unit that is no unit (a search the rules would refuse) pays
  // kImpassable everywhere, as MoveCost has it: nothing past the start is
  // reached.
  const bool realUnit = IsUnitIndex(unit);
  // The border ring and the hexes past the storage cost kImpassable in the
  // table; while no key can pay that, the search needs no other bounds. A
  // map that claims more than the storage keeps the explicit test.
  const bool byCost = budget < kImpassable && gMaxX <= kMapColumns && gMaxY <= kMapRows;
  if (realUnit && byCost && gKeepCostTables && budget >= 0) {
    RebuildHexUnitCount(gCurrentSide);
    if (!KeptSearch(TableFor(unit), unit, budget, fromX, fromY, HexIndex(toX, toY))) return -1;
    return TracePath(fromX, fromY, toX, toY);
  }

  ForgetLastSearch();
  if (budget < 0) return -1;
  CostTable* table = realUnit ? &TableFor(unit) : nullptr;
  OpenQueue open(budget);
  const LeftOnReturn left{open};
  open.Push(Place(fromX, fromY, 0), budget);
  gQueuedBySearch = open.Used();
  RebuildHexUnitCount(gCurrentSide);

  bool reached = false;
  int taken = 0;
  if (table) {
    const int goal = HexIndex(toX, toY);
    // The start is taken first, with the budget.
    gSearch.pathCost[fromX][fromY] = budget;
    reached = byCost ? RunSearch<true>(open, *table, unit, goal, kPathMaxTaken, &taken)
                     : RunSearch<false>(open, *table, unit, goal, kPathMaxTaken, &taken);
  } else {
    while (open.Count() > 0 && taken < kPathMaxTaken) {
      int nodeKey = 0;
      const uint32_t place = open.Pop(&nodeKey);
      ++taken;
      const int h = static_cast<int>(place & 0xFFFF);
      const int x = h / kMapRows, y = h % kMapRows;
      if (nodeKey < gSearch.pathCost[x][y]) continue;
      gSearch.pathCost[x][y] = static_cast<int16_t>(nodeKey);
      gPathFrom[x][y] = static_cast<uint8_t>(place >> 16);
      if (x == toX && y == toY) {
        reached = true;
        break;
      }
    }
    gPathNodesTaken += static_cast<uint64_t>(taken);
  }
  if (taken < 0) return -1;  // the open list overflowed
  if (!reached && (taken >= kPathMaxTaken || gSearch.pathCost[toX][toY] < 0)) return -1;
  return TracePath(fromX, fromY, toX, toY);
}

namespace {

// The path a search found, back from the goal along the entering steps,
// stored in gPath; a long path keeps the hexes nearest the goal.
int16_t TracePath(int16_t fromX, int16_t fromY, int16_t toX, int16_t toY) {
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

}  // namespace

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
      NoteHexUnitCountChanged();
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
