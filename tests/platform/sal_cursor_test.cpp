// Cursor and icon files: the container, 32-bit BGRA images with their AND
// mask, 1-bit images, and files that lie about their contents.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/cursor_file.h"
#include "platform/sal.h"
#include "tests/support/test_env.h"

namespace {

// Writes the low 16 bits of v least significant byte first, the byte order of every multi-byte
// field in the file.
void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Appends v as four bytes, least significant first, so Put32(b, 22) adds 0x16, 0, 0, 0.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A one-image file. pixel(x, y) gives 0xAARRGGBB (or 0/1 for 1 bit);
// masked(x, y) the AND bit.
template <typename Pixel, typename Mask>
std::vector<uint8_t> MakeFile(int type, int side, int bits, int hotX, int hotY, Pixel pixel, Mask masked) {
  // The image body is a 40-byte bitmap header, an optional palette, the colour rows and then the
  // AND mask rows.
  std::vector<uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, static_cast<uint32_t>(side));
  // The height is twice the side because the colour rows and the mask rows count as one stacked
  // bitmap.
  Put32(dib, static_cast<uint32_t>(side * 2));
  Put16(dib, 1);
  Put16(dib, bits);
  // Six zero fields complete the 40-byte header: 4 + 4 + 4 + 2 + 2 + 6 * 4.
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  // The palette sits between the header and the rows, so a 1-bit body is 8 bytes longer than its
  // rows and header.
  if (bits == 1) {
    Put32(dib, 0x00000000);  // black
    Put32(dib, 0x00FFFFFF);  // white
  }
  // Rows are padded to whole 32-bit words: side 32 gives 128 bytes at 32 bits and 4 bytes at 1
  // bit, and its mask row is 4 bytes.
  const int colourStride = (side * bits + 31) / 32 * 4;
  const int maskStride = (side + 31) / 32 * 4;
  for (int y = side - 1; y >= 0; --y) {  // bottom-up
    std::vector<uint8_t> row(colourStride, 0);
    for (int x = 0; x < side; ++x) {
      const uint32_t p = pixel(x, y);
      if (bits == 32) {
        // On a little-endian host 0xAARRGGBB lands as the bytes B, G, R, A, and the decoded value
        // must come back equal.
        std::memcpy(&row[x * 4], &p, 4);
      } else if (p) {
        // The leftmost pixel is the most significant bit of each byte, so x 9 sets 0x40 in byte 1.
        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  for (int y = side - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < side; ++x)
      if (masked(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    dib.insert(dib.end(), row.begin(), row.end());
  }
  // The 6-byte header and one 16-byte directory entry put the image at offset 22.
  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, type);
  Put16(file, 1);
  // Width and height are single bytes here, so side must stay below 256.
  file.push_back(static_cast<uint8_t>(side));
  file.push_back(static_cast<uint8_t>(side));
  file.push_back(0);
  file.push_back(0);
  // Cursors keep the hot spot in these two fields; icons keep the plane count and bit count there
  // instead.
  Put16(file, type == 2 ? hotX : 1);
  Put16(file, type == 2 ? hotY : bits);
  Put32(file, static_cast<uint32_t>(dib.size()));
  Put32(file, 22);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

TEST(CursorFile, Decodes32BitImagesWithAlphaOrMask) {
  // Alpha channel used: it decides, the mask is ignored.
  auto withAlpha = MakeFile(
      2, 32, 32, 5, 7, [](int x, int y) { return x < 16 ? 0xFF102030u : (y < 16 ? 0x80405060u : 0u); },
      [](int, int) { return true; });
  IconImage image;
  ASSERT_TRUE(DecodeIconImage(withAlpha.data(), withAlpha.size(), 32, &image));
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(image.hotX, 5);
  EXPECT_EQ(image.hotY, 7);
  EXPECT_EQ(image.argb[0], 0xFF102030u);
  EXPECT_EQ(image.argb[20], 0x80405060u);             // row 0 (top), x 20
  EXPECT_EQ(image.argb[31 * 32 + 31], 0u);            // bottom right
  EXPECT_EQ(image.argb[31 * 32 + 0], 0xFF102030u);    // bottom left: rows are top-down

  // Alpha all zero: the AND mask gives the transparency.
  auto masked = MakeFile(
      2, 32, 32, 0, 0, [](int, int) { return 0x00ABCDEFu; }, [](int x, int) { return x >= 8; });
  // Columns 0 to 7 have the mask clear and come out opaque; from column 8 the set mask makes the
  // pixel zero.
  ASSERT_TRUE(DecodeIconImage(masked.data(), masked.size(), 32, &image));
  EXPECT_EQ(image.argb[7], 0xFFABCDEFu);
  EXPECT_EQ(image.argb[8], 0u);
}

TEST(CursorFile, Decodes1BitImages) {
  // Left half white, mask set on the right: right-hand black is
  // transparent, right-hand white (screen inversion) shows black.
  auto file = MakeFile(
      2, 32, 1, 31, 31, [](int x, int y) { return x < 16 || y < 4 ? 1u : 0u; },
      [](int x, int) { return x >= 16; });
  IconImage image;
  ASSERT_TRUE(DecodeIconImage(file.data(), file.size(), 32, &image));
  EXPECT_EQ(image.hotX, 31);
  // (3, 10) is white with the mask clear, so opaque white.
  EXPECT_EQ(image.argb[10 * 32 + 3], 0xFFFFFFFFu);
  // (20, 10) is black with the mask set, so fully transparent.
  EXPECT_EQ(image.argb[10 * 32 + 20], 0u);
  // (20, 1) is white with the mask set, an inverting pixel, which comes out as opaque black.
  EXPECT_EQ(image.argb[1 * 32 + 20], 0xFF000000u);
}

// Several one-image files as one directory.
std::vector<uint8_t> Combine(const std::vector<std::vector<uint8_t>>& singles) {
  // Each entry keeps its single's 12 descriptive bytes with a new offset, and the data blocks
  // follow in entry order.
  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, 2);
  Put16(file, static_cast<int>(singles.size()));
  // Data starts after the header and all entries, so three images start at 6 + 48 = 54.
  size_t offset = 6 + 16 * singles.size();
  for (const auto& single : singles) {
    file.insert(file.end(), single.begin() + 6, single.begin() + 18);  // entry without its offset
    Put32(file, static_cast<uint32_t>(offset));
    // A single's data is its whole size less its 22-byte header and entry.
    offset += single.size() - 22;
  }
  for (const auto& single : singles) file.insert(file.end(), single.begin() + 22, single.end());
  return file;
}

TEST(CursorFile, PicksThePreferredSizeElseTheLargest) {
  auto solid = [](int side, uint32_t colour) {
    return MakeFile(
        2, side, 32, 1, 1, [colour](int, int) { return colour; }, [](int, int) { return false; });
  };
  // The sizes are out of order, so the choice cannot depend on position.
  const auto file = Combine({solid(16, 0xFFFF0000u), solid(48, 0xFF00FF00u), solid(32, 0xFF0000FFu)});
  IconImage image;
  ASSERT_TRUE(DecodeIconImage(file.data(), file.size(), 32, &image));
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.argb[100], 0xFF0000FFu);
  // There is no 24-pixel image, so the largest, 48, is taken.
  ASSERT_TRUE(DecodeIconImage(file.data(), file.size(), 24, &image));
  EXPECT_EQ(image.width, 48);
  EXPECT_EQ(image.argb[100], 0xFF00FF00u);
}

TEST(CursorFile, RejectsMalformedFiles) {
  // Type 1 makes an icon, whose entry holds planes and bit count where a cursor's hot spot would
  // be.
  auto good = MakeFile(
      1, 32, 32, 0, 0, [](int, int) { return 0xFF000000u; }, [](int, int) { return false; });
  IconImage image;
  ASSERT_TRUE(DecodeIconImage(good.data(), good.size(), 32, &image));
  EXPECT_EQ(image.hotX, 0);  // icons have no hot spot

  auto truncated = good;
  // The body is 40 + 4096 + 128 = 4264 bytes, so cutting 200 removes the whole mask and part of
  // the colour rows.
  truncated.resize(truncated.size() - 200);
  EXPECT_FALSE(DecodeIconImage(truncated.data(), truncated.size(), 32, &image));

  auto badOffset = good;
  // Bytes 18 to 21 are the entry's offset; 0xFFFF is far beyond the 4286-byte file.
  badOffset[18] = 0xFF;  // image offset far past the end
  badOffset[19] = 0xFF;
  EXPECT_FALSE(DecodeIconImage(badOffset.data(), badOffset.size(), 32, &image));

  auto tooManyEntries = good;
  // Bytes 4 and 5 are the entry count; 65535 entries would need over a megabyte of directory.
  tooManyEntries[4] = 0xFF;  // a directory longer than the file
  tooManyEntries[5] = 0xFF;
  EXPECT_FALSE(DecodeIconImage(tooManyEntries.data(), tooManyEntries.size(), 32, &image));

  auto hugeWidth = good;
  // Offset 4 in the bitmap header is the width, and setting its third byte pushes it past a
  // million.
  hugeWidth[22 + 4 + 2] = 0x10;  // width 1 << 20
  EXPECT_FALSE(DecodeIconImage(hugeWidth.data(), hugeWidth.size(), 32, &image));

  auto oddBits = good;
  // Offset 14 in the bitmap header is the bit count, which is set to 16 here and must be refused.
  oddBits[22 + 14] = 16;
  EXPECT_FALSE(DecodeIconImage(oddBits.data(), oddBits.size(), 32, &image));

  // Five bytes cannot hold even the 6-byte header.
  EXPECT_FALSE(DecodeIconImage(good.data(), 5, 32, &image));
  EXPECT_FALSE(LoadIconImage("no such folder/arrow.cur", 32, &image));
}

TEST(CursorFile, TheLayerHandsOutHandlesForLoadedCursors) {
  // Resetting before and after keeps handles and the current cursor from carrying over into other
  // tests.
  SalResetForTests();
  SalConfig config;
  config.headless = true;
  SalConfigure(config);
  testenv::TempDir dir;
  auto bytes = MakeFile(
      2, 32, 32, 3, 3, [](int, int) { return 0xFF00FF00u; }, [](int, int) { return false; });
  dir.Write("Game Data/Pictures/arrow.cur", std::string(bytes.begin(), bytes.end()));
  // The path differs from the written one in case and separators and must still find the file.
  const std::string path = (dir.path() / "game data\\pictures\\ARROW.CUR").string();
  const SalCursor arrow = SalLoadCursorFile(path.c_str());
  EXPECT_NE(arrow, 0);
  EXPECT_EQ(SalLoadCursorFile((dir.path() / "missing.cur").string().c_str()), 0);
  const SalCursor cross = SalSystemCrossCursor();
  EXPECT_NE(cross, 0);
  EXPECT_NE(cross, arrow);
  EXPECT_EQ(SalSystemCrossCursor(), cross);
  // SalSetCursor returns the cursor it replaces; none is set at first, so the result is 0.
  EXPECT_EQ(SalSetCursor(arrow), 0);
  EXPECT_EQ(SalSetCursor(cross), arrow);
  EXPECT_EQ(SalSetCursor(999), cross);  // not a cursor: nothing changes
  // The returned cross is the one the refused 999 left current.
  EXPECT_EQ(SalSetCursor(0), cross);
  SalResetForTests();
}

}  // namespace
