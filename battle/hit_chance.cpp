#include "battle/hit_chance.h"

#include "core/units.h"

// stand-in: the full rule comes with the hit chance
bool TargetInCover(int16_t target, int16_t) {
  if (target < 0 || target >= kMaxUnits) return false;
  return gUnit[target].dugIn != 0;
}

// stand-in: the full rule comes with the hit chance
bool IsSoftTarget(int unit) {
  if (unit > 1000) return true;
  if (unit < 0 || unit >= kMaxUnits) return false;
  const UnitRecord& u = gUnit[unit];
  if (u.unitClass == 0) return false;
  if (u.motorised == 0) return true;
  return u.armour[1][AMMO_AP] == 0;
}
