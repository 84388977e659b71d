/*
 * Moves the map cursor to a unit's hex and centres the view there. A unit with x below 1 uses its
 * passenger's hex, and hexes on or beyond the map border change nothing.
 */
#include "screens/unit_cursor.h"

#include "ui/map_view.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

void CentreOnUnit(int unit) {
  if (!InUnitRange(unit)) return;
  if (gLoc[unit].x < 1 && gUnit[unit].passenger > 0 && InUnitRange(gUnit[unit].passenger))
    unit = gUnit[unit].passenger;
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  if (x < 1 || x > gMaxX - 1 || y < 1 || y > gMaxY - 1) return;
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  CentreViewOn(x, y, 0, gCurrentSide);
}
