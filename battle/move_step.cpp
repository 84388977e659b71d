#include "battle/move_step.h"

MoveUndoRecord gMoveUndo;
int16_t gBogDivisor = 60;
