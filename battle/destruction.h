// Units put out of action: destruction and wrecks.
#pragma once
#include <cstdint>

// Destroys the unit (0..999) and, with withCargo set, every unit it carries;
// killer is the unit credited with the kill, -1 none.
void DestroyUnit(int16_t unit, int16_t withCargo, int16_t killer);
