#include "battle/computer_side.h"

#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "core/map_objects.h"
#include "core/units.h"

// stand-in: the full rule comes with the computer-side routines
void BattleHotkeys() {}

// stand-in: the full rule comes with the computer-side routines
uint16_t NearestEnemyDistance(int unit) {
  gThreatUnit = -1;
  if (unit < 0 || unit >= kMaxUnits) return 999;
  const int side = gLoc[unit].side;
  int best = 999;
  for (int i = 0; i < gUnitCount && i < kMaxUnits; ++i) {
    const UnitRecord& e = gUnit[i];
    if (!e.inUse || e.side == side || e.offMapClass != 0 || e.status > STATUS_PINNED) continue;
    const int d = UnitRange(unit, i);
    if (d < best) best = d;
  }
  return static_cast<uint16_t>(best);
}
