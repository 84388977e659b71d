// The pass that closes each side's phase.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with the end of phase
void BailOutCrew(int16_t unit, int16_t mode, int16_t chance);
// stand-in: the full rule comes with the end of phase
// True for the engineer classes.
bool IsEngineer(int16_t unit);
