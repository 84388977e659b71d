/*
 * Turns icon and cursor files into IconImage ARGB pixels. LoadIconImage reads the whole file into
 * memory. DecodeIconImage checks the directory, picks one entry by size and bounds-checks it.
 * DecodeDib then reads that entry's bitmap: header, palette, colour rows and mask rows. Cursors
 * also take their hotspot from the entry, and `out` is written only when every step succeeds.
 */
#include "platform/cursor_file.h"

#include <cstdio>
#include <cstring>

#include "formats/winpath.h"

namespace {

// Both readers take little-endian values; callers must first check that the bytes lie inside the
// buffer.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
// Also the side used for a directory entry whose width byte is 0.
constexpr int kMaxSide = 256;

bool DecodeDib(const uint8_t* dib, size_t size, IconImage* out) {
  if (size < kInfoHeaderSize) return false;
  const uint32_t headerSize = Read32(dib);
  const int32_t width = static_cast<int32_t>(Read32(dib + 4));
  const int32_t doubleHeight = static_cast<int32_t>(Read32(dib + 8));
  const int bits = Read16(dib + 14);
  const uint32_t compression = Read32(dib + 16);
  uint32_t coloursUsed = Read32(dib + 32);
  if (headerSize < kInfoHeaderSize || headerSize > size) return false;
  if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight > 2 * kMaxSide) return false;
  // BI_RGB, or BI_BITFIELDS which 32-bit images sometimes claim.
  if (compression != 0 && !(compression == 3 && bits == 32)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // The height field counts both colour and mask rows, so 64 gives 32 image rows; a field of 1
  // halves to 0 and is kept as 1.
  const int height = doubleHeight / 2 > 0 ? doubleHeight / 2 : doubleHeight;

  size_t offset = headerSize;
  if (compression == 3) offset += 12;  // the three masks follow the header
  uint32_t table[256] = {};
  if (bits <= 8) {
    const uint32_t maxColours = 1u << bits;
    // Zero or an overlarge count means the full palette, e.g. 16 entries at 4 bits, which keeps
    // every index within `table`.
    if (coloursUsed == 0 || coloursUsed > maxColours) coloursUsed = maxColours;
    if (offset + coloursUsed * 4 > size) return false;
    for (uint32_t i = 0; i < coloursUsed; ++i) {
      const uint8_t* c = dib + offset + i * 4;
      // Entries are stored blue, green, red; they are packed as 0xRRGGBB with alpha 0.
      table[i] = static_cast<uint32_t>(c[2]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[0];
    }
    offset += coloursUsed * 4;
  }
  // Rows are padded to multiples of 4 bytes: a width of 20 at 4 bits is 80 bits, (80 + 31) / 32 *
  // 4 = 12 bytes, and its mask row is 4 bytes.
  const size_t colourStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t colourBytes = colourStride * height;
  if (offset + colourBytes > size) return false;
  const uint8_t* colour = dib + offset;
  // A 32-bit image may leave the mask out and rely on its alpha alone.
  const bool hasMask = offset + colourBytes + maskStride * height <= size;
  if (!hasMask && bits != 32) return false;
  const uint8_t* mask = colour + colourBytes;

  out->width = width;
  out->height = height;
  out->argb.assign(static_cast<size_t>(width) * height, 0);
  std::vector<uint8_t> masked(out->argb.size(), 0);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // Output row y reads source row height-1-y, so out->argb runs top-down.
    const uint8_t* row = colour + colourStride * (height - 1 - y);  // bottom-up
    const uint8_t* maskRow = mask + maskStride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      uint32_t pixel = 0;
      switch (bits) {
        // In the packed formats the leftmost pixel sits in the high bits.
        case 1: pixel = table[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: pixel = table[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
        case 8: pixel = table[row[x]]; break;
        case 24: pixel = static_cast<uint32_t>(row[x * 3 + 2]) << 16 | row[x * 3 + 1] << 8 | row[x * 3]; break;
        case 32:
          pixel = Read32(row + x * 4);
          // Any non-zero alpha makes the image's own alpha final: the pass below then leaves every
          // pixel and the mask unused.
          if (pixel >> 24) anyAlpha = true;
          break;
      }
      out->argb[at] = pixel;
      // A set mask bit marks the pixel as transparent.
      masked[at] = hasMask && ((maskRow[x / 8] >> (7 - x % 8)) & 1);
    }
  }
  // Unmasked pixels become opaque; masked black pixels, or any masked pixel of a 32-bit image,
  // become fully clear 0.
  for (size_t at = 0; at < out->argb.size(); ++at) {
    uint32_t& pixel = out->argb[at];
    if (bits == 32 && anyAlpha) continue;
    const uint32_t rgb = pixel & 0xFFFFFFu;
    if (!masked[at]) {
      pixel = 0xFF000000u | rgb;
    } else if (bits == 32 || rgb == 0) {
      pixel = 0;
    } else {
      // Mask and colour both set mean "invert the screen", which a colour
      // cursor cannot do: shown black.
      pixel = 0xFF000000u;
    }
  }
  return true;
}

}  // namespace

bool DecodeIconImage(const uint8_t* data, size_t size, int preferredSize, IconImage* out) {
  if (!data || !out || size < kDirectorySize) return false;
  const uint16_t type = Read16(data + 2);
  const uint16_t count = Read16(data + 4);
  // The first word must be 0, the type 1 (icon) or 2 (cursor), and there must be at least one
  // entry, all of which must fit in the data.
  if (Read16(data) != 0 || (type != 1 && type != 2) || count == 0) return false;
  if (kDirectorySize + static_cast<size_t>(count) * kEntrySize > size) return false;
  int chosen = -1;
  int chosenSide = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* entry = data + kDirectorySize + static_cast<size_t>(i) * kEntrySize;
    const int side = entry[0] ? entry[0] : kMaxSide;
    // The first entry is taken; a later one replaces it only until an exact match is held, and
    // then only if it matches exactly or is larger. Preferring 32 among sides 16, 48, 32 and 64
    // gives 16, then 48, then 32, which then stays.
    const bool better = chosen < 0 || (chosenSide != preferredSize && (side == preferredSize || side > chosenSide));
    if (better) {
      chosen = i;
      chosenSide = side;
    }
  }
  const uint8_t* entry = data + kDirectorySize + static_cast<size_t>(chosen) * kEntrySize;
  const uint32_t bytes = Read32(entry + 8);
  const uint32_t offset = Read32(entry + 12);
  // Written as a subtraction, after offset ≤ size, so that offset + bytes cannot overflow.
  if (offset > size || bytes > size - offset) return false;
  IconImage image;
  if (!DecodeDib(data + offset, bytes, &image)) return false;
  if (type == 2) {
    // A hotspot outside the image falls back to 0.
    image.hotX = Read16(entry + 4) < image.width ? Read16(entry + 4) : 0;
    image.hotY = Read16(entry + 6) < image.height ? Read16(entry + 6) : 0;
  }
  *out = std::move(image);
  return true;
}

bool LoadIconImage(const char* path, int preferredSize, IconImage* out) {
  if (!path || !*path) return false;
  std::FILE* f = OpenResolved(path, "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t n;
  // No real icon file comes near this; a bigger one is not an icon.
  constexpr size_t kMaxFile = 4u << 20;
  // Reading stops once more than 4 MiB has gathered, and such a file is rejected below; exactly 4
  // MiB is still accepted.
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= kMaxFile)
    bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  if (bytes.size() > kMaxFile) return false;
  return DecodeIconImage(bytes.data(), bytes.size(), preferredSize, out);
}
