// The roster of one side's units.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

// Returns the unit chosen (selectable 1), else -1.
int16_t UnitRosterScreen(int16_t side, uint8_t selectable);
