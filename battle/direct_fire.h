// Direct fire.
#pragma once
#include <cstdint>

// Range in hexes of the shot being resolved (99 for artillery and blasts).
extern int16_t gShotRange;
