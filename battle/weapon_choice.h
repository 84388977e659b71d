// Weapon and ammunition choice, shots per turn.
#pragma once
#include <cstdint>

// Adds rounds to the unit's count of rounds fired this turn for the slot
// (4 or more: all four slots).
void CountShotsFired(int16_t unit, int16_t slot, int16_t rounds, int16_t mark);

// The ammunition kind of the round in use.
extern uint8_t gLastAmmoKind;
