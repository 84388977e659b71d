// Shape files from anywhere: the validating reader must refuse or accept
// without reading outside the data, and whatever it accepts must draw
// without writing outside the window. The editor's own reader gets the
// same bytes unvalidated.
// fuzz-sources: platform/vfx.cpp platform/display.cpp
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/shape.h"
#include "formats/shp_icons.h"
#include "platform/vfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bmp;
  std::string error;
  int entries = 0;
  std::vector<ShpDirectoryEntry> directory;
  if (ReadShpHeader(data, size, &entries, &directory, &error)) {
    for (int entry = 0; entry < entries && entry < 3; ++entry) {
      // Large bitmaps are valid but slow; small ones teach the fuzzer more.
      const int32_t at = directory[entry].offset;
      if (at >= 0 && static_cast<size_t>(at) + 4 <= size &&
          static_cast<uint32_t>(data[at] | data[at + 1] << 8) * static_cast<uint32_t>(data[at + 2] | data[at + 3] << 8) >
              (1u << 16))
        continue;
      LoadShpShape(data, size, entry, 240, &bmp, &error);
    }
  }

  if (!ValidateShapeFile(data, size, &error)) return 0;
  const int count = VfxShapeFrameCount(data);
  const int limit = count < 64 ? count : 64;
  // Huge frames are valid but slow to decode; the fuzzer learns more from
  // many small ones.
  uint64_t pixels = 0;
  for (int f = 0; f < count; ++f) {
    const uint32_t wh = static_cast<uint32_t>(VfxShapeFrameSize(data, f));
    pixels += static_cast<uint64_t>(wh >> 16) * (wh & 0xFFFF);
  }
  const bool small = pixels <= (1u << 20);
  std::vector<ShapeFrame> frames;
  if (small) DecodeShapeFile(data, size, &frames, 255, &error);

  static int window = 0;
  static VfxPane* pane = nullptr;
  if (window == 0) {
    window = VfxCreateWindow(48, 40);
    pane = VfxCreatePane(window, 4, 3, 60, 35);
  }
  static uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  VfxSelectColourTable(table);
  // Positions and transforms taken from the data's last byte.
  const int k = size > 0 ? data[size - 1] : 0;
  for (int f = 0; f < limit; ++f) {
    VfxShapeFrameSize(data, f);
    VfxShapeFrameOrigin(data, f);
    VfxDrawShape(pane, data, f, k % 50 - 10, k / 5 - 20);
    VfxDrawShapeTranslated(pane, data, f, -k % 7, k % 30);
    if (small) VfxDrawShapeTransformed(pane, data, f, 20, 20, nullptr, k * 37, (k - 128) * 1024 + 1, 65536 - k * 200, k & 1);
  }
  return 0;
}
