// The base price of a unit by its class: component costs over the unit's
// columns, its weapons and ammunition, and the routine's own factors.
#pragma once

struct CostCalculator;

// Writes the unit's "Base" (and, where the routine arms the unit, "Ammo")
// cell and returns the routine's result.
int BaseRoutineCost(CostCalculator& calc, int unit, int unitClass);

// Components the tests check on their own.
int ArmourCost(CostCalculator& calc, int unit);
int GroundMoveCost(CostCalculator& calc, int unit);
int CarryCapacityCost(CostCalculator& calc, int unit);
int FireControlCost(CostCalculator& calc, int unit, bool radar);
int WeaponsCost(CostCalculator& calc, int unit, bool offMap);
int AircraftWeaponsCost(CostCalculator& calc, int unit);

// A weapon number of a unit's slot 0..3; numbers above the weapon table
// (250..255) count as no weapon.
int SlotWeapon(const CostCalculator& calc, int unit, int slot);
