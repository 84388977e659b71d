#include "battle/destruction.h"

#include "core/map_objects.h"
#include "core/units.h"

// stand-in: the full rule comes with destruction and wrecks (no ammunition
// explosion, helicopter crash, kill credit or formation bookkeeping)
void DestroyUnit(int16_t unit, int16_t withCargo, int16_t killer) {
  (void)killer;
  if (unit < 0 || unit >= kMaxUnits) return;
  gUnit[unit].targetX = 255;
  gUnit[unit].targetY = 255;
  gUnit[unit].order = ORDER_NONE;
  int16_t current = unit;
  // Each unit is destroyed once, so the walk ends even on a damaged chain.
  while (current >= 0 && current < gUnitCount && current < kMaxUnits && gUnit[current].inUse &&
         gUnit[current].status < STATUS_DESTROYED) {
    UnitRecord& u = gUnit[current];
    u.hexesMoved = 0;
    u.menLost = static_cast<uint8_t>(u.menLost + u.men);
    u.men = 0;
    u.status = STATUS_DESTROYED;
    u.damage = u.cost;
    gLoc[current].hidden = 0;
    const int16_t next = u.passenger;
    u.passenger = -1;
    if (!u.squadFlag && !u.aircraft) RemoveObject(current);
    RemoveObject(static_cast<int16_t>(LOC_UNIT_FLAGS + current));
    if (next >= 0 && next < gUnitCount && next < kMaxUnits && gUnit[next].inUse) gUnit[next].carriedBy = -1;
    if (!withCargo) break;
    current = next;
  }
}

// stand-in: the full rule comes with destruction and wrecks
void SetFootUnitIcon(int16_t unit) {
  (void)unit;  // icons are not refreshed yet
}
