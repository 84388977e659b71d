// Line of sight and spotting between units.
#pragma once
#include <cstdint>

// Set while the spotting update runs; reaction fire is decided inside it.
extern uint8_t gSpottingBusy;

// Range from spotter to target when the target can be seen, else 999; a
// negative target names the hex (-target, y).
int LosRange(int spotter, int target, int y);
// Hex distance between two units (at their carriers' hexes when carried).
int UnitRange(int a, int b);
int HexRange(int x1, int y1, int x2, int y2);
int VisionRange(int unit);
int UnitEyeHeight(int unit);
// Refreshes what the unit sees and who sees it.
void UpdateSpotting(int16_t unit, int16_t mode, int16_t reaction);
