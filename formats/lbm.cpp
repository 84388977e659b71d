/*
 * Reads, checks and writes IFF pictures and turns them into BMP streams. ReadLayout walks the
 * fixed FORM, BMHD and CMAP headers and the chunks after them to find the palette and the BODY,
 * checking every length against the size it is given; ValidateLbm, LbmExtent and both decoders go
 * through it. Decoding unpacks BODY into stored rows, raw or ByteRun1, and ChunkyFromStored then
 * turns planar or padded rows into one byte per pixel. EncodeLbm goes the other way and always
 * writes the chunky "PBM " form with packed rows. LbmToBmp, with BuildLbmPalette, hands a decoded
 * picture to the BMP stream writer.
 */
#include "formats/lbm.h"

#include "formats/bmp_stream.h"

#include <algorithm>
#include <cstring>

namespace {

// The "FORM" tag, its 4-byte length and the 4-byte form type; the type alone decides planar or
// chunky reading.
constexpr size_t kFormHeaderSize = 12;
constexpr size_t kBmhdBlockSize = 28;  // identifier, length and the 20-byte header
// A 4-byte identifier and a 4-byte big-endian length that does not count the pad byte after an
// odd-length chunk.
constexpr size_t kChunkHeaderSize = 8;
// Header sizes up to 65535 x 65535 would have a short file allocate
// gigabytes; no picture the system shows comes near this.
constexpr uint64_t kMaxPicturePixels = 4096 * 4096;

// Big-endian, as IFF stores numbers: bytes 00 00 01 2C read as 300.
uint32_t ReadU32BE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}
uint16_t ReadU16BE(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// These write the same big-endian order that ReadU32BE and ReadU16BE read. AppendTag takes exactly
// four characters, so "PBM " keeps its trailing blank.
void AppendU32BE(std::vector<uint8_t>* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<uint8_t>(v >> s));
}
void AppendU16BE(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v >> 8));
  out->push_back(static_cast<uint8_t>(v));
}
void AppendTag(std::vector<uint8_t>* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(tag[i]));
}

// Always returns false so callers can write `return Fail(...)`; error may be null where only
// success matters, as in LbmExtent.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Where the parts of a picture are, found by walking its chunks.
struct LbmLayout {
  // True only for form type "ILBM"; every other type is read as chunky pixels.
  bool planar = false;
  int width = 0, height = 0;
  int compression = 0;
  // Offsets from the start of the file to the chunk's payload, past its 8-byte header, and the
  // payload's length. With clipBody, bodyLength may be less than the BODY chunk's own length.
  size_t cmapAt = 0, cmapLength = 0;
  size_t bodyAt = 0, bodyLength = 0;
};

// Bytes of one row as stored: plane rows are padded to 16 bits, chunky rows
// to an even width.
size_t StoredRowBytes(const LbmLayout& l) {
  // Planar example: width 20 gives (20 + 15) / 16 = 2 words, so 4 bytes per plane and 32 bytes for
  // the 8 planes. Chunky example: width 5 rounds up to 6.
  if (l.planar) return 8 * ((static_cast<size_t>(l.width) + 15) / 16 * 2);
  return (static_cast<size_t>(l.width) + 1) & ~static_cast<size_t>(1);
}

// clipBody: a BODY that runs past the end of the file holds what is there
// (the editor shows such a picture; the game refuses it at load).
bool ReadLayout(const uint8_t* data, size_t size, LbmLayout* l, std::string* error, bool clipBody = false) {
  // At least 48 bytes (FORM header, BMHD block, one chunk header) must be there, so the
  // fixed-offset reads below stay inside the data.
  if (data == nullptr || size < kFormHeaderSize + kBmhdBlockSize + kChunkHeaderSize)
    return Fail(error, "Invalid file: " + std::to_string(size) + " bytes is too short for a picture");
  if (std::memcmp(data, "FORM", 4) != 0) return Fail(error, "Invalid file");
  l->planar = std::memcmp(data + 8, "ILBM", 4) == 0;
  const uint8_t* bmhd = data + kFormHeaderSize;
  // BMHD must be the first chunk. Its length field is not read; the 20-byte layout is taken as
  // given.
  if (std::memcmp(bmhd, "BMHD", 4) != 0) return Fail(error, "Invalid file");
  // bmhd points at the chunk header, so +8 is the header's own offset 0. Width sits there, height
  // at +10, the plane count at +16 and the compression at +18.
  l->width = ReadU16BE(bmhd + 8);
  l->height = ReadU16BE(bmhd + 10);
  if (bmhd[16] != 8) return Fail(error, "Only supports 8 bit planes");
  // Multiplied in 64 bits: 4096 x 4096 passes, while 4097 x 4096 fails.
  if (static_cast<uint64_t>(l->width) * static_cast<uint64_t>(l->height) > kMaxPicturePixels)
    return Fail(error, "Invalid file: a picture of " + std::to_string(l->width) + " x " + std::to_string(l->height) +
                           " pixels is too large");
  l->compression = bmhd[18];
  if (l->compression != 0 && l->compression != 1) return Fail(error, "unsupported compression algorithm");
  size_t p = kFormHeaderSize + kBmhdBlockSize;
  // CMAP must follow BMHD directly, at offset 40.
  if (std::memcmp(data + p, "CMAP", 4) != 0) return Fail(error, "Invalid file");
  const uint32_t cmapLength = ReadU32BE(data + p + 4);
  p += kChunkHeaderSize;
  // size - p cannot wrap here, because size is at least 48 and p is 48.
  if (cmapLength > size - p)
    return Fail(error, "Invalid file: the CMAP chunk of " + std::to_string(cmapLength) + " bytes runs past the end");
  l->cmapAt = p;
  l->cmapLength = cmapLength;
  // An odd chunk length is followed by a pad byte the length does not count: a 767-byte CMAP moves
  // p by 768.
  p += cmapLength + (cmapLength & 1);
  for (;;) {
    // After a pad p may pass size, so p >= size is tested first; that keeps size - p from
    // wrapping.
    if (p >= size || size - p < kChunkHeaderSize) return Fail(error, "Invalid file: no BODY chunk");
    const uint32_t length = ReadU32BE(data + p + 4);
    const bool body = std::memcmp(data + p, "BODY", 4) == 0;
    const std::string id(reinterpret_cast<const char*>(data + p), 4);
    p += kChunkHeaderSize;
    // Example: a BODY that claims 1000 bytes with only 600 left after its header gives bodyLength
    // 600. Without clipBody, the next check refuses it.
    if (body && clipBody && length > size - p) {
      l->bodyAt = p;
      l->bodyLength = size - p;
      return true;
    }
    if (length > size - p)
      return Fail(error, "Invalid file: the " + id + " chunk of " + std::to_string(length) + " bytes runs past the end");
    if (body) {
      l->bodyAt = p;
      l->bodyLength = length;
      return true;
    }
    p += length + (length & 1);
  }
}

void ChunkyFromStored(const LbmLayout& l, const uint8_t* stored, uint8_t* out) {
  const size_t w = static_cast<size_t>(l.width);
  const size_t rowBytes = StoredRowBytes(l);
  if (!l.planar) {
    for (int y = 0; y < l.height; ++y) std::memcpy(out + y * w, stored + y * rowBytes, w);
    return;
  }
  // Each plane holds rowBytes / 8 bytes per row, and pixel x is bit 7 - (x & 7) of byte x / 8 in
  // every plane. Plane n supplies bit n of the value: pixel 9 is mask 0x40 of byte 1.
  const size_t planeBytes = rowBytes / 8;
  for (int y = 0; y < l.height; ++y) {
    const uint8_t* row = stored + y * rowBytes;
    uint8_t* dst = out + y * w;
    for (size_t x = 0; x < w; ++x) {
      const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
      uint8_t v = 0;
      for (int plane = 0; plane < 8; ++plane)
        if (row[plane * planeBytes + x / 8] & mask) v |= static_cast<uint8_t>(1 << plane);
      dst[x] = v;
    }
  }
}

}  // namespace

// Control byte c: if negative, the next byte is repeated 1 - c times (c = -3 gives 4 bytes);
// otherwise c + 1 literal bytes follow. Output the data never reaches is left as the caller had
// it, and the result is still true.
bool DecodeByteRun1(const uint8_t* packed, size_t length, uint8_t* out, size_t capacity) {
  size_t k = 0, o = 0;
  while (k < length) {
    const int8_t c = static_cast<int8_t>(packed[k++]);
    // A control byte with nothing after it, or an output already full, ends decoding with success.
    if (k == length || o >= capacity) break;
    if (c < 0) {
      const size_t n = static_cast<size_t>(1 - c);
      // On overflow the whole output becomes 255, not just the part still to be written.
      if (o + n > capacity) {
        if (capacity > 0) std::memset(out, 255, capacity);
        return false;
      }
      std::memset(out + o, packed[k], n);
      o += n;
      k += 1;
    } else {
      const size_t n = static_cast<size_t>(c) + 1;
      // n > length - k catches a literal whose bytes are not all inside packed.
      if (o + n > capacity || n > length - k) {
        if (capacity > 0) std::memset(out, 255, capacity);
        return false;
      }
      std::memcpy(out + o, packed + k, n);
      o += n;
      k += n;
    }
  }
  return true;
}

// Runs of 3 to 128 equal bytes become (1 - count) followed by the byte; all other bytes become
// literals of at most 128. Example: A A B B B B encodes as 01 A A FD B.
std::vector<uint8_t> EncodeByteRun1(const uint8_t* data, size_t length) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < length) {
    size_t same = 1;
    while (i + same < length && same < 128 && data[i + same] == data[i]) ++same;
    // A run of two stays in a literal, because a run entry would cost two bytes anyway.
    if (same >= 3) {
      out.push_back(static_cast<uint8_t>(static_cast<int8_t>(1 - static_cast<int>(same))));
      out.push_back(data[i]);
      i += same;
      continue;
    }
    size_t len = 0;
    while (i + len < length && len < 128) {
      const size_t j = i + len;
      // A literal ends just before three equal bytes so they can become a run. len is always at
      // least 1, because same < 3 means the first byte does not start a triple.
      if (j + 2 < length && data[j] == data[j + 1] && data[j] == data[j + 2]) break;
      ++len;
    }
    out.push_back(static_cast<uint8_t>(len - 1));
    out.insert(out.end(), data + i, data + i + len);
    i += len;
  }
  return out;
}

std::vector<uint8_t> EncodeLbm(int width, int height, const std::vector<uint8_t>& pixels, const uint8_t palette[768]) {
  // Limited to what the 16-bit BMHD fields can hold.
  width = std::clamp(width, 0, 65535);
  height = std::clamp(height, 0, 65535);
  const size_t w = static_cast<size_t>(width);
  // Chunky rows are padded to an even length. The pad byte stays 0, because only x < w is ever
  // written into row.
  const size_t rowBytes = (w + 1) & ~static_cast<size_t>(1);
  std::vector<uint8_t> body;
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = 0; y < height; ++y) {
    for (size_t x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(y) * w + x;
      // Pixels a short vector lacks are written as colour 0.
      row[x] = at < pixels.size() ? pixels[at] : 0;
    }
    // Each row is packed on its own, so no run crosses a row boundary.
    std::vector<uint8_t> packed = EncodeByteRun1(row.data(), rowBytes);
    body.insert(body.end(), packed.begin(), packed.end());
  }
  std::vector<uint8_t> out;
  AppendTag(&out, "FORM");
  AppendU32BE(&out, 0);  // filled in below
  AppendTag(&out, "PBM ");
  AppendTag(&out, "BMHD");
  AppendU32BE(&out, 20);
  AppendU16BE(&out, static_cast<uint16_t>(width));
  AppendU16BE(&out, static_cast<uint16_t>(height));
  // x and y origin.
  AppendU16BE(&out, 0);
  AppendU16BE(&out, 0);
  out.push_back(8);  // planes
  out.push_back(0);  // masking
  out.push_back(1);  // ByteRun1
  // The BMHD pad byte.
  out.push_back(0);
  AppendU16BE(&out, 0);  // transparent colour
  out.push_back(1);      // aspect
  out.push_back(1);
  // Page width and height, the same as the picture's.
  AppendU16BE(&out, static_cast<uint16_t>(width));
  AppendU16BE(&out, static_cast<uint16_t>(height));
  AppendTag(&out, "CMAP");
  AppendU32BE(&out, 768);
  out.insert(out.end(), palette, palette + 768);
  AppendTag(&out, "BODY");
  AppendU32BE(&out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  // The pad byte after an odd BODY is counted in the FORM length but not in BODY's.
  if (body.size() & 1) out.push_back(0);
  // The FORM length counts everything after its 8-byte header, including the form type.
  const uint32_t formLength = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(formLength >> (24 - 8 * i));
  return out;
}

bool ValidateLbm(const uint8_t* data, size_t size, std::string* error) {
  LbmLayout l;
  return ReadLayout(data, size, &l, error);
}

size_t LbmExtent(const uint8_t* image) {
  LbmLayout l;
  // With SIZE_MAX as the size, every length check passes, so the result only means something for
  // an image ValidateLbm accepted. It ends at the BODY payload's last byte and leaves out any pad
  // byte.
  if (!ReadLayout(image, SIZE_MAX, &l, nullptr)) return 0;
  return l.bodyAt + l.bodyLength;
}

namespace {

bool Decode(const uint8_t* data, size_t size, LbmImage* out, std::string* error, bool clipBody) {
  LbmLayout l;
  if (!ReadLayout(data, size, &l, error, clipBody)) return false;
  out->width = l.width;
  out->height = l.height;
  std::memset(out->palette, 0, sizeof out->palette);
  // Only whole RGB triples are copied, at most 256 of them: a 50-byte CMAP gives 16 colours, and
  // the rest stay 0.
  std::memcpy(out->palette, data + l.cmapAt, std::min<size_t>(l.cmapLength / 3 * 3, 768));
  const size_t imageBytes = StoredRowBytes(l) * static_cast<size_t>(l.height);
  std::vector<uint8_t> stored(imageBytes, 0);
  const uint8_t* body = data + l.bodyAt;
  out->pixels.assign(static_cast<size_t>(l.width) * static_cast<size_t>(l.height), 0);
  // A width or height of 0 decodes to no pixels and success, and nothing is unpacked.
  if (imageBytes == 0 || out->pixels.empty()) return true;
  // A raw BODY shorter than the image leaves the remaining stored bytes, and so the bottom rows,
  // at 0.
  if (l.compression == 0)
    std::memcpy(stored.data(), body, std::min(imageBytes, l.bodyLength));
  else
    DecodeByteRun1(body, l.bodyLength, stored.data(), imageBytes);  // bad packing gives colour 255, not an error
  // stored holds whole padded rows; ChunkyFromStored drops the padding as it converts.
  ChunkyFromStored(l, stored.data(), out->pixels.data());
  return true;
}

}  // namespace

// A BODY must lie wholly inside size; DecodeLbmPicture differs only in clipping it.
bool DecodeLbm(const uint8_t* data, size_t size, LbmImage* out, std::string* error) {
  return Decode(data, size, out, error, false);
}

bool DecodeLbmPicture(const uint8_t* data, size_t size, LbmImage* out, std::string* error) {
  return Decode(data, size, out, error, true);
}

// Each RGB triple becomes a blue, green, red, 0 entry: 10 20 30 gives 30 20 10 0. rgb must hold 3
// * count bytes after count is clamped to 0..256.
void BuildLbmPalette(int count, const uint8_t* rgb, uint8_t table[1024]) {
  std::memset(table, 0, 1024);
  count = std::clamp(count, 0, 256);
  for (int i = 0; i < count; ++i) {
    table[4 * i + 0] = rgb[3 * i + 2];
    table[4 * i + 1] = rgb[3 * i + 1];
    table[4 * i + 2] = rgb[3 * i + 0];
  }
}

std::vector<uint8_t> LbmToBmp(const LbmImage& image) {
  uint8_t table[1024];
  BuildLbmPalette(256, image.palette, table);
  std::vector<uint8_t> out = MakeBmpStream(image.width, image.height, table, 0);
  // A picture with no width, or with fewer pixels than width * height, returns the stream exactly
  // as MakeBmpStream built it.
  if (image.width <= 0 || image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return out;
  // Rows are taken top row first from pixels, and BmpPixelAt gives each row's place in the stream.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(out.data() + BmpPixelAt(image.width, image.height, 0, y),
                image.pixels.data() + static_cast<size_t>(y) * image.width, static_cast<size_t>(image.width));
  return out;
}
