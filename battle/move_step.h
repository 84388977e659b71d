// The unit movement step and its companions.
#pragma once
#include <cstdint>

// The orders screen's undo of the last move: events that reveal something
// set its unit to -1 so the move cannot be taken back.
struct MoveUndoRecord {
  int16_t unit;
};
extern MoveUndoRecord gMoveUndo;

// Every objective on the unit's hex that another side owns passes to the
// unit's side.
void CaptureObjectiveAtUnit(int16_t unit);

// stand-in: the full rule comes with the movement step
uint8_t MoveUnitStep(int16_t x, int16_t y, int16_t unit, int16_t tries, int16_t updateSpotting,
                     int16_t ignoreHold, int16_t reversing);
