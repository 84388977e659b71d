// The computer opponent's artillery answering noise on the map.
#pragma once
#include <cstdint>

// When the side opposing `side` is the computer's, its guns in range may be
// ordered to bombard hex (x, y), with `chance` percent for the first.
void ComputerBombardHex(int x, int y, int chance, int side);
