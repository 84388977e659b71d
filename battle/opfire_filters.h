// Reaction fire: whether an enemy that sees a unit move or fire shoots at it
// at once, and the per-unit filters a player sets to steer that decision.
// The filter records live inside the saved extra block (from its byte 2), so
// their layout is a file format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/units.h"

#pragma pack(push, 1)
struct OpFireFilter {
  uint8_t on;
  uint8_t AFVArmourMin;
  uint8_t AFVArmourMax;
  uint8_t AFVEngagementRange;
  uint8_t InfEngagementRange;
  uint8_t SoftVehicleEngagementRange;
  uint8_t ATGEngagementRange;
  int16_t overwatchX;  // -1 none
  int16_t overwatchY;
  int16_t overwatchRadius;
  uint8_t CircleEngageAFV;
  uint8_t CircleEngageInfantry;
  uint8_t CircleEngageSoftVehicles;
  uint8_t CircleEngageATG;
  uint8_t AAAHold;
  uint8_t reserved[7];
};

// Saved whole as one block; only the filters have a meaning so far.
struct ExtraBlock {
  uint8_t head[2];
  OpFireFilter opFire[kMaxUnits];
  uint8_t reserved[961000];
};
#pragma pack(pop)
static_assert(sizeof(OpFireFilter) == 25);
static_assert(offsetof(OpFireFilter, overwatchX) == 7);
static_assert(offsetof(OpFireFilter, AAAHold) == 17);
static_assert(offsetof(ExtraBlock, opFire) == 2);
static_assert(sizeof(ExtraBlock) == 986002);

extern ExtraBlock gExtraBlock;
extern OpFireFilter (&gOpFireFilter)[kMaxUnits];

// Set while the retreat and rout moves of a side run: the targets are
// fleeing, and reaction fire follows them beyond 4 hexes.
extern uint8_t gRoutPassActive;

// The reset state: off, no ranges, no overwatch hex; reserved bytes kept.
void ResetOpFireFilter(int unit);
void ResetAllOpFireFilters();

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
void WriteOpFireFilter(int n, const OpFireFilter* record);
// The writers of one key: the value in decimal, and a flag as 1 or 0.
void WriteIniInt(const char* section, const char* key, const char* file, int value);
void WriteIniFlag(const char* section, const char* key, const char* file, int flag);
// The file's path under the game folder.
std::string OpFireFilterPath();
