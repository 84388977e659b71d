// Settlements of a generated map, built on the road network: city squares
// of street grids, a town, and clusters of houses along the roads. The map
// edit screen places single buildings and city grids with the same
// routines. Building flags and heights are settled afterwards by
// LevelLargeBuildingSites.
#pragma once
#include <cstdint>

// kind 0..6: a building of several hexes of that kind (0 and 4..6 stone
// blocks, 1 any but wooden, 2 wooden, 3 stone); 7 a single house of frames
// 0..23, 8 of frames 0..29, 9 of frames 30..99, kStoneHouseKind a single
// stone house (frames 0..11), any other higher kind as 7. A house type
// locked by the editor is used unless it would make a building that is to
// be stone a wooden one. Only hexes inside the map are ever written.
constexpr int16_t kStoneHouseKind = 11;
void PlaceHouse(int16_t x, int16_t y, int16_t kind);
// City paving on one hex; road, rail and stream hexes keep theirs.
void PaveCityHex(int16_t x, int16_t y);
// True when no hex of the square x +- (r + 1), y +- (r + 1) inside the
// border ring lies below ground.
bool IsDryArea(int16_t x, int16_t y, int16_t r);
// One city square of half-size `size` around (x, y): streets on every tenth
// row and column, houses between them, paving.
void BuildCityGrid(int16_t x, int16_t y, int16_t size);

void BuildCity(int16_t urbanisation);
void BuildTown();
void PlaceHouseClusters(int16_t urbanisation);
