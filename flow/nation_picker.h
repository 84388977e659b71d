// The nation picker.
#pragma once
#include <cstdint>

// Runs the picker for side 0 or 1; returns the side's nation afterwards
// (0, without the screen, for any other side).
uint16_t PickNationScreen(int16_t side);
