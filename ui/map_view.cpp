/*
 * The on-screen view of the hex map. The view origin (gViewLeft, gViewTop) and the view size in
 * cells (gViewCols, gViewRows) say which hexes the map pane shows. The current zoom's row of
 * gHexOutline turns view cells into pixels, and pixels back into hexes. Mouse clicks pick a hex
 * and a unit from its stack; keys or the screen edges scroll the view, with the mini-map window
 * following. Every change of origin passes through ClampView before anything is drawn, and
 * RedrawMap waits out running animations, then draws the map and the cursor.
 */
#include "ui/map_view.h"

#include <algorithm>

#include "ui/animation.h"
#include "ui/colour_cycle.h"
#include "world/hexgeom.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "world/event_stream.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/sound.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "world/map_data.h"
#include "ui/map_resources.h"

int gViewLayout;
// Top-left hex of the pane, in map columns and rows.
int16_t gViewLeft, gViewTop;
// Whole view cells that fit the pane at the current zoom, set by ComputeViewSize.
int16_t gViewCols, gViewRows;
int gMapPaneIndex;
int16_t gCursorX, gCursorY;
int16_t gCursorShape;
uint8_t gCursorHidden;
int16_t gSelectedUnit = -1;
// Hex x, hex y and stack height percent of the last click; -1 until a click. A click with all
// three unchanged leaves the selection as it was.
int16_t gLastClickHex[3] = {-1, -1, -1};
int16_t gSelectedFormation = -1;
int16_t gMiniMapLeft, gMiniMapTop;

// Per zoom, the six edges of a hex as x0, y0, x1, y1 pixels from the cell's top-left corner.
// CurrentViewGeometry takes its steps from this table; at zoom 4 it reads 52, 44, 26 and 26.
const uint8_t gHexOutline[6][6][4] = {
    {{11, 3, 11, 7}, {11, 7, 6, 10}, {5, 10, 0, 7}, {0, 7, 0, 3}, {0, 3, 5, 0}, {6, 0, 11, 3}},
    {{23, 5, 23, 18}, {23, 18, 12, 23}, {11, 23, 0, 18}, {0, 18, 0, 5}, {0, 5, 11, 0}, {12, 0, 23, 5}},
    {{35, 8, 35, 27}, {35, 27, 18, 35}, {17, 35, 0, 27}, {0, 27, 0, 8}, {0, 8, 17, 0}, {18, 0, 35, 8}},
    {{47, 11, 47, 36}, {47, 36, 24, 47}, {23, 47, 0, 36}, {0, 36, 0, 11}, {0, 11, 23, 0}, {24, 0, 47, 11}},
    {{52, 13, 52, 44}, {52, 44, 26, 56}, {26, 56, 0, 44}, {0, 44, 0, 13}, {0, 13, 26, 0}, {26, 0, 52, 13}},
    {{78, 20, 78, 66}, {78, 66, 39, 84}, {39, 84, 0, 66}, {0, 66, 0, 20}, {0, 20, 39, 0}, {39, 0, 78, 20}},
};

namespace {

// Any out-of-range zoom is treated as zoom 4, as SetZoomLevel also defaults to.
int ZoomIndex() { return gZoom >= 0 && gZoom < kZoomLevels ? gZoom : 4; }

// Half-open box: right and bottom are outside.
bool InView(int x, int y, int left, int right, int top, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

// The two-cell moves of the keep-in-view routines for a hex inside the view.
void NudgeViewTowards(int x, int y) {
  const int dx = x - gViewLeft;
  const int dy = y - gViewTop;
  if (dx < 2) gViewLeft = static_cast<int16_t>(gViewLeft - 2);
  if (dx > gViewCols - 2) gViewLeft = static_cast<int16_t>(gViewLeft + 2);
  if (dy < 2) gViewTop = static_cast<int16_t>(gViewTop - 2);
  if (dy > gViewRows - 2) gViewTop = static_cast<int16_t>(gViewTop + 2);
  ClampView();
}

// The box is inset one cell at left and top and two at right and bottom. Inside it the view only
// nudges and redraws; anywhere else it is centred on the hex.
void KeepInViewWithMargin(int x, int y, int side) {
  if (InView(x, y, gViewLeft + 1, gViewLeft + gViewCols - 2, gViewTop + 1, gViewTop + gViewRows - 2)) {
    NudgeViewTowards(x, y);
    RedrawMap(1, gViewSide);
  } else {
    CentreViewOn(x, y, 1, side);
  }
}

// A negative side sees every unit; a hidden unit is seen only by its own side.
bool UnitVisibleTo(int unit, int side) {
  const MapObject& o = gLoc[unit];
  return side < 0 || !o.hidden || o.side == side;
}

// First unit on the hex that the click may select; with band set only one
// drawn at the clicked height of its stack.
int FindClickedUnit(int x, int y, int percent, bool band, int side, bool shiftTest) {
  const int count = gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits;
  for (int u = 0; u < count; ++u) {
    const MapObject& o = gLoc[u];
    if (o.x != x || o.y != y || !gUnit[u].inUse || !UnitVisibleTo(u, side)) continue;
    if (band) {
      const int p = o.stackPosition;
      const int n = StackCount(o);
      if (!(p * 100 / n <= percent && percent < (p * 100 + 100) / n)) continue;
    }
    if (shiftTest && ShiftHeld()) continue;
    return u;
  }
  return -1;
}

// Step 1 of both clicks: the hex under the mouse becomes the cursor and, at a
// new spot, the unit drawn there is selected.
bool PickClickedHex(int side, bool shiftTest, int* hexX, int* hexY) {
  int x, y, percent;
  if (!ScreenToHex(0, gMouseX, gMouseY, &x, &y, &percent)) return false;
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  PlayClickSound();
  if (x != gLastClickHex[0] || y != gLastClickHex[1] || percent != gLastClickHex[2]) {
    gLastClickHex[0] = static_cast<int16_t>(x);
    gLastClickHex[1] = static_cast<int16_t>(y);
    gLastClickHex[2] = static_cast<int16_t>(percent);
    gSelectedUnit = static_cast<int16_t>(FindClickedUnit(x, y, percent, true, side, shiftTest));
  }
  *hexX = x;
  *hexY = y;
  return true;
}

}  // namespace

ViewGeometry CurrentViewGeometry() {
  const uint8_t(*o)[4] = gHexOutline[ZoomIndex()];
  // Built from the first two edges of the current zoom's outline.
  return ViewGeometry{o[0][0], o[0][3], o[1][2], (o[0][0] + 1) / 2};
}

// Example at zoom 4, pane 800 by 600: columns (800-26)/52 = 14, rows (600-13)/44 = 13.
void ComputeViewSize(int width, int height) {
  const uint8_t(*o)[4] = gHexOutline[ZoomIndex()];
  gViewCols = static_cast<int16_t>((width - o[2][0]) / o[0][0]);
  gViewRows = static_cast<int16_t>((height - o[0][1]) / o[0][3]);
}

// Keeps origin plus size below gMaxX and gMaxY. With gMaxX 60 and 14 columns, the left column is
// at most 45.
void ClampView() {
  if (gViewLeft + gViewCols >= gMaxX) gViewLeft = static_cast<int16_t>(gMaxX - gViewCols - 1);
  if (gViewTop + gViewRows >= gMaxY) gViewTop = static_cast<int16_t>(gMaxY - gViewRows - 1);
  // Last, so that a map narrower or shorter than the view starts in the
  // pane's top-left corner; a negative origin drew it in the lower right
  // with black above and to the left.
  if (gViewLeft < 0) gViewLeft = 0;
  if (gViewTop < 0) gViewTop = 0;
}

bool ViewCellToHex(int col, int row, int* x, int* y) {
  const int hx = gViewLeft + col;
  const int hy = gViewTop + row;
  // The unsigned casts reject negative hexes in the same compare as the upper bound.
  if (static_cast<unsigned>(hx) < static_cast<unsigned>(gMaxX) &&
      static_cast<unsigned>(hy) < static_cast<unsigned>(gMaxY) && InMapStorage(hx, hy)) {
    *x = hx;
    *y = hy;
    return true;
  }
  *x = *y = -1;
  return false;
}

void ViewCellToPixel(int col, int row, int* px, int* py) {
  const ViewGeometry g = CurrentViewGeometry();
  *px = col * g.column + (((gViewTop + row) & 1) ? g.shift : 0);
  *py = row * g.row;
}

bool ViewCellInfo(int col, int row, int* x, int* y, int* px, int* py) {
  if (!ViewCellToHex(col, row, x, y)) return false;
  ViewCellToPixel(col, row, px, py);
  return true;
}

void ViewCellCentre(int col, int row, int* px, int* py) {
  ViewCellToPixel(col, row, px, py);
  const int c = CurrentViewGeometry().centre;
  *px += c;
  *py += c;
}

// The pane and the cell grid give a first guess. Each map hex in the 5 by 5 cells around it is
// tried, and the one whose centre is nearest the point wins; on a tie the first one found stays.
bool ScreenToHex(int pane, int mx, int my, int* x, int* y, int* percent) {
  if (pane < 0 || pane >= 30) return false;
  const int16_t* r = gPaneRect[pane];
  if (mx < r[0] || my < r[1] || mx >= r[2] || my >= r[3]) return false;
  const ViewGeometry g = CurrentViewGeometry();
  const int rx = mx - r[0];
  const int ry = my - r[1];
  const int col = rx / g.column;
  const int row = ry / g.row;
  const int half = g.column >> 1;
  int best = -1, bestX = -1, bestY = -1, bestPy = 0;
  for (int c = col - 2; c <= col + 2; ++c) {
    for (int w = row - 2; w <= row + 2; ++w) {
      int hx, hy, px, py;
      if (!ViewCellInfo(c, w, &hx, &hy, &px, &py)) continue;
      const int d = PointDistance(static_cast<int16_t>(rx), static_cast<int16_t>(ry),
                                  static_cast<int16_t>(px + half), static_cast<int16_t>(py + half));
      if (best < 0 || d < best) {
        best = d;
        bestX = hx;
        bestY = hy;
        bestPy = py;
      }
    }
  }
  if (best < 0) {
    *x = *y = -1;
    *percent = 0;
    return false;
  }
  *x = bestX;
  *y = bestY;
  // A point in the hex's pointed top or bottom lies outside its cell's rows;
  // it counts as the top or the bottom of the hex, so that a click there
  // still finds the top or bottom unit of the stack.
  *percent = std::clamp((ry - bestPy) * 100 / g.column, 0, 99);
  return true;
}

// A left click selects the unit under the pointer. When the height test found no unit on a map
// hex, the first visible unit there is taken whatever its height. The mouse buttons are reset
// whether or not a hex was hit.
bool ClickMapHex() {
  if (!gMouseLeft) return false;
  int x = -1, y = -1;
  const bool hit = PickClickedHex(gCurrentSide, true, &x, &y);
  ResetMouseButtons();
  if (!hit) return false;
  if (gSelectedUnit == -1 && !IsOffMap(x, y)) {
    const int u = FindClickedUnit(x, y, 0, false, gCurrentSide, true);
    if (u >= 0) gSelectedUnit = static_cast<int16_t>(u);
  }
  return true;
}

bool RightClickMapHex(int side) {
  if (!gMouseRight) return false;
  int x = -1, y = -1;
  const bool hit = PickClickedHex(side, false, &x, &y);
  ResetMouseButtons();
  return hit;
}

bool EdgeScroll() {
  // Keys come before the pointer and move one way per call, checked in the order up, down, left,
  // right; every key count is then cleared.
  if (gScrollKeys[0] > 0 || gScrollKeys[1] > 0 || gScrollKeys[2] > 0 || gScrollKeys[3] > 0) {
    // Applying the zoom again refreshes gScrollStep and fits the view to pane 0.
    SetZoomLevel(gZoom);
    const int step = gScrollStep;
    bool moved;
    if (gScrollKeys[2] > 0)
      moved = ScrollView(0, -step);
    else if (gScrollKeys[3] > 0)
      moved = ScrollView(0, step);
    else if (gScrollKeys[1] > 0)
      moved = ScrollView(-step, 0);
    else
      moved = ScrollView(step, 0);
    for (int& k : gScrollKeys) k = 0;
    return moved;
  }
  // A pointer over the mini-map never edge-scrolls.
  if (gMouseX >= gMiniMapRect[0] && gMouseX < gMiniMapRect[2] && gMouseY >= gMiniMapRect[1] &&
      gMouseY < gMiniMapRect[3])
    return false;
  SetZoomLevel(gZoom);
  const int band = gScrollSensitivity;
  const int step = gScrollStep;
  bool moved = false;
  if (gMouseX <= band) moved = ScrollView(-step, 0);
  if (gMouseX >= gScreenWidth - band) moved = ScrollView(step, 0);
  // Vertical scrolling is tried only when no horizontal scroll moved the view.
  if (!moved && gMouseY <= band) moved = ScrollView(0, -step);
  if (!moved && gMouseY >= gScreenHeight - band) moved = ScrollView(0, step);
  return moved;
}

bool ScrollView(int dx, int dy) {
  const int16_t left = gViewLeft, top = gViewTop;
  gViewLeft = static_cast<int16_t>(gViewLeft + dx);
  gViewTop = static_cast<int16_t>(gViewTop + dy);
  ClampView();
  bool moved = false;
  if (gViewLeft != left || gViewTop != top) {
    // The mini-map shows a 100 by 80 hex window. It follows only along a moved axis, only on a map
    // larger than that window, and stays inside the map.
    if (dy != 0 && gMaxY > 80) {
      int t = gMiniMapTop + dy;
      if (t > gMaxY - 80) t = gMaxY - 80;
      if (t < 0) t = 0;
      gMiniMapTop = static_cast<int16_t>(t);
    }
    if (dx != 0 && gMaxX > 100) {
      int l = gMiniMapLeft + dx;
      if (l > gMaxX - 100) l = gMaxX - 100;
      if (l < 0) l = 0;
      gMiniMapLeft = static_cast<int16_t>(l);
    }
    moved = true;
    // The wait paces a moving view; a view held at its edge (the pointer
    // resting in the band) has nothing to pace, and the screen must not
    // stall half a second on every pass.
    Delay(static_cast<uint32_t>(gScrollWait > 0 ? gScrollWait : 0));
  }
  return moved;
}

// The mini-map origin is set to the clamped view origin, and the mini-map is drawn after the map.
void CentreViewOn(int x, int y, int present, int side) {
  gViewLeft = static_cast<int16_t>(x - gViewCols / 2);
  gViewTop = static_cast<int16_t>(y - gViewRows / 2);
  ClampView();
  RedrawMap(present, side);
  gMiniMapTop = gViewTop;
  gMiniMapLeft = gViewLeft;
  DrawMiniMap(side, 1);
}

void DrawHexCircle(int pane, int x, int y, int hexes, int colour) {
  if (pane < 0 || !gPane[pane]) return;
  // Hex width in pixels by zoom level.
  constexpr int kHexWidth[] = {11, 23, 35, 47, 52, 78};
  static_assert(sizeof kHexWidth / sizeof kHexWidth[0] == kZoomLevels);
  const int w = kHexWidth[ZoomIndex()];
  int px = 0, py = 0;
  ViewCellToPixel(x - gViewLeft, y - gViewTop, &px, &py);
  // Example at zoom 4 for 2 hexes: 2*52 + 26 = 130 pixels, centred (52+1)/2 pixels into the cell.
  const int r = hexes * w + w / 2;
  VfxDrawEllipse(gPane[pane], px + (w + 1) / 2, py + (w + 1) / 2, r, r, colour);
}

bool RedrawMap(int present, int side) {
  // Nothing is drawn while the display is not live, or when the map pane does not exist; the
  // result then is false.
  if (!gLiveDisplay) return false;
  const int pane = gMapPaneIndex >= 0 && gMapPaneIndex < 30 ? gMapPaneIndex : 0;
  if (!gPane[pane]) return false;
  // A redraw never overlaps a running effect.
  while (AnimationsActive()) RunAnimations();
  if (DrawsRecorded()) RecordEvent(REC_VIEW, {gViewLeft, gViewTop});
  DrawMap(side);
  DrawMapCursor();
  if (present) PumpAndPresentPane(0);
  // The result is whatever EnableColourCycling returns.
  return EnableColourCycling();
}

void DrawMapCursor() {
  if (gCursorHidden) return;
  const int col = gCursorX - gViewLeft;
  const int row = gCursorY - gViewTop;
  int x, y, px, py;
  if (!ViewCellInfo(col, row, &x, &y, &px, &py)) return;
  // gCursorShape packs file times 250 plus frame; ResetMapState's 23*250+1 is frame 1 of file 23.
  // The frame is drawn at natural size on the cell centre.
  const int file = gCursorShape / 250;
  const int frame = gCursorShape % 250;
  const void* shape = TerrainTileShape(file);
  if (!shape || frame < 0 || frame >= VfxShapeFrameCount(shape)) return;
  const int pane = gMapPaneIndex >= 0 && gMapPaneIndex < 30 ? gMapPaneIndex : 0;
  if (!gPane[pane]) return;
  const int c = CurrentViewGeometry().centre;
  VfxDrawShapeTransformed(gPane[pane], shape, frame, px + c, py + c, nullptr, 0, 65536, 65536, 0);
}

void MoveCursor(int direction, int redraw, int centre, int steps) {
  int16_t x, y;
  // With redraw set, centre is ignored.
  StepHex(direction, steps, gCursorX, gCursorY, &x, &y);
  ClampHex(&x, &y);
  gCursorX = x;
  gCursorY = y;
  if (redraw)
    RedrawMap(1, gCurrentSide);
  else if (centre)
    CentreViewOn(gCursorX, gCursorY, 1, gViewSide);
}

// Returns whether either coordinate had to be moved onto the map.
bool ClampHex(int16_t* x, int16_t* y) {
  const int16_t ox = *x, oy = *y;
  if (*x < 0) *x = 0;
  if (*x > gMaxX - 1) *x = static_cast<int16_t>(gMaxX - 1);
  if (*y < 0) *y = 0;
  if (*y > gMaxY - 1) *y = static_cast<int16_t>(gMaxY - 1);
  return *x != ox || *y != oy;
}

void MoveCursorToHex(int x, int y) {
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  KeepCursorInView();
}

// Uses the whole view as the box, unlike the margin routines.
void KeepCursorInView() {
  if (InView(gCursorX, gCursorY, gViewLeft, gViewLeft + gViewCols, gViewTop, gViewTop + gViewRows)) {
    NudgeViewTowards(gCursorX, gCursorY);
    RedrawMap(1, gViewSide);
  } else {
    CentreViewOn(gCursorX, gCursorY, 1, gViewSide);
  }
}

void KeepCursorInViewMargin() { KeepInViewWithMargin(gCursorX, gCursorY, gViewSide); }

void KeepHexInView(int x, int y) { KeepInViewWithMargin(x, y, gCurrentSide); }

void DrawHexLine(int x0, int y0, int x1, int y1) { DrawHexLineColour(x0, y0, x1, y1, 15); }

// Draws on pane 0 whatever gMapPaneIndex is, from cell centre to cell centre.
void DrawHexLineColour(int x0, int y0, int x1, int y1, int colour) {
  if (!gPane[0]) return;
  int ax, ay, bx, by;
  ViewCellCentre(x0 - gViewLeft, y0 - gViewTop, &ax, &ay);
  ViewCellCentre(x1 - gViewLeft, y1 - gViewTop, &bx, &by);
  VfxDrawLine(gPane[0], ax, ay, bx, by, 0, colour);
}

// Clears the selection and the last-click record, and moves the mini-map back to the map's corner.
void ResetViewSelection() {
  gSelectedUnit = -1;
  gLastClickHex[0] = gLastClickHex[1] = gLastClickHex[2] = -1;
  gSelectedFormation = -1;
  gMiniMapLeft = gMiniMapTop = 0;
}
