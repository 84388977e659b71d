#include "battle/destruction.h"

#include "core/units.h"

// stand-in: the full rule comes with unit destruction
void DestroyUnit(int16_t unit, int16_t, int16_t) {
  if (unit < 0 || unit >= kMaxUnits) return;
  gUnit[unit].status = STATUS_DESTROYED;
}

// stand-in: the full rule comes with unit destruction
void SetFootUnitIcon(int16_t) {}
