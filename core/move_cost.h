// Movement cost and reachable hexes.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with movement
int16_t MoveCost(int16_t x, int16_t y, int16_t unit, int16_t committing);
