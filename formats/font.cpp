#include "formats/font.h"

std::vector<uint8_t> EncodeFont(int, int, const std::vector<FontGlyph>&) { return {}; }
bool ValidateFont(const uint8_t*, size_t, std::string* error) {
  if (error) *error = "not implemented";
  return false;
}
bool DecodeFont(const uint8_t*, size_t, Font*, std::string* error) {
  if (error) *error = "not implemented";
  return false;
}
int FontLineHeight(const uint8_t*) { return 0; }
int FontBackgroundIndex(const uint8_t*) { return 0; }
int FontGlyphWidth(const uint8_t*, int) { return 0; }
const uint8_t* FontGlyphValues(const uint8_t*, int) { return nullptr; }
