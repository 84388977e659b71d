#include "battle/move_step.h"

#include "core/hexgeom.h"
#include "core/map_objects.h"
#include "core/units.h"

// stand-in: the full rule comes with the movement step
MoveUndoRecord gMoveUndo = {-1};

// stand-in: the full rule comes with the movement step
uint8_t MoveUnitStep(int16_t x, int16_t y, int16_t unit, int16_t, int16_t, int16_t, int16_t) {
  if (unit < 0 || unit >= kMaxUnits || IsOffMap(x, y)) return 0;
  PlaceObject(unit, x, y);
  return 1;
}
