#include "world/hex_occupancy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/map_state.h"
#include "world/scenario.h"
#include "world/units.h"

uint8_t gHexUnitCount[kMapColumns][kMapRows];

namespace {

constexpr int kHexCount = kMapColumns * kMapRows;

// Whether a unit's status counts at all when the counts are for `side`:
// only wrecks of the side the computer plays count twice.
bool StatusCounts(int side) { return gGameMode == side; }

// What a unit adds to its hex's count: 0 off the map.
int CountOf(const MapObject& o, uint8_t status, int side) {
  // A saved map size may exceed the storage; the storage bounds hold.
  if (!OnPlayableMap(o.x, o.y)) return 0;
  return o.side == side && status > STATUS_ROUTED && StatusCounts(side) ? 2 : 1;
}

// What the last rebuild counted from, while kept: the object records (their
// places and sides among the rest), each unit's status and the battle's
// figures it read; and each hex's count before the cap of 255. Where only
// some units' records or statuses differ now, their old counts come off
// their old hexes and their new ones go onto their new hexes.
struct CountedFrom {
  bool keep = false, valid = false;
  int side = 0, limit = 0;
  uint16_t gameMode = 0;
  int32_t maxX = 0, maxY = 0;
  std::vector<MapObject> places;
  std::vector<uint8_t> statuses;
  std::vector<uint16_t> uncapped = std::vector<uint16_t>(kHexCount);
  // The hexes whose counts the kept rebuilds changed since the counts were
  // last counted afresh (a run), in order; a new run starts afresh.
  uint32_t counting = 1;
  std::vector<uint16_t> changed;
};
static_assert(2 * kMaxUnits <= UINT16_MAX, "a hex's uncapped count fits");
CountedFrom gCounted;

// Whether the counts were kept from a rebuild that read the same battle
// figures: then only the units whose records or statuses changed count
// anew.
bool CountsKept(int side, int limit) {
  const CountedFrom& c = gCounted;
  return c.keep && c.valid && c.side == side && c.limit == limit && c.gameMode == gGameMode && c.maxX == gMaxX &&
         c.maxY == gMaxY;
}

// A new run of kept counts: what the last one changed is forgotten.
void StartCounting() {
  ++gCounted.counting;
  gCounted.changed.clear();
}

// Moves one unit's count from what was noted of it to what it is now.
void Recount(int u, int side) {
  CountedFrom& c = gCounted;
  const MapObject& then = c.places[u];
  const MapObject& now = gLoc[u];
  if (const int n = CountOf(then, c.statuses[u], side)) {
    const int h = then.x * kMapRows + then.y;
    uint16_t& count = c.uncapped[h];
    count = static_cast<uint16_t>(count - n);
    gHexUnitCount[then.x][then.y] = static_cast<uint8_t>(std::min<int>(count, 255));
    c.changed.push_back(static_cast<uint16_t>(h));
  }
  if (const int n = CountOf(now, gUnit[u].status, side)) {
    const int h = now.x * kMapRows + now.y;
    uint16_t& count = c.uncapped[h];
    count = static_cast<uint16_t>(count + n);
    gHexUnitCount[now.x][now.y] = static_cast<uint8_t>(std::min<int>(count, 255));
    c.changed.push_back(static_cast<uint16_t>(h));
  }
  c.places[u] = now;
  c.statuses[u] = gUnit[u].status;
}

// Brings kept counts up to date unit by unit.
void RecountChanged(int side, int limit) {
  CountedFrom& c = gCounted;
  constexpr int kBlock = 64;
  for (int first = 0; first < limit; first += kBlock) {
    const int end = std::min(first + kBlock, limit);
    if (std::memcmp(c.places.data() + first, gLoc + first, sizeof(MapObject) * static_cast<size_t>(end - first)) == 0)
      continue;
    for (int u = first; u < end; ++u)
      if (std::memcmp(&c.places[u], &gLoc[u], sizeof(MapObject)) != 0) Recount(u, side);
  }
  // Where no status counts, a unit whose status alone changed changes no
  // count, and the statuses noted are not read again before the counts are
  // counted afresh (kept counts are for one side and game mode): they are
  // not compared, which would read every unit's record.
  if (!StatusCounts(side)) return;
  // Statuses change seldom: eight at a time are compared at once.
  const uint8_t* const statuses = c.statuses.data();
  int u = 0;
  for (; u + 8 <= limit; u += 8) {
    unsigned differ = 0;
    for (int k = 0; k < 8; ++k) differ |= statuses[u + k] ^ gUnit[u + k].status;
    if (differ == 0) continue;
    for (int k = u; k < u + 8; ++k)
      if (c.statuses[k] != gUnit[k].status) Recount(k, side);
  }
  for (; u < limit; ++u)
    if (c.statuses[u] != gUnit[u].status) Recount(u, side);
}

void NoteCountedFrom(int side, int limit) {
  CountedFrom& c = gCounted;
  if (!c.keep) return;
  c.side = side;
  c.limit = limit;
  c.gameMode = gGameMode;
  c.maxX = gMaxX;
  c.maxY = gMaxY;
  c.places.assign(gLoc, gLoc + limit);
  c.statuses.resize(static_cast<size_t>(limit));
  for (int u = 0; u < limit; ++u) c.statuses[u] = gUnit[u].status;
  c.valid = true;
}

}  // namespace

void KeepHexUnitCount(bool keep) {
  gCounted.keep = keep;
  gCounted.valid = false;
  StartCounting();
}

void NoteHexUnitCountChanged() {
  gCounted.valid = false;
  StartCounting();
}

HexCountMark MarkHexUnitCounts() { return HexCountMark{gCounted.counting, gCounted.changed.size()}; }

bool HexUnitCountsChangedSince(const HexCountMark& mark, size_t most, const uint16_t** hexes, size_t* count) {
  const CountedFrom& c = gCounted;
  if (!c.keep || !c.valid || mark.counting != c.counting || c.changed.size() - mark.changes > most) return false;
  *hexes = c.changed.data() + mark.changes;
  *count = c.changed.size() - mark.changes;
  return true;
}

void RebuildHexUnitCount(int side) {
  const int limit = UnitLoopBound();
  const bool kept = CountsKept(side, limit);
  if (kept) {
    RecountChanged(side, limit);
  } else {
    // Kept counts counted afresh for another side, game mode or map size
    // stay one run with those before: the hexes whose counts that changed
    // are noted. Else a new run starts.
    static std::vector<uint8_t> before;
    const bool sameRun = gCounted.keep && gCounted.valid;
    if (sameRun)
      before.assign(&gHexUnitCount[0][0], &gHexUnitCount[0][0] + kHexCount);
    else
      StartCounting();
    std::memset(gHexUnitCount, 0, sizeof gHexUnitCount);
    if (gCounted.keep) std::fill(gCounted.uncapped.begin(), gCounted.uncapped.end(), 0);
    for (int u = 0; u < limit; ++u) {
      const MapObject& o = gLoc[u];
      const int n = CountOf(o, gUnit[u].status, side);
      if (n == 0) continue;
      uint8_t& count = gHexUnitCount[o.x][o.y];
      count = static_cast<uint8_t>(std::min(count + n, 255));
      if (gCounted.keep) {
        uint16_t& uncapped = gCounted.uncapped[o.x * kMapRows + o.y];
        uncapped = static_cast<uint16_t>(uncapped + n);
      }
    }
    if (sameRun) {
      const uint8_t* const now = &gHexUnitCount[0][0];
      for (int h = 0; h < kHexCount; ++h)
        if (now[h] != before[h]) gCounted.changed.push_back(static_cast<uint16_t>(h));
    }
  }
  UpdateDdTanks();
  // After the amphibious tanks' pictures, which are object records too:
  // counts worked out afresh are noted with the records as the pictures
  // left them (a picture counts nothing); kept ones noted each record
  // they counted, and a picture changed since only counts that unit anew.
  if (!kept) NoteCountedFrom(side, limit);
}
