// The ally and captured nation screen.
#pragma once
#include <cstdint>

// The nation now set for the side: the picked one after CONTINUE, the one
// at entry after EXIT.
int16_t AllyScreen(int16_t side);
