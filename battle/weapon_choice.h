// Weapon and ammunition choice, shots per turn.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with the weapon choice
void CountShotsFired(int16_t unit, int16_t slot, int16_t rounds, int16_t mark);
