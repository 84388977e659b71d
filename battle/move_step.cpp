#include "battle/move_step.h"

// stand-in: the full rule comes with the movement step
MoveUndoRecord gMoveUndo = {-1};
