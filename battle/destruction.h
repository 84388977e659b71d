// Unit destruction and wrecks.
#pragma once
#include <cstdint>

// Destroys the unit and, with withCargo, every unit down its carrier chain;
// killer is credited with the kill (-1 none).
void DestroyUnit(int16_t unit, int16_t withCargo, int16_t killer);
// The icon sprites of a foot unit, team or gun from its men.
void SetFootUnitIcon(int16_t unit);
