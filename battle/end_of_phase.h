// The pass that closes each side's phase, and the unit services it owns.
#pragma once
#include <cstdint>

// The crew leaves its vehicle or gun and becomes a unit of its own.
void BailOutCrew(int16_t unit, int16_t mode, int16_t chance);
// True for the engineer classes.
bool IsEngineer(int16_t unit);
