// Which unit classes turn a turret of their own, and the class groups the
// fire rules test again and again.
#pragma once
#include <array>
#include <cstdint>

// 1 for a class whose main weapon sits in a turret that turns apart from the
// hull; such a unit aims with its turret whenever its map object shows a
// turret sprite.
extern const std::array<uint8_t, 256> gClassTurret;

// The facing a unit aims with: the turret bearing when its class has its own
// turret and its map object a turret sprite, else the hull bearing; 0 for a
// number that is not a unit.
int AimBearing(int unit);

// True when hex x, y lies within 45 degrees of the unit's facing: its turret's
// when its class has a turret of its own and its map object a turret sprite,
// else its hull's.
bool InFacingArc(int unit, int x, int y);

namespace fireclass {
// Fighter-bombers, COIN aircraft, level bombers, gunships, SEAD aircraft.
bool AttackAircraft(int unitClass);
// The attack aircraft and the light, transport and paratroop aircraft and
// gliders.
bool AirUnit(int unitClass);
bool Helicopter(int unitClass);
// Fighter-bomber, COIN fighter and SEAD aircraft: the strafing runs.
bool StrikeAircraft(int unitClass);
bool GuidedWeapon(int weaponClass);
bool GuidedAntiTank(int weaponClass);
}  // namespace fireclass
