// The headquarters menu of a formation.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

// Returns the formation shown last; a picked unit is left in gHqMenuUnit.
int16_t HqMenu(int16_t formation);
