#include "core/move_cost.h"

#include "core/hexgeom.h"

// stand-in: the full rule comes with movement
int16_t MoveCost(int16_t x, int16_t y, int16_t, int16_t) { return IsOffMap(x, y) ? 19999 : 1; }
