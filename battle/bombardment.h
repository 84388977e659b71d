// Fire missions and bombardment.
#pragma once
#include <cstdint>

// Set while the bombardment routines resolve area fire.
extern uint8_t gClusterVolley;

// One round of a weapon slot at a hex.
void BombardHex(int firer, int slot, int x, int y);
