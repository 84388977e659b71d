/*
 * Writes and reads a bitmap font image: a fixed header holding a four-byte tag, the first
 * character code, the glyph count, the line height and a background colour index, then one
 * eight-byte entry per glyph, then each glyph's values back to back. All numbers are
 * little-endian. EncodeFont builds the image from glyphs given in character order. ValidateFont
 * checks that every glyph's values lie inside the buffer, and DecodeFont copies them out only
 * after that check passes. The accessors at the end read an image directly and make no checks of
 * their own, so they rely on an image already validated.
 */
#include "formats/font.h"

#include <cstring>

namespace {

constexpr char kFontTag[4] = {'H', 'X', 'F', 'N'};

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Each entry is a two-byte width, two unused bytes and a four-byte offset into the image; the
// entries start at byte 16.
const uint8_t* Entry(const uint8_t* image, int ch) { return image + 16 + 8 * (ch - kFontFirstChar); }
bool HasGlyph(int ch) { return ch >= kFontFirstChar && ch < kFontFirstChar + kFontGlyphCount; }

}  // namespace

std::vector<uint8_t> EncodeFont(int lineHeight, int backgroundIndex, const std::vector<FontGlyph>& glyphs) {
  // Clamped so the height fits the signed 16-bit read made by ValidateFont and FontLineHeight; a
  // larger value would read back as negative and be refused.
  if (lineHeight < 0) lineHeight = 0;
  if (lineHeight > 32767) lineHeight = 32767;
  std::vector<uint8_t> out(kFontHeaderSize, 0);
  std::memcpy(out.data(), kFontTag, 4);
  PutU16(&out[4], kFontFirstChar);
  PutU16(&out[6], kFontGlyphCount);
  PutU16(&out[8], static_cast<uint16_t>(lineHeight));
  PutU32(&out[12], static_cast<uint32_t>(backgroundIndex & 0xFF));
  for (int i = 0; i < kFontGlyphCount; ++i) {
    int width = 0;
    const uint8_t* values = nullptr;
    if (static_cast<size_t>(i) < glyphs.size()) {
      const FontGlyph& g = glyphs[i];
      width = g.width < 0 ? 0 : (g.width > 65535 ? 65535 : g.width);
      // At line height 10, a glyph of width 6 needs 60 values; with fewer it is stored as
      // zero-width, but it still gets an entry.
      if (g.values.size() < static_cast<size_t>(width) * lineHeight) width = 0;  // not enough values to draw it
      values = g.values.data();
    }
    // Each glyph's values start where the image currently ends, so the first lands right after the
    // header and the rest follow in order.
    const size_t offset = out.size();
    PutU16(&out[16 + 8 * i], static_cast<uint16_t>(width));
    PutU32(&out[16 + 8 * i + 4], static_cast<uint32_t>(offset));
    if (width > 0) out.insert(out.end(), values, values + static_cast<size_t>(width) * lineHeight);
  }
  return out;
}

bool ValidateFont(const uint8_t* data, size_t size, std::string* error) {
  if (data == nullptr || size < kFontHeaderSize)
    return Fail(error, "font of " + std::to_string(size) + " bytes is shorter than its " +
                           std::to_string(kFontHeaderSize) + "-byte header");
  if (std::memcmp(data, kFontTag, 4) != 0) return Fail(error, "not a font: it does not start with \"HXFN\"");
  if (ReadU16(data + 4) != kFontFirstChar || ReadU16(data + 6) != kFontGlyphCount)
    return Fail(error, "font does not hold the 96 glyphs of characters 32 to 127");
  const int lineHeight = static_cast<int16_t>(ReadU16(data + 8));
  if (lineHeight < 0) return Fail(error, "font with a negative line height " + std::to_string(lineHeight));
  const uint32_t background = ReadU32(data + 12);
  if (background > 255) return Fail(error, "font background index " + std::to_string(background) + " is not a colour");
  for (int ch = kFontFirstChar; ch < kFontFirstChar + kFontGlyphCount; ++ch) {
    const uint8_t* e = Entry(data, ch);
    // Widened to 64 bits so that offset plus bytes cannot wrap around and slip past the size
    // check.
    const uint64_t bytes = static_cast<uint64_t>(ReadU16(e)) * static_cast<uint64_t>(lineHeight);
    const uint64_t offset = ReadU32(e + 4);
    // A zero-width glyph's offset is not checked, since DecodeFont copies nothing for it.
    if (bytes > 0 && offset + bytes > size)
      return Fail(error, "glyph of character " + std::to_string(ch) + " runs past the end of the font (" +
                             std::to_string(size) + " bytes)");
  }
  return true;
}

bool DecodeFont(const uint8_t* data, size_t size, Font* out, std::string* error) {
  if (!ValidateFont(data, size, error)) return false;
  out->lineHeight = FontLineHeight(data);
  out->backgroundIndex = FontBackgroundIndex(data);
  out->glyphs.assign(kFontGlyphCount, FontGlyph{});
  for (int i = 0; i < kFontGlyphCount; ++i) {
    const int ch = kFontFirstChar + i;
    FontGlyph& g = out->glyphs[i];
    g.width = FontGlyphWidth(data, ch);
    const size_t n = static_cast<size_t>(g.width) * out->lineHeight;
    const uint8_t* values = FontGlyphValues(data, ch);
    if (n > 0) g.values.assign(values, values + n);
  }
  return true;
}

int FontLineHeight(const uint8_t* image) { return static_cast<int16_t>(ReadU16(image + 8)); }
int FontBackgroundIndex(const uint8_t* image) { return static_cast<int>(ReadU32(image + 12)); }
int FontGlyphWidth(const uint8_t* image, int ch) { return HasGlyph(ch) ? ReadU16(Entry(image, ch)) : 0; }
const uint8_t* FontGlyphValues(const uint8_t* image, int ch) {
  return HasGlyph(ch) ? image + ReadU32(Entry(image, ch) + 4) : nullptr;
}
