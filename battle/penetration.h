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
void ResolvePenetration(int16_t target, int16_t weapon, int16_t range, int16_t kind, int16_t firer,
                        int16_t hitRoll);
int16_t RollPenetration(int16_t weapon, int16_t range, int16_t kind);
int16_t AircraftPenetration(int16_t weapon, int16_t range, int16_t kind);
// Returns the struck face 0..4 and writes the height band 0..2.
int16_t RollHitLocation(int16_t target, int16_t firer, int16_t* band, bool blast);
// 0..180 degrees.
int16_t ImpactAngle(int16_t target, int16_t firer, int16_t face, int16_t band);
// Effective thickness of armour t struck at s degrees, rounded. The angle is
// held below a right angle, where the secant is unbounded; the result is
// worked out wide, so callers get a value that may exceed 16 bits.
int32_t SlopedArmour(int32_t t, int s);
void CrewEscape(int16_t unit, int16_t severity);
void PlaceWreck(int16_t unit, int16_t sprite, int16_t spread);
