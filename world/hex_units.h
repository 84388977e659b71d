// Which units stand on a hex, as the battle screens, the computer opponent
// and the rules ask it. Each walks the units in number order and changes
// nothing.
#pragma once
#include <cstdint>

// The lowest-numbered live unit whose map object stands on (x, y), whatever
// its status; -1 when none does or the hex lies outside the map's size.
int16_t UnitAtHex(int x, int y);
// Live units standing on (x, y) whose map object is not hidden. Neither
// counter tests the map's bounds: a hex outside it counts the units whose
// map object holds that position.
int CountUnitsAtHex(int x, int y);
// Live units standing on (x, y), hidden or not.
int CountAllUnitsAtHex(int x, int y);
