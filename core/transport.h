// Units riding in other units: helicopter flight levels.
#pragma once
#include <cstdint>

// Helicopter classes: 53, 203, 204, 205, 221, 222.
bool IsHelicopterUnitClass(uint8_t unitClass);
// For a helicopter standing on the map: its map object's altitude from its
// flight level (landed: the higher of the hex's height and obstacle height + 3, low + 9, high 250).
// With takeOff a landed helicopter rises to low flight and pays half its speed in moves.
void SetHelicopterAltitude(int16_t unit, uint8_t takeOff);

// stand-in: the full rule comes with transport
int16_t UnloadCarrier(int16_t carrier, int16_t updateSpotting, int16_t strength, int16_t second,
                      int16_t firer);
