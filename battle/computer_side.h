// Battle routines for the computer side.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with the computer-side routines
// Serves the pending window messages, then the option keys.
void BattleHotkeys();
// stand-in: the full rule comes with the computer-side routines
// The least UnitRange to a live enemy that is on the map and Ready or
// Pinned; 999 when there is none.
uint16_t NearestEnemyDistance(int unit);
