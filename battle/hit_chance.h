// The chance that one weapon of one unit hits another, and the small tests
// around it: the accuracy curve over range, the size and visibility factors,
// cover, water, soft targets and whether a weapon can engage a target at all.
// The chance is worked out in percent x 1000 so that many small factors can
// be applied in turn with integer truncation.
#pragma once
#include <cstdint>

#include "world/units.h"

// Set by the orders and target screens while they ask for the figure they
// show: the crew, guided-weapon and skill rolls then take fixed values.
extern uint8_t gHitEstimate;

// Percent 1..99, or -9 (bad firer, target or weapon, or a firer Retreating or
// worse), -8 (target off the map outside a stand-off attack), 0 (the weapon
// cannot engage), -20 or -30 (range outside the weapon's curve, HE and other
// rounds). Reads gLastAmmoKind for the round in use.
int16_t HitChance(int firer, int weapon, int target, int range, int slot);
// The best chance over the firer's usable slots at the range between the two
// units; 0 when none or the target is not a unit.
int16_t BestHitChance(int firer, int target);
// The weapon's base number at a range: 490 at range 0 falling to 10 at its
// maximum range for unguided weapons; -4 bad weapon, -2 beyond maximum range,
// -3 inside a guided weapon's minimum range.
int RangeAccuracy(int weapon, int range);
// Percent by apparent size; size 1 is 100 for a vehicle target, 75 otherwise.
int SizeFactor(int size, int target);
// The chance scaled for poor visibility, clamped to 1..99.
int VisibilityFactor(int chance);
bool TargetInCover(int target, int firer);
bool IsWaterHex(int x, int y);
// IsSoftTarget lives with the unit tables (world/units.h): unit creation
// grades a new leader by it.
bool WeaponCanEngage(int firer, int target, int slot);
