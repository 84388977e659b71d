// The ally and captured nation screen.
#pragma once
#include <cstdint>

// The nation now set for the side: the picked one after CONTINUE, the one
// at entry after EXIT; -1, without the screen, for a side other than 0 or 1.
// Also toggles gCapturedMode, which the purchase screen clears.
int16_t AllyScreen(int16_t side);
