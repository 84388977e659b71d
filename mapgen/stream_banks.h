// Bank ground beside a stream hex: the stream builder and the generator's
// stream passes paint it.
#pragma once
#include <cstdint>

// Each of the six neighbours of (x, y) inside the map (column 0 excepted)
// that is not open water takes, by chance of the streams level, a base
// tile of terrainClass: marsh sinks to -2 and becomes swamp, rough becomes
// rough. A neighbour without a stream loses its stream-layer tile.
void SprayBankClass(int16_t x, int16_t y, int16_t terrainClass, int16_t marshClass, int16_t roughClass);
