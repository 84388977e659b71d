// The map view: its position and size over the map pane, the per-zoom hex
// geometry, conversions between view cells, hexes and pixels, picking a hex
// and a unit under the mouse, scrolling, the map cursor and keeping a hex in
// view. The zoom level and its scale live with the game resources
// (SetZoomLevel); the drawing passes are in ui/map_draw.h.
#pragma once
#include <cstdint>

extern int gViewLayout;  // 1: odd map rows shifted right by half a hex
extern int16_t gViewLeft, gViewTop;
extern int16_t gViewCols, gViewRows;
extern int gMapPaneIndex;  // pane the map is drawn into
extern int16_t gCursorX, gCursorY;
extern int16_t gCursorShape;  // tile file * 250 + frame
extern uint8_t gCursorHidden;
extern int16_t gSelectedUnit;      // chosen by the last map click, -1 none
extern int16_t gLastClickHex[3];   // x, y, height-in-hex percent; -1 at start
extern int16_t gSelectedFormation; // highlighted on the mini-map, -1 none
extern int16_t gMiniMapLeft, gMiniMapTop;

// The hex outline of each zoom: six segments x0, y0, x1, y1 from the cell's
// top-left corner (right side, lower right, lower left, left side, upper
// left, upper right).
extern const uint8_t gHexOutline[6][6][4];

// Geometry of the current zoom read from the outline.
struct ViewGeometry {
  int column;   // W: column step
  int row;      // R: row step
  int shift;    // S: odd-row shift
  int centre;   // C: centre offset on both axes
};
ViewGeometry CurrentViewGeometry();

// Cells the view shows in a pane of that size at the current zoom.
void ComputeViewSize(int width, int height);
void ClampView();
// False (and -1, -1) unless the cell's hex lies on the map.
bool ViewCellToHex(int col, int row, int* x, int* y);
void ViewCellToPixel(int col, int row, int* px, int* py);
bool ViewCellInfo(int col, int row, int* x, int* y, int* px, int* py);
void ViewCellCentre(int col, int row, int* px, int* py);
// A circle of the given radius in hexes round hex (x, y) of the view, drawn
// in the colour on the pane (the overwatch and fire-shift circles).
void DrawHexCircle(int pane, int x, int y, int hexes, int colour);

bool ScreenToHex(int pane, int mouseX, int mouseY, int* x, int* y, int* percent);
bool ClickMapHex();
bool RightClickMapHex(int side);
bool EdgeScroll();
bool ScrollView(int dx, int dy);
void CentreViewOn(int x, int y, int present, int side);
bool RedrawMap(int present, int side);
void DrawMapCursor();
void MoveCursor(int direction, int redraw, int centre, int steps);
bool ClampHex(int16_t* x, int16_t* y);
void KeepCursorInView();
// Puts the cursor on the hex and scrolls it into view.
void MoveCursorToHex(int x, int y);
void KeepCursorInViewMargin();
void KeepHexInView(int x, int y);
void DrawHexLine(int x0, int y0, int x1, int y1);
void DrawHexLineColour(int x0, int y0, int x1, int y1, int colour);

// Sets the view globals to their start-up values that ResetMapState leaves
// alone: no selection, no last click, mini-map at the origin.
void ResetViewSelection();
