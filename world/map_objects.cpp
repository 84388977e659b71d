#include "world/map_objects.h"

#include <cstddef>
#include <cstring>

#include "world/hexgeom.h"
#include "world/event_stream.h"
#include "world/units.h"

MapObject gLoc[kMapObjectCount];
HelicopterAltitudeFn gHelicopterAltitude = nullptr;

namespace {

struct StartUp {
  StartUp() { ClearMapObjects(); }
};
const StartUp gStartUp;

}  // namespace

void ClearMapObjects() {
  for (MapObject& o : gLoc) {
    o.x = -1;
    o.y = -1;
    o.stackPosition = 0;
    o.stackCount = 1;
  }
}

int StackCount(const MapObject& object) { return object.stackCount == 0 ? 1 : object.stackCount; }

namespace {

// A hex's place as the first four bytes of a map object hold it.
uint32_t PlaceKey(int16_t x, int16_t y) {
  const int16_t place[2] = {x, y};
  uint32_t key;
  std::memcpy(&key, place, sizeof key);
  return key;
}

// RestackHex of two hexes in one pass over the units (a move restacks the
// hex left and the hex entered); the second may be the first. Returns the
// first hex's count.
int RestackHexes(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  static_assert(offsetof(MapObject, x) == 0 && offsetof(MapObject, y) == 2);
  const bool first = !IsOffMap(x0, y0);
  const bool second = !IsOffMap(x1, y1) && (x1 != x0 || y1 != y0);
  if (!first && !second) return 0;
  // A hex not restacked takes the other's place, so that its units count
  // only for the other.
  const uint32_t key0 = first ? PlaceKey(x0, y0) : PlaceKey(x1, y1);
  const uint32_t key1 = second ? PlaceKey(x1, y1) : key0;
  const int limit = gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits;
  // The units on each hex, in unit order; the map objects are the short
  // records, so their hexes are looked at first.
  int16_t on[2][kMaxUnits];
  int count[2] = {0, 0};
  for (int u = 0; u < limit; ++u) {
    uint32_t place;
    std::memcpy(&place, &gLoc[u], sizeof place);
    if (place != key0 && place != key1) continue;
    if (!gUnit[u].inUse) continue;
    const int hex = first && place == key0 ? 0 : 1;
    on[hex][count[hex]++] = static_cast<int16_t>(u);
  }
  for (int hex = 0; hex < 2; ++hex)
    for (int position = 0; position < count[hex]; ++position) {
      gLoc[on[hex][position]].stackPosition = static_cast<uint8_t>(position);
      gLoc[on[hex][position]].stackCount = static_cast<uint8_t>(count[hex]);
    }
  return count[0];
}

}  // namespace

int RestackHex(int16_t x, int16_t y) { return RestackHexes(x, y, x, y); }

void PlaceObject(int16_t n, int16_t x, int16_t y) {
  if (n < 0 || n >= kMapObjectCount) return;
  MapObject& o = gLoc[n];
  const int16_t oldX = o.x, oldY = o.y;
  o.x = x;
  o.y = y;
  RestackHexes(x, y, oldX, oldY);
  // A replay of the turn moves the object only through these events.
  RecordEvent(REC_OBJECT, {n});
  if (n < kMaxUnits && gUnit[n].status < STATUS_ABANDONED) {
    MapObject& flag = gLoc[LOC_UNIT_FLAGS + n];
    flag.x = x;
    flag.y = y;
    flag.hidden = o.hidden;
    flag.side = o.side;
    // The altitude follows the flight level; moving a landed helicopter
    // does not make it take off.
    if (gHelicopterAltitude) gHelicopterAltitude(n, 0);
    RecordEvent(REC_OBJECT, {LOC_UNIT_FLAGS + n});
  }
}

void RemoveObject(int16_t n) { PlaceObject(n, -1, -1); }
