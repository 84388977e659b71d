// The map view's position and size, the view layout and the map cursor.
// The zoom level and its scale live with the game resources (SetZoomLevel).
#pragma once
#include <cstdint>

extern int gViewLayout;          // 1: odd map rows shifted right by half a hex
extern int16_t gViewLeft, gViewTop;
extern int16_t gViewCols, gViewRows;
extern int gMapPaneIndex;        // pane the map is drawn into
extern int16_t gCursorX, gCursorY;
extern int16_t gCursorShape;     // tile file * 250 + frame
extern uint8_t gCursorHidden;

// Cells the view shows in a pane of that size at the current zoom.
void ComputeViewSize(int width, int height);
