#include "battle/penetration.h"

#include "core/map_objects.h"
#include "core/units.h"

// stand-in: the full rule comes with penetration and armour
uint8_t gBlastNearMiss = 0;

// stand-in: the full rule comes with penetration and armour
void ResolvePenetration(int, int, int, int, int, int) {}

// stand-in: the full rule comes with penetration and armour
void PlaceWreck(int unit, int sprite, int) {
  if (unit < 0 || unit >= kMaxUnits) return;
  const int16_t n = static_cast<int16_t>(LOC_WRECKS + unit);
  MapObject& w = gLoc[n];
  w.icon = static_cast<int16_t>(sprite);
  w.turretIcon = static_cast<int16_t>(sprite);
  w.facing = 5;
  w.turretFacing = 5;
  w.hidden = 0;
  PlaceObject(n, gLoc[unit].x, gLoc[unit].y);
  w.side = 2;
}
