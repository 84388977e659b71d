// The saved extra block and the per-unit reaction-fire filters inside it
// (from its byte 2), so their layout is a file format. The rules that read
// the filters are in battle/opfire_filters.h.
#pragma once
#include <cstddef>
#include <cstdint>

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

// What the rules read that no table holds, in a saved game: the sides last
// found broken and, in the automatic slot's copy kept as rules began to run
// that the player cannot take back (the opening passes, a side's phase
// carried out), the generator's state and the computer's focus hexes. A
// resume then runs them as they would have run. Files without it hold
// zeros here, which mean nothing ahead and no side broken.
struct RulesAheadMark {
  uint8_t ahead;  // RulesAhead (screens/auto_save.h); 0 nothing
  uint32_t randomState;
  uint32_t randomHighWord;
  int16_t focusX[2];
  int16_t focusY[2];
  uint8_t sideBroken[2];  // gSideBroken: 1 broken
};

// Saved whole as one block: the filters, the mark, and bytes not yet used.
struct ExtraBlock {
  uint8_t head[2];
  OpFireFilter opFire[kMaxUnits];
  RulesAheadMark rulesAhead;
  uint8_t reserved[961000 - sizeof(RulesAheadMark)];
};
#pragma pack(pop)
static_assert(sizeof(OpFireFilter) == 25);
static_assert(offsetof(OpFireFilter, overwatchX) == 7);
static_assert(offsetof(OpFireFilter, AAAHold) == 17);
static_assert(offsetof(ExtraBlock, opFire) == 2);
static_assert(sizeof(RulesAheadMark) == 19);
static_assert(offsetof(ExtraBlock, rulesAhead) == 25002);
static_assert(sizeof(ExtraBlock) == 986002);

extern ExtraBlock gExtraBlock;
extern OpFireFilter (&gOpFireFilter)[kMaxUnits];

// The reset state: off, no ranges, no overwatch hex; reserved bytes kept.
void ResetOpFireFilter(int unit);
void ResetAllOpFireFilters();
