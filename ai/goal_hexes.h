// Where the computer's units go: a side's focus hex (the landing point of
// its transport helicopters) and the victory objective a unit makes for.
#pragma once
#include <cstdint>

// The focus hexes themselves (gFocusX, gFocusY, ResetFocusHexes) are kept
// with the battle's state: a loaded battle starts without them.
#include "world/battle_state.h"

// Chooses the side's focus hex: near an objective it does not hold, or near
// a line close to the far side, on the best open ground away from enemy
// units and air defence.
void ChooseFocusHex(int side);
// How fit the hex is as a landing point, from its terrain bits.
int16_t HexTerrainValue(int x, int y);

// Results of NearestEnemyObjective besides an objective number 0-20.
constexpr int16_t kNoObjective = 222;   // head for the far side or along the AI goal row
constexpr int16_t kHeadForAiGoal = 223; // head for the unit's AI goal hex (helicopters)
// The helicopters whose AI goal hex wanders a little at every choice.
bool IsRoamingHelicopterClass(int cls);
// The objective the unit should make for, or one of the two results above.
// It may clear the unit's AI goal hex, or shift a helicopter's.
int16_t NearestEnemyObjective(int unit);
