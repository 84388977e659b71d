// JPEG pictures from anywhere: refused with a reason and no picture, or
// decoded to rows of the size they claim. A picture cut short or with
// corrupt data is refused, never finished with filler.
// fuzz-sources: platform/jpeg_decode.cpp
// fuzz-libs: -ljpeg
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegImage image;
  std::string error;
  if (JpegDecodeMemory(data, size, &image, &error)) {
    if (image.width <= 0 || image.height <= 0 || image.width > kJpegMaxSide ||
        image.height > kJpegMaxSide)
      __builtin_trap();
    if (image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) __builtin_trap();
  } else {
    if (error.empty() || !image.rgb.empty() || image.width != 0 || image.height != 0)
      __builtin_trap();
  }
  return 0;
}
