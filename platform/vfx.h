// The 8-bit software graphics library the game core draws with.
//
// A window is an int handle of an off-screen 8-bit surface. A pane is a
// 20-byte record {window, x0, y0, x1, y1} (inclusive corners), made by
// VfxCreatePane or filled in by the game itself. Shapes, pictures and fonts
// are whole-file images as loaded from disk (formats/ decodes them). A colour
// is a palette index; coordinates are pixels from the pane's top-left.
//
// Every draw clips to the pane and to its window; nothing writes outside
// the window's pixels whatever the arguments.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct VfxPane {
  int32_t window;
  int32_t x0, y0, x1, y1;  // inclusive
};
static_assert(sizeof(VfxPane) == 20, "pane records are 20 bytes");

// Windows: 8-bit surfaces. Handles are positive; 0 is none.
int VfxCreateWindow(int width, int height);
void VfxDestroyWindow(int window);
int VfxPrepareWindow(int window, int a, int b);

VfxPane* VfxCreatePane(int window, int x0, int y0, int x1, int y1);
void VfxDestroyPane(VfxPane* pane);

// Sets the display's size and mode; the display back end opens or resizes
// its window (nothing happens headless beyond recording the size).
int VfxSetDisplayMode(int width, int height, int bits, int windowed, int flag);

// Locking is bookkeeping only; unlocking the window that was last given to
// VfxSetScreenWindow with flag 1 presents it on the display.
int VfxLockWindow(int window, int flag);
int VfxUnlockWindow(int window, int flag);
// Names the window whose unlock with flag 1 shows the frame.
void VfxSetScreenWindow(int window);

// Copies the source pane from (sx, sy) to its bottom-right corner onto the
// target pane at (tx, ty), cut to both panes.
void VfxCopyPane(const VfxPane* source, int sx, int sy, const VfxPane* target, int tx, int ty, int flag);
// A colour outside 0..255 (the game's 0x40000000) wipes to colour 0.
void VfxWipePane(const VfxPane* pane, int colour);
// -1 outside the pane.
int VfxReadPixel(const VfxPane* pane, int x, int y);
void VfxWritePixel(const VfxPane* pane, int x, int y, int colour);
void VfxDrawLine(const VfxPane* pane, int x0, int y0, int x1, int y1, int flag, int colour);
void VfxDrawEllipse(const VfxPane* pane, int cx, int cy, int rx, int ry, int colour);

// Shapes (whole shape-file images that passed ValidateShapeFile). A frame
// is drawn with its reference point (VfxShapeFrameOrigin) at (x, y).
int VfxShapeFrameCount(const void* shape);
int VfxShapeFrameSize(const void* shape, int frame);    // (width << 16) + height
int VfxShapeFrameOrigin(const void* shape, int frame);  // (x << 16) + y
void VfxDrawShape(const VfxPane* pane, const void* shape, int frame, int x, int y);
void VfxSelectColourTable(const uint8_t* table256);
void VfxDrawShapeTranslated(const VfxPane* pane, const void* shape, int frame, int x, int y);
// rotation in tenths of a degree, clockwise on the screen; scales are 16.16
// fixed point (a negative x scale mirrors); all three about the reference
// pixel. flag 1 maps every pixel through the selected table. The work
// buffer is not needed and may be null.
void VfxDrawShapeTransformed(const VfxPane* pane, const void* shape, int frame, int x, int y,
                             void* work, int rotation, int xScale, int yScale, int flag);
// Makes a one-frame shape of the pane's pixels, the transparent colour
// left out, with its reference point at (x, y) of the pane: drawn back at
// (x, y) of the same pane it shows the same pixels. With buffer null
// returns the size the shape needs; otherwise writes it and returns its
// size.
int VfxScanPaneToShape(const VfxPane* pane, int transparent, int x, int y, void* buffer);

// Pictures (whole LBM images that passed ValidateLbm).
void VfxDrawPicture(const VfxPane* pane, const void* picture);
void VfxGetPictureColours(const void* picture, uint8_t* rgb768);

// Palette: the change takes effect at once (the display presents again).
void VfxSetPaletteEntry(int index, const uint8_t* rgb, int flag);
const uint8_t* VfxPalette();  // 768 bytes, R G B per entry
// Shows the screen again when the palette changed since it was last shown;
// the system layer calls it at the end of every message pump.
void VfxFlushPalette();

// Fonts (whole font images that passed ValidateFont). Glyph pixels equal
// to the font's background index are not drawn; the rest are drawn as
// table256[value] (the value itself when the table is null). Characters
// outside 32..127 draw nothing and are 0 wide.
void VfxDrawGlyph(const VfxPane* pane, int x, int y, const void* font, int ch, const uint8_t* table256);
int VfxGlyphWidth(const void* font, int ch);

// Draws kept to be drawn later. While a window's draws are recorded, every
// shape, transformed shape, line and glyph drawn on a pane of it is kept in
// the list instead, with the box it may write (a draw that would write
// nothing is left out). Any other use of the window (a wipe, a pixel read
// or written, a copy, an ellipse, a picture, a scan, a present, its end)
// spoils the record and does nothing. With `draw`, the draws are made as
// well as kept, and the other uses are made too (spoiling the record all
// the same, but for a present). A kept draw drawn later writes the very
// pixels it would have written at first, whole or cut to a box, as long
// as what it draws is still there: its colour table is a copy of the
// table as it stood when drawn, kept until the next record starts.
enum class VfxDrawKind : uint8_t { kShape, kTransformed, kLine, kGlyph };
// Every field starts at zero, so that a draw is made naming only its own.
struct VfxDraw {
  VfxDrawKind kind = VfxDrawKind::kShape;
  int32_t window = 0;
  int32_t originX = 0, originY = 0;  // the pane's top-left on the window
  int32_t clip[4] = {};              // the pane cut to its window: x0, y0, x1, y1, inclusive
  int32_t box[4] = {};               // what the draw may write, inside the clip
  int32_t x = 0, y = 0;              // the reference point; a line's first end; a glyph's corner
  int32_t x1 = 0, y1 = 0;            // a line's other end
  const void* image = nullptr;       // shape or font
  int32_t frame = 0;                 // shape frame, glyph character or line colour
  const uint8_t* table = nullptr;    // the colours go through it (none: as they are)
  int32_t rotation = 0, xScale = 0, yScale = 0;
  // A turned shape's box about its reference point: its first column as
  // the clip cuts it, its last column, first and last row uncut.
  int32_t reach[4] = {};
};
void VfxStartRecording(int window, std::vector<VfxDraw>* draws, bool draw = false);
// Ends the record; false when it was spoiled.
bool VfxStopRecording();
// Draws a kept draw on its window, cut to the box (window coordinates,
// inclusive).
void VfxDrawKept(const VfxDraw& draw, int x0, int y0, int x1, int y1);
// What a kept draw writes, and where, its place moved by (dx, dy), as a
// digest: two draws with one digest write the same pixels where both their
// clips lie (a turned shape's digest counts where its clip cuts it). A
// colour table counts by its colours as the draw went through them; a shape's
// frame and a font's glyph count by where they lie, taken to hold the same
// until the contents are forgotten.
uint64_t VfxKeptDigest(const VfxDraw& draw, int dx, int dy);
// Memory that held a shape or a font may hold another now (it was freed,
// or written): no digest made from now on equals one made before.
void VfxForgetContents();
// How many times the contents were forgotten.
uint64_t VfxContentsForgotten();

// Access for the display back ends and for tests.
uint8_t* VfxWindowPixels(int window, int* width, int* height);  // rows of width bytes
void VfxResetAll();  // destroys every window and pane (tests)
