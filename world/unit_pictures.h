// Pictures the battle screens choose for nations and units.
#pragma once
#include <cstdint>

// Sprite of a nation's picture: kind 2 the unit flag, kind 3 the objective
// flag; nation 100 the flag of side 1 when both sides share a nation.
int16_t NationPicture(int nation, int kind);
// Swaps amphibious tanks between their swimming and driving icons.
void UpdateDdTanks();
