// The review of the end-of-battle positions, and the end-of-battle clean-up.
#pragma once
#include <cstdint>

// The end-of-battle positions of both sides; returns when the player
// leaves it.
void ReviewMapScreen();
// Takes the side's crews and destroyed units off the map and resets their
// orders.
void ClearCrewsAndLosses(int16_t side);
// The next unit in use after the given one (wrap 1: from the start again);
// -1 when there is none.
int16_t NextUnitInUse(int16_t unit, uint8_t wrap);
