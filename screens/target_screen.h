// What a unit shoots at: the target screen that steps through the enemies
// the unit sees and can hit, the list behind it, and the weapon box of the
// orders screen.
#pragma once
#include <cstdint>

// The target screen's list: unit numbers nearest first, -1 after the last.
extern int16_t gTargetList[1000];

// Clears the unit's sightings of units that are gone, broken, hidden or
// beyond its sight.
void PruneSightings(int unit);
// Fills gTargetList; an enemy seen but out of every weapon's reach loses
// its sighting by the unit.
void BuildTargetList(int unit);
// Returns when the player leaves; may change the unit's order,
// targetFireCount and fireRangeLimit, and may fire.
void TargetScreen(int unit, int currentTarget);
// Draws and presents the box of the unit's weapons; the caller waits for
// the key.
void WeaponChoiceBox(int unit);
