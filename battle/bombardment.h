// Fire missions and bombardment.
#pragma once
#include <cstdint>

// Set while the bombardment routines resolve area fire.
extern uint8_t gClusterVolley;
// stand-in: the full rule comes with bombardment
// 1 while a bombardment round is resolved.
extern uint8_t gBombardActive;

// stand-in: the full rule comes with bombardment
// Set while a direct-fire attack on a hex is resolved.
extern uint8_t gDirectHexAttack;

// One round of a weapon slot at a hex.
void BombardHex(int firer, int slot, int x, int y);
