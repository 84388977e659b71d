// The purchase screen of a human side.
#pragma once
#include <cstdint>

// 1 when the purchase stands, 0 when the player left with EXIT. On return
// the side's nation is the one it had at entry.
bool PurchaseScreen(int16_t side);
