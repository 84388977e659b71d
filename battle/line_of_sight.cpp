#include "battle/line_of_sight.h"

#include "core/hexgeom.h"
#include "core/map_objects.h"
#include "core/units.h"

// stand-in: the full rule comes with line of sight
int16_t UnitRange(int16_t from, int16_t to) {
  if (from < 0 || from >= kMaxUnits || to < 0 || to >= kMaxUnits) return 0;
  return HexDistance(gLoc[from].x, gLoc[from].y, gLoc[to].x, gLoc[to].y);
}
