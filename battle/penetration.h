// What one round does to a hard target: where it strikes, how thick the
// armour is there, how deep the round goes, and what follows. The hit
// location and penetration rolls are also used on their own to predict a
// shot.
#pragma once
#include <cstdint>

// Range in hexes of the shot being resolved; 99 for blasts and bursts.
extern int16_t gShotRange;
// 1 while a blast resolves a unit outside the impact hex.
extern uint8_t gBlastNearMiss;

// Location codes of a hit; 7 is a non-penetrating hit on the running gear.
enum : int16_t {
  HIT_FRONT_HULL = 0,
  HIT_SIDE_HULL = 1,
  HIT_REAR_HULL = 2,
  HIT_FRONT_TURRET = 3,
  HIT_SIDE_TURRET = 4,
  HIT_REAR_TURRET = 5,
  HIT_TOP = 6,
  HIT_RUNNING_GEAR = 7,
};

// Indexed by height band x 5 + face (band 0 hull, 1 turret, 2 top; face 0
// front, 1 side, 2 rear, 3 other side, 4 none).
extern const int16_t gHitLocationCode[15];
extern const int16_t gHitArmourIndex[15];
// [0] short, [1] long name of each location code.
extern const char* const HitLocationName[2][8];
extern const char* const kAmmoKindName[4];

// Range 99 is a blast call; the hit roll is the roll that made the hit
// (-1 from a blast or an exploding carrier). The firer may be -1.
void ResolvePenetration(int target, int weapon, int range, int kind, int firer, int hitRoll);
int16_t RollPenetration(int weapon, int range, int kind);
int16_t AircraftPenetration(int weapon, int range, int kind);
// Returns the struck face (0 front, 1 side, 2 rear, 3 other side, 4 none)
// and writes the height band (0 hull, 1 turret, 2 top).
int RollHitLocation(int target, int firer, int* band, int blast);
// 0..180 degrees.
int ImpactAngle(int target, int firer, int face, int band);
// Effective thickness of armour t struck at s degrees, rounded. The angle is
// held below a right angle, where the secant is unbounded; the result is
// worked out wide, so callers get a value that may exceed 16 bits.
int SlopedArmour(int t, int s);
void CrewEscape(int unit, int severity);
void PlaceWreck(int unit, int sprite, int spread);
