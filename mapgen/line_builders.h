// Line builders: lines of pieces laid hex by hex between two hexes.
#pragma once
#include <cstdint>

// stand-in: the full builder comes with the line builders
int LayStream(int x0, int y0, int x1, int y1, int last);
// Bank ground of a class on the six neighbours of a stream hex.
void SprayBankClass(int x, int y, int bankClass, int marshClass, int roughClass);
// stand-in: the full pass comes with the line builders
void RetilePavedRoads();
