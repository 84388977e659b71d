// Where one computer-controlled unit goes next, and its step there.
#pragma once
#include <cstdint>

// 1 when the unit made at least one step (the decision may be repeated).
uint8_t UnitMoveDecision(int unit);
