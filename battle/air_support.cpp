/*
 * Answers the computer opponent's questions about air runs: a distance-weighted count of combat
 * units around a target, whether a unit carries a weapon class, and a hook through which the
 * opponent sets an aircraft's entry and exit zones.
 */
#include "battle/air_support.h"

#include "battle/line_of_sight.h"
#include "world/class_tables.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/units.h"

AirEntryExitFn gSetAirEntryExit = nullptr;

void WeightedUnitHex(int unit, int16_t* x, int16_t* y) {
  const MapObject& at = gLoc[RangePlace(unit)];
  *x = at.x;
  *y = at.y;
}

int16_t NearbyUnitWeight(int unit, int target, int mode) {
  // A bad reference on either side gives weight 0. The target itself is also counted when it
  // passes the filters.
  if (!IsUnitRef(unit) || !IsUnitRef(target)) return 0;
  const int side = gUnit[unit].side;
  int16_t tx, ty;
  WeightedUnitHex(target, &tx, &ty);
  int weight = 0;
  const int limit = UnitLoopBound();
  for (int j = 0; j < limit; ++j) {
    // Six hexes reach at most 6 columns and 6 rows away; the map objects
    // are the short records, so they are looked at first.
    int16_t x, y;
    WeightedUnitHex(j, &x, &y);
    if (x < 0 || x - tx > 7 || tx - x > 7 || y - ty > 6 || ty - y > 6) continue;
    const UnitRecord& u = gUnit[j];
    if (!u.inUse || u.unitClass == 0 || gClassCategory[u.unitClass] <= 2) continue;
    // Any mode other than 1 takes the mode-0 branch. Example: three enemy combat units at 1, 2 and
    // 5 hexes give 3 + 2 + 1 = 6.
    if (mode == 1) {
      if (u.side != side || u.status >= STATUS_ABANDONED) continue;
    } else if (u.side == side || u.status > STATUS_PINNED) {
      continue;
    }
    const int d = HexDistance(x, y, tx, ty);
    if (d <= 1)
      weight += 3;
    else if (d <= 3)
      weight += 2;
    else if (d <= 6)
      weight += 1;
  }
  return static_cast<int16_t>(weight);
}

uint8_t CarriesWeaponClass(int unit, int weaponClass) {
  if (!IsUnitRef(unit)) return 0;
  for (int slot = 0; slot < 4; ++slot) {
    // Slot numbers that are negative or past the slot table count as empty places and are skipped.
    const int w = gUnit[unit].weaponSlot[slot];
    if (w >= 0 && w < kWeaponSlotCount && gWeaponSlots[w].weaponClass == weaponClass) return 1;
  }
  return 0;
}

uint8_t HasAntiRadiationMissile(int unit) { return CarriesWeaponClass(unit, 16); }

void SetAirEntryExit(int aircraft) {
  // Only move class 7 passes, and nothing happens until the hook is installed.
  if (!IsUnitRef(aircraft) || gUnit[aircraft].moveClass != 7) return;
  if (gSetAirEntryExit) gSetAirEntryExit(aircraft);
}
