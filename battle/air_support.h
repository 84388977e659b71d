// What the computer opponent tells the air runs: how crowded the ground
// around a unit is, which aircraft carry anti-radiation missiles, and the
// entry and exit directions of the aircraft it plays.
#pragma once
#include <cstdint>

// Weight of the combat units (class not 0, category above 2) near the
// target: mode 1 counts the unit's own side below Abandoned, mode 0 the
// other side Ready or Pinned; 3 within one hex, 2 within three, 1 within six.
// A unit riding a carrier counts from its carrier's hex, as ranges to it
// are measured.
int16_t NearbyUnitWeight(int unit, int target, int mode);
// The hex from which the weights count a unit: its own, or its outermost
// carrier's while it rides one.
void WeightedUnitHex(int unit, int16_t* x, int16_t* y);
// 1 when one of the unit's weapon places holds a weapon of the class.
uint8_t CarriesWeaponClass(int unit, int weaponClass);
// 1 when one of the unit's weapon places holds an anti-radiation missile.
uint8_t HasAntiRadiationMissile(int unit);

// The computer opponent installs its choice of a computer-played aircraft's
// entry and exit directions at start-up; while none is installed the zone
// bytes stay as they were planned.
using AirEntryExitFn = void (*)(int aircraft);
extern AirEntryExitFn gSetAirEntryExit;
void SetAirEntryExit(int aircraft);
