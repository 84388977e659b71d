// The seven font files, all drawn from the one 5x8 alphabet: small plain
// and shadowed faces, an outlined face for map labels, bold and tall faces
// for button captions and headings.
#include "sampledata/fonts.h"

#include <algorithm>

#include "formats/font.h"
#include "sampledata/glyphs.h"
#include "sampledata/output.h"

namespace sampledata {
namespace {

constexpr uint8_t kInk = 9;
constexpr uint8_t kDark = 0;

struct FontStyle {
  const char* file;
  int scaleX, scaleY;
  bool bold;
  bool shadow;   // one pixel down-right in black
  bool outline;  // black all round
  int lineHeight;
};

// Ink pixels of one character in a grid of (5 + bold) * scaleX by 8 * scaleY.
std::vector<std::vector<bool>> InkGrid(int ch, const FontStyle& s) {
  const int w = (5 + (s.bold ? 1 : 0)) * s.scaleX, h = 8 * s.scaleY;
  std::vector<std::vector<bool>> ink(h, std::vector<bool>(w, false));
  const uint8_t* cols = GlyphColumns(ch);
  for (int col = 0; col < 5; ++col)
    for (int row = 0; row < 8; ++row) {
      if (!(cols[col] & (1 << row))) continue;
      for (int b = 0; b <= (s.bold ? 1 : 0); ++b)
        for (int yy = 0; yy < s.scaleY; ++yy)
          for (int xx = 0; xx < s.scaleX; ++xx) ink[row * s.scaleY + yy][(col + b) * s.scaleX + xx] = true;
    }
  return ink;
}

FontGlyph MakeGlyph(int ch, const FontStyle& s, uint8_t background) {
  const auto ink = InkGrid(ch, s);
  const int gridW = static_cast<int>(ink[0].size()), gridH = static_cast<int>(ink.size());
  // Proportional widths: the columns in use, one blank column after them
  // (which also holds the shadow); the space is as wide as a narrow letter.
  int first = gridW, last = -1;
  for (int y = 0; y < gridH; ++y)
    for (int x = 0; x < gridW; ++x)
      if (ink[y][x]) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  if (last < 0) {
    first = 0;
    last = 2 * s.scaleX;
  }
  const int pad = s.outline ? 1 : 0;
  FontGlyph g;
  g.width = (last - first + 1) + s.scaleX + 2 * pad;
  g.values.assign(static_cast<size_t>(g.width) * s.lineHeight, background);
  auto at = [&](int x, int y) -> uint8_t& { return g.values[static_cast<size_t>(y) * g.width + x]; };
  const int top = s.outline ? 1 : 0;
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < g.width && y < s.lineHeight; };
  for (int y = 0; y < gridH; ++y)
    for (int x = first; x <= last; ++x) {
      if (!ink[y][x]) continue;
      const int gx = x - first + pad, gy = y + top;
      if (s.outline)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (inside(gx + dx, gy + dy) && at(gx + dx, gy + dy) == background) at(gx + dx, gy + dy) = kDark;
      if (s.shadow && inside(gx + 1, gy + 1) && at(gx + 1, gy + 1) == background) at(gx + 1, gy + 1) = kDark;
    }
  for (int y = 0; y < gridH; ++y)
    for (int x = first; x <= last; ++x)
      if (ink[y][x] && inside(x - first + pad, y + top)) at(x - first + pad, y + top) = kInk;
  return g;
}

const FontStyle kStyles[] = {
    {"font1.dat", 1, 1, false, true, false, 10},
    {"font2.dat", 1, 1, false, false, true, 11},
    {"tqfont4.dat", 1, 1, false, true, false, 11},
    {"tqfont6.dat", 1, 1, true, true, false, 10},
    {"tqfont1.dat", 1, 2, true, true, false, 18},
    {"tqfont7.dat", 2, 2, false, true, false, 18},
    {"tqfont8.dat", 2, 2, true, true, false, 18},
};

}  // namespace

std::vector<uint8_t> BuildFont(int index) {
  const FontStyle& s = kStyles[index];
  std::vector<FontGlyph> glyphs;
  for (int ch = 32; ch < 128; ++ch) glyphs.push_back(MakeGlyph(ch, s, kFontBackground));
  return EncodeFont(s.lineHeight, kFontBackground, glyphs);
}

void WriteFonts(Output& out) {
  for (int i = 0; i < kFontCount; ++i) out.Write(std::string("game data/fonts/") + kStyles[i].file, BuildFont(i));
}

}  // namespace sampledata
