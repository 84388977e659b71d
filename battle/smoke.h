// Smoke on the map.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with smoke
void AddSmoke(int16_t x, int16_t y, int16_t amount);
