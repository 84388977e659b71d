// The three mouse cursors and the window icon, in the Windows .cur/.ico
// container: one 32 x 32 entry, a 32-bit BGRA DIB (double height: colour
// rows, then the 1-bit AND mask), rows bottom-up.
#include "sampledata/winicons.h"

#include <cmath>

#include "sampledata/canvas.h"
#include "sampledata/output.h"

namespace sampledata {

using namespace pal;

namespace {

// Builds a .cur or .ico file with one 32 x 32 entry. The layout is a 6-byte header (0, type, count
// 1), then a 16-byte directory entry, so the image starts at offset 22. The image is a 40-byte
// bitmap header, 4096 bytes of BGRA and a 128-byte mask, 4264 bytes in all.
std::vector<uint8_t> IconContainer(const Canvas& c, bool cursor, int hotX, int hotY) {
  const uint8_t* palette = GamePalette();
  const int size = 32;
  const uint32_t maskBytes = size * 4;  // 32 bits a row, already a multiple of 4 bytes
  const uint32_t imageBytes = 40 + size * size * 4 + maskBytes;
  std::vector<uint8_t> v;
  PutU16(v, 0);
  // Type 2 marks a cursor and type 1 an icon.
  PutU16(v, cursor ? 2 : 1);
  PutU16(v, 1);
  PutU8(v, size);
  PutU8(v, size);
  PutU8(v, 0);
  PutU8(v, 0);
  // In a cursor these two words hold the hotspot; in an icon they hold planes and bit depth.
  PutU16(v, cursor ? hotX : 1);   // icons: planes
  PutU16(v, cursor ? hotY : 32);  // icons: bits per pixel
  PutU32(v, imageBytes);
  PutU32(v, 22);
  PutU32(v, 40);
  PutU32(v, size);
  // The height is doubled because the bitmap holds the colour rows and then the mask rows.
  PutU32(v, size * 2);
  PutU16(v, 1);
  PutU16(v, 32);
  PutU32(v, 0);
  // The pixel data size, 4096 + 128 = 4224 bytes.
  PutU32(v, size * size * 4 + maskBytes);
  for (int i = 0; i < 4; ++i) PutU32(v, 0);
  // Rows go bottom-up. A kClear pixel becomes all zero, i.e. fully transparent. Any other pixel
  // takes its palette RGB reversed into B, G, R with alpha 255.
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) {
      const uint8_t p = c.Get(x, y);
      if (p == kClear) {
        PutU32(v, 0);
      } else {
        PutU8(v, palette[3 * p + 2]);
        PutU8(v, palette[3 * p + 1]);
        PutU8(v, palette[3 * p]);
        PutU8(v, 255);
      }
    }
  // Mask bits are set where the pixel is kClear, leftmost pixel in the top bit: pixel 0 of a byte
  // is 0x80 and pixel 7 is 0x01. Each row is 4 bytes.
  for (int y = size - 1; y >= 0; --y)
    for (int byte = 0; byte < 4; ++byte) {
      uint8_t bits = 0;
      for (int b = 0; b < 8; ++b)
        if (c.Get(byte * 8 + b, y) == kClear) bits |= static_cast<uint8_t>(0x80 >> b);
      PutU8(v, bits);
    }
  return v;
}

// The tip sits at 0,0, which is the hotspot WriteWindowsIcons gives the arrow.
Canvas Arrow() {
  Canvas c(32, 32);
  c.FillPolygon({{0, 0}, {0, 19}, {5, 14}, {9, 22}, {12, 21}, {8, 13}, {14, 13}}, kWhite);
  c.Outline(kBlack);
  return c;
}

// A ring of radius 11 plotted every 3 degrees (120 points), and four ticks that leave rows and
// columns 13..19 open around a yellow centre pixel. The centre is the cursor's hotspot, 16,16.
Canvas Gunsight() {
  Canvas c(32, 32);
  for (int a = 0; a < 360; a += 3) {
    const double r = a * 3.14159265 / 180;
    c.Set(static_cast<int>(16 + 11 * std::cos(r)), static_cast<int>(16 + 11 * std::sin(r)), kRed);
  }
  c.Line(16, 2, 16, 12, kRed, 1.0);
  c.Line(16, 20, 16, 30, kRed, 1.0);
  c.Line(2, 16, 12, 16, kRed, 1.0);
  c.Line(20, 16, 30, 16, kRed, 1.0);
  c.Set(16, 16, kYellow);
  c.Outline(kBlack);
  return c;
}

// Two brown caps and a glass of two triangles meeting at 16,16. The sand is drawn after the glass
// so it shows in the lower half.
Canvas Hourglass() {
  Canvas c(32, 32);
  c.FillRect(8, 3, 24, 6, kBrown);
  c.FillRect(8, 26, 24, 29, kBrown);
  c.FillPolygon({{10, 6}, {22, 6}, {16, 16}}, kStone1);
  c.FillPolygon({{16, 16}, {22, 26}, {10, 26}}, kStone1);
  c.FillPolygon({{12, 21}, {20, 21}, {22, 26}, {10, 26}}, kSand);
  c.Outline(kBlack);
  return c;
}

Canvas WindowIcon() {
  Canvas c(32, 32);
  c.FillPolygon({{16, 0}, {31, 8}, {31, 24}, {16, 31}, {1, 24}, {1, 8}}, kGrass);
  c.FillRect(6, 14, 24, 22, kOliveDark);    // hull
  c.FillCircle(14, 18, 4.5, kKhakiDeep);    // turret
  c.Line(17, 18, 29, 18, kKhakiDeep, 2.0);  // gun
  c.Outline(kBlack);
  return c;
}

}  // namespace

// The arrow's hotspot is its tip at 0,0; the gunsight and hourglass use their centre. The icon
// passes 0,0, which IconContainer ignores for icons.
void WriteWindowsIcons(Output& out) {
  const std::string dir = "game data/pictures/interface/";
  out.Write(dir + "arrow.cur", IconContainer(Arrow(), true, 0, 0));
  out.Write(dir + "Gunsight.cur", IconContainer(Gunsight(), true, 16, 16));
  out.Write(dir + "hourglass.cur", IconContainer(Hourglass(), true, 16, 16));
  out.Write(dir + "small.ico", IconContainer(WindowIcon(), false, 0, 0));
}

}  // namespace sampledata
