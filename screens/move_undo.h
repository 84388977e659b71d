// The one-unit undo record of the map screens.
#pragma once
#include <cstdint>

// unit, x, y, moves used, status, hexes moved, hull bearing, turret bearing.
struct UndoRecord {
  int16_t unit = -1, x = -1, y = -1, movesUsed = 0, status = 0, hexesMoved = 0, hullBearing = 0,
          turretBearing = 0;
};
extern UndoRecord gUndoRecord;

// Notes the unit's hex and movement state, then refreshes what it sees.
void RememberUndoState(int unit);
// Puts the recorded unit back as it was noted. Nothing happens once the
// rules have let the player learn something since (a hidden enemy seen, a
// shot fired: they clear the move record), so an undo never takes back what
// was revealed.
void UndoLastMove();
