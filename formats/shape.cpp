/*
 * Reads, checks and writes shape images in both directory layouts. Encoding runs from
 * EncodeShapeFile through EncodeShapeFrame to EncodeShapeFrameInBox, which trims each frame to the
 * box of its drawn pixels and turns every row into skip, run and literal tokens, the runs and
 * literals coming from AppendSpan. Reading goes the other way. ValidateShapeFile checks the
 * header, finds each frame through LocateFrame and walks its tokens in CheckFrame. Only after that
 * may DecodeShapeFile, ShapeFrameCountOf and ShapeFrameAt read the image without bounds checks of
 * their own.
 */
#include "formats/shape.h"

#include <algorithm>
#include <cstring>

namespace {

// The tags carry no terminator: IsTag compares exactly four bytes at the start of an image.
constexpr char kStandardTag[4] = {'1', '.', '1', '0'};
constexpr char kBuiltTag[4] = {'0', '1', '.', '1'};
constexpr size_t kFileHeaderSize = 8;
// Two i32s per frame; which of them holds the offset depends on the tag.
constexpr size_t kDirectoryEntrySize = 8;
// A tiny file can claim a 65535 x 65535 frame; the decoder and the turning
// draw allocate width x height, so frames past this are refused.
constexpr uint64_t kMaxFramePixels = 4096 * 4096;
// Caps the sum over all frames, which DecodeShapeFile checks before it makes any pixel vector: the
// room of four of the largest frames.
constexpr uint64_t kMaxDecodedPixels = 4 * kMaxFramePixels;

// Assembled through uint32_t so the high bit of byte 3 becomes the sign only in the final cast;
// 0xFF in all four bytes reads as -1.
int32_t ReadI32(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(v);
}

// Overwrites four bytes at `at`; the vector must already reach at + 4, as AppendI32 and the
// callers' resize ensure.
void WriteI32(std::vector<uint8_t>* out, size_t at, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void AppendI32(std::vector<uint8_t>* out, int32_t value) {
  out->resize(out->size() + 4);
  WriteI32(out, out->size() - 4, value);
}

void AppendU16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

// Returns false so a check can fail and report in one statement; a null error only drops the
// message.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

bool IsTag(const uint8_t* p, const char tag[4]) { return std::memcmp(p, tag, 4) == 0; }

// Offset of frame f's header, or a message. The image's own header and
// directory have been checked already.
bool LocateFrame(const uint8_t* data, size_t size, int f, size_t* at, std::string* error) {
  const uint8_t* entry = data + kFileHeaderSize + kDirectoryEntrySize * static_cast<size_t>(f);
  const std::string which = "frame " + std::to_string(f);
  // A Standard entry's first i32 is the frame's offset from the start of the file; the sum is
  // taken in 64 bits so an offset near INT32_MAX cannot wrap past the check.
  if (IsTag(data, kStandardTag)) {
    int32_t offset = ReadI32(entry);
    if (offset < 0 || static_cast<uint64_t>(offset) + sizeof(ShapeFrameHeader) > size)
      return Fail(error, which + ": directory offset " + std::to_string(offset) + " outside the file of " +
                             std::to_string(size) + " bytes");
    *at = static_cast<size_t>(offset);
    return true;
  }
  // Built layout: the entry names a one-frame standard image.
  int32_t nested = ReadI32(entry + 4);
  // A Built entry keeps its offset in the second i32, and that offset leads to a whole nested
  // image, whose 8-byte header and first directory entry must fit before either is read.
  if (nested < 0 || static_cast<uint64_t>(nested) + kFileHeaderSize + kDirectoryEntrySize > size)
    return Fail(error, which + ": directory offset " + std::to_string(nested) + " outside the file of " +
                           std::to_string(size) + " bytes");
  const uint8_t* image = data + nested;
  if (!IsTag(image, kStandardTag)) return Fail(error, which + ": the built frame image has no \"1.10\" header");
  if (ReadI32(image + 4) < 1) return Fail(error, which + ": the built frame image holds no frame");
  // The nested directory offset counts from the nested image, not from the file: for
  // EncodeShapeFile's output it is 16, so the frame starts at nested + 16.
  int32_t inner = ReadI32(image + kFileHeaderSize);
  if (inner < 0 || static_cast<uint64_t>(nested) + static_cast<uint64_t>(inner) + sizeof(ShapeFrameHeader) > size)
    return Fail(error, which + ": frame offset " + std::to_string(inner) + " of the built frame image outside the file");
  *at = static_cast<size_t>(nested) + static_cast<size_t>(inner);
  return true;
}

// Walks a frame's tokens without writing anything; the decoder and the draw
// routines rely on what this accepts.
bool CheckFrame(const uint8_t* data, size_t size, size_t at, int f, std::string* error) {
  // Read byte by byte, as the offset need not be aligned; LocateFrame has proved that all 24
  // header bytes lie in the file.
  const ShapeFrameHeader h = ReadShapeFrameHeader(data + at);
  const std::string which = "frame " + std::to_string(f);
  // Multiplied in 64 bits: 65535 x 65535 would overflow int.
  if (static_cast<uint64_t>(h.width) * h.height > kMaxFramePixels)
    return Fail(error, which + ": " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                           " is larger than any frame drawn (" + std::to_string(kMaxFramePixels) + " pixels)");
  // Counted in 64 bits since lastRow - firstRow can overflow int. An empty range, such as the 0,
  // -1 an encoded zero-size frame has, has no tokens and passes.
  const int64_t rows = static_cast<int64_t>(h.lastRow) - h.firstRow + 1;
  if (rows <= 0) return true;
  if (h.firstRow < 0 || h.lastRow >= h.height)
    return Fail(error, which + ": rows " + std::to_string(h.firstRow) + " to " + std::to_string(h.lastRow) +
                           " outside its height " + std::to_string(h.height));
  // firstColumn may equal the width, where a row can hold only its end token; beyond that, the
  // first pixel would already lie outside the row.
  if (h.firstColumn < 0 || h.firstColumn > h.width)
    return Fail(error, which + ": first column " + std::to_string(h.firstColumn) + " outside its width " +
                           std::to_string(h.width));
  size_t p = at + sizeof(ShapeFrameHeader);
  // row counts from 0 here while the decoder counts y from firstRow; both stop after the same
  // number of end tokens.
  int64_t row = 0;
  int64_t x = h.firstColumn;
  const std::string truncated = which + ": row data runs past the end of the file";
  // Each token is checked the way DecodeShapeFile consumes it, so the decoder can read without
  // bounds tests.
  while (row < rows) {
    if (p >= size) return Fail(error, truncated);
    const uint8_t b = data[p++];
    if (b == 0) {
      ++row;
      x = h.firstColumn;
      continue;
    }
    if (b == 1) {
      if (p >= size) return Fail(error, truncated);
      x += data[p++];
    } else if ((b & 1) == 0) {
      if (p >= size) return Fail(error, truncated);
      ++p;
      x += b / 2;
    } else {
      // An odd token 2n + 1 is followed by n literal bytes; size - p cannot wrap, as p never
      // passes size here.
      const size_t n = (b - 1) / 2;
      if (size - p < n) return Fail(error, truncated);
      p += n;
      x += static_cast<int64_t>(n);
    }
    // Checked after the advance, so a run may end exactly at the width but not past it; past it,
    // the decoder's write would spill into the next row.
    if (x > h.width)
      return Fail(error, which + ": row " + std::to_string(h.firstRow + row) + " runs past its width " +
                             std::to_string(h.width));
  }
  return true;
}

bool CheckHeader(const uint8_t* data, size_t size, int* count, std::string* error) {
  if (data == nullptr || size < kFileHeaderSize)
    return Fail(error, "shape file of " + std::to_string(size) + " bytes is shorter than its 8-byte header");
  if (!IsTag(data, kStandardTag) && !IsTag(data, kBuiltTag))
    return Fail(error, "not a shape file: it starts with neither \"1.10\" nor \"01.1\"");
  const int32_t n = ReadI32(data + 4);
  if (n < 0) return Fail(error, "shape file with a negative frame count " + std::to_string(n));
  // 64 bits, since 8 * n for a count near INT32_MAX overflows 32; for n = 3 the header and
  // directory need 32 bytes.
  const uint64_t need = kFileHeaderSize + kDirectoryEntrySize * static_cast<uint64_t>(n);
  if (need > size)
    return Fail(error, "shape file of " + std::to_string(size) + " bytes is shorter than its directory of " +
                           std::to_string(n) + " frames (" + std::to_string(need) + " bytes)");
  *count = n;
  return true;
}

// Encodes n opaque pixels. For {7,7,7,7,2,3}, the four 7s give run token 8 and byte 7; then 2 and
// 3, with no three alike, give literal token 5 and bytes 2, 3.
void AppendSpan(std::vector<uint8_t>* out, const uint8_t* px, int n) {
  int i = 0;
  while (i < n) {
    int same = 1;
    while (i + same < n && same < 127 && px[i + same] == px[i]) ++same;
    // same stops at 127 so same * 2 fits a byte (254). A repeat shorter than three costs no less
    // as a run, so it goes into a literal.
    if (same >= 3) {
      out->push_back(static_cast<uint8_t>(same * 2));
      out->push_back(px[i]);
      i += same;
      continue;
    }
    // A literal runs until a repeat of three starts or it is full.
    int len = 0;
    while (i + len < n && len < 127) {
      const int j = i + len;
      if (j + 2 < n && px[j] == px[j + 1] && px[j] == px[j + 2]) break;
      ++len;
    }
    // len is at most 127, so the token is at most 255; it is never 0, because a repeat of three at
    // i would have been taken as a run above.
    out->push_back(static_cast<uint8_t>(len * 2 + 1));
    out->insert(out->end(), px + i, px + i + len);
    i += len;
  }
}

}  // namespace

ShapeFrameHeader ReadShapeFrameHeader(const uint8_t* p) {
  ShapeFrameHeader h;
  // Height comes before width, the reverse of ShapeFrame's order.
  h.height = static_cast<uint16_t>(p[0] | p[1] << 8);
  h.width = static_cast<uint16_t>(p[2] | p[3] << 8);
  h.origin = ReadI32(p + 4);
  h.firstColumn = ReadI32(p + 8);
  h.firstRow = ReadI32(p + 12);
  h.lastColumn = ReadI32(p + 16);
  h.lastRow = ReadI32(p + 20);
  return h;
}

int32_t PackShapeOrigin(int x, int y) {
  // Added in uint32_t so a negative y borrows from x's half: x = 3, y = -2 packs to 0x0002FFFE.
  return static_cast<int32_t>((static_cast<uint32_t>(x) << 16) + static_cast<uint32_t>(y));
}

void UnpackShapeOrigin(int32_t origin, int* x, int* y) {
  // y is the sign-extended low half. Subtracting it returns the borrow before the shift:
  // 0x0002FFFE gives y = -2, then 0x00030000 and x = 3. Shifting the signed value keeps a negative
  // x.
  const int16_t low = static_cast<int16_t>(static_cast<uint32_t>(origin) & 0xFFFF);
  *y = low;
  *x = static_cast<int32_t>(static_cast<uint32_t>(origin) - static_cast<uint32_t>(static_cast<int32_t>(low))) >> 16;
}

std::vector<uint8_t> EncodeShapeFrameInBox(const uint8_t* pixels, size_t stride, int width, int height, int originX,
                                           int originY, int boxX0, int boxY0, int boxX1, int boxY1,
                                           uint8_t transparent) {
  // Sizes are clamped to what the u16 header fields hold and the box to the frame, so the scan
  // reads nothing outside width x height.
  const int w = std::clamp(width, 0, 65535);
  const int h = std::clamp(height, 0, 65535);
  boxX0 = std::max(boxX0, 0);
  boxY0 = std::max(boxY0, 0);
  boxX1 = std::min(boxX1, w - 1);
  boxY1 = std::min(boxY1, h - 1);
  // An inverted box: x1 still -1 after the scan means that no pixel is drawn.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = boxY0; y <= boxY1; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    int first = boxX0;
    while (first <= boxX1 && row[first] == transparent) ++first;
    if (first > boxX1) continue;
    // The backward scan needs no bound: row[first] is opaque, so it stops there at the latest.
    int last = boxX1;
    while (row[last] == transparent) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    // Rows go top to bottom, so the last row with a pixel is the one assigned last.
    y1 = y;
  }
  std::vector<uint8_t> out;
  AppendU16(&out, static_cast<uint16_t>(h));
  AppendU16(&out, static_cast<uint16_t>(w));
  AppendI32(&out, PackShapeOrigin(originX, originY));
  // A zero-size frame gets the empty range 0 to -1 and no tokens, which CheckFrame accepts.
  if (w == 0 || h == 0) {
    for (int32_t v : {0, 0, -1, -1}) AppendI32(&out, v);
    return out;
  }
  if (x1 < 0) {
    // Nothing drawn: one empty row keeps readers that clamp the row range
    // from running on into whatever follows.
    for (int32_t v : {0, 0, 0, 0}) AppendI32(&out, v);
    out.push_back(0);
    return out;
  }
  for (int32_t v : {x0, y0, x1, y1}) AppendI32(&out, v);
  for (int y = y0; y <= y1; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    // Transparent pixels at the end of a row need no skip before the end token.
    int end = x1;
    while (end >= x0 && row[end] == transparent) --end;
    int x = x0;
    while (x <= end) {
      if (row[x] == transparent) {
        int n = 0;
        while (x + n <= end && row[x + n] == transparent) ++n;
        x += n;
        // A skip token moves at most 255 pixels: 600 transparent pixels become 1 255, 1 255, 1 90.
        while (n > 0) {
          const int step = std::min(n, 255);
          out.push_back(1);
          out.push_back(static_cast<uint8_t>(step));
          n -= step;
        }
      } else {
        int n = 0;
        while (x + n <= end && row[x + n] != transparent) ++n;
        AppendSpan(&out, row + x, n);
        x += n;
      }
    }
    out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodeShapeFrame(const ShapeFrame& frame, uint8_t transparent) {
  const int w = std::clamp(frame.width, 0, 65535);
  const int h = std::clamp(frame.height, 0, 65535);
  // A pixel vector shorter than width x height is copied into a buffer filled with the transparent
  // index; a long enough one is read in place, rows width bytes apart.
  const size_t area = static_cast<size_t>(w) * h;
  // Pixels the vector lacks count as transparent.
  std::vector<uint8_t> padded;
  const uint8_t* pixels = frame.pixels.data();
  if (frame.pixels.size() < area) {
    padded.assign(area, transparent);
    std::copy(frame.pixels.begin(), frame.pixels.end(), padded.begin());
    pixels = padded.data();
  }
  return EncodeShapeFrameInBox(pixels, static_cast<size_t>(w), w, h, frame.originX, frame.originY, 0, 0, w - 1, h - 1,
                               transparent);
}

std::vector<uint8_t> OneFrameShapeImage(const std::vector<uint8_t>& frameBody) {
  // The frame follows a single directory entry, at offset 16; that entry's second i32 stays 0.
  std::vector<uint8_t> out(kFileHeaderSize + kDirectoryEntrySize + frameBody.size(), 0);
  std::memcpy(out.data(), kStandardTag, 4);
  WriteI32(&out, 4, 1);
  WriteI32(&out, 8, static_cast<int32_t>(kFileHeaderSize + kDirectoryEntrySize));
  std::copy(frameBody.begin(), frameBody.end(), out.begin() + kFileHeaderSize + kDirectoryEntrySize);
  return out;
}

std::vector<uint8_t> EncodeShapeFile(const std::vector<ShapeFrame>& frames, uint8_t transparent, ShapeLayout layout) {
  const size_t n = frames.size();
  std::vector<uint8_t> out(kFileHeaderSize + kDirectoryEntrySize * n, 0);
  std::memcpy(out.data(), layout == ShapeLayout::Standard ? kStandardTag : kBuiltTag, 4);
  WriteI32(&out, 4, static_cast<int32_t>(n));
  for (size_t f = 0; f < n; ++f) {
    // Taken before the frame is appended, so it is where this frame's data, or in Built layout its
    // nested image, begins.
    const int32_t offset = static_cast<int32_t>(out.size());
    const size_t entry = kFileHeaderSize + kDirectoryEntrySize * f;
    std::vector<uint8_t> body = EncodeShapeFrame(frames[f], transparent);
    if (layout == ShapeLayout::Standard) {
      WriteI32(&out, entry, offset);
    } else {
      WriteI32(&out, entry + 4, offset);
      // The one-frame image a pane scan makes: header, directory, frame.
      const size_t start = out.size();
      // Wrapped exactly as OneFrameShapeImage does it, so LocateFrame finds the frame at offset +
      // 16.
      out.resize(start + kFileHeaderSize + kDirectoryEntrySize, 0);
      std::memcpy(out.data() + start, kStandardTag, 4);
      WriteI32(&out, start + 4, 1);
      WriteI32(&out, start + 8, static_cast<int32_t>(kFileHeaderSize + kDirectoryEntrySize));
    }
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

bool ValidateShapeFile(const uint8_t* data, size_t size, std::string* error) {
  int count = 0;
  if (!CheckHeader(data, size, &count, error)) return false;
  for (int f = 0; f < count; ++f) {
    size_t at = 0;
    if (!LocateFrame(data, size, f, &at, error) || !CheckFrame(data, size, at, f, error)) return false;
  }
  return true;
}

bool DecodeShapeFile(const uint8_t* data, size_t size, std::vector<ShapeFrame>* frames, uint8_t transparent,
                     std::string* error) {
  if (!ValidateShapeFile(data, size, error)) return false;
  // Validation has proved the count and every offset, so the frames are located again without
  // messages.
  const int count = ReadI32(data + 4);
  // Summed before any allocation, so a file of many large frames is refused as a whole, even
  // though each frame alone passed kMaxFramePixels.
  uint64_t total = 0;
  for (int f = 0; f < count; ++f) {
    size_t at = 0;
    LocateFrame(data, size, f, &at, nullptr);
    const ShapeFrameHeader h = ReadShapeFrameHeader(data + at);
    total += static_cast<uint64_t>(h.width) * h.height;
  }
  if (total > kMaxDecodedPixels)
    return Fail(error, "shape file of " + std::to_string(size) + " bytes would decode to " + std::to_string(total) +
                           " pixels (at most " + std::to_string(kMaxDecodedPixels) + ")");
  frames->assign(static_cast<size_t>(count), ShapeFrame{});
  for (int f = 0; f < count; ++f) {
    size_t at = 0;
    LocateFrame(data, size, f, &at, nullptr);
    const ShapeFrameHeader h = ReadShapeFrameHeader(data + at);
    ShapeFrame& out = (*frames)[f];
    out.width = h.width;
    out.height = h.height;
    UnpackShapeOrigin(h.origin, &out.originX, &out.originY);
    // Pixels outside the drawn box, and skipped pixels, stay transparent.
    out.pixels.assign(static_cast<size_t>(h.width) * h.height, transparent);
    if (h.lastRow < h.firstRow) continue;
    const uint8_t* p = data + at + sizeof(ShapeFrameHeader);
    int y = h.firstRow;
    int x = h.firstColumn;
    // No bounds tests: CheckFrame walked these same tokens and kept x within the width, so each
    // memset or memcpy stays inside row y.
    while (y <= h.lastRow) {
      const uint8_t b = *p++;
      if (b == 0) {
        ++y;
        x = h.firstColumn;
      } else if (b == 1) {
        x += *p++;
      } else if ((b & 1) == 0) {
        std::memset(&out.pixels[static_cast<size_t>(y) * h.width + x], *p++, b / 2);
        x += b / 2;
      } else {
        const int n = (b - 1) / 2;
        std::memcpy(&out.pixels[static_cast<size_t>(y) * h.width + x], p, n);
        p += n;
        x += n;
      }
    }
  }
  return true;
}

// Only for a validated image: the pointer is read without a size.
int ShapeFrameCountOf(const uint8_t* image) { return image ? ReadI32(image + 4) : 0; }

const ShapeFrameHeader* ShapeFrameAt(const uint8_t* image, int frame) {
  if (image == nullptr || frame < 0 || frame >= ReadI32(image + 4)) return nullptr;
  const uint8_t* entry = image + kFileHeaderSize + kDirectoryEntrySize * static_cast<size_t>(frame);
  // The packed header is read in place. A Built entry leads through the nested image's own
  // directory, as in LocateFrame.
  if (IsTag(image, kStandardTag)) return reinterpret_cast<const ShapeFrameHeader*>(image + ReadI32(entry));
  const uint8_t* nested = image + ReadI32(entry + 4);
  return reinterpret_cast<const ShapeFrameHeader*>(nested + ReadI32(nested + kFileHeaderSize));
}
