// One movement step of a unit.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with the movement step
uint8_t MoveUnitStep(int16_t x, int16_t y, int16_t unit, int16_t tries, int16_t updateSpotting,
                     int16_t ignoreHold, int16_t reversing);
