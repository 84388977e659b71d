// Two routines of the computer's force purchase that the deployment and the
// line-up call. Their real bodies come with the purchase code; until then
// these stand-ins do nothing, and this file goes when they arrive.
#pragma once
#include <cstdint>

// Turns some armoured platoons of a computer side into later reinforcements.
void ScheduleArmourReinforcements(int side);
// Gives a beach attacker's ground units landing craft and puts them aboard.
void BuyLandingCraft(int16_t side);
