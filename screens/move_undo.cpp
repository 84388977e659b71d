/*
 * Saves and restores one unit's hex and movement state for a single undo. RememberUndoState fills
 * gUndoRecord and sets gMoveUndo.unit; UndoLastMove acts only while gMoveUndo.unit still names the
 * recorded unit, so anything that resets that field turns the undo off.
 */
#include "screens/move_undo.h"

#include "battle/line_of_sight.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "ui/map_view.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

UndoRecord gUndoRecord;

void RememberUndoState(int unit) {
  if (!InUnitRange(unit)) return;
  const UnitRecord& u = gUnit[unit];
  gUndoRecord = UndoRecord{static_cast<int16_t>(unit),
                           gLoc[unit].x,
                           gLoc[unit].y,
                           u.movesUsed,
                           u.status,
                           u.hexesMoved,
                           u.hullBearing,
                           u.turretBearing};
  UpdateSpotting(unit, SPOT_REFRESH, 1);
  gMoveUndo.unit = static_cast<int16_t>(unit);
}

void UndoLastMove() {
  const int unit = gUndoRecord.unit;
  // The record must still belong to the unit the move record names.
  if (!InUnitRange(unit) || gMoveUndo.unit != unit) return;
  const UndoRecord r = gUndoRecord;
  PlaceObject(static_cast<int16_t>(unit), r.x, r.y);
  UnitRecord& u = gUnit[unit];
  u.status = static_cast<uint8_t>(r.status);
  u.movesUsed = static_cast<uint8_t>(r.movesUsed);
  u.hexesMoved = static_cast<uint8_t>(r.hexesMoved);
  u.hullBearing = r.hullBearing;
  u.turretBearing = r.turretBearing;
  gCursorX = r.x;
  gCursorY = r.y;
  // Reachable hexes are worked out again from the restored hex and moves used.
  ReachableHexes(static_cast<int16_t>(unit));
  CentreViewOn(r.x, r.y, 0, gCurrentSide);
}
