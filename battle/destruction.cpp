#include "battle/destruction.h"

#include "battle/unit_refs.h"
#include "core/map_objects.h"
#include "core/units.h"

// stand-in: the full rule comes with unit destruction and wrecks
void DestroyUnit(int16_t unit, int16_t withCargo, int16_t killer) {
  (void)withCargo;
  (void)killer;
  if (!IsUnitRef(unit)) return;
  gUnit[unit].status = STATUS_DESTROYED;
  gUnit[unit].men = 0;
  gLoc[unit].hidden = 0;
}
