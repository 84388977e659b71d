#include "battle/hit_chance.h"

#include "battle/class_tables.h"
#include "core/units.h"

// stand-in: the full rule comes with hit chance
int IsSoftTarget(int unit) {
  if (unit > 1000) return 1;
  if (unit < 0 || unit >= kMaxUnits) return 0;
  const UnitRecord& u = gUnit[unit];
  const int c = u.unitClass;
  if (c == 0) return 0;
  const bool listed =
      (c >= 1 && c <= 9) || c == 16 || c == 20 || c == 29 || c == 40 || c == 44 || c == 45 ||
      c == 47 || (c >= 49 && c <= 51) || (c >= 53 && c <= 55) || c == 58 || (c >= 60 && c <= 101) ||
      (c >= 109 && c <= 119) || (c >= 140 && c <= 147) || (c >= 149 && c <= 154) || c == 157 ||
      c == 158 || (c >= 160 && c <= 166) || (c >= 168 && c <= 174) || (c >= 176 && c <= 179) ||
      (c >= 184 && c <= 196) || (c >= 200 && c <= 209) || (c >= 212 && c <= 215) || c == 218 ||
      (c >= 221 && c <= 236) || (c >= 240 && c <= 244) || (c >= 246 && c <= 250) || c >= 252;
  if (listed) return 1;
  return u.armour[1][AMMO_AP] == 0 ? 1 : 0;
}
