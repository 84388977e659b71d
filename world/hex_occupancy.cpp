#include "world/hex_occupancy.h"

#include <cstring>
#include <vector>

#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/map_state.h"
#include "world/scenario.h"
#include "world/units.h"

uint8_t gHexUnitCount[kMapColumns][kMapRows];

namespace {

// What the last rebuild counted from, while kept: the object records (their
// places and sides among the rest), each unit's status and the battle's
// figures it read. Equal now, the counts stand as they were.
struct CountedFrom {
  bool keep = false, valid = false;
  int side = 0, limit = 0;
  uint16_t gameMode = 0;
  int32_t maxX = 0, maxY = 0;
  std::vector<MapObject> places;
  std::vector<uint8_t> statuses;
};
CountedFrom gCounted;

bool CountsStand(int side, int limit) {
  const CountedFrom& c = gCounted;
  if (!c.keep || !c.valid || c.side != side || c.limit != limit || c.gameMode != gGameMode || c.maxX != gMaxX ||
      c.maxY != gMaxY)
    return false;
  if (std::memcmp(c.places.data(), gLoc, sizeof(MapObject) * static_cast<size_t>(limit)) != 0) return false;
  for (int u = 0; u < limit; ++u)
    if (c.statuses[u] != gUnit[u].status) return false;
  return true;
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
}

void NoteHexUnitCountChanged() { gCounted.valid = false; }

void RebuildHexUnitCount(int side) {
  const int limit = UnitLoopBound();
  const bool stand = CountsStand(side, limit);
  if (!stand) {
    std::memset(gHexUnitCount, 0, sizeof gHexUnitCount);
    for (int u = 0; u < limit; ++u) {
      const MapObject& o = gLoc[u];
      // A saved map size may exceed the storage; the storage bounds hold.
      if (IsOffMap(o.x, o.y) || !InMapStorage(o.x, o.y)) continue;
      uint8_t& count = gHexUnitCount[o.x][o.y];
      if (count < 255) ++count;
      if (o.side == side && gUnit[u].status > STATUS_ROUTED && gGameMode == side && count < 255) ++count;
    }
  }
  UpdateDdTanks();
  // After the amphibious tanks' pictures, which are object records too: a
  // rebuild that changed none of them finds the records as noted. Counts
  // that stood were counted from what is noted already; a picture changed
  // since only makes the next rebuild count afresh.
  if (!stand) NoteCountedFrom(side, limit);
}
