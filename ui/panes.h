// Screen panes and frame presentation: the drawing window, the screen
// window, the standard pane layout and the background of full-screen menus.
#pragma once
#include <cstdint>

#include "platform/vfx.h"

extern int gScreenWidth, gScreenHeight;
extern int gExtraWidth, gExtraHeight;
extern int gLayoutRect[6][4];
extern int gMiniMapRect[4];
extern VfxPane* gPane[30];
extern int16_t gPaneRect[30][4];
extern VfxPane gPaneRecord[30];  // {window, x0, y0, x1-1, y1-1}
extern int gDrawWindow, gScreenWindow, gMiniMapWindow;
extern VfxPane* gDrawPane;
extern VfxPane* gScreenPane;
extern VfxPane* gMiniMapBuffer;
extern int gCurrentPane;
extern uint8_t gLiveDisplay;
using PresentHook = void (*)(int16_t pane);
extern PresentHook gPresentHook;
// The recorder's present hook, set by the recorder when it installs its
// hooks: while it is the present hook, wipes, waits and view moves are
// recorded too.
extern PresentHook gRecordPresentHook;
inline bool DrawsRecorded() { return gRecordPresentHook && gPresentHook == gRecordPresentHook; }

void LayoutScreenPanes(int ignored);
void CreateScreenPanes();
void ReleaseScreenPanes();
void SetVideoMode(uint8_t fullScreen);
void PresentScreen();
void PumpAndPresent();
void PumpAndPresentPane(int pane);
PresentHook SetPresentHook(PresentHook hook);
void WipeScreen(int colour);
void TileBackground(int colour);
void CentringOffsets(int* dx, int* dy);
void SetStandardPanes(int* dx, int* dy);
// Defines the pane over the centred 640 x 480 box alone (after
// SetStandardPanes pane 5 runs on to a larger screen's edges); the box's
// corner goes to *dx, *dy.
void DefineCentredBoxPane(int pane, int* dx, int* dy);
// The page of a screen drawn in the centred 640 x 480 box: the standard
// panes, the background tiled over the whole window, pane 5 made the box
// alone and wiped. A larger screen shows the background round the box,
// not black bands or what the screen before left there. The box's corner
// goes to *dx, *dy.
void OpenCentredPage(int* dx, int* dy);
// Defines pane n over (x0, y0)-(x1, y1), x1 and y1 exclusive, on the
// drawing window.
void DefinePane(int pane, int x0, int y0, int x1, int y1);
// Panes 5, 4, 3, 2, 1 and the mini-map (7) over the standard layout, in
// that order: the battle screens' panes put back after a screen of its own.
void DefineStandardPanes();
// The battle layout with the map pane (0) defined too and the right panel
// (1) grown leftwards over the map by `growth` pixels; 0 puts both back to
// the standard layout.
void LayoutPanesWithWidePanel(int growth);
// Which of panes 0..9 the handle is; -1 for none of them (or no handle).
// The recorder records a draw's or a present's pane by it.
int PaneIndex(const VfxPane* pane);

// Wipes one of panes 0..29 and, while draws are recorded, records the wipe
// of panes 0..9.
void WipePaneRecorded(int pane, int colour);
// Called by Delay: records a wait while draws are recorded.
void RecordDelay(uint32_t milliseconds);

// The title bar (pane 4) and the pop-up panes 10..29.
void SetTitleBarPane(int x0, int y0, int x1, int y1);
int OpenPopupPane(int x0, int y0, int x1, int y1);  // 10..29, -1 when all in use
void ClosePopupPane(int slot);
