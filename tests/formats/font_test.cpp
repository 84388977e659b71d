/*
 * Tests the font format end to end: a sample glyph set is encoded, checked by ValidateFont, read
 * raw at fixed header offsets, decoded and compared, looked up per character, and then damaged
 * copies are fed back to the validator. Each test builds its own file from SampleGlyphs, so no
 * test depends on another.
 */
#include "formats/font.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Glyph c is (c % 5) + 1 wide; its values run through ink 9, shadow 0 and
// the background 3.
std::vector<FontGlyph> SampleGlyphs(int lineHeight) {
  std::vector<FontGlyph> glyphs(kFontGlyphCount);
  for (int i = 0; i < kFontGlyphCount; ++i) {
    glyphs[i].width = i % 5 + 1;
    // Each glyph holds width × lineHeight values, one per pixel; glyph 1 at height 11 is 2 wide,
    // so 22 values, the first being 0 because (1+0)%3 isn't 0 and p is even.
    for (int p = 0; p < glyphs[i].width * lineHeight; ++p) glyphs[i].values.push_back(static_cast<uint8_t>((i + p) % 3 == 0 ? 9 : (p % 2 ? 3 : 0)));
  }
  // An empty glyph checks that the encoder and lookups cope with zero width; it is the ' ' case
  // below.
  glyphs[0].width = 0;  // a space may draw nothing
  glyphs[0].values.clear();
  return glyphs;
}

void PutU32(std::vector<uint8_t>* v, size_t at, uint32_t x) {
  // Writes x little-endian at byte at; the caller must leave four bytes of room.
  for (int i = 0; i < 4; ++i) (*v)[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

TEST(Font, RoundTripAndTheFieldsTheGameReads) {
  const std::vector<FontGlyph> glyphs = SampleGlyphs(11);
  const std::vector<uint8_t> file = EncodeFont(11, 3, glyphs);
  std::string error;
  ASSERT_TRUE(ValidateFont(file.data(), file.size(), &error)) << error;
  int16_t lineHeight;
  int32_t background;
  // Reads the header fields straight from the bytes at the offsets the game uses, so the layout is
  // checked apart from DecodeFont.
  std::memcpy(&lineHeight, file.data() + 8, 2);
  std::memcpy(&background, file.data() + 12, 4);
  EXPECT_EQ(lineHeight, 11);
  EXPECT_EQ(background, 3);

  Font font;
  ASSERT_TRUE(DecodeFont(file.data(), file.size(), &font, &error)) << error;
  EXPECT_EQ(font.lineHeight, 11);
  EXPECT_EQ(font.backgroundIndex, 3);
  ASSERT_EQ(font.glyphs.size(), glyphs.size());
  for (int i = 0; i < kFontGlyphCount; ++i) {
    EXPECT_EQ(font.glyphs[i].width, glyphs[i].width) << i;
    EXPECT_EQ(font.glyphs[i].values, glyphs[i].values) << i;
  }
}

TEST(Font, GlyphWidthsByCharacter) {
  const std::vector<uint8_t> file = EncodeFont(8, 3, SampleGlyphs(8));
  const struct {
    int ch, width;
  } cases[] = {{' ', 0}, {'!', 2}, {'W', ('W' - 32) % 5 + 1}, {127, 95 % 5 + 1}, {31, 0}, {128, 0}, {-56, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(FontGlyphWidth(file.data(), c.ch), c.width) << c.ch;
  // A character outside the range yields no values at all, not an empty glyph.
  EXPECT_EQ(FontGlyphValues(file.data(), 200), nullptr);
  EXPECT_EQ(FontGlyphValues(file.data(), 'A')[0], SampleGlyphs(8)['A' - 32].values[0]);
}

TEST(Font, DamagedFontsAreRefused) {
  const std::vector<uint8_t> good = EncodeFont(8, 3, SampleGlyphs(8));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  auto changed = [&](auto change) {
    std::vector<uint8_t> f = good;
    change(&f);
    return f;
  };
  const Case cases[] = {
      {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"wrong tag", changed([](auto* f) { (*f)[0] = 'X'; })},
      {"not 96 glyphs", changed([](auto* f) { (*f)[6] = 95; })},
      {"negative line height", changed([](auto* f) { (*f)[9] = 0x80; })},
      {"background not a colour", changed([](auto* f) { PutU32(f, 12, 256); })},
      {"glyph offset past the end", changed([](auto* f) { PutU32(f, 16 + 8 * 40 + 4, 0xFFFFFF00u); })},
      {"last glyph cut off", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Every damaged file must be refused and must also leave a message.
    EXPECT_FALSE(ValidateFont(c.bytes.data(), c.bytes.size(), &error));
    EXPECT_FALSE(error.empty());
  }
}
