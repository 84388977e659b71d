// Pictures from anywhere: refused or decoded without reading outside the
// data; accepted ones draw inside the window.
// fuzz-sources: platform/vfx.cpp platform/display.cpp
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/lbm.h"
#include "platform/vfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  if (!ValidateLbm(data, size, &error)) return 0;
  if (LbmExtent(data) > size) __builtin_trap();
  // Large pictures are valid but slow to decode; the fuzzer learns more
  // from many small ones.
  const uint32_t width = data[20] << 8 | data[21], height = data[22] << 8 | data[23];
  if (width * height > (1u << 20)) return 0;
  LbmImage image;
  if (!DecodeLbm(data, size, &image, &error)) __builtin_trap();
  LbmToBmp(image);

  static int window = 0;
  static VfxPane* pane = nullptr;
  if (window == 0) {
    window = VfxCreateWindow(32, 24);
    pane = VfxCreatePane(window, 5, 5, 40, 40);
  }
  VfxDrawPicture(pane, data);
  uint8_t colours[768];
  VfxGetPictureColours(data, colours);
  return 0;
}
