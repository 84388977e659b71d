// Direct fire.
#pragma once
#include <cstdint>

// Range in hexes of the shot being resolved (99 for artillery and blasts).
extern int16_t gShotRange;

// Takes one round of the kind from the slot.
void SpendRound(int unit, int slot, int kind);
// The start hex of a shot from beyond the map edge.
void OffMapTargetHex(int unit, int16_t* x, int16_t* y);
// Random single steps from a hex on the map, kept inside the map.
void ScatterHex(int steps, int x, int y, int16_t* outX, int16_t* outY);
