/*
 * Tests the LBM picture reader and writer on files built byte by byte. BuildLbm writes an IFF FORM
 * with big-endian helpers: a BMHD header, a CMAP palette, any extra chunks, then a BODY, so a test
 * can set any field or damage any byte. These files go to DecodeLbm, ValidateLbm or
 * DecodeLbmPicture, and the results are checked pixel by pixel. The cases cover chunky PBM and
 * planar ILBM bodies, plain and ByteRun1-packed, conversion to a bottom-up BMP, the encoder's
 * round trip, and how short, overlong or damaged data is handled.
 */
#include "formats/lbm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/bmp_stream.h"

namespace {

// Appends x as four bytes, most significant first, the order of IFF lengths and BMHD fields;
// 0x10000 becomes 00 01 00 00.
void PutU32BE(std::vector<uint8_t>* v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v->push_back(static_cast<uint8_t>(x >> s));
}
void PutU16BE(std::vector<uint8_t>* v, uint16_t x) {
  v->push_back(static_cast<uint8_t>(x >> 8));
  v->push_back(static_cast<uint8_t>(x));
}
// Copies exactly four characters, so every tag passed needs four, with a trailing blank as in "PBM
// " or "DPI ".
void PutTag(std::vector<uint8_t>* v, const char* tag) {
  for (int i = 0; i < 4; ++i) v->push_back(static_cast<uint8_t>(tag[i]));
}

// An extra chunk placed between CMAP and BODY; its length is taken from the size of data.
struct Chunk {
  const char* id;
  std::vector<uint8_t> data;
};

// A picture file built chunk by chunk, so that a test can set any field.
std::vector<uint8_t> BuildLbm(const char* form, int width, int height, int planes, int compression,
                              const std::vector<uint8_t>& cmap, const std::vector<Chunk>& extra,
                              const std::vector<uint8_t>& body) {
  // The FORM length is left 0. The 12-byte header and the 28-byte BMHD chunk put CMAP's tag at
  // offset 40, which DamagedFilesAreRefused relies on.
  std::vector<uint8_t> f;
  PutTag(&f, "FORM");
  PutU32BE(&f, 0);
  PutTag(&f, form);
  // BMHD's 20 bytes in order: width, height, a 4-byte origin, plane count, masking, compression, a
  // pad, a 2-byte transparent colour, aspect 1 and 1, and a 4-byte page size.
  PutTag(&f, "BMHD");
  PutU32BE(&f, 20);
  PutU16BE(&f, static_cast<uint16_t>(width));
  PutU16BE(&f, static_cast<uint16_t>(height));
  PutU32BE(&f, 0);
  f.push_back(static_cast<uint8_t>(planes));
  f.push_back(0);
  f.push_back(static_cast<uint8_t>(compression));
  f.push_back(0);
  PutU16BE(&f, 0);
  f.push_back(1);
  f.push_back(1);
  PutU32BE(&f, 0);
  PutTag(&f, "CMAP");
  PutU32BE(&f, static_cast<uint32_t>(cmap.size()));
  f.insert(f.end(), cmap.begin(), cmap.end());
  // An odd-length chunk gets one zero pad byte that its length does not count, so the next chunk
  // starts on an even offset; Grey(4)'s 12 bytes need none.
  if (cmap.size() & 1) f.push_back(0);
  for (const Chunk& c : extra) {
    PutTag(&f, c.id);
    PutU32BE(&f, static_cast<uint32_t>(c.data.size()));
    f.insert(f.end(), c.data.begin(), c.data.end());
    if (c.data.size() & 1) f.push_back(0);
  }
  // BODY comes last and is not padded, so with an empty body the file's last four bytes are BODY's
  // length field.
  PutTag(&f, "BODY");
  PutU32BE(&f, static_cast<uint32_t>(body.size()));
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// Entry i is i, i+1, i+2, wrapping at 256: entry 5 is 5 6 7, entry 15 is 15 16 17.
std::vector<uint8_t> Grey(int colours) {
  std::vector<uint8_t> cmap;
  for (int i = 0; i < colours; ++i) cmap.insert(cmap.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
  return cmap;
}

// Uses EXPECT rather than ASSERT, so a failed decode still returns the default image and the
// caller's own checks show the mismatch.
LbmImage DecodeOrFail(const std::vector<uint8_t>& file) {
  LbmImage image;
  std::string error;
  EXPECT_TRUE(DecodeLbm(file.data(), file.size(), &image, &error)) << error;
  return image;
}

}  // namespace

TEST(Lbm, UncompressedChunkyPictureAndItsBitmap) {
  std::vector<uint8_t> body(160 * 80);
  // Each byte is its row number plus its index mod 7, so rows differ and a wrong row order shows.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i / 160 + i % 7);
  const LbmImage image = DecodeOrFail(BuildLbm("PBM ", 160, 80, 8, 0, Grey(256), {}, body));
  ASSERT_EQ(image.width, 160);
  ASSERT_EQ(image.height, 80);
  EXPECT_EQ(image.pixels, body);
  const std::vector<uint8_t> bmp = LbmToBmp(image);
  // 160 is a multiple of four, so the pixels take exactly 160 × 80 bytes after the header.
  ASSERT_EQ(bmp.size(), kBmpPixelOffset + 160 * 80);
  // Rows are stored bottom-up: the file's first row comes last.
  EXPECT_EQ(0, std::memcmp(bmp.data() + kBmpPixelOffset + 79 * 160, body.data(), 160));
  EXPECT_EQ(0, std::memcmp(bmp.data() + kBmpPixelOffset, body.data() + 79 * 160, 160));
  // Palette entry 5 is 5 6 7, stored blue first.
  EXPECT_EQ(bmp[54 + 20], 7);
  EXPECT_EQ(bmp[54 + 21], 6);
  EXPECT_EQ(bmp[54 + 22], 5);
}

TEST(Lbm, ByteRun1) {
  // Control 2 copies the next three bytes; 0xFD is -3 and repeats 7 four times, so 3 + 4 fills all
  // seven bytes.
  const std::vector<uint8_t> packed = {2, 10, 11, 12, 0xFD, 7};  // -3
  uint8_t out[7];
  EXPECT_TRUE(DecodeByteRun1(packed.data(), packed.size(), out, sizeof out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 7), (std::vector<uint8_t>{10, 11, 12, 7, 7, 7, 7}));

  // -128 repeats 129 times.
  const std::vector<uint8_t> long_run = {0x80, 3};
  std::vector<uint8_t> big(129, 0);
  EXPECT_TRUE(DecodeByteRun1(long_run.data(), long_run.size(), big.data(), big.size()));
  EXPECT_EQ(big, std::vector<uint8_t>(129, 3));

  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{0xF0, 1},  // run past the capacity
                                          std::vector<uint8_t>{4, 1, 2}}) {  // literal past the data
    // A failed decode leaves every output byte at 255: 0xF0 is -16 and would write 17 bytes into
    // 7, and control 4 asks for five literal bytes when only two follow.
    uint8_t small[7] = {};
    EXPECT_FALSE(DecodeByteRun1(bad.data(), bad.size(), small, sizeof small));
    EXPECT_EQ(std::vector<uint8_t>(small, small + 7), std::vector<uint8_t>(7, 255));
  }

  std::vector<uint8_t> data;
  // 300 equal bytes need more than one 128-byte run, and the i % 11 tail has no repeats, so it
  // must go out as literals.
  for (int i = 0; i < 600; ++i) data.push_back(static_cast<uint8_t>(i < 300 ? 5 : i % 11));
  const std::vector<uint8_t> round = EncodeByteRun1(data.data(), data.size());
  std::vector<uint8_t> back(data.size());
  EXPECT_TRUE(DecodeByteRun1(round.data(), round.size(), back.data(), back.size()));
  EXPECT_EQ(back, data);
}

TEST(Lbm, OverlongPackedBodyGivesColour255) {
  // 0x81 is -127, a run of 128 nines into 8 pixels; DecodeLbm still accepts the picture but shows
  // all of it as colour 255.
  const std::vector<uint8_t> body = {0x81, 9};  // 128 pixels into a 4 x 2 picture
  const LbmImage image = DecodeOrFail(BuildLbm("PBM ", 4, 2, 8, 1, Grey(4), {}, body));
  EXPECT_EQ(image.pixels, std::vector<uint8_t>(8, 255));
}

TEST(Lbm, PlanarPictureSetsOneBitPerPlane) {
  // 16 x 1: each plane row is 2 bytes; plane 0 and plane 7 have their
  // first bit set, plane 3 its last.
  std::vector<uint8_t> body(16, 0);
  body[0] = 0x80;       // plane 0
  body[3 * 2 + 1] = 1;  // plane 3, pixel 15
  body[7 * 2] = 0x80;   // plane 7
  const std::vector<uint8_t> packed = EncodeByteRun1(body.data(), body.size());
  for (int compression : {0, 1}) {
    SCOPED_TRACE(compression ? "packed" : "plain");
    const LbmImage image = DecodeOrFail(BuildLbm("ILBM", 16, 1, 8, compression, Grey(2), {}, compression ? packed : body));
    ASSERT_EQ(image.pixels.size(), 16u);
    // Pixel 0 has bits in planes 0 and 7, 1 + 128 = 129; pixel 15 has one only in plane 3, giving
    // 8.
    EXPECT_EQ(image.pixels[0], 129);
    EXPECT_EQ(image.pixels[15], 8);
    for (int x = 1; x < 15; ++x) EXPECT_EQ(image.pixels[x], 0);
  }
}

TEST(Lbm, PlanarRowsArePaddedTo16Bits) {
  // 10 wide: each plane row takes 2 bytes, 16 bytes a row.
  std::vector<uint8_t> body(16 * 2, 0);
  // Row 1 starts at byte 16; 0x40 is the second bit of plane 0's first byte, so it sets pixel 1 of
  // that row, index 10 + 1.
  body[16 + 0] = 0x40;  // row 1, plane 0, pixel 1
  const LbmImage image = DecodeOrFail(BuildLbm("ILBM", 10, 2, 8, 0, Grey(2), {}, body));
  ASSERT_EQ(image.pixels.size(), 20u);
  EXPECT_EQ(image.pixels[10 + 1], 1);
}

TEST(Lbm, PaletteComesFromCmap) {
  const LbmImage image = DecodeOrFail(BuildLbm("PBM ", 2, 2, 8, 0, Grey(16), {}, {1, 2, 3, 4}));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image.palette[3 * i], i);
  // CMAP gave 16 entries, 48 bytes, and the rest of the 768-byte palette stays zero.
  for (int i = 48; i < 768; ++i) ASSERT_EQ(image.palette[i], 0) << i;
  uint8_t table[1024];
  // The table holds four bytes per entry, blue first; entry 15 is 15 16 17, so blue is 17 and red
  // 15, and bytes from 64 on, entries 16 and up, stay zero.
  BuildLbmPalette(16, image.palette, table);
  EXPECT_EQ(table[4 * 15 + 0], 17);  // blue
  EXPECT_EQ(table[4 * 15 + 2], 15);  // red
  for (int i = 64; i < 1024; ++i) ASSERT_EQ(table[i], 0);
}

TEST(Lbm, OddChunkBeforeBodyIsSkippedWithItsPad) {
  const LbmImage image =
      DecodeOrFail(BuildLbm("PBM ", 2, 1, 8, 0, Grey(2), {{"ANNO", {'a', 'b', 'c'}}, {"DPI ", {0, 72}}}, {7, 8}));
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{7, 8}));
}

TEST(Lbm, ShortBodyLeavesZeros) {
  // BODY holds three bytes for eight pixels; the other five come out zero.
  const LbmImage image = DecodeOrFail(BuildLbm("PBM ", 4, 2, 8, 0, Grey(2), {}, {5, 5, 5}));
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{5, 5, 5, 0, 0, 0, 0, 0}));
}

TEST(Lbm, PictureCutShortShowsWhatItHolds) {
  // The BODY claims eight pixels; the file ends after three of them, plain
  // or packed.
  for (const int compression : {0, 1}) {
    std::vector<uint8_t> file = BuildLbm("PBM ", 4, 2, 8, compression, Grey(2), {}, {});
    // With an empty body, the last four bytes are BODY's length, and setting its low byte to 8
    // claims eight bytes the file does not have.
    const size_t bodyLength = file.size() - 4;
    file[bodyLength + 3] = 8;
    if (compression == 0) {
      file.insert(file.end(), {5, 5, 5});
    } else {
      // 0xFE is -2, giving three 5s; the 0 then asks for one literal byte that is missing.
      file.insert(file.end(), {0xFE, 5, 0});  // three 5s, then a run cut off
    }
    std::string error;
    LbmImage image;
    // The strict DecodeLbm refuses the short file, while DecodeLbmPicture keeps what is present
    // and leaves the rest zero.
    EXPECT_FALSE(DecodeLbm(file.data(), file.size(), &image, &error));
    ASSERT_TRUE(DecodeLbmPicture(file.data(), file.size(), &image, &error)) << error;
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{5, 5, 5, 0, 0, 0, 0, 0})) << compression;
  }
}

TEST(Lbm, EncodedPicturesRoundTrip) {
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7);
  for (auto [w, h] : {std::pair{160, 80}, {13, 5}, {1, 1}, {640, 3}}) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i / 9) * 31 % 256);
    const std::vector<uint8_t> file = EncodeLbm(w, h, pixels, palette);
    std::string error;
    ASSERT_TRUE(ValidateLbm(file.data(), file.size(), &error)) << error;
    const size_t extent = LbmExtent(file.data());
    // LbmExtent leaves out the trailing pad byte, so when the extent is odd it is one less than
    // the file's size.
    EXPECT_EQ(extent + (extent & 1), file.size());  // all but the pad byte
    const LbmImage image = DecodeOrFail(file);
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.pixels, pixels);
    EXPECT_EQ(0, std::memcmp(image.palette, palette, 768));
  }
}

TEST(Lbm, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = BuildLbm("PBM ", 2, 2, 8, 0, Grey(4), {{"ANNO", {1, 2}}}, {1, 2, 3, 4});
  // Header 12 plus BMHD 28 puts CMAP's length at 44; Grey(4)'s 12 bytes put ANNO's length at 64,
  // and after ANNO's two bytes BODY's length is at 74.
  const size_t cmapLength = 12 + 28 + 4;  // where the CMAP length sits
  const size_t annoLength = cmapLength + 4 + 12 + 4;
  const size_t bodyLength = annoLength + 4 + 2 + 4;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  auto patch = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> f = good;
    // Writes value big-endian over the four bytes at offset at, on a copy of good.
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return f;
  };
  const Case cases[] = {
      {"not a form", [&] { auto f = good; f[0] = 'X'; return f; }(), "Invalid file"},
      {"no BMHD", [&] { auto f = good; f[12] = 'X'; return f; }(), "Invalid file"},
      {"no CMAP", [&] { auto f = good; f[40] = 'X'; return f; }(), "Invalid file"},
      {"four planes", BuildLbm("PBM ", 2, 2, 4, 0, Grey(4), {}, {1, 2, 3, 4}), "Only supports 8 bit planes"},
      {"compression 2", BuildLbm("PBM ", 2, 2, 8, 2, Grey(4), {}, {1, 2, 3, 4}), "unsupported compression algorithm"},
      {"CMAP past the end", patch(cmapLength, 0x10000), "CMAP"},
      {"chunk past the end", patch(annoLength, 0xFFFFFFF0u), "ANNO"},
      {"BODY past the end", patch(bodyLength, 5), "BODY"},
      {"no BODY", std::vector<uint8_t>(good.begin(), good.begin() + annoLength + 4 + 2), "no BODY"},
      {"too large to allocate", BuildLbm("PBM ", 65535, 65535, 8, 1, Grey(4), {}, {0x81, 0}), "too large"},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 30), "Invalid file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ValidateLbm(c.bytes.data(), c.bytes.size(), &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    LbmImage image;
    // Each damaged file must also fail a full decode, not only validation.
    EXPECT_FALSE(DecodeLbm(c.bytes.data(), c.bytes.size(), &image, &error));
  }
  // Every shorter prefix of a valid file, from zero bytes to one byte short, must be refused.
  for (size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(ValidateLbm(good.data(), n, &error)) << "cut at " << n;
  }
}
