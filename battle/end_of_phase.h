// The pass that closes each side's phase.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with the end of phase
void BailOutCrew(int16_t unit, int16_t mode, int16_t chance);
// stand-in: the full rule comes with the end of phase
// A crew re-mans its abandoned vehicle; the vehicle, or -1 when nothing was
// re-manned.
int16_t RemountCrew(int16_t vehicle, int16_t crew, int16_t range);
// stand-in: the full rule comes with the end of phase
// True for the engineer classes.
bool IsEngineer(int16_t unit);
