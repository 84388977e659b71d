#include "battle/destruction.h"

#include "core/map_objects.h"
#include "core/units.h"

// stand-in: the full rule comes with unit destruction
void DestroyUnit(int16_t unit, int16_t, int16_t) {
  if (unit < 0 || unit >= kMaxUnits) return;
  UnitRecord& u = gUnit[unit];
  u.menLost = static_cast<uint8_t>(u.menLost + u.men);
  u.men = 0;
  u.status = STATUS_DESTROYED;
  gLoc[unit].hidden = 0;
}

// stand-in: the full rule comes with unit destruction
void SetFootUnitIcon(int16_t) {}
