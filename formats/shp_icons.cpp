/*
 * Turns frames of "1.10" shape files into bitmap streams coloured by a fixed 256-entry palette,
 * and maps unit classes, crews, nations and icon numbers to shape numbers. LoadShpShape reads the
 * directory with ReadShpHeader. ShpShapeToDib then checks the chosen frame's header, fills a
 * colour table with BuildShpPalette, has MakeBmpStream make the bitmap and lets DecodeShpRows
 * write its pixels. Unlike the validator in shape.cpp, this path bends damaged row data into range
 * instead of refusing it: counts, rows and columns are clamped and pixels past the width are
 * dropped.
 */
#include "formats/shp_icons.h"

#include <algorithm>
#include <cstring>

#include "formats/bmp_stream.h"
#include "formats/icon_table.h"

// 256 colours of three bytes each, read only through BuildShpPalette here.
const uint8_t gShpPalette[768] = {
    0, 0, 0, 23, 23, 23, 43, 43, 43, 67, 67, 67, 91, 91, 91, 115, 115, 115, 139, 139, 139, 159, 159, 159,
    183, 183, 183, 207, 207, 207, 231, 231, 231, 255, 255, 255, 75, 75, 151, 43, 207, 51, 255, 220, 0, 210, 0, 0,
    227, 203, 147, 231, 191, 147, 219, 195, 135, 211, 183, 127, 219, 175, 131, 207, 171, 119, 211, 163, 115, 211, 159, 111,
    195, 155, 107, 179, 159, 103, 187, 171, 115, 195, 183, 131, 183, 139, 95, 191, 135, 87, 195, 139, 91, 171, 147, 87,
    159, 135, 75, 151, 123, 63, 159, 103, 71, 171, 111, 67, 167, 99, 59, 143, 87, 55, 135, 87, 51, 131, 103, 51,
    235, 226, 165, 115, 79, 39, 111, 83, 39, 91, 67, 35, 91, 67, 35, 91, 67, 31, 75, 55, 27, 71, 51, 23,
    63, 39, 23, 47, 31, 15, 35, 27, 15, 39, 35, 27, 23, 15, 7, 0, 31, 0, 7, 63, 0, 11, 87, 0,
    7, 111, 0, 7, 135, 0, 7, 163, 0, 87, 107, 23, 99, 103, 15, 98, 103, 21, 113, 118, 36, 129, 134, 52,
    133, 138, 56, 147, 152, 70, 164, 169, 87, 178, 184, 108, 183, 119, 79, 175, 123, 83, 115, 127, 23, 99, 119, 35,
    75, 91, 27, 71, 83, 0, 67, 67, 0, 84, 89, 7, 55, 11, 0, 231, 227, 219, 199, 195, 191, 167, 163, 159,
    135, 131, 127, 99, 99, 95, 67, 67, 63, 35, 35, 31, 255, 255, 255, 227, 223, 231, 199, 191, 207, 171, 155, 179,
    143, 123, 155, 115, 87, 131, 48, 64, 0, 54, 70, 6, 63, 79, 15, 72, 88, 24, 79, 95, 31, 92, 108, 44,
    99, 115, 51, 110, 126, 62, 123, 139, 75, 144, 160, 96, 151, 163, 199, 139, 155, 187, 131, 143, 171, 119, 131, 159,
    107, 119, 143, 99, 107, 131, 87, 99, 115, 75, 87, 99, 67, 75, 87, 55, 63, 71, 43, 51, 59, 35, 43, 43,
    99, 119, 35, 111, 115, 131, 131, 131, 167, 99, 107, 131, 111, 115, 131, 51, 87, 175, 7, 123, 211, 43, 79, 151,
    47, 87, 159, 47, 87, 159, 47, 87, 159, 47, 91, 167, 47, 95, 175, 51, 103, 187, 47, 95, 175, 47, 91, 167,
    151, 135, 99, 151, 127, 99, 143, 127, 91, 139, 119, 83, 143, 115, 87, 135, 111, 79, 139, 107, 75, 139, 103, 75,
    127, 103, 71, 119, 103, 67, 123, 111, 75, 127, 119, 87, 119, 91, 63, 127, 91, 59, 127, 91, 59, 111, 99, 59,
    103, 91, 51, 99, 83, 43, 103, 67, 47, 111, 75, 47, 111, 67, 39, 95, 59, 39, 91, 59, 35, 87, 67, 35,
    107, 87, 67, 75, 51, 27, 75, 55, 27, 59, 47, 23, 59, 47, 23, 59, 47, 23, 51, 39, 19, 47, 35, 15,
    43, 27, 15, 31, 23, 11, 23, 19, 11, 27, 23, 19, 15, 11, 7, 0, 23, 0, 7, 43, 0, 7, 59, 0,
    7, 75, 0, 7, 91, 0, 7, 107, 0, 59, 71, 15, 67, 67, 11, 71, 67, 0, 77, 82, 0, 91, 91, 0,
    95, 95, 0, 103, 103, 0, 109, 114, 32, 123, 128, 46, 119, 79, 51, 115, 83, 55, 75, 83, 15, 67, 79, 23,
    51, 59, 19, 47, 55, 0, 47, 47, 0, 59, 59, 0, 39, 7, 0, 131, 127, 123, 111, 111, 107, 95, 95, 91,
    75, 75, 71, 59, 59, 55, 39, 39, 39, 23, 23, 23, 151, 147, 151, 135, 127, 139, 119, 111, 123, 107, 95, 111,
    91, 75, 99, 75, 59, 83, 11, 39, 7, 19, 47, 7, 23, 51, 7, 27, 59, 7, 35, 67, 7, 39, 75, 7,
    47, 83, 7, 51, 91, 7, 59, 99, 0, 63, 103, 0, 99, 107, 131, 91, 99, 123, 83, 95, 111, 79, 87, 103,
    71, 79, 95, 63, 71, 83, 55, 63, 75, 51, 55, 67, 43, 51, 55, 35, 43, 47, 31, 35, 39, 23, 27, 31,
    67, 79, 23, 75, 75, 87, 87, 87, 111, 67, 71, 87, 75, 75, 87, 23, 47, 131, 35, 71, 155, 0, 11, 95,
    7, 23, 103, 7, 23, 111, 15, 35, 119, 23, 47, 131, 27, 59, 143, 35, 71, 155, 27, 59, 143, 23, 47, 131,
    239, 171, 35, 255, 219, 39, 231, 155, 35, 223, 131, 35, 79, 71, 63, 0, 0, 0, 35, 35, 35, 91, 87, 83,
    55, 51, 51, 91, 87, 83, 175, 167, 159, 103, 99, 95, 91, 87, 75, 107, 103, 91, 127, 127, 127, 175, 167, 159,
};

// One category per unit class 0..255, read through ShpIconCategory, which takes a 0 as 1.
const uint8_t gClassIconCategory[256] = {
    1, 4, 5, 4, 5, 3, 3, 5, 3, 3, 7, 1, 1, 1, 1, 1,
    3, 1, 1, 1, 4, 1, 1, 2, 2, 2, 6, 6, 6, 5, 1, 7,
    2, 2, 2, 1, 1, 1, 1, 1, 4, 2, 6, 7, 1, 4, 7, 2,
    6, 4, 1, 4, 1, 1, 4, 4, 6, 1, 4, 1, 6, 6, 1, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 1, 1, 6, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2,
    1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 7, 7, 3, 3, 1,
    4, 4, 4, 4, 4, 5, 4, 6, 4, 4, 4, 4, 4, 4, 4, 1,
    5, 5, 4, 4, 6, 6, 6, 6, 3, 4, 4, 4, 4, 4, 4, 4,
    4, 5, 5, 4, 3, 7, 7, 7, 3, 3, 3, 1, 1, 1, 5, 5,
    5, 5, 7, 7, 5, 5, 1, 1, 0, 2, 4, 2, 2, 1, 1, 1,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 2, 2,
    4, 4, 4, 4, 5, 2, 4, 4, 4, 4, 4, 2, 3, 1, 5, 3,
};

// One figure set per nation 0..99; ClassIconShapeNumber moves the shape number by 100 per set.
const uint8_t gNationIconSet[100] = {
    0, 2, 1, 2, 1, 3, 1, 1, 2, 2, 2, 2, 1, 1, 2, 1, 0, 2, 1, 2,
    1, 1, 2, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 2, 1, 1,
    3, 1, 1, 2, 0, 0, 1, 2, 1, 2, 0, 1, 1, 0, 2, 0, 1, 2, 1, 1,
    0, 0, 0, 1, 3, 0, 1, 2, 1, 2, 0, 1, 0, 1, 1, 0, 1, 2, 3, 0,
    3, 1, 2, 0, 1, 0, 0, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

namespace {

// Little-endian, with the sign taken from the high bit of the last byte.
int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool ReadShpHeader(const uint8_t* data, size_t size, int* count, std::vector<ShpDirectoryEntry>* directory,
                   std::string* error) {
  if (data == nullptr || size < 8) return Fail(error, "shape file shorter than its 8-byte header");
  // Only the Standard tag is read here, so a Built file fails as invalid.
  if (std::memcmp(data, "1.10", 4) != 0) return Fail(error, "Invalid file");
  int32_t n = ReadI32(data + 4);
  // The count is clamped to 0..255 instead of refused, so a damaged count still yields a
  // directory.
  if (n > 255) n = 255;
  if (n < 0) n = 0;
  // size - 8 cannot wrap after the check above, and with n at most 255, n * 8 cannot overflow.
  if (size - 8 < static_cast<size_t>(n) * 8)
    return Fail(error, "shape file of " + std::to_string(size) + " bytes shorter than its directory of " +
                           std::to_string(n) + " entries");
  directory->resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) (*directory)[i] = {ReadI32(data + 8 + 8 * i), ReadI32(data + 12 + 8 * i)};
  *count = n;
  return true;
}

void DecodeShpRows(const uint8_t* rows, size_t length, const ShapeFrameHeader& h, uint8_t* pixels) {
  const int height = h.height;
  const int width = h.width;
  const size_t stride = BmpRowStride(width);
  int64_t y = h.firstRow;
  int64_t last = h.lastRow;
  // A first row outside the frame moves the range to row 0 and keeps its length: firstRow 300 and
  // lastRow 305 in a height of 100 draw rows 0 to 5.
  if (h.firstRow < 0 || h.firstRow >= height) {
    y = 0;
    last = static_cast<int64_t>(h.lastRow) - h.firstRow;
  }
  // A last row still outside the frame is cut to the bottom row, so y stays within 0..height-1.
  if (last < 0 || last >= height) last = height - 1;
  // A negative first column starts every row at 0. A first column past the width starts the first
  // row at 0 but later rows at firstColumn, where every pixel is dropped.
  const int64_t laterStart = h.firstColumn < 0 ? 0 : h.firstColumn;
  int64_t x = (h.firstColumn < 0 || h.firstColumn > width) ? 0 : h.firstColumn;
  size_t k = 0;
  while (y <= last && k < length) {
    const uint8_t b = rows[k++];
    // A token that is the final byte is not acted on, so a skip or a run always has its operand
    // byte in the data.
    if (k == length) break;
    // Frame row y is stored height - 1 - y rows into the pixel data, so the frame's top row is the
    // last one stored.
    uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
    if (b == 0) {
      ++y;
      x = laterStart;
    } else if (b == 1) {
      x += rows[k++];
    } else if ((b & 1) == 0) {
      const uint8_t value = rows[k++];
      // Pixels at x >= width are counted but not written, so an overlong run does not reach the
      // next row.
      for (int i = 0; i < b / 2; ++i, ++x)
        if (x < width) row[x] = value;
    } else {
      // Literal bytes past the width are consumed, not read as tokens.
      const size_t n = std::min<size_t>((b - 1) / 2, length - k);
      // A literal that runs past the end of the data takes only the bytes that are there.
      for (size_t i = 0; i < n; ++i, ++x)
        if (x < width) row[x] = rows[k + i];
      k += n;
    }
  }
}

bool ShpShapeToDib(const uint8_t* data, size_t size, const ShpDirectoryEntry& entry, uint8_t transparent,
                   std::vector<uint8_t>* bmp, std::string* error) {
  // The sum is taken in 64 bits so an offset near INT32_MAX cannot wrap; the whole 24-byte header
  // must fit.
  if (entry.offset < 0 || static_cast<uint64_t>(entry.offset) + sizeof(ShapeFrameHeader) > size)
    return Fail(error, "shape offset " + std::to_string(entry.offset) + " outside the file of " +
                           std::to_string(size) + " bytes");
  const ShapeFrameHeader h = ReadShapeFrameHeader(data + entry.offset);
  // A short file can claim a 65535 x 65535 shape; icons are far smaller.
  if (static_cast<uint64_t>(h.width) * h.height > 4096u * 4096u)
    return Fail(error, "shape of " + std::to_string(h.width) + " x " + std::to_string(h.height) + " is too large");
  // 256 four-byte entries, filled by BuildShpPalette.
  uint8_t table[1024];
  BuildShpPalette(table);
  *bmp = MakeBmpStream(h.width, h.height, table, transparent);
  const size_t rowsAt = static_cast<size_t>(entry.offset) + sizeof(ShapeFrameHeader);
  // Rows are decoded only when bytes follow the header; otherwise the bitmap stays as
  // MakeBmpStream made it.
  if (size > rowsAt) DecodeShpRows(data + rowsAt, size - rowsAt, h, bmp->data() + kBmpPixelOffset);
  return true;
}

bool LoadShpShape(const uint8_t* data, size_t size, int entry, uint8_t transparent, std::vector<uint8_t>* bmp,
                  std::string* error) {
  int count = 0;
  std::vector<ShpDirectoryEntry> directory;
  if (!ReadShpHeader(data, size, &count, &directory, error)) return false;
  // Checked against the clamped count, so no entry past 255 is ever available.
  if (entry < 0 || entry >= count) return Fail(error, "required icon not available");
  return ShpShapeToDib(data, size, directory[entry], transparent, bmp, error);
}

void BuildShpPalette(uint8_t table[1024]) {
  for (int i = 0; i < 256; ++i) {
    // Each three-byte colour is written in reverse byte order, with a zero fourth byte.
    table[4 * i + 0] = gShpPalette[3 * i + 2];
    table[4 * i + 1] = gShpPalette[3 * i + 1];
    table[4 * i + 2] = gShpPalette[3 * i + 0];
    table[4 * i + 3] = 0;
  }
}

int ShpIconCategory(int unitClass) {
  // Classes outside 0..255, and those whose table entry is 0, both take category 1.
  if (unitClass < 0 || unitClass > 255) return 1;
  const int c = gClassIconCategory[unitClass];
  return c == 0 ? 1 : c;
}

int ClassIconShapeNumber(int unitClass, int crew, int nation) {
  // These three classes give -1 before their category is read.
  if (unitClass == 49 || unitClass == 187 || unitClass == 188) return -1;
  const int category = ShpIconCategory(unitClass);
  if (category != 4 && category != 5) return -1;
  // Crews above 13 count as 13; a crew of zero or less has no shape.
  const int men = std::min(crew, 13);
  if (men <= 0) return -1;
  // A nation outside the table draws the first figure set.
  const int f = (nation >= 0 && nation < 100) ? gNationIconSet[nation] : 0;
  int s;
  switch (unitClass) {
    case 2: case 29: case 142: case 146: case 165: case 206: case 207: case 208: case 209: case 212: case 244:
      s = 1042 + 100 * f;
      break;
    case 4: case 7: case 144: case 149: case 176: case 177: case 193: case 194: case 254:
      s = 1060 + 100 * f;
      break;
    case 3: case 150:
      // Crew 13 gives 13 / 4 = 3, capped at 2, so 1057 - 6 = 1051 in set 0; crews below 4 give
      // 1057.
      s = 1057 + 100 * f - 3 * std::min(men / 4, 2);
      break;
    default:
      // Counts down by 3 per man: crew 13 in set 2 gives 1000 + 200 + 39 - 39 = 1200, and crew 1
      // in set 0 gives 1036.
      s = 1000 + 100 * f + 39 - 3 * men;
      break;
  }
  return s < 0 ? 0 : s;
}

int IconShapeNumber(int icon, bool turret) {
  // The cast makes a negative icon a large index (-1 becomes 65535), which the clamp below turns
  // into the last entry, as it does any index at or past kIconShapeEntries.
  int entry = static_cast<uint16_t>(icon);
  if (entry >= kIconShapeEntries) entry = kIconShapeEntries - 1;
  // Column 1 is read for a turret and column 0 otherwise; any negative table value comes back as
  // -1.
  const int s = gIconShapes[static_cast<size_t>(entry)][turret ? 1 : 0];
  return s < 0 ? -1 : s;
}
