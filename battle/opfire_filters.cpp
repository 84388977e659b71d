#include "battle/opfire_filters.h"

ExtraBlock gExtraBlock;
OpFireFilter (&gOpFireFilter)[kMaxUnits] = gExtraBlock.opFire;

void ResetOpFireFilter(int unit) {
  if (unit < 0 || unit >= kMaxUnits) return;
  OpFireFilter& f = gOpFireFilter[unit];
  f.on = 0;
  f.AFVArmourMin = f.AFVArmourMax = 0;
  f.AFVEngagementRange = f.InfEngagementRange = f.SoftVehicleEngagementRange =
      f.ATGEngagementRange = 0;
  f.overwatchX = f.overwatchY = -1;
  f.overwatchRadius = 0;
  f.CircleEngageAFV = f.CircleEngageInfantry = f.CircleEngageSoftVehicles = f.CircleEngageATG = 0;
  f.AAAHold = 0;
}

void ResetAllOpFireFilters() {
  for (int u = 0; u < kMaxUnits; ++u) ResetOpFireFilter(u);
}

// stand-in: the full rule comes with reaction fire
int16_t DecideOpFire(int16_t firer, int16_t target) {
  (void)firer;
  (void)target;
  return 0;
}
