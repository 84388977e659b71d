// Building sites: which hexes the building tiles of the paved layer cover,
// the building flags and obstacle heights that follow from them, and the
// levelling of the ground under each building. Run after every change of
// terrain, together with RecomputeHexHeights.
#pragma once
#include <cstdint>

// Whole map.
void LevelLargeBuildingSites();

// The 12 cells a building piece covers, three rows of four from the tile's
// hex (bit c = cell c; cells 4..7 lie one column west on an even row); 0
// for a piece number of 60 or more, which covers nothing.
uint16_t BuildingPieceFootprint(int piece);

// The building piece whose footprint covers the hex: the first, in the
// order LevelLargeBuildingSites scans, of the building tiles up to four
// columns west and two rows north of it. -1 for none; a single house is
// piece 59.
int BuildingPieceAt(int x, int y);
