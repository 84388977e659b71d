// 8-bit bottom-up BMP streams, the form in which the editor's image
// controls take decoded pictures and icons.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kBmpPixelOffset = 1078;  // 14 + 40 + 256 * 4

// Row stride of an 8-bit bitmap: the width raised to a multiple of 4.
inline size_t BmpRowStride(int width) { return (8 * static_cast<size_t>(width) + 31) / 32 * 4; }

// File header, info header and colour table for a width x height 8-bit
// bitmap, followed by stride x height pixel bytes all set to fill.
// table1024: 256 blue, green, red, 0 entries.
std::vector<uint8_t> MakeBmpStream(int width, int height, const uint8_t table1024[1024], uint8_t fill);
// Pixel byte of image row y (0 at the top) in such a stream.
inline size_t BmpPixelAt(int width, int height, int x, int y) {
  return kBmpPixelOffset + static_cast<size_t>(height - 1 - y) * BmpRowStride(width) + static_cast<size_t>(x);
}
