// The heights derived from the tiles: water depth, the shore ring round
// every body of water, stream mouths, the obstacle heights of buildings;
// the beach strip of landing maps; and the generator's last height pass,
// which scatters fords over deep streams. Run after every change of
// terrain, together with LevelLargeBuildingSites.
#pragma once
#include <cstdint>

// Whole map. Water hexes get fresh random tiles on every call; the shore
// does not widen when the call is repeated.
void RecomputeHexHeights();
// The stream-mouth tile with the same piece as a stream tile.
int16_t StreamMouthTile(int16_t tile);
// Half the map becomes open sea behind a beach: side < 0 puts the sea on
// the side the assault comes from, 0 the west half, > 0 the east half.
// Leaves gBeach 1 and gWideRiver 0.
void MakeBeachStrip(int16_t side);
// The generator's last pass over heights.
void FinalTerrainPass();

// The shore class of this map's water and the beach class of its landing
// strip, by season, location and jungle.
int ShoreClass();
int BeachClass();
