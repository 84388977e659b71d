// The after-battle experience pass of a campaign: battle points become
// better ratings for the player's core units and every leader, core units
// get their new morale and price, and side 0's formation commanders are
// promoted or replaced.
#pragma once
#include <cstdint>

void ApplyBattleExperience();
// The box telling the player a unit improved, with its new experience word.
void ReportUnitImprovement(int16_t unit);
// The word for an experience rating: Green, Average, Veteran, Elite.
const char* ExperienceWord(int experience);
