// Line of sight and spotting.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with line of sight
int16_t UnitRange(int16_t from, int16_t to);
