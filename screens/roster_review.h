// The after-battle looks at the forces: a side's unit roster and the review
// of the end-of-battle positions.
#pragma once
#include <cstdint>

// The roster of the side's units; returns when the player leaves it, with
// the unit chosen (selectable 1), else -1.
int16_t UnitRosterScreen(int side, int selectable);
// The end-of-battle positions of both sides; returns when the player
// leaves it.
void ReviewMapScreen();
