// The generator variables and location switches that the map passes read.
// The generator sets them for each map it makes; the map edit screen and
// the map generator screen set them by hand.
#pragma once
#include <cstdint>

extern int16_t gJungle;    // 1 when the battle's ground type is jungle
extern int16_t gGenRough;  // rough level of the hills
extern uint8_t gArid;      // the location's ground is arid
extern uint8_t gSavannah;  // the location's grass is savannah
