#include "world/map_objects.h"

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

int RestackHex(int16_t x, int16_t y) {
  if (IsOffMap(x, y)) return 0;
  const int limit = gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits;
  // The units on the hex, in unit order; the map objects are the short
  // records, so their hexes are looked at first.
  int16_t on[kMaxUnits];
  int count = 0;
  for (int u = 0; u < limit; ++u) {
    if (gLoc[u].x == x && gLoc[u].y == y && gUnit[u].inUse) on[count++] = static_cast<int16_t>(u);
  }
  for (int position = 0; position < count; ++position) {
    gLoc[on[position]].stackPosition = static_cast<uint8_t>(position);
    gLoc[on[position]].stackCount = static_cast<uint8_t>(count);
  }
  return count;
}

void PlaceObject(int16_t n, int16_t x, int16_t y) {
  if (n < 0 || n >= kMapObjectCount) return;
  MapObject& o = gLoc[n];
  const int16_t oldX = o.x, oldY = o.y;
  o.x = x;
  o.y = y;
  RestackHex(x, y);
  RestackHex(oldX, oldY);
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
