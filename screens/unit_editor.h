// The scenario editor's unit data screen: one unit's name, weapons and
// ammunition, movement, sensors, crew, armour, experience, morale, cost and
// other values, changed in place in gUnit; the weapon list it picks
// weapons from; and the copy of a unit's hardware to the others of its type.
#pragma once
#include <cstdint>

// Runs until Exit or Escape; a unit outside the table shows nothing.
void UnitEditorScreen(int16_t unit);

// The weapons of the loaded order of battle a unit of the class may carry,
// from weapon 1, 100 or 200 for page 1, 2 or 3 (any other page shows page
// 1), up to 120 of them in three columns on the whole-screen pane.
void ShowWeaponPickList(int unitClass, int page);

// Copies the unit's hardware (weapons, ammunition, armour, movement,
// sensors, crew, cost, class and name) to every other unit in use of the
// same side and unit type; not experience, morale, damage, leader or
// formation. A unit with no unit type has none to share.
void ApplyToSameTypeUnits(int16_t unit);

// All armour and reactive-armour values of source into destination; nothing
// when both are the same unit or either is outside the table.
void CopyUnitArmour(int16_t destination, int16_t source);

// Reactive-armour blocks of one location: 0..20.
int ClampEraBlocks(int blocks);
