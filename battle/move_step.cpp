#include "battle/move_step.h"

#include "core/hexgeom.h"
#include "core/map_objects.h"
#include "core/scenario.h"
#include "core/units.h"

// stand-in: the full rule comes with the movement step
MoveUndoRecord gMoveUndo = {-1};

// stand-in: the full rule comes with the movement step (the objective flag
// is not redrawn here)
void CaptureObjectiveAtUnit(int16_t unit) {
  if (unit < 0 || unit >= gUnitCount || unit >= kMaxUnits) return;
  const MapObject& o = gLoc[unit];
  if (o.x < 0 || o.y < 0) return;
  const uint8_t side = gUnit[unit].side;
  for (int i = 0; i < kObjectiveCount; ++i) {
    if (gScenario.objectiveX[i] == o.x && gScenario.objectiveY[i] == o.y && gScenario.objectiveOwner[i] != side)
      gScenario.objectiveOwner[i] = side;
  }
}

// stand-in: the full rule comes with the movement step
uint8_t MoveUnitStep(int16_t x, int16_t y, int16_t unit, int16_t, int16_t, int16_t, int16_t) {
  if (unit < 0 || unit >= kMaxUnits || IsOffMap(x, y)) return 0;
  PlaceObject(unit, x, y);
  return 1;
}
