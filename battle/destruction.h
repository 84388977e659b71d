// Unit destruction and wrecks.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with unit destruction
void DestroyUnit(int16_t unit, int16_t withCargo, int16_t killer);
// stand-in: the full rule comes with unit destruction
void SetFootUnitIcon(int16_t unit);
