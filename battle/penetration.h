// Penetration and armour: what one round does to a hard target.
#pragma once
#include <cstdint>

// 1 while a blast resolves a unit outside the impact hex.
extern uint8_t gBlastNearMiss;

// Range 99 is a blast call; the hit roll is the roll that made the hit
// (-1 from a blast or an exploding carrier). The firer may be -1.
void ResolvePenetration(int target, int weapon, int range, int kind, int firer, int hitRoll);
// Puts the unit's wreck marker on its hex.
void PlaceWreck(int unit, int sprite, int spread);
