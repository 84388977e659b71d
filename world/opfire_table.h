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

// The reset state: off, no ranges, no overwatch hex; reserved bytes kept.
void ResetOpFireFilter(int unit);
void ResetAllOpFireFilters();
// Every unit's engagement range back to its first weapon's range (0 without
// one), and every reaction-fire filter reset.
void ResetEngagementRanges();
