// Reaction fire: whether an enemy that sees a unit move or fire shoots at it
// at once, and the per-unit filters a player sets to steer that decision.
// The filter records live inside the saved extra block (from its byte 2), so
// their layout is a file format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/opfire_table.h"

// Set while the retreat and rout moves of a side run: the targets are
// fleeing, and reaction fire follows them beyond 4 hexes.
extern uint8_t gRoutPassActive;


// Reaction fire: 1 when the firer was sent to fire at the target (or
// close-assaulted it), 0 when it held its fire.
int16_t DecideOpFire(int16_t firer, int16_t target);
// The same contract for a firer whose filter is on (ground targets only).
int16_t OpFireFilterDecision(int16_t firer, int16_t target);

// The three standard filters of "game data\opfire.INI" (sections "opfire1"
// to "opfire3"). Reading fills the record from the file, taking the default
// for every key that is missing or whose value is not a whole number in its
// field's range; the overwatch hex, radius and on flag are reset. Numbers
// outside 1..3 do nothing.
void ReadOpFireFilter(int n, OpFireFilter* record);
// Writing puts the record's eleven keys into the file; false when the file
// cannot be written (or n is outside 1..3), with a sentence for the player
// in *why when given.
bool WriteOpFireFilter(int n, const OpFireFilter* record, std::string* why = nullptr);
// The writers of one key: the value in decimal, and a flag as 1 or 0; false
// when the file cannot be written.
bool WriteIniInt(const char* section, const char* key, const char* file, int value);
bool WriteIniFlag(const char* section, const char* key, const char* file, int flag);
// The file's path under the game folder.
std::string OpFireFilterPath();
