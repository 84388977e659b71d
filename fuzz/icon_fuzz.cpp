// Cursor and icon files from anywhere: refused, or decoded to an image of
// the size they claim with the hot spot inside it.
// fuzz-sources: platform/cursor_file.cpp
#include <cstddef>
#include <cstdint>

#include "platform/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int preferred : {32, 16}) {
    IconImage image;
    if (!DecodeIconImage(data, size, preferred, &image)) continue;
    if (image.width <= 0 || image.height <= 0 || image.width > 256 || image.height > 256) __builtin_trap();
    if (image.argb.size() != static_cast<size_t>(image.width) * image.height) __builtin_trap();
    if (image.hotX < 0 || image.hotX >= image.width || image.hotY < 0 || image.hotY >= image.height)
      __builtin_trap();
  }
  return 0;
}
