#include "core/transport.h"

#include "core/map_objects.h"
#include "core/units.h"
#include "mapgen/map_data.h"

bool IsHelicopterUnitClass(uint8_t unitClass) {
  switch (unitClass) {
    case 53:
    case 203:
    case 204:
    case 205:
    case 221:
    case 222:
      return true;
    default:
      return false;
  }
}

void SetHelicopterAltitude(int16_t unit, uint8_t takeOff) {
  if (unit < 0 || unit >= kMaxUnits) return;
  UnitRecord& u = gUnit[unit];
  if (!IsHelicopterUnitClass(u.unitClass)) return;
  MapObject& o = gLoc[unit];
  // The map size comes from a saved file; the hex records stop at 160 x 200
  // whatever it says.
  if (o.x < 0 || o.y < 0 || o.x >= gMaxX || o.y >= gMaxY) return;
  if (o.x >= kMapColumns || o.y >= kMapRows) return;
  const HexRecord& hex = gBlock[o.x][o.y];
  const int ground = hex.height > hex.obstacle ? hex.height : hex.obstacle;
  if (u.flightState == 0) {
    if (takeOff) {
      o.altitude = static_cast<int16_t>(ground + 9);
      u.flightState = 1;
      u.movesUsed = static_cast<uint8_t>(u.movesUsed + u.speed / 2);
    } else {
      o.altitude = static_cast<int16_t>(ground + 3);
    }
  } else if (u.flightState == 1) {
    o.altitude = static_cast<int16_t>(ground + 9);
  } else {
    o.altitude = 250;
  }
}

namespace {

bool LiveUnit(int16_t u) { return u >= 0 && u < kMaxUnits && u < gUnitCount && gUnit[u].inUse; }

}  // namespace

// stand-in: the full rule comes with transport: loading and unloading
int16_t UnloadCarrier(int16_t carrier, int16_t updateSpotting, int16_t hitStrength,
                      int16_t hitSecond, int16_t firer) {
  (void)updateSpotting;
  (void)hitStrength;
  (void)hitSecond;
  (void)firer;
  if (!LiveUnit(carrier)) return -1;
  int16_t last = -1;
  int16_t next = gUnit[carrier].passenger;
  // A chain is never longer than the table; a damaged one ends the walk.
  for (int guard = 0; LiveUnit(next) && guard < kMaxUnits; ++guard) {
    UnitRecord& p = gUnit[next];
    const int16_t after = p.passenger;
    p.carriedBy = -1;
    p.passenger = -1;
    gLoc[next].hidden = gLoc[carrier].hidden;
    PlaceObject(next, gLoc[carrier].x, gLoc[carrier].y);
    last = next;
    next = after;
  }
  gUnit[carrier].passenger = -1;
  return last;
}

// stand-in: the full rule comes with transport: loading and unloading
int16_t LoadPassenger(int16_t carrier, int16_t passenger) {
  if (!LiveUnit(carrier) || !LiveUnit(passenger) || carrier == passenger) return -1;
  if (gUnit[passenger].carriedBy >= 0 || gUnit[passenger].passenger >= 0) return -3;
  const int16_t head = gUnit[carrier].passenger;
  gUnit[passenger].passenger = head;
  if (LiveUnit(head)) gUnit[head].carriedBy = passenger;
  gUnit[passenger].carriedBy = carrier;
  gUnit[carrier].passenger = passenger;
  gUnit[passenger].order = ORDER_NONE;
  gLoc[passenger].hidden = 1;
  RemoveObject(passenger);
  return carrier;
}
