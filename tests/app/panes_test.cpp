/*
 * Each layout sets the requested size, the desktop area and a frame width of 4, then calls
 * SetVideoMode and reads gPaneRect back as position and size. The tests cover the 640 by 480
 * layout, growth on a larger screen, trimming to the desktop in a window, the centring offsets,
 * and the present hook, which is called only when gLiveDisplay is set. TearDown releases the panes
 * after every test.
 */
#include "ui/panes.h"

#include <gtest/gtest.h>

#include "runtime/settings.h"
#include "app/shell.h"
#include "platform/sal.h"

namespace {

struct PaneBox {
  int x, y, w, h;
};

// gPaneRect holds left, top, right and bottom, with the right and bottom edges exclusive, so width
// is right minus left. For example, the map view's 0 to 534 gives a width of 534.
PaneBox BoxOf(int pane) {
  return {gPaneRect[pane][0], gPaneRect[pane][1], gPaneRect[pane][2] - gPaneRect[pane][0],
          gPaneRect[pane][3] - gPaneRect[pane][1]};
}

// These are the globals SetVideoMode reads. With a frame width of 4, a window that reaches the
// desktop's width loses 8 pixels. Full screen passes mode 1.
void Lay(int requestedWidth, int requestedHeight, bool fullScreen, int desktopWidth, int desktopHeight) {
  gRequestedWidth = requestedWidth;
  gRequestedHeight = requestedHeight;
  gFullScreenAreaWidth = desktopWidth;
  gFullScreenAreaHeight = desktopHeight;
  gFrameWidth = 4;
  SetVideoMode(fullScreen ? 1 : 0);
}

class PanesTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseScreenPanes(); }
};

TEST_F(PanesTest, StandardLayoutAt640By480) {
  Lay(640, 480, false, 1920, 1050);
  EXPECT_EQ(gScreenWidth, 640);
  EXPECT_EQ(gScreenHeight, 480);
  const struct {
    int pane;
    PaneBox box;
  } expected[] = {
      {0, {0, 18, 534, 420}},   // map view
      {1, {534, 0, 106, 480}},  // right panel
      {2, {300, 18, 232, 420}}, // info box
      {3, {0, 438, 534, 42}},   // message bar
      {4, {1, 2, 533, 14}},     // title bar
      {5, {0, 0, 640, 480}},    // whole screen
      {6, {0, 0, 64, 480}},     // picture box
      {7, {538, 399, 100, 80}}, // mini-map
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.pane);
    const PaneBox b = BoxOf(e.pane);
    EXPECT_EQ(b.x, e.box.x);
    EXPECT_EQ(b.y, e.box.y);
    EXPECT_EQ(b.w, e.box.w);
    EXPECT_EQ(b.h, e.box.h);
    ASSERT_NE(gPane[e.pane], nullptr);
    // The library pane covers the rectangle exactly (inclusive corners).
    EXPECT_EQ(gPane[e.pane]->x1, gPaneRect[e.pane][2] - 1);
    EXPECT_EQ(gPaneRecord[e.pane].x1, gPaneRect[e.pane][2] - 1);
    EXPECT_EQ(gPaneRecord[e.pane].window, gDrawWindow);
  }
}

TEST_F(PanesTest, LayoutGrowsWithTheScreen) {
  // The extra size is the request minus 640 by 480: 1024 − 640 = 384 and 768 − 480 = 288. Every
  // pane to the right or below moves by that much.
  Lay(1024, 768, true, 800, 600);  // full screen: nothing is cut
  EXPECT_EQ(gScreenWidth, 1024);
  EXPECT_EQ(gScreenHeight, 768);
  EXPECT_EQ(gExtraWidth, 384);
  EXPECT_EQ(gExtraHeight, 288);
  EXPECT_EQ(BoxOf(0).w, 534 + 384);
  EXPECT_EQ(BoxOf(1).x, 534 + 384);
  EXPECT_EQ(BoxOf(7).x, 538 + 384);
  EXPECT_EQ(BoxOf(7).y, 399 + 288);
}

TEST_F(PanesTest, WindowedLayoutIsCutToTheDesktop) {
  // The requested width reaches the desktop's: the window narrows by two
  // frame widths and the growth shrinks alike, so the right panel stays in.
  Lay(1024, 768, false, 1024, 740);
  EXPECT_EQ(gScreenWidth, 1024 - 8);
  EXPECT_EQ(gExtraWidth, 384 - 8);
  // The height stops at the desktop's 740, so the extra height is 740 − 480 = 260, written here as
  // 288 − 28.
  EXPECT_EQ(gScreenHeight, 740);
  EXPECT_EQ(gExtraHeight, 288 - 28);
  EXPECT_EQ(gPaneRect[1][2], gScreenWidth);
  EXPECT_EQ(gPaneRect[5][3], gScreenHeight);
}

TEST_F(PanesTest, CentringOffsets) {
  int dx = 0, dy = 0;
  gScreenWidth = 801;
  gScreenHeight = 600;
  // The results match (width − 640) / 2 and (height − 480) / 2. For 801 by 600 that is 161 / 2 =
  // 80 and 60. For 637 by 479 it is −1 and 0.
  CentringOffsets(&dx, &dy);
  EXPECT_EQ(dx, 80);
  EXPECT_EQ(dy, 60);
  gScreenWidth = 637;
  gScreenHeight = 479;
  CentringOffsets(&dx, &dy);
  EXPECT_EQ(dx, -1);  // -3 / 2 rounds towards zero
  EXPECT_EQ(dy, 0);
}

// These are globals so the plain function handed to SetPresentHook can record its calls for the
// test.
int gHookCalls = 0;
int16_t gHookPane = -1;
void CountingHook(int16_t pane) {
  ++gHookCalls;
  gHookPane = pane;
}

TEST_F(PanesTest, PumpAndPresentCallsTheHookOnlyWithALiveDisplay) {
  Lay(640, 480, false, 1920, 1050);
  SetPresentHook(CountingHook);
  gHookCalls = 0;
  // This fills the draw pane with 7, so a later read of the screen pane shows whether the frame
  // was copied there.
  VfxWipePane(gDrawPane, 7);
  gLiveDisplay = 0;
  PumpAndPresentPane(3);
  EXPECT_EQ(gHookCalls, 0);
  // The frame still reaches the screen window.
  EXPECT_EQ(VfxReadPixel(gScreenPane, 10, 10), 7);
  gLiveDisplay = 1;
  PumpAndPresentPane(3);
  EXPECT_EQ(gHookCalls, 1);
  EXPECT_EQ(gHookPane, 3);
  // The hook is cleared so no later test counts calls into these globals.
  SetPresentHook(nullptr);
}

TEST_F(PanesTest, StandardPanesAreShiftedByTheCentringOffsets) {
  // At 800 by 600 full screen, the offsets are 80 and 60. Every standard pane, the mini-map
  // included, is its layout rectangle moved by them.
  Lay(800, 600, true, 1920, 1050);
  int dx = 0, dy = 0;
  SetStandardPanes(&dx, &dy);
  EXPECT_EQ(dx, 80);
  EXPECT_EQ(dy, 60);
  EXPECT_EQ(gPaneRect[3][0], gLayoutRect[3][0] + 80);
  EXPECT_EQ(gPaneRect[3][1], gLayoutRect[3][1] + 60);
  EXPECT_EQ(gPaneRect[7][0], gMiniMapRect[0] + 80);
}

}  // namespace
