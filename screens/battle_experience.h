// The after-battle experience pass of a campaign: battle points become
// better ratings for the player's core units and every leader, core units
// get their new morale and price, and side 0's formation commanders are
// promoted or replaced.
#pragma once
#include <cstdint>

void ApplyBattleExperience();
