// Units riding in other units: helicopter flight levels.
#pragma once
#include <cstdint>

// Helicopter classes: 53, 203, 204, 205, 221, 222.
bool IsHelicopterUnitClass(uint8_t unitClass);
// For a helicopter standing on the map: its map object's altitude from its
// flight level (landed: the higher of the hex's height and obstacle height + 3, low + 9, high 250).
// With takeOff a landed helicopter rises to low flight and pays half its speed in moves.
void SetHelicopterAltitude(int16_t unit, uint8_t takeOff);

// Unloads the carrier's passengers onto its hex; the last unit unloaded, -1
// none, -2 deep water, -3 a helicopter over forbidden ground.
int16_t UnloadCarrier(int16_t carrier, int16_t updateSpotting, int16_t hitStrength,
                      int16_t hitSecond, int16_t firer);
// Loads the passenger at the head of the carrier's chain; the carrier, or
// -1 invalid, -2 too heavy, -3 already linked, -4 carrier not in good
// order, -5 the carrier cannot land here.
int16_t LoadPassenger(int16_t carrier, int16_t passenger);
