// Blast and terrain damage.
#pragma once
#include <cstdint>

// Crater, building damage or a falling bridge for a blast value.
void DamageHex(int x, int y, int blast);
