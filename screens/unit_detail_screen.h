// The unit detail screen.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

// 1 when the unit's flight level changed.
uint8_t UnitDetailScreen(int16_t unit);
