// Experience points gathered during a battle: a unit that fires, hits or
// destroys an enemy earns points for itself and for its leader, and a kill
// also for its formation's commander. The counters are gUnitExp and
// gLeadExp (world/battle_state.h); the after-battle pass spends them.
// Installed as the fire and loss rules' award hooks.
#pragma once
#include <cstdint>

// Ignored for a unit, killer or victim outside the unit count.
void AwardFireExperience(int unit);
void AwardHitExperience(int unit);
void AwardKillExperience(int killer, int victim);
// Rally points and command points of the unit's kind (the others at half);
// ignored for a negative leader or one outside the unit count.
void AwardLeaderExperience(int leader, int amount, int unit);

// Adds to a 16-bit counter without wrapping: the sum is taken wide and held
// at the counter's limits.
int16_t AddToCounter(int16_t counter, int amount);
