// The class sets the computer's fire planners sort their guns, mortars,
// rocket launchers and aircraft by, and the weapon tests they share.
#pragma once
#include <cstdint>

// Classes that can fire a smoke mission.
bool IsSmokeClass(uint8_t unitClass);
// Classes that can fire a bombardment: the smoke classes, off-map rockets,
// rocket craft and the ground-attack aircraft.
bool IsBombardmentClass(uint8_t unitClass);
// Fighter-bomber, SEAD aircraft and COIN fighter, the strafing aircraft of
// fireclass::StrikeAircraft: they fly their missions whatever the range,
// rounds and movement, but never when damaged.
bool IsMissionStrikeAircraft(uint8_t unitClass);
// Mortars, which may fire on hexes closer than 20 to themselves.
bool IsCloseFireMortarClass(uint8_t unitClass);
// Members that join a bombardment of their formation.
bool IsBatteryClass(uint8_t unitClass);

// Unit tests of the pre-planned fire (by the unit's class; 0 for a number
// outside the table).
int IsMortarClass(int unit);
int IsFieldArtilleryClass(int unit);
int IsOffMapArtilleryClass(int unit);

// The weapon table entry in the unit's place 0, or -1 when the place is
// empty or names no entry of the table.
int PrimaryWeapon(int unit);
// 1 when one of the unit's weapons scatters minelets.
uint8_t HasClusterMinelets(int unit);
// Rounds an aircraft drops: cluster bombs and minelets count double, other
// weapons of range below 2 once.
int BombLoad(int unit);
