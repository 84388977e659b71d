/*
 * Draws the mini-map and handles clicks on it. Each hex of the map becomes one pixel of an
 * off-screen buffer, coloured by MiniMapColour. The part starting at the corner gMiniMapLeft,
 * gMiniMapTop is copied into pane 7. Objective blocks, the outline of the map view and one side's
 * units are then drawn over it. A left click inside pane 7 goes back through the same corner to
 * find a hex, and the map view is centred on that hex.
 */
#include "ui/mini_map.h"

#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "ui/sound.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "world/map_data.h"

uint8_t gMiniMapDisabled = 1;
uint8_t gAirRunActive;

namespace {

// These match the 100 x 80 pixels of gMiniMapRect, so the pane shows a window of 100 columns by 80
// rows of hexes.
constexpr int kMiniMapWidth = 100;
constexpr int kMiniMapHeight = 80;

// Draws a 2 x 2 block with its top-left at (x, y), so objectives and the selected formation stand
// out from the single pixels of other units.
void Block(const VfxPane* pane, int x, int y, int colour) {
  VfxWritePixel(pane, x, y, colour);
  VfxWritePixel(pane, x + 1, y, colour);
  VfxWritePixel(pane, x, y + 1, colour);
  VfxWritePixel(pane, x + 1, y + 1, colour);
}

// Returns the colour of the first threshold the height exceeds, tested from highest to lowest: for
// example, height 50 passes 49 and gives 36. A height of 19 or less gives -1, so the caller goes
// on to its later tests.
int HeightColour(int height) {
  static const int kAbove[8] = {89, 79, 69, 59, 49, 39, 29, 19};
  static const int kColour[8] = {43, 39, 38, 37, 36, 35, 33, 32};
  for (int i = 0; i < 8; ++i)
    if (height > kAbove[i]) return kColour[i];
  return -1;
}

void DrawUnits(const VfxPane* pane, int side) {
  // While gAirRunActive is 1 and side is gGameMode, units are drawn as the opposite side sees
  // them.
  if (gAirRunActive == 1 && side == gGameMode) side = 1 - side;
  const int units = gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits;
  for (int u = 0; u < units; ++u) {
    const MapObject& o = gLoc[u];
    const UnitRecord& r = gUnit[u];
    // Skips unused records, units off the map (x of -1) and units whose status is past
    // STATUS_ROUTED.
    if (!r.inUse || o.x == -1 || r.status > STATUS_ROUTED) continue;
    // A hidden unit is drawn only for its own side.
    if (o.hidden && o.side != side) continue;
    if (o.x < gMiniMapLeft || o.y < gMiniMapTop) continue;
    const int x = o.x - gMiniMapLeft;
    const int y = o.y - gMiniMapTop;
    // Own units are one pixel, or a block when they belong to the highlighted formation. Other
    // units are two pixels side by side.
    if (o.side == side) {
      if (gSelectedFormation >= 0 && r.formation == gSelectedFormation)
        Block(pane, x, y, 10);
      else
        VfxWritePixel(pane, x, y, 14);
    } else {
      VfxWritePixel(pane, x, y, 15);
      VfxWritePixel(pane, x + 1, y, 15);
    }
  }
}

}  // namespace

int MiniMapColour(int x, int y) {
  const HexRecord& h = gBlock[x][y];
  const uint32_t f = h.flags;
  const int id = gTerId[x][y];
  // Some terrains below are coloured only on hexes with both coordinates even. Other hexes fall
  // through to later tests, so those terrains show as a sparse dot pattern.
  const bool even = (x % 2 == 0) && (y % 2 == 0);
  // The tests run in priority order and the first match wins. For example, a railway hex is drawn
  // as railway whatever else its flags hold.
  if (f & (HEX_RAILWAY | HEX_TRAMLINE)) return 1;
  if (f & HEX_TRENCH) return 148;
  if (f & (HEX_ROAD | HEX_WOOD_BRIDGE)) return 146;
  if (f & (HEX_PAVED_ROAD | HEX_STONE_BRIDGE)) return 3;
  if ((f & HEX_TREES) && even) return 210;
  if (f & HEX_IMPASSABLE) return 89;
  if ((f & HEX_SOFT_SAND) && even) return 20;
  if ((f & HEX_SNOWDRIFTS) && even) return 10;
  if ((f & HEX_BIT25) && even) return 8;
  if (f & HEX_GRASS) return 31;
  if ((f & HEX_CLEAR) && even) return 78;
  if (f & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) return 4;
  if (id == 466) return 19;
  if (id == 450) return 31;
  if (id == 482) return 35;
  if (id == 483) return 5;
  if (f & HEX_CITY_PAVING) return 6;
  if (f & HEX_VOLCANIC_SAND) return 191;
  if (id == 431 && gScenario.season == 2 && (gScenario.month == 1 || gScenario.month == 2)) return 9;
  if ((f & HEX_WATER) && h.height == -1) return 230;
  if ((f & HEX_STREAM) && h.height == -1) return 240;
  if (f & (HEX_STREAM | HEX_WATER)) return 127;
  // Reached only when no earlier flag or id matched. From here on, any height above 19 decides the
  // colour.
  const int byHeight = HeightColour(h.height);
  if (byHeight >= 0) return byHeight;
  if (f & HEX_TALL_GRASS) return 178;
  // Only heights 10 to 19 can reach this test, because higher heights returned above.
  if (h.height > 9) return 25;
  if (f & HEX_ROUGH) return 30;
  if (f & HEX_MUD) return 140;
  if (f & HEX_FIELD) return id >= 230 && id <= 245 ? 100 : 96;
  if (f & HEX_SLOPE) return 34;
  if (f & HEX_HEDGEROW) return 59;
  if (f & HEX_SWAMP) return 212;
  return 24;
}

void DrawMiniMap(int side, int present) {
  if (gMiniMapDisabled == 1) return;
  // Clamps the window so it fits in the map. The top is capped at gMaxY - 80 first and then raised
  // to 0, so on a map shorter than 80 rows the top ends up at 0.
  if (gMiniMapTop > gMaxY - kMiniMapHeight) gMiniMapTop = static_cast<int16_t>(gMaxY - kMiniMapHeight);
  if (gMiniMapTop < 0) gMiniMapTop = 0;
  if (gMiniMapLeft < 0) gMiniMapLeft = 0;
  if (gMiniMapLeft > gMaxX - kMiniMapWidth) gMiniMapLeft = static_cast<int16_t>(gMaxX - kMiniMapWidth);
  // The dirty flag is cleared even when the pane or buffer is missing and nothing is drawn.
  gMiniMapDirty = 0;
  const VfxPane* pane = gPane[7];
  if (!pane || !gMiniMapBuffer) return;

  // The whole buffer is rebuilt on every draw, limited to the map's size and to kMapColumns by
  // kMapRows.
  VfxLockWindow(gMiniMapWindow, 0);
  VfxWipePane(gMiniMapBuffer, 0);
  const int maxX = gMaxX < kMapColumns ? gMaxX : kMapColumns;
  const int maxY = gMaxY < kMapRows ? gMaxY : kMapRows;
  for (int x = 0; x < maxX; ++x)
    for (int y = 0; y < maxY; ++y) VfxWritePixel(gMiniMapBuffer, x, y, MiniMapColour(x, y));
  VfxCopyPane(gMiniMapBuffer, gMiniMapLeft, gMiniMapTop, pane, 0, 0, 0);
  VfxUnlockWindow(gMiniMapWindow, 0);

  // Objective blocks are drawn only when the preference is exactly 1.
  if (gPref[PREF_OBJ_FLAGS] == 1) {
    for (int i = 0; i < kObjectiveCount; ++i)
      Block(pane, gScenario.objectiveX[i] - gMiniMapLeft, gScenario.objectiveY[i] - gMiniMapTop, 13);
  }
  // The view rectangle is drawn relative to the window's corner, gViewCols wide and gViewRows
  // tall.
  const int l = gViewLeft - gMiniMapLeft;
  const int t = gViewTop - gMiniMapTop;
  VfxDrawLine(pane, l, t, l, t + gViewRows, 0, 15);
  VfxDrawLine(pane, l, t, l + gViewCols, t, 0, 15);
  VfxDrawLine(pane, l + gViewCols, t + gViewRows, l + gViewCols, t, 0, 15);
  VfxDrawLine(pane, l, t + gViewRows, l + gViewCols, t + gViewRows, 0, 15);
  if (side == 0 || side == 1) DrawUnits(pane, side);
  if (present) PumpAndPresentPane(7);
}

// The right and bottom edges of the pane are exclusive. For example, with pane left 538, mouse x
// 560 and gMiniMapLeft 20, the click lands on hex column 42.
bool MiniMapClick(int side, int setCursor) {
  if (!gMouseLeft) return false;
  const int16_t* r = gPaneRect[7];
  if (gMouseX < r[0] || gMouseX >= r[2] || gMouseY < r[1] || gMouseY >= r[3]) return false;
  PlayClickSound();
  const int x = gMiniMapLeft + gMouseX - r[0];
  const int y = gMiniMapTop + gMouseY - r[1];
  // When the cursor is set, the click is also recorded with a height percent of -1 and the unit
  // selection is cleared.
  if (setCursor) {
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    gLastClickHex[0] = static_cast<int16_t>(x);
    gLastClickHex[1] = static_cast<int16_t>(y);
    gLastClickHex[2] = -1;
    gSelectedUnit = -1;
  }
  CentreViewOn(x, y, 0, side);
  return true;
}

