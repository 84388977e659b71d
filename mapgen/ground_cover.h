// The ground-cover passes of the map generator: random walks of grass,
// meadow, lakes, marsh and mud; fields and grass patches with tree lines
// along their edges; orchards; and woods with their forest floor.
#pragma once
#include <cstdint>

void GrassWalks(int16_t length);
void MeadowWalks(int16_t length);
void LakeWalks(int16_t length);
void MarshWalks(int16_t length);
void MudWalks(int16_t mud);

// No hex of the square x +- (r + 1), y +- (r + 1) is water, city or holds
// an overlay tile.
bool IsPatchSiteFree(int x, int y, int r);
void LayFieldsAndPatches(int16_t grass);
void FieldTreeLines(int x, int y, int r);
void LayTreeLine(int x, int y, int direction);
void PlantOrchards(int16_t orchards);
void PlantWoods(int16_t trees);
void PaintWoodFloor(int x, int y);

// A random tree overlay tile of a terrain class (tree frames count from 0).
int16_t TreeTile(int treeClass);
