/*
 * Resets the per-unit reaction-fire filters held in the saved extra block, for one unit or for all
 * of them.
 */
#include "world/opfire_table.h"

#include "world/units.h"

ExtraBlock gExtraBlock;
// A reference into gExtraBlock, so writes through it land in the saved block.
OpFireFilter (&gOpFireFilter)[kMaxUnits] = gExtraBlock.opFire;

void ResetOpFireFilter(int unit) {
  if (!IsUnitIndex(unit)) return;
  OpFireFilter& f = gOpFireFilter[unit];
  f.on = 0;
  f.AFVArmourMin = f.AFVArmourMax = 0;
  f.AFVEngagementRange = f.InfEngagementRange = f.SoftVehicleEngagementRange =
      f.ATGEngagementRange = 0;
  // -1 means no overwatch hex.
  f.overwatchX = f.overwatchY = -1;
  f.overwatchRadius = 0;
  f.CircleEngageAFV = f.CircleEngageInfantry = f.CircleEngageSoftVehicles = f.CircleEngageATG = 0;
  f.AAAHold = 0;
}

void ResetAllOpFireFilters() {
  for (int u = 0; u < kMaxUnits; ++u) ResetOpFireFilter(u);
}

