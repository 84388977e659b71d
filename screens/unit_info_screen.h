// The unit information screen.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

// Shows the screen until a key or a mouse button.
void ShowUnitInfoScreen(int16_t unit, int16_t nation);
