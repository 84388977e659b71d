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

// stand-in: the full rule comes with transport
int16_t UnloadCarrier(int16_t, int16_t, int16_t, int16_t, int16_t) { return -1; }
