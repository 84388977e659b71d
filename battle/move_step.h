// The movement step of one unit.
#pragma once
#include <cstdint>

// The orders screen's last-move undo record; a unit index of -1 means the
// last move can no longer be taken back.
struct MoveUndoRecord {
  int16_t unit;
};
extern MoveUndoRecord gMoveUndo;

// stand-in: the full rule comes with the movement step
uint8_t MoveUnitStep(int16_t x, int16_t y, int16_t unit, int16_t tries, int16_t updateSpotting,
                     int16_t ignoreHold, int16_t reversing);
