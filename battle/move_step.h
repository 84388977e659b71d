// The movement step of one unit.
#pragma once
#include <cstdint>

// The orders screen's last-move undo record; a unit index of -1 means the
// last move can no longer be taken back.
struct MoveUndoRecord {
  int16_t unit;
};
extern MoveUndoRecord gMoveUndo;
