// Fonts from anywhere: refused or accepted without reading outside the
// data; accepted ones draw every character inside the window.
// fuzz-sources: platform/vfx.cpp platform/display.cpp
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/font.h"
#include "platform/vfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  if (!ValidateFont(data, size, &error)) return 0;
  Font font;
  if (!DecodeFont(data, size, &font, &error)) __builtin_trap();

  static int window = 0;
  static VfxPane* pane = nullptr;
  if (window == 0) {
    window = VfxCreateWindow(40, 20);
    pane = VfxCreatePane(window, 2, 2, 50, 30);
  }
  static uint8_t table[256];
  int x = -6;
  for (int ch = -1; ch < 130; ++ch) {
    VfxDrawGlyph(pane, x, ch % 5 - 2, data, ch, (ch & 1) ? table : nullptr);
    x += VfxGlyphWidth(data, ch);
    if (x > 40) x = -6;
  }
  return 0;
}
