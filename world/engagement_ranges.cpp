#include "world/engagement_ranges.h"

#include "world/opfire_table.h"
#include "world/units.h"

void ResetEngagementRanges() {
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse) continue;
    const int16_t weapon = r.weaponSlot[0];
    // -1 and anything past the weapon table mean "no weapon".
    r.fireRangeLimit = IsWeaponIndex(weapon) ? gWeaponSlots[weapon].range : 1;
  }
  for (int f = 0; f < kMaxFormations; ++f) {
    if (!gForm[f].inUse) continue;
    gForm[f].rallyX = 0;
    gForm[f].rallyY = 0;
    // A wait at a way-point from this battle means nothing in the next,
    // though a route there may pass the same hex.
    gForm[f].routeWaitX = 0;
    gForm[f].routeWaitY = 0;
    gForm[f].routeWaitFar = 0;
    gForm[f].routeWaitTurn = 0;
  }
  ResetAllOpFireFilters();
}
