/*
 * Owns the drawing window, the screen window, the mini-map window and a table of 30 panes cut from
 * the drawing window. FillLayout computes the standard rectangles for 640 x 480, with the right
 * and bottom edges grown by gExtraWidth and gExtraHeight. DefinePane keeps three things in step:
 * gPaneRect with exclusive corners, gPaneRecord with inclusive corners, and the library pane. All
 * drawing goes into gDrawPane, and PresentScreen copies that pane whole to the screen. The layout
 * must be filled before CreateScreenPanes, because that function defines panes from gLayoutRect;
 * SetVideoMode calls them in that order.
 */
#include "ui/panes.h"

#include <exception>

#include "runtime/settings.h"
#include "world/event_stream.h"
#include "runtime/shell_state.h"
#include "platform/sal.h"
#include "platform/screen_sizes.h"

int gScreenWidth = 640, gScreenHeight = 480;
int gExtraWidth = 0, gExtraHeight = 0;
// Index 0 is the map pane, 1 the right panel, 4 the title bar and 5 the whole screen.
int gLayoutRect[6][4];
int gMiniMapRect[4];
// An entry is nullptr where no pane is defined.
VfxPane* gPane[30];
int16_t gPaneRect[30][4];
VfxPane gPaneRecord[30];
int gDrawWindow = 0, gScreenWindow = 0, gMiniMapWindow = 0;
VfxPane* gDrawPane = nullptr;
VfxPane* gScreenPane = nullptr;
VfxPane* gMiniMapBuffer = nullptr;
int gCurrentPane = 0;
uint8_t gLiveDisplay = 1;
PresentHook gPresentHook = nullptr;
PresentHook gRecordPresentHook = nullptr;

namespace {

void SetRect(int* r, int x0, int y0, int x1, int y1) {
  r[0] = x0;
  r[1] = y0;
  r[2] = x1;
  r[3] = y1;
}

void DefinePaneFromRect(int pane, const int* r, int dx, int dy) {
  DefinePane(pane, r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy);
}

// Grows the right and bottom edges by a and c. For example, with a = 160 the map pane ends at x
// 694 and the right panel spans 694 to 800.
void FillLayout() {
  const int a = gExtraWidth;
  const int c = gExtraHeight;
  SetRect(gLayoutRect[0], 0, 18, a + 534, c + 438);
  SetRect(gLayoutRect[1], a + 534, 0, a + 640, c + 480);
  SetRect(gLayoutRect[2], a + 300, 18, a + 532, c + 438);
  SetRect(gLayoutRect[3], 0, c + 438, a + 534, c + 480);
  SetRect(gLayoutRect[4], 1, 2, a + 534, 16);
  SetRect(gLayoutRect[5], 0, 0, a + 640, c + 480);
  SetRect(gMiniMapRect, a + 538, c + 399, a + 638, c + 479);
  // Only gPaneRect is filled here; gPaneRecord and the library panes are set when DefinePane runs.
  for (int i = 0; i < 6; ++i) {
    for (int k = 0; k < 4; ++k) gPaneRect[i][k] = static_cast<int16_t>(gLayoutRect[i][k]);
  }
  for (int k = 0; k < 4; ++k) gPaneRect[7][k] = static_cast<int16_t>(gMiniMapRect[k]);
}

}  // namespace

void DefinePane(int pane, int x0, int y0, int x1, int y1) {
  // Indices outside 0..29 are ignored without any effect.
  if (pane < 0 || pane >= 30) return;
  gPaneRect[pane][0] = static_cast<int16_t>(x0);
  gPaneRect[pane][1] = static_cast<int16_t>(y0);
  gPaneRect[pane][2] = static_cast<int16_t>(x1);
  gPaneRect[pane][3] = static_cast<int16_t>(y1);
  gPaneRecord[pane].x0 = x0;
  gPaneRecord[pane].y0 = y0;
  gPaneRecord[pane].x1 = x1 - 1;
  gPaneRecord[pane].y1 = y1 - 1;
  // The old handle is destroyed before it is replaced. Without a drawing window the entry stays
  // null and only the rectangles are stored.
  if (gPane[pane]) VfxDestroyPane(gPane[pane]);
  gPane[pane] = nullptr;
  // The library's corners are inclusive: the pane covers exactly the
  // rectangle, so a draw into one pane cannot spill a column into the next.
  if (gDrawWindow) gPane[pane] = VfxCreatePane(gDrawWindow, x0, y0, x1 - 1, y1 - 1);
}

// The parameter is unused. setScreenSizes may adjust all four sizes from the requested ones.
void LayoutScreenPanes(int) {
  gScreenWidth = gRequestedWidth;
  gScreenHeight = gRequestedHeight;
  setScreenSizes(&gScreenWidth, &gScreenHeight, &gExtraWidth, &gExtraHeight);
  if (!gFullScreen) {
    // A window as large as the desktop would hang its right panel off the
    // screen: narrow it to fit inside the frame and shrink the growth alike.
    if (gScreenWidth >= gFullScreenAreaWidth) {
      // Example: with an area 1024 wide and a frame 4 pixels wide, the screen becomes 1016 wide.
      // gExtraWidth then drops by 8 when 1024 was requested.
      const int width = gFullScreenAreaWidth - 2 * gFrameWidth;
      gExtraWidth -= gRequestedWidth - width;
      gScreenWidth = width;
    }
    if (gScreenHeight >= gFullScreenAreaHeight) {
      // The height is capped at the full area, with no frame taken off.
      const int height = gFullScreenAreaHeight;
      gExtraHeight -= gRequestedHeight - height;
      gScreenHeight = height;
    }
  }
  FillLayout();
  DefineStandardPanes();
}

void DefineStandardPanes() {
  for (int pane : {5, 4, 3, 2, 1}) DefinePaneFromRect(pane, gLayoutRect[pane], 0, 0);
  DefinePaneFromRect(7, gMiniMapRect, 0, 0);
}

void LayoutPanesWithWidePanel(int growth) {
  LayoutScreenPanes(1);
  const int(&map)[4] = gLayoutRect[0];
  const int(&panel)[4] = gLayoutRect[1];
  // Example: with no extra width and a growth of 100, the map pane spans 0 to 434 and the panel
  // spans 434 to 640.
  DefinePane(0, map[0], map[1], map[2] - growth, map[3]);
  DefinePane(1, panel[0] - growth, panel[1], panel[2], panel[3]);
}

// Only panes 0..9 are searched, so pop-up panes and handles not in the table give -1.
int PaneIndex(const VfxPane* pane) {
  if (!pane) return -1;
  for (int i = 0; i < 10; ++i)
    if (gPane[i] == pane) return i;
  return -1;
}

// Panes are destroyed before the windows they were cut from.
void ReleaseScreenPanes() {
  for (int i = 0; i < 30; ++i) {
    if (gPane[i]) VfxDestroyPane(gPane[i]);
    gPane[i] = nullptr;
  }
  if (gMiniMapBuffer) VfxDestroyPane(gMiniMapBuffer);
  gMiniMapBuffer = nullptr;
  if (gDrawPane) VfxDestroyPane(gDrawPane);
  gDrawPane = nullptr;
  if (gScreenPane) VfxDestroyPane(gScreenPane);
  gScreenPane = nullptr;
  if (gMiniMapWindow) VfxDestroyWindow(gMiniMapWindow);
  gMiniMapWindow = 0;
  if (gDrawWindow) VfxDestroyWindow(gDrawWindow);
  gDrawWindow = 0;
  if (gScreenWindow) VfxDestroyWindow(gScreenWindow);
  gScreenWindow = 0;
}

void CreateScreenPanes() {
  // Releases everything first, so calling this again does not keep the old windows and panes
  // alive.
  ReleaseScreenPanes();
  const int w = gScreenWidth;
  const int h = gScreenHeight;
  gDrawWindow = VfxCreateWindow(w, h);
  gDrawPane = VfxCreatePane(gDrawWindow, 0, 0, w - 1, h - 1);
  VfxPrepareWindow(gDrawWindow, 0, -1);
  VfxWipePane(gDrawPane, 0x40000000);
  gScreenWindow = VfxCreateWindow(w, h);
  gScreenPane = VfxCreatePane(gScreenWindow, 0, 0, w - 1, h - 1);
  VfxSetScreenWindow(gScreenWindow);
  gMiniMapWindow = VfxCreateWindow(w, h);
  // The mini-map buffer is a fixed 160 x 200 pixels, whatever the screen size.
  gMiniMapBuffer = VfxCreatePane(gMiniMapWindow, 0, 0, 159, 199);
  for (int i = 0; i < 6; ++i) DefinePaneFromRect(i, gLayoutRect[i], 0, 0);
  // Pane 6 is a fixed strip 64 pixels wide and 480 tall at the screen's left.
  DefinePane(6, 0, 0, 64, 480);
  DefinePaneFromRect(7, gMiniMapRect, 0, 0);
  // DefinePane does not set the window field, so it is filled in here for all 30 records.
  for (int i = 0; i < 30; ++i) gPaneRecord[i].window = gDrawWindow;
}

void SetVideoMode(uint8_t fullScreen) {
  gFullScreen = fullScreen;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  // The display mode is set only after the windows exist. The fourth argument is 1 for windowed
  // mode.
  VfxSetDisplayMode(gScreenWidth, gScreenHeight, 8, gFullScreen ? 0 : 1, 1);
}

void PresentScreen() {
  // A failing step drops this frame only; the next present tries again.
  try {
    VfxLockWindow(gScreenWindow, 1);
    VfxCopyPane(gDrawPane, 0, 0, gScreenPane, 0, 0, -1);
    VfxUnlockWindow(gScreenWindow, 1);
  } catch (const std::exception&) {
  }
}

// Window messages are served first. The hook then gets the pane number, but only while the display
// is live, and the whole drawing pane is presented either way.
void PumpAndPresentPane(int pane) {
  SalServeMessages();
  if (gLiveDisplay && gPresentHook) gPresentHook(static_cast<int16_t>(pane));
  PresentScreen();
}

void PumpAndPresent() { PumpAndPresentPane(gCurrentPane); }

// Returns the hook it was given, not the one it replaced.
PresentHook SetPresentHook(PresentHook hook) {
  gPresentHook = hook;
  return hook;
}

void WipeScreen(int colour) { VfxWipePane(gDrawPane, colour); }

// Example: an 800 x 600 screen gives offsets of 80 and 60.
void CentringOffsets(int* dx, int* dy) {
  *dx = (gScreenWidth - 640) / 2;
  *dy = (gScreenHeight - 480) / 2;
}

void SetStandardPanes(int* dx, int* dy) {
  CentringOffsets(dx, dy);
  for (int pane : {5, 4, 3, 2, 1}) DefinePaneFromRect(pane, gLayoutRect[pane], *dx, *dy);
  DefinePaneFromRect(7, gMiniMapRect, *dx, *dy);
}

void DefineCentredBoxPane(int pane, int* dx, int* dy) {
  CentringOffsets(dx, dy);
  DefinePane(pane, *dx, *dy, *dx + 640, *dy + 480);
}

void WipePaneRecorded(int pane, int colour) {
  if (pane < 0 || pane >= 30) return;
  if (gPane[pane]) VfxWipePane(gPane[pane], colour);
  // Only panes 0..9 are recorded, the same range PaneIndex can name.
  if (DrawsRecorded() && pane <= 9) RecordEvent(REC_WIPE, {pane, colour});
}

void RecordDelay(uint32_t milliseconds) {
  if (DrawsRecorded())
    RecordEvent(REC_WAIT, {static_cast<int32_t>(milliseconds)});
}

namespace {
constexpr int kTitleBarPane = 4;
constexpr int kFirstPopup = 10;
constexpr int kLastPopup = 29;
}  // namespace

void SetTitleBarPane(int x0, int y0, int x1, int y1) { DefinePane(kTitleBarPane, x0, y0, x1, y1); }

// Takes the first free slot. Its rectangle is stored with exclusive corners, and its record with
// inclusive ones.
int OpenPopupPane(int x0, int y0, int x1, int y1) {
  for (int slot = kFirstPopup; slot <= kLastPopup; ++slot) {
    if (gPane[slot]) continue;
    gPane[slot] = VfxCreatePane(gDrawWindow, x0, y0, x1 - 1, y1 - 1);
    gPaneRect[slot][0] = static_cast<int16_t>(x0);
    gPaneRect[slot][1] = static_cast<int16_t>(y0);
    gPaneRect[slot][2] = static_cast<int16_t>(x1);
    gPaneRect[slot][3] = static_cast<int16_t>(y1);
    gPaneRecord[slot] = VfxPane{gDrawWindow, x0, y0, x1 - 1, y1 - 1};
    return slot;
  }
  return -1;
}

// Ignores slots outside the pop-up range and empty slots. The slot's stored rectangle is left as
// it was.
void ClosePopupPane(int slot) {
  if (slot < kFirstPopup || slot > kLastPopup || !gPane[slot]) return;
  VfxDestroyPane(gPane[slot]);
  gPane[slot] = nullptr;
}
