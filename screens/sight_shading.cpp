/*
 * Shades hexes by a unit's sight in one pass that sets each hex's gBlock mark from a test, and
 * draws a line between two map objects' hexes.
 */
#include "screens/sight_shading.h"

#include "battle/line_of_sight.h"
#include "ui/shell_services.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/turret_classes.h"

namespace {

// Marks every hex of columns 1 .. gMaxX - 2 (all rows): 1 shades it. The
// first and last columns keep their marks.
template <typename Shaded>
void ShadeHexes(Shaded shaded) {
  SetMouseCursor(2);
  // Both the map size and the array bounds cap the loop, so a map larger than the arrays is never
  // indexed past them.
  for (int x = 1; x < gMaxX - 1 && x < kMapColumns; ++x)
    for (int y = 0; y < gMaxY && y < kMapRows; ++y) gBlock[x][y].mark = shaded(x, y) ? 1 : 0;
  SetMouseCursor(0);
}

}  // namespace

void ShadeHexesOutsideView(int unit) {
  ShadeHexes([unit](int x, int y) {
    return !(InFacingArc(unit, x, y) && LosRange(unit, -x, y) < 999);
  });
}

void ShadeHexesOutOfSight(int unit) {
  ShadeHexes([unit](int x, int y) { return LosRange(unit, -x, y) >= 999; });
}

void DrawLineBetweenUnits(int a, int b) {
  // Object indices out of range draw nothing.
  if (a < 0 || a >= kMapObjectCount || b < 0 || b >= kMapObjectCount) return;
  gCurrentPane = 0;
  DrawHexLine(gLoc[a].x, gLoc[a].y, gLoc[b].x, gLoc[b].y);
  PumpAndPresent();
}
