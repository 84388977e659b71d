// The change unit menu: a unit replaced by another type of its nation.
#pragma once
#include <cstdint>

// Returns when the player presses Exit.
void ChangeUnitScreen(int16_t unit);
