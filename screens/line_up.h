// Before a battle: which map edge each side starts from, and the two sides
// lined up in one column at their edges, facing the enemy, ready to deploy.
// Also the one-unit undo record of the map screens.
#pragma once
#include <cstdint>

// The undo record: unit, x, y, moves used, status, hexes moved, hull
// bearing, turret bearing. Unit -1 until something is recorded.
extern int16_t gUndoRecord[8];

// Home edges from the pair of nations, unless the designer locked them.
void AssignHomeEdges();
// Lines up both sides at their home edges. `side` (0, 1, or -1 for both)
// chooses, in the scenario editor, which side is offered landing craft.
void LineUpSides(int16_t side);
// Lines up one side of a user-campaign battle: fixed auxiliaries return to
// their stored hexes, destroyed core units stay off the map.
void LineUpUserCampaignSides(int side);
// Notes the unit's hex and movement state for UndoLastMove; a unit number
// outside the unit count is ignored.
void RememberUndoState(int unit);
// Puts the recorded unit back where and as it was (its icon facings stay);
// nothing once the rules have revealed something since it was noted.
void UndoLastMove();
