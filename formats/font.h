// Fonts: glyphs for characters 32 to 127 as palette-independent values,
// drawn through a 256-byte colour table. A glyph pixel equal to the font's
// background index is not drawn.
//
// File layout (little-endian):
//   0   char[4] "HXFN"
//   4   u16 first character (32), 6 u16 glyph count (96)
//   8   i16 line height
//   10  u16 0
//   12  i32 background index (0..255)
//   16  96 x {u16 width, u16 0, u32 offset of the glyph's values}
//   the values: width * line height bytes per glyph, rows top first
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kFontFirstChar = 32;
constexpr int kFontGlyphCount = 96;
constexpr size_t kFontHeaderSize = 16 + 8 * kFontGlyphCount;

struct FontGlyph {
  int width = 0;
  std::vector<uint8_t> values;  // width * lineHeight values
};

struct Font {
  int lineHeight = 0;
  int backgroundIndex = 0;
  std::vector<FontGlyph> glyphs;  // 96: characters 32..127
};

// glyphs: 96 entries, characters 32..127 (missing ones are written empty).
std::vector<uint8_t> EncodeFont(int lineHeight, int backgroundIndex, const std::vector<FontGlyph>& glyphs);
bool ValidateFont(const uint8_t* data, size_t size, std::string* error);
bool DecodeFont(const uint8_t* data, size_t size, Font* out, std::string* error);

// For images that passed ValidateFont. Characters outside 32..127 have no
// glyph: width 0, values null.
int FontLineHeight(const uint8_t* image);
int FontBackgroundIndex(const uint8_t* image);
int FontGlyphWidth(const uint8_t* image, int ch);
const uint8_t* FontGlyphValues(const uint8_t* image, int ch);
