/*
 * Builds an 8-bit uncompressed BMP as one byte vector: file header, info header, a 256-entry
 * colour table, then bottom-up pixel rows all set to fill, which callers overwrite through
 * BmpPixelAt.
 */
#include "formats/bmp_stream.h"

#include <cstring>

namespace {
// All header fields are little-endian.
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

std::vector<uint8_t> MakeBmpStream(int width, int height, const uint8_t table1024[1024], uint8_t fill) {
  // Negative sizes become 0, giving headers and no pixels.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Width 3, height 2: stride 4, imageSize 8, and a 1086-byte vector.
  const size_t imageSize = BmpRowStride(width) * static_cast<size_t>(height);
  std::vector<uint8_t> out(kBmpPixelOffset + imageSize, fill);
  uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  PutU32(p + 2, static_cast<uint32_t>(kBmpPixelOffset + imageSize));
  PutU16(p + 6, 0);
  PutU16(p + 8, 0);
  PutU32(p + 10, static_cast<uint32_t>(kBmpPixelOffset));
  uint8_t* info = p + 14;
  PutU32(info + 0, 40);
  PutU32(info + 4, static_cast<uint32_t>(width));
  // A positive height marks the rows as stored bottom-up.
  PutU32(info + 8, static_cast<uint32_t>(height));
  PutU16(info + 12, 1);
  PutU16(info + 14, 8);
  PutU32(info + 16, 0);
  PutU32(info + 20, static_cast<uint32_t>(imageSize));
  PutU32(info + 24, 0);
  PutU32(info + 28, 0);
  PutU32(info + 32, 0);
  PutU32(info + 36, 0);
  // The colour table fills bytes 54..1077, just before the pixels at kBmpPixelOffset.
  std::memcpy(p + 54, table1024, 1024);
  return out;
}
