/*
 * Turns 8-bit frames into opaque ARGB through a 256-entry lookup table, and fits a frame inside an
 * output area while keeping its proportions. FitFrame gives the centred rectangle. OutputToFrame
 * maps an output point back through that same rectangle, so a pointer lands on the frame pixel
 * drawn beneath it.
 */
#include "platform/present_convert.h"

#include <cstddef>

void BuildArgbTable(const uint8_t* palette, uint32_t table[256]) {
  for (int i = 0; i < 256; ++i) {
    const uint32_t r = palette ? palette[i * 3] : i;
    const uint32_t g = palette ? palette[i * 3 + 1] : i;
    const uint32_t b = palette ? palette[i * 3 + 2] : i;
    // Alpha is always 0xFF; for example, palette entry (1, 2, 3) becomes 0xFF010203.
    table[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

void ConvertFrameToArgb(const uint8_t* pixels, int width, int height, int sourcePitch,
                        const uint8_t* palette, void* target, int targetPitch) {
  uint32_t table[256];
  BuildArgbTable(palette, table);
  auto* out = static_cast<uint8_t*>(target);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = pixels + static_cast<ptrdiff_t>(y) * sourcePitch;
    auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * targetPitch);
    int x = 0;
    // The loop is unrolled by four; the tail loop finishes widths that are not a multiple of 4.
    for (; x + 4 <= width; x += 4) {
      dst[x] = table[src[x]];
      dst[x + 1] = table[src[x + 1]];
      dst[x + 2] = table[src[x + 2]];
      dst[x + 3] = table[src[x + 3]];
    }
    for (; x < width; ++x) dst[x] = table[src[x]];
  }
}

FitRect FitFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
  // If any size is not positive, the result is the whole output, with negative sizes clamped to 0.
  if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0)
    return FitRect{0, 0, outputWidth > 0 ? outputWidth : 0, outputHeight > 0 ? outputHeight : 0};
  // Compare outputWidth / outputHeight with frameWidth / frameHeight exactly.
  const int64_t wide = static_cast<int64_t>(outputWidth) * frameHeight;
  const int64_t tall = static_cast<int64_t>(outputHeight) * frameWidth;
  FitRect r{};
  // When the output is wider than the frame's shape, the height fills and the width shrinks. For a
  // 640x480 frame in 1920x1080, wide 921600 is greater than tall 691200, so the width is 691200 /
  // 480 = 1440 and x is 240.
  if (wide > tall) {
    r.height = outputHeight;
    r.width = static_cast<int>(tall / frameHeight);
  } else {
    r.width = outputWidth;
    r.height = static_cast<int>(wide / frameWidth);
  }
  r.x = (outputWidth - r.width) / 2;
  r.y = (outputHeight - r.height) / 2;
  return r;
}

void OutputToFrame(int x, int y, const FitRect& rect, int frameWidth, int frameHeight, int* frameX,
                   int* frameY) {
  int fx = 0, fy = 0;
  if (rect.width > 0 && rect.height > 0) {
    // The offset is scaled in 64 bits; with the rectangle above, x 1680 gives (1680 - 240) * 640 /
    // 1440 = 640, which is then clamped to 639.
    fx = static_cast<int>(static_cast<int64_t>(x - rect.x) * frameWidth / rect.width);
    fy = static_cast<int>(static_cast<int64_t>(y - rect.y) * frameHeight / rect.height);
    if (x < rect.x) fx = 0;
    if (y < rect.y) fy = 0;
  }
  // An empty rectangle leaves 0, 0; a frame size of 0 would give -1 here, which the clamps below
  // raise back to 0.
  if (fx >= frameWidth) fx = frameWidth - 1;
  if (fy >= frameHeight) fy = frameHeight - 1;
  if (fx < 0) fx = 0;
  if (fy < 0) fy = 0;
  *frameX = fx;
  *frameY = fy;
}
