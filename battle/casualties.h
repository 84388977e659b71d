// Casualties among men, and the fright that spreads to friends of a unit
// that was knocked out.
#pragma once
#include <cstdint>

void InflictCasualties(int16_t target, int16_t strength, int16_t kill, int16_t hits, int16_t firer);
void ShockNearbyFriends(int16_t unit);
