// Losses of men to fire and how the survivors react: elimination, pulling
// back, breaking up, surrender, hitting the deck and taking cover; and the
// rules every loss shares (shock to nearby friends, the retreat direction).
#pragma once
#include <cstdint>

// The fourth value is the number of direct hits times 100. The firer may be
// -1 (crew escape, crashes, blasts): the losses then happen at the target's
// own hex with nobody to fire back.
void InflictCasualties(int16_t target, int16_t strength, int16_t kill, int16_t hits100, int16_t firer);
// Men lost to one call, 0 to the men left.
int16_t CasualtyRoll(int16_t unit, int16_t kill, int16_t strength, int16_t hits100);
void ShockNearbyFriends(int16_t unit);
// Direction 0..5 to pull back to, or 99 when the unit cannot get away.
int16_t RetreatDirection(int16_t unit);
int16_t RetreatDirectionScore(int16_t unit, int16_t direction);
int16_t CountEnemiesAt(int16_t x, int16_t y, int16_t side);
int16_t CountVisibleEnemiesAt(int16_t x, int16_t y, int16_t side);
// 1 when the unit broke up or surrendered and is gone.
int16_t DisperseOrSurrender(int16_t unit, int16_t attacker, bool cannotRetreat);
