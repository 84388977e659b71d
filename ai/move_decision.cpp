#include "ai/move_decision.h"

uint8_t UnitMoveDecision(int) { return 0; }
