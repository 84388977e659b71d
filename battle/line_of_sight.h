// Line of sight and spotting.
#pragma once
#include <cstdint>

// Refreshes what the unit sees and who sees it.
void UpdateSpotting(int16_t unit, int16_t mode, int16_t reaction);
