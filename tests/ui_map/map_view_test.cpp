/*
 * Tests the map view on MapFixture's headless screen and fixture map. It covers view size and cell
 * pixels at each zoom, cell-to-hex mapping, clamping and centring, mouse picking of hexes and of
 * stacked units, edge and arrow-key scrolling with its waits, keeping the cursor in view, and
 * mini-map clicks. Each input is first fed to the harness as a click, key or mouse move. The
 * handler under test then reads it, and the test checks the globals the handler changes: the view
 * origin, the cursor, gSelectedUnit and gLastClickHex. The one test that changes the map size sets
 * it back to 64 x 72.
 */
#include "ui/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sal.h"
#include "tests/ui_map/map_fixture.h"
#include "ui/map_resources.h"

namespace maptest {
namespace {

using MapViewTest = MapFixture;

TEST_F(MapViewTest, ViewSizeAndCellPixelsFollowTheZoom) {
  struct Case {
    int zoom, cols, rows, oddShift, rowStep;
  };
  // Map pane 534 x 420.
  const Case cases[] = {{0, 48, 59, 6, 7},   {1, 22, 23, 12, 18}, {2, 14, 15, 18, 27},
                        {3, 10, 11, 24, 36}, {4, 9, 9, 26, 44},   {5, 6, 6, 39, 66}};
  for (const Case& c : cases) {
    SetZoomLevel(c.zoom);
    EXPECT_EQ(gViewCols, c.cols) << "zoom " << c.zoom;
    EXPECT_EQ(gViewRows, c.rows) << "zoom " << c.zoom;
    gViewTop = 0;
    int px, py;
    ViewCellToPixel(2, 1, &px, &py);
    // Example at zoom 1: with gViewTop 0, cell 2,1 is odd map row 1. Its x is two columns plus a
    // shift of 12, and its y is the row step of 18. With gViewTop 1 the same cell is map row 2,
    // which is even, so it has no shift.
    EXPECT_EQ(px, 2 * CurrentViewGeometry().column + c.oddShift) << "odd map row shifted";
    EXPECT_EQ(py, c.rowStep);
    gViewTop = 1;
    ViewCellToPixel(2, 1, &px, &py);
    EXPECT_EQ(px, 2 * CurrentViewGeometry().column) << "even map row not shifted";
  }
}

TEST_F(MapViewTest, CellsOutsideTheMapHaveNoHex) {
  // With the view at column 60, cell 3 is hex 63, the last column of the 64-wide map. Cell 4 would
  // be column 64 and gets x -1. Cell row 0 lies on map row -1.
  gViewLeft = 60;
  gViewTop = -1;
  int x, y;
  EXPECT_TRUE(ViewCellToHex(3, 1, &x, &y));
  EXPECT_EQ(x, 63);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(ViewCellToHex(4, 1, &x, &y));
  EXPECT_EQ(x, -1);
  EXPECT_FALSE(ViewCellToHex(0, 0, &x, &y)) << "row -1";
}

TEST_F(MapViewTest, ClampAndCentreKeepTheViewOnTheMap) {
  SetZoomLevel(4);
  CentreViewOn(kMapWidth - 2, 3, 0, 0);
  // At zoom 4 the view leaves the map's last column out: left = 64 - gViewCols - 1.
  EXPECT_EQ(gViewLeft, kMapWidth - gViewCols - 1);
  EXPECT_EQ(gViewTop, 0);
  // For the narrow map, 64 - 100 gives a mini-map origin of -36.
  EXPECT_EQ(gMiniMapLeft, kMapWidth - 100) << "a narrow map sits in the middle of the mini-map";
  EXPECT_EQ(gMiniMapTop, 0);
  // A map narrower or shorter than the view starts in the view's top-left
  // cell, wherever the view was asked to stand; a larger one keeps its
  // clamp to the far edge.
  SetZoomLevel(0);
  ASSERT_EQ(gViewCols, 48);
  ASSERT_EQ(gViewRows, 59);
  struct Case {
    int maxX, maxY, left, top, wantLeft, wantTop;
  };
  // For the last case, the 48 x 59 view on the 64 x 72 map clamps to 64 - 48 - 1 = 15 and 72 - 59
  // - 1 = 12. A map narrower than 48 columns forces left to 0, and a map shorter than 59 rows
  // forces top to 0. Each axis is judged on its own.
  const Case cases[] = {
      {30, 72, 5, 3, 0, 3},     {30, 72, -9, 3, 0, 3},  {64, 40, 9, 5, 9, 0},
      {30, 40, 12, 12, 0, 0},   {64, 72, 40, 60, 15, 12},
  };
  for (const Case& c : cases) {
    gMaxX = c.maxX;
    gMaxY = c.maxY;
    gViewLeft = static_cast<int16_t>(c.left);
    gViewTop = static_cast<int16_t>(c.top);
    ClampView();
    EXPECT_EQ(gViewLeft, c.wantLeft) << c.maxX << " x " << c.maxY << " from " << c.left;
    EXPECT_EQ(gViewTop, c.wantTop) << c.maxX << " x " << c.maxY << " from " << c.top;
  }
  gMaxX = kMapWidth;
  gMaxY = kMapHeight;
}

// Clicks on hex centres and just inside and outside a hex's right side, at
// two zoom levels.
TEST_F(MapViewTest, ScriptedClicksPickTheHexUnderTheMouse) {
  for (int zoom : {4, 2}) {
    SetZoomLevel(zoom);
    CentreViewOn(30, 30, 0, 0);
    const int w = CurrentViewGeometry().column;
    struct Case {
      int hexX, hexY, dx, dy, wantX, wantY;
    };
    // Each offset is relative to HexPickPoint. Three pixels inside or outside half a column decide
    // between 30,30 and its east or west neighbour. Cases 31,31 and 29,28 check odd and even rows.
    const Case cases[] = {
        {30, 30, 0, 0, 30, 30},          {31, 31, 0, 0, 31, 31},          {29, 28, 0, 0, 29, 28},
        {30, 30, w / 2 - 3, 0, 30, 30},  {30, 30, w / 2 + 3, 0, 31, 30},  {30, 30, -(w / 2) + 3, 0, 30, 30},
        {30, 30, -(w / 2) - 3, 0, 29, 30},
    };
    for (const Case& c : cases) {
      int sx, sy;
      HexPickPoint(c.hexX, c.hexY, &sx, &sy);
      harness->Click(sx + c.dx, sy + c.dy);
      EXPECT_TRUE(ClickMapHex());
      EXPECT_EQ(gCursorX, c.wantX) << "zoom " << zoom << " from " << c.hexX << "," << c.hexY << " +" << c.dx;
      EXPECT_EQ(gCursorY, c.wantY) << "zoom " << zoom << " from " << c.hexX << "," << c.hexY << " +" << c.dx;
      // Handling the click resets gMouseLeft, so the click is consumed once.
      EXPECT_EQ(gMouseLeft, 0) << "buttons reset";
    }
  }
}

TEST_F(MapViewTest, AClickOutsideTheMapPaneIsNotHandled) {
  gCursorX = gCursorY = 5;
  // x 600 lies outside the map pane. The click is not handled and the cursor stays where it was.
  harness->Click(600, 100);
  EXPECT_FALSE(ClickMapHex());
  EXPECT_EQ(gCursorX, 5);
  EXPECT_EQ(gMouseLeft, 0);
  int x = 7, y = 7, percent = 7;
  EXPECT_FALSE(ScreenToHex(0, 10, 5, &x, &y, &percent));
  EXPECT_EQ(x, 7) << "outputs untouched";
}

TEST_F(MapViewTest, StackedUnitsArePickedByTheirBandOfTheHex) {
  const int a = AddUnit(0, kTankClass, kIconMainTank, 30, 30);
  const int b = AddUnit(0, kTankClass, kIconIfv, 30, 30);
  const int c = AddUnit(0, kInfantryClass, kIconInfantry, 30, 30);
  // All three units stand on one hex, and the last one added reports a stack of 3.
  ASSERT_EQ(+gLoc[c].stackCount, 3);
  for (int zoom : {4, 1}) {
    SetZoomLevel(zoom);
    CentreViewOn(30, 30, 0, 0);
    const int w = CurrentViewGeometry().column;
    int px, py;
    ViewCellToPixel(30 - gViewLeft, 30 - gViewTop, &px, &py);
    struct Case {
      int percent, unit;
    };
    for (const Case& k : {Case{10, a}, Case{50, b}, Case{80, c}, Case{20, a}}) {
      // The click is w * percent / 100, rounded up, below the top of the cell. Percents 10 and 20
      // pick the top unit a, 50 the middle unit b, and 80 the bottom unit c.
      harness->Click(ScreenX(px + w / 2), ScreenY(py + (w * k.percent + 99) / 100));
      ASSERT_TRUE(ClickMapHex());
      // gLastClickHex[2] holds the percent down the hex. Dividing by 34 gives its band 0, 1 or 2:
      // for example, 80 / 34 = 2.
      EXPECT_EQ(gLastClickHex[2] / 34, k.percent / 34) << "zoom " << zoom;
      EXPECT_EQ(gSelectedUnit, k.unit) << "zoom " << zoom << " at " << k.percent << "%";
    }
  }
}

TEST_F(MapViewTest, EveryPointOfAHexFallsInABandOfItsStack) {
  // The nearest hex centre decides the hex, so the pointed top and bottom
  // of a hex lie outside its cell's rows: they still pick the top and the
  // bottom unit.
  for (int zoom : {4, 1}) {
    SetZoomLevel(zoom);
    CentreViewOn(30, 30, 0, 0);
    // Every pixel of the centre hex's cell and the cells around it.
    const int w = CurrentViewGeometry().column;
    int px, py;
    ViewCellToPixel(30 - gViewLeft, 30 - gViewTop, &px, &py);
    int low = 100, high = -1;
    // Scans a square three cells wide around the centre cell, so the pointed tips that belong to
    // neighbouring rows are included. The percents over every hex picked must run from 0 to at
    // most 99, and past 66.
    for (int ry = py - w; ry < py + 2 * w; ++ry)
      for (int rx = px - w; rx < px + 2 * w; ++rx) {
        int x = -1, y = -1, percent = -1;
        if (!ScreenToHex(0, ScreenX(rx), ScreenY(ry), &x, &y, &percent)) continue;
        low = std::min(low, percent);
        high = std::max(high, percent);
      }
    EXPECT_EQ(low, 0) << "zoom " << zoom;
    EXPECT_LE(high, 99) << "zoom " << zoom;
    EXPECT_GT(high, 66) << "zoom " << zoom << ": the bottom band is reached";
  }
}

TEST_F(MapViewTest, HiddenEnemiesAreNotPickedButTheVisibleUnitOfTheHexIs) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  const int own = AddUnit(0, kTankClass, kIconMainTank, 30, 30);
  const int enemy = AddUnit(1, kTankClass, kIconMainTank, 30, 30);
  gLoc[enemy].hidden = 1;
  const int lone = AddUnit(1, kTankClass, kIconMainTank, 34, 30);
  gLoc[lone].hidden = 1;
  const int w = CurrentViewGeometry().column;
  int px, py;
  ViewCellToPixel(30 - gViewLeft, 30 - gViewTop, &px, &py);
  // The lower half is where the hidden enemy stands: the second search
  // selects the visible unit.
  harness->Click(ScreenX(px + w / 2), ScreenY(py + w * 3 / 4));
  ASSERT_TRUE(ClickMapHex());
  EXPECT_EQ(gSelectedUnit, own);
  int sx, sy;
  HexPickPoint(34, 30, &sx, &sy);
  harness->Click(sx, sy);
  ASSERT_TRUE(ClickMapHex());
  EXPECT_EQ(gSelectedUnit, -1) << "only a hidden enemy on the hex";
  // A right click for no side in particular sees everything.
  harness->RightClick(sx, sy + 1);
  ASSERT_TRUE(RightClickMapHex(-1));
  EXPECT_EQ(gSelectedUnit, lone);
}

TEST_F(MapViewTest, AClickAtTheSameSpotKeepsTheSelection) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  AddUnit(0, kTankClass, kIconMainTank, 30, 30);
  int sx, sy;
  HexPickPoint(30, 30, &sx, &sy);
  harness->Click(sx, sy);
  ASSERT_TRUE(ClickMapHex());
  EXPECT_EQ(gSelectedUnit, 0);
  // 7 is not a unit on the map. It survives only if the repeat click at the same spot skips
  // selection altogether.
  gSelectedUnit = 7;
  harness->Click(sx, sy);
  ASSERT_TRUE(ClickMapHex());
  EXPECT_EQ(gSelectedUnit, 7);
}

TEST_F(MapViewTest, ScreenEdgesScrollTheViewUntilTheMapEnds) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  const int left = gViewLeft, top = gViewTop;
  // The mouse at x 0, on the left edge, scrolls one gScrollStep left.
  harness->MoveMouse(0, 200);
  EXPECT_TRUE(EdgeScroll());
  EXPECT_EQ(gViewLeft, left - gScrollStep);
  EXPECT_EQ(gViewTop, top);
  harness->MoveMouse(300, gScreenHeight - 1);
  EXPECT_TRUE(EdgeScroll());
  EXPECT_EQ(gViewTop, top + gScrollStep);
  // Corner: a horizontal move wins; the vertical one is not tried.
  harness->MoveMouse(gScreenWidth - 1, 0);
  EXPECT_TRUE(EdgeScroll());
  EXPECT_EQ(gViewLeft, left);
  EXPECT_EQ(gViewTop, top + gScrollStep);
  harness->MoveMouse(300, 200);
  EXPECT_FALSE(EdgeScroll());
  // The mini-map at the bottom edge does not scroll.
  harness->MoveMouse(gMiniMapRect[0] + 5, gScreenHeight - 5);
  EXPECT_FALSE(EdgeScroll());

  harness->MoveMouse(gScreenWidth - 1, 200);
  // Right-edge steps keep going until EdgeScroll returns false, and must stop at the same clamp
  // ClampView uses. The cap of 100 ends the loop should scrolling never report false.
  int steps = 0;
  while (EdgeScroll() && steps < 100) ++steps;
  EXPECT_EQ(gViewLeft, kMapWidth - gViewCols - 1) << "stops at the map's last column but one";
  harness->MoveMouse(300, 0);
  steps = 0;
  while (EdgeScroll() && steps < 100) ++steps;
  EXPECT_EQ(gViewTop, 0);
}

// The pointer rests in the band after leaving the window across an edge: a
// view that can still move waits ScrollSpeed per step, one held at the
// map's end waits nothing, pass after pass.
TEST_F(MapViewTest, TheEdgeBandWaitsOnlyWhileTheViewMoves) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  harness->MoveMouse(300, 0);
  // The tick difference measures the wait, against the 500 that the fixture set in gScrollWait.
  uint32_t before = SalTickCount();
  ASSERT_TRUE(EdgeScroll());
  EXPECT_GE(SalTickCount() - before, 500u) << "a step of a moving view is paced";
  int steps = 0;
  while (EdgeScroll() && steps < 100) ++steps;
  ASSERT_EQ(gViewTop, 0);
  for (int pass = 0; pass < 3; ++pass) {
    before = SalTickCount();
    EXPECT_FALSE(EdgeScroll());
    EXPECT_EQ(SalTickCount() - before, 0u) << "pass " << pass << ": the view cannot move, nothing to wait for";
  }
  // An up arrow with the view already at row 0.
  harness->VirtualKey(VK_UP);
  before = SalTickCount();
  EXPECT_FALSE(EdgeScroll());
  EXPECT_EQ(SalTickCount() - before, 0u) << "nor for an arrow key at the map's end";
}

TEST_F(MapViewTest, ArrowKeysScrollOneDirectionPerStep) {
  SetZoomLevel(2);
  CentreViewOn(30, 30, 0, 0);
  const int left = gViewLeft, top = gViewTop;
  harness->MoveMouse(300, 200);
  // Up and right are queued together. One EdgeScroll call moves the view up only and zeroes every
  // entry of gScrollKeys, so the right key is dropped.
  harness->VirtualKey(VK_UP);
  harness->VirtualKey(VK_RIGHT);
  const uint32_t before = SalTickCount();
  EXPECT_TRUE(EdgeScroll());
  EXPECT_GE(SalTickCount() - before, 500u) << "a scroll step waits ScrollSpeed";
  EXPECT_EQ(gViewTop, top - gScrollStep);
  EXPECT_EQ(gViewLeft, left) << "only the up scroll happens";
  for (int k : gScrollKeys) EXPECT_EQ(k, 0);
  harness->VirtualKey(VK_LEFT);
  EXPECT_TRUE(EdgeScroll());
  EXPECT_EQ(gViewLeft, left - gScrollStep);
  // 40 down presses, more than the view can move, leave it at 72 - gViewRows - 1.
  for (int i = 0; i < 40; ++i) {
    harness->VirtualKey(VK_DOWN);
    EdgeScroll();
  }
  EXPECT_EQ(gViewTop, kMapHeight - gViewRows - 1);
  harness->VirtualKey(VK_DOWN);
  EXPECT_FALSE(EdgeScroll()) << "at the map's edge";
}

TEST_F(MapViewTest, KeepCursorInViewMovesTheViewTwoCells) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  const int left = gViewLeft, top = gViewTop;
  gCursorX = static_cast<int16_t>(left + gViewCols - 2);
  gCursorY = static_cast<int16_t>(top + 4);
  KeepCursorInView();
  EXPECT_EQ(gViewLeft, left) << "last column but one";
  gCursorX = static_cast<int16_t>(left + gViewCols - 1);
  KeepCursorInView();
  EXPECT_EQ(gViewLeft, left + 2) << "last column";
  gCursorX = 2;
  gCursorY = 60;
  KeepCursorInView();
  EXPECT_EQ(gViewLeft, 0) << "outside: centred, clamped";
  // At zoom 4 there are 9 rows, so the top becomes 60 - 4 = 56.
  EXPECT_EQ(gViewTop, 60 - gViewRows / 2);
  // With the margin, the second column already moves the view.
  CentreViewOn(30, 30, 0, 0);
  gCursorX = static_cast<int16_t>(gViewLeft + 1);
  gCursorY = static_cast<int16_t>(gViewTop + 4);
  const int marginLeft = gViewLeft;
  KeepCursorInViewMargin();
  EXPECT_EQ(gViewLeft, marginLeft - 2);
}

TEST_F(MapViewTest, MoveCursorStepsAndClampsToTheMap) {
  gCursorX = 2;
  gCursorY = 4;
  // Starting from column 2, this move clamps x to 0 and leaves y at 4.
  MoveCursor(3, 0, 0, 5);
  EXPECT_EQ(gCursorX, 0);
  EXPECT_EQ(gCursorY, 4);
  int16_t x = 70, y = -3;
  // ClampHex returns true when it has to change a coordinate: 70 becomes 63 and -3 becomes 0.
  // Called again on the clamped pair, it returns false.
  EXPECT_TRUE(ClampHex(&x, &y));
  EXPECT_EQ(x, kMapWidth - 1);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(ClampHex(&x, &y));
}

TEST_F(MapViewTest, AMiniMapClickCentresTheView) {
  SetZoomLevel(4);
  AddUnit(0, kTankClass, kIconMainTank, 30, 30);
  gSelectedUnit = 0;
  harness->Click(gPaneRect[7][0] + 50, gPaneRect[7][1] + 40);
  // Pixel 50,40 of pane 7 becomes hex 50,40. With a second argument of 1, the click also moves the
  // cursor, clears the selection and sets gLastClickHex[2] to -1.
  EXPECT_TRUE(MiniMapClick(0, 1));
  EXPECT_EQ(gViewLeft, 50 - gViewCols / 2);
  EXPECT_EQ(gViewTop, 40 - gViewRows / 2);
  EXPECT_EQ(gCursorX, 50);
  EXPECT_EQ(gCursorY, 40);
  EXPECT_EQ(gSelectedUnit, -1);
  EXPECT_EQ(gLastClickHex[2], -1);
  EXPECT_EQ(gMiniMapLeft, kMapWidth - 100);
  // The next click counts from the new origin.
  harness->Click(gPaneRect[7][0] + 50, gPaneRect[7][1] + 40);
  EXPECT_TRUE(MiniMapClick(0, 0));
  EXPECT_EQ(gCursorX, 50) << "cursor left alone";
  // From the new origin of -36, the same pixel means column 14. At zoom 4 (9 columns) that gives
  // left = 14 - 4 = 10.
  EXPECT_EQ(gViewLeft, kMapWidth - 100 + 50 - gViewCols / 2);
  harness->Click(100, 100);
  // 100,100 lies outside pane 7, so the click is not handled.
  EXPECT_FALSE(MiniMapClick(0, 1));
}

}  // namespace
}  // namespace maptest
