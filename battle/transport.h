// Units riding in other units: the passenger chain, weights and capacity,
// loading and unloading, helicopter flight levels and the automatic
// mounting of formations and sides.
//
// The chain: a carrier's passenger word names the unit loaded last; each
// passenger's own passenger word names the one loaded before it, and its
// carriedBy word the unit in front of it (the carrier for the head). -1
// ends both. Carried units are off the map and hidden.
#pragma once
#include <cstdint>

#include "world/unit_creation.h"

// LoadPassenger refusals.
enum : int16_t {
  LOAD_INVALID = -1,
  LOAD_TOO_HEAVY = -2,
  LOAD_ALREADY_LINKED = -3,
  LOAD_CARRIER_SHAKEN = -4,
  LOAD_CANNOT_LAND = -5,
};

// UnloadCarrier results below 0.
enum : int16_t {
  UNLOAD_NONE = -1,
  UNLOAD_DEEP_WATER = -2,
  UNLOAD_FORBIDDEN_GROUND = -3,
};

// A chain this long weighs kChainFullWeight: nothing more gets in.
constexpr int kChainFullLength = 20;
constexpr int kChainFullWeight = 9999;

// For a helicopter standing on the map: its map object's altitude from its
// flight level (landed: the higher of the hex's height and obstacle height
// + 3, low + 9, high 250). With takeOff a landed helicopter rises to low
// flight and pays half its speed in moves.
void SetHelicopterAltitude(int16_t unit, uint8_t takeOff);

// Lift in weight points: capacity modulo 100; a fortification without one
// shelters 15.
int LiftCapacity(int16_t unit);
// What the unit weighs as a passenger.
int UnitWeight(int16_t unit);
// 0 foot, 1 crewed weapons, 2 vehicles: compared with capacity / 100.
int LoadKind(int16_t unit);
// The weight of everything in the carrier's chain; kChainFullWeight for a
// chain of kChainFullLength units or more.
int PassengerLoadWeight(int16_t carrier);
// The unit at the top of the unit's carried-by links (at most 10 up); the
// unit itself when it is not carried.
int16_t TopCarrier(int16_t unit);

// Loads the passenger as the carrier's new chain head; the carrier, or a
// LOAD_* refusal that leaves both units as they were.
int16_t LoadPassenger(int16_t carrier, int16_t passenger);
// Puts every passenger of the carrier on its hex. strength above 0: the
// carrier was hit and the passengers suffer casualties from it (value and
// firer as the hit had them). Returns the last unit unloaded, or an
// UNLOAD_* result.
int16_t UnloadCarrier(int16_t carrier, uint8_t updateSpotting, int16_t strength, int16_t value,
                      int16_t firer);

// Automatic mounting of foot units into their transports.
void MountUpSide(int side, uint8_t leaveSupportOut, uint8_t airOnly);
void MountFormationsOfSide(int side, uint8_t leaveSupportOut);
void MountFormation(int side, int formation, uint8_t leaveSupportOut);
// The formation's foot units on hex (x, y) (on their own hex when x or y is
// negative) into the formation's vehicles there; the last carrier used, or
// -1.
int16_t MountHexIntoTransports(int side, int formation, int x, int y);
