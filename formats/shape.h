// Shape files: the frames the game draws (interface pieces, unit icons,
// terrain tiles) and the editor shows.
//
// File layout (little-endian):
//   0  char[4]  "1.10" (Standard) or "01.1" (Built)
//   4  i32      frame count n
//   8  8 * n    directory: Standard {i32 frame offset, i32 0};
//                          Built    {i32 0, i32 offset of a one-frame
//                          Standard image, exactly as VfxScanPaneToShape
//                          writes it, so a terrain build can copy the scan
//                          into place}
// Frame, at its offset (24-byte header, then row tokens):
//   0 u16 height, 2 u16 width,
//   4 i32 reference point as (x << 16) + y (y signed in the low half),
//   8 i32 first column, 12 i32 first row, 16 i32 last column, 20 i32 last
//   row: the box of the drawn pixels inside the width x height frame.
// Rows first row..last row follow as tokens, each row starting at the first
// column: 0 ends the row; 1 n skips n pixels; an even b >= 2 and one byte
// give b / 2 pixels of that byte; an odd b >= 3 is followed by (b - 1) / 2
// literal bytes. Every row, the last included, ends with a 0 token.
//
// A frame is drawn with its reference point at the given position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct ShapeFrameHeader {
  uint16_t height;
  uint16_t width;
  int32_t origin;  // (x << 16) + y
  int32_t firstColumn;
  int32_t firstRow;
  int32_t lastColumn;
  int32_t lastRow;
};
#pragma pack(pop)
static_assert(sizeof(ShapeFrameHeader) == 24, "shape frame headers are 24 bytes");

// width x height box, row-major. Pixels equal to the transparent index are
// left out (skipped) when encoding and come back as that index.
struct ShapeFrame {
  int width = 0, height = 0;
  int originX = 0, originY = 0;  // reference point inside the box
  std::vector<uint8_t> pixels;
};

enum class ShapeLayout { Standard, Built };  // "1.10" {offset, 0} / "01.1" {0, offset}

std::vector<uint8_t> EncodeShapeFile(const std::vector<ShapeFrame>& frames, uint8_t transparent,
                                     ShapeLayout layout = ShapeLayout::Standard);
// Any frame count. Fails with a message on anything ValidateShapeFile refuses.
bool DecodeShapeFile(const uint8_t* data, size_t size, std::vector<ShapeFrame>* frames, uint8_t transparent,
                     std::string* error);
// Checks a whole-file image once at load time: the header, every directory
// offset, every frame header and every row token stay inside the file and
// inside their frame. The draw routines trust images that passed.
bool ValidateShapeFile(const uint8_t* data, size_t size, std::string* error);

// The encoded form of one frame (header and tokens), as placed at a
// directory offset.
std::vector<uint8_t> EncodeShapeFrame(const ShapeFrame& frame, uint8_t transparent);
// The same for a width x height image read in place (rows `stride` bytes
// apart) when every pixel that is not transparent lies inside the inclusive
// box: only the box is read, the frame keeps the whole size.
std::vector<uint8_t> EncodeShapeFrameInBox(const uint8_t* pixels, size_t stride, int width, int height, int originX,
                                           int originY, int boxX0, int boxY0, int boxX1, int boxY1,
                                           uint8_t transparent);
// A Standard one-frame file around an encoded frame: what a pane scan makes.
std::vector<uint8_t> OneFrameShapeImage(const std::vector<uint8_t>& frameBody);

// Packs a reference point the way the frame header and VfxShapeFrameOrigin
// hold it, and unpacks it again (y sign-extended from the low 16 bits).
int32_t PackShapeOrigin(int x, int y);
void UnpackShapeOrigin(int32_t origin, int* x, int* y);

// The 24 header bytes at p, read field by field from little-endian, for
// images not yet checked (p need not be aligned).
ShapeFrameHeader ReadShapeFrameHeader(const uint8_t* p);

// For images that passed ValidateShapeFile: the frame count and the header
// of frame f (null when f is outside 0..count-1). The row tokens follow the
// header directly.
int ShapeFrameCountOf(const uint8_t* image);
const ShapeFrameHeader* ShapeFrameAt(const uint8_t* image, int frame);
