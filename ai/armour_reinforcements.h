// Armour held back: a computer side turns some of its armoured platoons into
// reinforcements that arrive on its home edge on a later turn, so that not
// all of its armour is on the map at the start.
#pragma once
#include <cstdint>

bool IsTankClass(uint8_t unitClass);
// Class category 2.
bool IsArmouredCarrierClass(uint8_t unitClass);
bool IsTankOrCarrierClass(uint8_t unitClass);

// A platoon (kind 0) of the side in use with at least one unit of the side
// in use that is a tank, an armoured carrier, a mine-clearing or an engineer
// tank.
bool IsArmouredPlatoon(int16_t formation, int side);
int CountArmouredPlatoons(int side);
// Every unit of the platoon in use arrives on (x, y) on the turn with
// certainty. False, and nothing changed, when the formation is no armoured
// platoon of the side or one of its units is already scheduled.
bool ScheduleArmouredPlatoon(int16_t formation, uint8_t x, uint8_t y, uint8_t turn, int side);
// The random schedule of a side the computer plays; written at the end of
// its deployment.
void ScheduleArmourReinforcements(int side);
