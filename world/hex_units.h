// Which unit stands on a hex, as the battle screens and the rules ask it.
#pragma once
#include <cstdint>

// The lowest-numbered live unit whose map object stands on (x, y), whatever
// its status; -1 when none does or the hex lies outside the map's size.
int16_t UnitAtHex(int x, int y);
