/*
 * Tests the shape codec and the editor's icon reader. EncodeShapeFile packs ShapeFrame pixel grids
 * into a tagged file with a directory of 8-byte entries. It has two layouts: a standard one, and a
 * built one whose entries point at embedded one-frame images. DecodeShapeFile and
 * ValidateShapeFile read such files back and refuse damaged ones. The ShpIcons tests cover a
 * separate reader that turns one entry into an 8-bit bottom-up bitmap with a built-in palette and
 * clips bad rows instead of refusing them. They also cover the tables that map unit class, crew,
 * nation and icon numbers to shape numbers.
 */
#include "formats/shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "formats/bmp_stream.h"
#include "formats/icon_table.h"
#include "formats/shp_icons.h"

namespace {

// Passed to every encoder and decoder as the transparent colour index.
constexpr uint8_t kClear = 240;

// A frame with some transparent margin, runs, literals and holes, different
// for every seed.
ShapeFrame MakeFrame(uint32_t seed) {
  std::mt19937 rng(seed);
  ShapeFrame f;
  // Sizes run from 1..40 by 1..30, and origins from -40 to 39 in both axes, so negative origins
  // are covered.
  f.width = 1 + static_cast<int>(rng() % 40);
  f.height = 1 + static_cast<int>(rng() % 30);
  f.originX = static_cast<int>(rng() % 80) - 40;
  f.originY = static_cast<int>(rng() % 80) - 40;
  f.pixels.assign(static_cast<size_t>(f.width) * f.height, kClear);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const uint32_t r = rng() % 10;
      // About three pixels in ten stay transparent; the rest become either the repeated colour 17,
      // which forms runs, or varied values that form literals.
      if (r < 3) continue;  // transparent
      // One draw is compared with kClear, and if it does not match a second draw below 200 is
      // taken. An opaque pixel therefore never equals 240, which is what makes an exact round trip
      // possible.
      f.pixels[y * f.width + x] = r < 6 ? 17 : static_cast<uint8_t>(rng() % 256 == kClear ? 0 : rng() % 200);
    }
  return f;
}

void ExpectSameFrames(const std::vector<ShapeFrame>& a, const std::vector<ShapeFrame>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(a[i].width, b[i].width);
    EXPECT_EQ(a[i].height, b[i].height);
    EXPECT_EQ(a[i].originX, b[i].originX);
    EXPECT_EQ(a[i].originY, b[i].originY);
    EXPECT_EQ(a[i].pixels, b[i].pixels);
  }
}

void PutI32(std::vector<uint8_t>* v, size_t at, int32_t value) {
  // Writes value as four little-endian bytes.
  for (int i = 0; i < 4; ++i) (*v)[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// A one-frame "1.10" file of the given size whose only row holds `tokens`.
std::vector<uint8_t> OneRowFile(int width, int firstColumn, const std::vector<uint8_t>& tokens) {
  // The 16 bytes hold the tag, the frame count, and one directory entry whose first word is the
  // frame's offset, 16. The 24-byte frame header follows.
  std::vector<uint8_t> f(16 + 24, 0);
  std::memcpy(f.data(), "1.10", 4);
  PutI32(&f, 4, 1);
  PutI32(&f, 8, 16);
  // Height is stored at byte 16 and width at byte 18. Starting at byte 24 come the first column,
  // first row, last column (width - 1) and last row, so the frame's one row spans the full width.
  f[16] = 1;  // height
  f[18] = static_cast<uint8_t>(width);
  PutI32(&f, 24, firstColumn);
  PutI32(&f, 28, 0);
  PutI32(&f, 32, width - 1);
  PutI32(&f, 36, 0);
  for (uint8_t t : tokens) f.push_back(t);
  return f;
}

}  // namespace

TEST(ShapeCodec, FramesRoundTripInBothLayoutsBeyond255Frames) {
  std::vector<ShapeFrame> frames;
  // More than 255 frames, which the ShpIcons directory reader does not go past, since it stops at
  // 255 entries.
  for (uint32_t i = 0; i < 300; ++i) frames.push_back(MakeFrame(i));
  // Empty, all-transparent and wide frames as well.
  frames.push_back(ShapeFrame{});
  ShapeFrame blank;
  blank.width = 7;
  blank.height = 3;
  blank.pixels.assign(21, kClear);
  frames.push_back(blank);
  ShapeFrame wide;
  wide.width = 700;
  wide.height = 2;
  wide.pixels.assign(1400, kClear);
  wide.pixels[3] = 1;
  // A gap of 646 pixels and a run of 300 pixels are each too long for a single token, so the
  // encoder must split them.
  wide.pixels[650] = 2;  // a gap longer than one skip token
  for (int x = 100; x < 400; ++x) wide.pixels[700 + x] = 9;  // a run longer than one run token
  frames.push_back(wide);

  for (ShapeLayout layout : {ShapeLayout::Standard, ShapeLayout::Built}) {
    SCOPED_TRACE(layout == ShapeLayout::Standard ? "standard" : "built");
    const std::vector<uint8_t> file = EncodeShapeFile(frames, kClear, layout);
    // The four-byte tag shows which layout was written.
    EXPECT_EQ(0, std::memcmp(file.data(), layout == ShapeLayout::Standard ? "1.10" : "01.1", 4));
    std::string error;
    ASSERT_TRUE(ValidateShapeFile(file.data(), file.size(), &error)) << error;
    std::vector<ShapeFrame> decoded;
    ASSERT_TRUE(DecodeShapeFile(file.data(), file.size(), &decoded, kClear, &error)) << error;
    ExpectSameFrames(frames, decoded);
    // The frame count in the header covers all 303 frames.
    EXPECT_EQ(ShapeFrameCountOf(file.data()), static_cast<int>(frames.size()));
    const ShapeFrameHeader* h = ShapeFrameAt(file.data(), 299);
    ASSERT_NE(h, nullptr);
    // Unary plus turns the header's width field into an int before the compare.
    EXPECT_EQ(+h->width, frames[299].width);
    int x, y;
    UnpackShapeOrigin(h->origin, &x, &y);
    EXPECT_EQ(x, frames[299].originX);
    EXPECT_EQ(y, frames[299].originY);
    // An index equal to the count is one past the last frame and gives null.
    EXPECT_EQ(ShapeFrameAt(file.data(), static_cast<int>(frames.size())), nullptr);
  }
}

TEST(ShapeCodec, BuiltLayoutPointsAtOneFrameImages) {
  const std::vector<uint8_t> file = EncodeShapeFile({MakeFrame(1), MakeFrame(2)}, kClear, ShapeLayout::Built);
  for (int f = 0; f < 2; ++f) {
    // Built-layout directory entries start at byte 8 and take 8 bytes each.
    const uint8_t* entry = file.data() + 8 + 8 * f;
    int32_t first, second;
    std::memcpy(&first, entry, 4);
    std::memcpy(&second, entry + 4, 4);
    // The first word is always 0 in the built layout; the second is the offset of the frame's own
    // image.
    EXPECT_EQ(first, 0);
    // The entry names an image a pane scan could have written.
    const std::vector<uint8_t> alone = EncodeShapeFile({MakeFrame(f + 1)}, kClear);
    ASSERT_LE(second + alone.size(), file.size());
    // That image must match the standard one-frame file of the same frame, byte for byte.
    EXPECT_EQ(0, std::memcmp(file.data() + second, alone.data(), alone.size()));
  }
}

// A frame read in place inside a larger image, through a box that holds
// every drawn pixel, is the frame the whole image gives; and the one-frame
// image around it is the one-frame file.
TEST(ShapeCodec, AFrameReadThroughABoxIsTheWholeImagesFrame) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> drawn;
    // Left, top, right and bottom of the box, in frame coordinates. The last case uses 0,0,19,14
    // for a 20 by 15 frame, so the right and bottom edges count as inside.
    int box[4];
  } cases[] = {
      {"a blob inside the box", {{4, 5}, {5, 5}, {6, 5}, {7, 5}, {5, 6}, {9, 8}}, {3, 4, 10, 9}},
      {"pixels on the box's edges", {{3, 4}, {10, 9}, {10, 4}}, {3, 4, 10, 9}},
      {"nothing drawn", {}, {3, 4, 10, 9}},
      {"the whole image as the box", {{0, 0}, {19, 14}}, {0, 0, 19, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeFrame frame;
    frame.width = 20;
    frame.height = 15;
    frame.originX = 7;
    frame.originY = -2;
    frame.pixels.assign(20 * 15, kClear);
    // Drawn colours are 30 + x + y, at most 63, so they never equal kClear and differ from pixel
    // to pixel.
    for (auto [x, y] : c.drawn) frame.pixels[y * 20 + x] = static_cast<uint8_t>(30 + x + y);
    // The same pixels in a wider image, 5 columns in and 2 rows down.
    std::vector<uint8_t> wide(40 * 20, 99);
    for (int y = 0; y < 15; ++y)
      std::copy_n(frame.pixels.begin() + y * 20, 20, wide.begin() + (y + 2) * 40 + 5);
    // The frame is given as a pointer to row 2, column 5 of the wider image, with a row stride of
    // 40 bytes.
    const std::vector<uint8_t> body = EncodeShapeFrameInBox(wide.data() + 2 * 40 + 5, 40, 20, 15, 7, -2, c.box[0],
                                                            c.box[1], c.box[2], c.box[3], kClear);
    EXPECT_EQ(body, EncodeShapeFrame(frame, kClear));
    // Wrapping the body as a one-frame image must give the same bytes as EncodeShapeFile gives for
    // that frame alone.
    EXPECT_EQ(OneFrameShapeImage(body), EncodeShapeFile({frame}, kClear));
  }
}

TEST(ShapeCodec, OriginKeepsItsSignInBothHalves) {
  // The pairs include both extremes of a signed 16-bit value, to show that neither half
  // sign-extends into the other.
  for (auto [x, y] : {std::pair{0, 0}, {5, -3}, {-7, 12}, {-1, -1}, {300, 32767}, {-32768, -32768}}) {
    int ox, oy;
    UnpackShapeOrigin(PackShapeOrigin(x, y), &ox, &oy);
    EXPECT_EQ(ox, x);
    EXPECT_EQ(oy, y);
  }
  // x takes the high 16 bits and y the low 16 bits.
  EXPECT_EQ(PackShapeOrigin(3, 4), (3 << 16) + 4);
}

TEST(ShapeCodec, HandWrittenTokensDecode) {
  // Skip 1, run of three 9s, literal 4 5, end of row; then the next row.
  const std::vector<uint8_t> file = OneRowFile(8, 1, {1, 1, 6, 9, 5, 4, 5, 0});
  std::vector<ShapeFrame> frames;
  std::string error;
  // The transparent index is 0 here, so the pixels that are skipped or never written read back as
  // 0.
  ASSERT_TRUE(DecodeShapeFile(file.data(), file.size(), &frames, 0, &error)) << error;
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].pixels, (std::vector<uint8_t>{0, 0, 9, 9, 9, 4, 5, 0}));
}

TEST(ShapeCodec, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = EncodeShapeFile({MakeFrame(3), MakeFrame(4)}, kClear);
  const std::vector<uint8_t> built = EncodeShapeFile({MakeFrame(3)}, kClear, ShapeLayout::Built);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Copies a good file, applies one change to the copy, and queues it as a case.
  auto with = [&](const char* name, std::vector<uint8_t> base, auto change) {
    change(&base);
    cases.push_back({name, std::move(base)});
  };
  with("wrong tag", good, [](auto* f) { std::memcpy(f->data(), "1.11", 4); });
  // 100000 frames would need a directory far longer than the file.
  with("count past the directory", good, [](auto* f) { PutI32(f, 4, 100000); });
  with("negative count", good, [](auto* f) { PutI32(f, 4, -1); });
  // Byte 16 is the second directory entry, which now points exactly at the end of the file.
  with("offset past the end", good, [](auto* f) { PutI32(f, 16, static_cast<int32_t>(f->size())); });
  with("negative offset", good, [](auto* f) { PutI32(f, 8, -24); });
  with("built offset past the end", built, [](auto* f) { PutI32(f, 12, 1 << 30); });
  with("built image without its tag", built, [](auto* f) { (*f)[16] = 'X'; });
  // Offset 24 + 20 is the last-row field of the first frame's header, and 24 + 8 is its
  // first-column field.
  with("row past the frame height", good, [](auto* f) { PutI32(f, 24 + 20, 5000); });
  with("first column past the width", good, [](auto* f) { PutI32(f, 24 + 8, 5000); });
  // A run of five starting at column 0 is too wide for a 4-pixel row.
  cases.push_back({"run past the width", OneRowFile(4, 0, {10, 7, 0})});
  cases.push_back({"literal past the width", OneRowFile(4, 2, {7, 1, 2, 3, 0})});
  cases.push_back({"skip past the width", OneRowFile(4, 0, {1, 9, 0})});
  // The run token has its value but no 0 after it, so the data ends inside the row.
  cases.push_back({"row without its end", OneRowFile(4, 0, {4, 1})});
  cases.push_back({"literal cut off", OneRowFile(8, 0, {11, 1, 2})});
  with("frame too large to draw", OneRowFile(4, 0, {0}), [](auto* f) {
    // Height and width are each set to 65535, far more pixels than the file's bytes could
    // describe.
    for (int i = 16; i < 20; ++i) (*f)[i] = 0xFF;  // 65535 x 65535 in a 41-byte file
  });
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 5)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ValidateShapeFile(c.bytes.data(), c.bytes.size(), &error));
    EXPECT_FALSE(error.empty());
    std::vector<ShapeFrame> frames;
    EXPECT_FALSE(DecodeShapeFile(c.bytes.data(), c.bytes.size(), &frames, kClear, &error));
  }
  // Every cut of a good file falls short of its last row.
  for (size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(ValidateShapeFile(good.data(), n, &error)) << "cut at " << n;
  }
}

TEST(ShapeCodec, DirectoryOffsetErrorNamesTheFrame) {
  std::vector<uint8_t> file = EncodeShapeFile({MakeFrame(5), MakeFrame(6)}, kClear);
  // Offset 16 is the directory entry of frame 1, counting from zero. The error must name that
  // frame and the bad offset.
  PutI32(&file, 16, 99999);
  std::string error;
  ASSERT_FALSE(ValidateShapeFile(file.data(), file.size(), &error));
  EXPECT_NE(error.find("frame 1"), std::string::npos) << error;
  EXPECT_NE(error.find("99999"), std::string::npos) << error;
}

// The editor's reader of icon files.

TEST(ShpIcons, OneIconBecomesABottomUpBitmapWithTheBuiltInPalette) {
  ShapeFrame f;
  f.width = 5;
  f.height = 2;
  f.pixels = {1, 2, 3, 4, 5, kClear, 13, 13, 13, kClear};
  // The icon is placed at entry 1, with an empty frame at entry 0, so the loader must pick the
  // right entry.
  const std::vector<uint8_t> file = EncodeShapeFile({ShapeFrame{}, f}, kClear);
  std::vector<uint8_t> bmp;
  std::string error;
  ASSERT_TRUE(LoadShpShape(file.data(), file.size(), 1, kClear, &bmp, &error)) << error;
  const size_t stride = 8;  // 5 raised to a multiple of 4
  // The 1078 bytes before the pixels are the 14-byte file header, the 40-byte info header and a
  // 256-colour palette of 4 bytes per entry.
  ASSERT_EQ(bmp.size(), 1078 + stride * 2);
  auto u32 = [&](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // The bitmap header fields are file size at 2, pixel offset at 10, info header size at 14, width
  // at 18, height at 22, bit depth at 28 and image size at 34.
  EXPECT_EQ(u32(2), 1078u + stride * 2);
  EXPECT_EQ(u32(10), 1078u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 5u);
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(bmp[28], 8);
  EXPECT_EQ(u32(34), stride * 2);
  // Colour 13 is 43 207 51, stored blue first.
  EXPECT_EQ(bmp[54 + 4 * 13 + 0], 51);
  EXPECT_EQ(bmp[54 + 4 * 13 + 1], 207);
  EXPECT_EQ(bmp[54 + 4 * 13 + 2], 43);
  EXPECT_EQ(bmp[54 + 4 * 13 + 3], 0);
  // Top row last; the padding holds the transparent colour.
  const std::vector<uint8_t> bottom(bmp.begin() + 1078, bmp.begin() + 1078 + stride);
  const std::vector<uint8_t> top(bmp.begin() + 1078 + stride, bmp.end());
  EXPECT_EQ(top, (std::vector<uint8_t>{1, 2, 3, 4, 5, kClear, kClear, kClear}));
  EXPECT_EQ(bottom, (std::vector<uint8_t>{kClear, 13, 13, 13, kClear, kClear, kClear, kClear}));
}

TEST(ShpIcons, RowTokenCases) {
  struct Case {
    const char* name;
    int firstColumn;
    std::vector<uint8_t> tokens;
    std::vector<uint8_t> row;  // 6 pixels
  };
  const uint8_t T = kClear;
  // Every case decodes one row 6 pixels wide. Runs and literals that pass the width are cut at the
  // edge, and data that ends mid-row leaves the rest transparent.
  const Case cases[] = {
      {"literal of three", 0, {7, 1, 2, 3, 0}, {1, 2, 3, T, T, T}},
      {"run of three", 0, {6, 9, 0}, {9, 9, 9, T, T, T}},
      {"skip then one pixel", 0, {1, 4, 2, 5, 0}, {T, T, T, T, 5, T}},
      {"from the first column", 2, {5, 7, 8, 0}, {T, T, 7, 8, T, T}},
      {"run past the width", 3, {10, 4, 0}, {T, T, T, 4, 4, 4}},
      {"literal past the width", 4, {9, 1, 2, 3, 4, 0}, {T, T, T, T, 1, 2}},
      {"data ends in a run", 0, {2, 6, 4}, {6, T, T, T, T, T}},
  };
  uint8_t table[1024];
  BuildShpPalette(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fields give a height of 1 and a width of 6, the case's first column, row 0, a last
    // column of 5 and a last row of 0.
    ShapeFrameHeader h{1, 6, 0, c.firstColumn, 0, 5, 0};
    // The row stride is 8; the 0xEE bytes after it detect any write past the row.
    std::vector<uint8_t> pixels(8 + 8, 0xEE);  // a second row to catch strays
    std::fill(pixels.begin(), pixels.begin() + 8, T);
    DecodeShpRows(c.tokens.data(), c.tokens.size(), h, pixels.data());
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 6), c.row);
    EXPECT_EQ(pixels[6], T);
    EXPECT_EQ(pixels[7], T);
    for (size_t i = 8; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 0xEE);
  }
}

TEST(ShpIcons, BadRowRangesAreClippedNotFollowed) {
  // First row beyond the height: decoding starts at the top; a last row
  // beyond it stops at the bottom.
  ShapeFrameHeader h{2, 2, 0, 0, 9, 0, 40};
  // Four rows of tokens, each a run of two; only the first two may be drawn.
  const std::vector<uint8_t> tokens = {4, 1, 0, 4, 2, 0, 4, 3, 0, 4, 4, 0};
  std::vector<uint8_t> pixels(BmpRowStride(2) * 2 + 4, 0xEE);
  DecodeShpRows(tokens.data(), tokens.size(), h, pixels.data());
  // With a stride of 4, the top row sits at offset 4 and the bottom row at offset 0.
  EXPECT_EQ(pixels[4], 1);  // top row is stored second
  EXPECT_EQ(pixels[0], 2);
  for (size_t i = 8; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 0xEE);
}

TEST(ShpIcons, HeaderAndEntryErrors) {
  std::vector<uint8_t> file = EncodeShapeFile(std::vector<ShapeFrame>(5, MakeFrame(9)), kClear);
  std::vector<uint8_t> bmp;
  std::string error;
  // Entries 0..4 exist, so 5 is the first missing one.
  for (int entry = 0; entry < 5; ++entry) EXPECT_TRUE(LoadShpShape(file.data(), file.size(), entry, kClear, &bmp, &error));
  EXPECT_FALSE(LoadShpShape(file.data(), file.size(), 5, kClear, &bmp, &error));
  EXPECT_EQ(error, "required icon not available");
  std::memcpy(file.data(), "1.11", 4);
  EXPECT_FALSE(LoadShpShape(file.data(), file.size(), 0, kClear, &bmp, &error));
  EXPECT_EQ(error, "Invalid file");
  std::memcpy(file.data(), "1.10", 4);
  // Five entries need a directory reaching byte 48, so 20 bytes is too short.
  EXPECT_FALSE(LoadShpShape(file.data(), 20, 0, kClear, &bmp, &error));  // shorter than its directory
  // The first frame's offset now points far past the end of the file.
  PutI32(&file, 8, 1 << 30);
  EXPECT_FALSE(LoadShpShape(file.data(), file.size(), 0, kClear, &bmp, &error));
}

TEST(ShpIcons, DirectoryIsReadUpTo255Entries) {
  const std::vector<uint8_t> file = EncodeShapeFile(std::vector<ShapeFrame>(300, MakeFrame(2)), kClear);
  int count = 0;
  std::vector<ShpDirectoryEntry> directory;
  std::string error;
  ASSERT_TRUE(ReadShpHeader(file.data(), file.size(), &count, &directory, &error));
  // The file holds 300 frames, but the header reader stops counting at 255.
  EXPECT_EQ(count, 255);
  std::vector<uint8_t> bmp;
  // Because of that limit, entry 255 cannot be loaded even though it is in the file.
  EXPECT_FALSE(LoadShpShape(file.data(), file.size(), 255, kClear, &bmp, &error));
}

TEST(ShpIcons, CategoriesAndFigureSets) {
  // Values outside 0..255 fall back to the same category as 216.
  EXPECT_EQ(ShpIconCategory(216), 1);  // holds 0
  EXPECT_EQ(ShpIconCategory(-1), 1);
  EXPECT_EQ(ShpIconCategory(256), 1);
  EXPECT_EQ(ShpIconCategory(10), 7);
  EXPECT_EQ(ShpIconCategory(20), 4);
  EXPECT_EQ(ShpIconCategory(29), 5);
  EXPECT_EQ(ShpIconCategory(23), 2);
  EXPECT_EQ(ShpIconCategory(255), 3);
  EXPECT_EQ(gNationIconSet[5], 3);
  EXPECT_EQ(gNationIconSet[99], 0);
  EXPECT_EQ(gNationIconSet[1], 2);
  EXPECT_EQ(gNationIconSet[2], 1);
  EXPECT_EQ(gShpPalette[3 * 255 + 0], 175);
  EXPECT_EQ(gShpPalette[3 * 240 + 1], 171);
}

TEST(ShpIcons, FigureIconShapeNumbers) {
  struct Case {
    int unitClass, crew, nation, shape;
  };
  // For class 20 these shapes fit 1000 + 100 × set + 39 - 3 × crew, with crew capped at 13. Crew 8
  // in set 3 gives 1315, crew 1 in set 1 gives 1136, and crew 20 in set 0 counts as 13 and gives
  // 1000.
  const Case cases[] = {
      {20, 8, 5, 1315},    // set 3: 1300 + 39 - 24
      {20, 20, 0, 1000},   // crew counted up to 13
      {20, 1, 2, 1136},    // set 1
      {2, 5, 1, 1242},     // set 2
      {244, 5, 0, 1042},
      {4, 3, 5, 1360},
      {254, 3, 2, 1160},
      {3, 3, 0, 1057},     // three men: no step down
      {150, 8, 0, 1051},   // eight men: two steps
      {3, 13, 1, 1251},    // at most two steps
      {20, 0, 0, -1},      // no men
      {49, 5, 0, -1},
      {187, 5, 0, -1},
      {188, 5, 0, -1},
      {0, 5, 0, -1},       // category 1
      {23, 5, 0, -1},      // category 2
      {20, 5, 250, 1024},  // a nation outside the table draws set 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassIconShapeNumber(c.unitClass, c.crew, c.nation), c.shape)
        << "class " << c.unitClass << " crew " << c.crew << " nation " << c.nation;
  // Shape 1315 is found in file 13, at directory entry 16.
  EXPECT_EQ(ShapeFileNumber(1315), 13);
  EXPECT_EQ(ShapeDirectoryEntry(1315), 16);
}

TEST(ShpIcons, IconNumbersPickTheirTableEntry) {
  auto expect = [](int entry, bool turret) {
    // A negative table value means the icon has no shape for that view, and is expected as -1.
    const int s = gIconShapes[static_cast<size_t>(entry)][turret ? 1 : 0];
    return s < 0 ? -1 : s;
  };
  for (int icon : {0, 1, 4, 23, 400, 1200, 3200, 4697})
    for (bool turret : {false, true}) EXPECT_EQ(IconShapeNumber(icon, turret), expect(icon, turret)) << icon;
  EXPECT_EQ(IconShapeNumber(5000, false), expect(4697, false));    // past the table: its last entry
  // The number is taken as 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(IconShapeNumber(70000, false), expect(4464, false));   // taken as 16 bits
  // -1 taken as 16 bits is 65535, which is past the table, so the last entry is used.
  EXPECT_EQ(IconShapeNumber(-1, true), expect(4697, true));
  int none = 0;
  for (int icon = 0; icon < kIconShapeEntries; ++icon) none += IconShapeNumber(icon, true) == -1;
  EXPECT_GT(none, 0);  // some icons have no turret, and say so with -1
}
