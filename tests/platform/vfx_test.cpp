/*
 * Exercises the Vfx software drawing layer on a 40 by 30 window of 8-bit colour indices, which
 * each test creates afresh and wipes to kPaper through a pane covering the whole window. Panes are
 * inclusive rectangles in window coordinates that clip every draw, and draw positions are given
 * relative to the pane's top-left corner. Shapes, fonts and pictures are built in memory with the
 * format encoders, drawn, and read back through VfxWindowPixels, so expected results can be
 * written as rows of characters. Later tests cover draws recorded for later replay and digests,
 * the colour table chosen with VfxSelectColourTable, and presenting the screen window through a
 * DisplayBackend.
 */
#include "platform/vfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/font.h"
#include "formats/lbm.h"
#include "formats/shape.h"
#include "platform/display.h"

namespace {

// The transparent colour handed to EncodeShapeFile and used by FrameFromArt for '.'. It lies above
// the 0 to 35 range the art characters can name.
constexpr uint8_t kClear = 255;
// Also above 35, so Region's '-' never stands for an art colour.
constexpr uint8_t kPaper = 50;  // what the window holds before a draw

// Rows of characters: '.' transparent, a digit or letter a colour (its
// value in base 36).
ShapeFrame FrameFromArt(const std::vector<std::string>& rows, int originX = 0, int originY = 0) {
  // Width comes from the first row, so all rows must be the same length. Pixels are stored row by
  // row, and each character is read in base 36: '1' is 1, 'a' is 10 and 'z' is 35. originX and
  // originY give the reference point that draw positions refer to.
  ShapeFrame f;
  f.height = static_cast<int>(rows.size());
  f.width = static_cast<int>(rows[0].size());
  f.originX = originX;
  f.originY = originY;
  for (const std::string& r : rows)
    for (char ch : r) f.pixels.push_back(ch == '.' ? kClear : static_cast<uint8_t>(std::stoi(std::string(1, ch), nullptr, 36)));
  return f;
}

class VfxTest : public ::testing::Test {
 protected:
  // The whole pane runs from (0, 0) to (39, 29) inclusive.
  void SetUp() override {
    VfxResetAll();
    window_ = VfxCreateWindow(kW, kH);
    ASSERT_GT(window_, 0);
    whole_ = VfxCreatePane(window_, 0, 0, kW - 1, kH - 1);
    VfxWipePane(whole_, kPaper);
  }
  void TearDown() override {
    // Detaches the backend before the reset, because a test may install a backend that is a local
    // object and is gone once the test ends.
    SetDisplayBackend(nullptr);
    VfxResetAll();
  }

  // Indexes row-major as y * w + x without bounds checks, so callers must stay inside the 40 by 30
  // window.
  int At(int x, int y) const {
    int w, h;
    const uint8_t* p = VfxWindowPixels(window_, &w, &h);
    return p[y * w + x];
  }
  // The window as rows of characters, '-' for untouched paper.
  std::vector<std::string> Region(int x0, int y0, int x1, int y1) const {
    // Bounds are inclusive. Values 0 to 35 print as the same base-36 digit FrameFromArt reads, for
    // example 14 as 'e', and anything else prints as '?'.
    std::vector<std::string> rows;
    for (int y = y0; y <= y1; ++y) {
      std::string r;
      for (int x = x0; x <= x1; ++x) {
        const int v = At(x, y);
        r += v == kPaper ? '-' : (v < 36 ? "0123456789abcdefghijklmnopqrstuvwxyz"[v] : '?');
      }
      rows.push_back(r);
    }
    return rows;
  }
  int CountNotPaper() const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += At(x, y) != kPaper;
    return n;
  }

  static constexpr int kW = 40, kH = 30;
  int window_ = 0;
  // Created by VfxCreatePane rather than owned by the fixture.
  VfxPane* whole_ = nullptr;
};

using Rows = std::vector<std::string>;

TEST_F(VfxTest, ShapesDrawWithTheirReferencePointAtTheGivenPosition) {
  // The 3 by 2 frame has reference point (1, 1), so drawn at (5, 5) its top-left lands at (4, 4).
  // That is why '1' appears at window (4, 4) in the Region below.
  const std::vector<uint8_t> shape = EncodeShapeFile({FrameFromArt({"12.", ".34"}, 1, 1)}, kClear);
  ASSERT_TRUE(ValidateShapeFile(shape.data(), shape.size(), nullptr));
  EXPECT_EQ(VfxShapeFrameCount(shape.data()), 1);
  // Size packs width << 16 plus height, and origin packs x << 16 plus y. A frame index past the
  // last one gives 0.
  EXPECT_EQ(VfxShapeFrameSize(shape.data(), 0), (3 << 16) + 2);
  EXPECT_EQ(VfxShapeFrameOrigin(shape.data(), 0), (1 << 16) + 1);
  EXPECT_EQ(VfxShapeFrameSize(shape.data(), 1), 0);
  VfxDrawShape(whole_, shape.data(), 0, 5, 5);
  EXPECT_EQ(Region(3, 3, 7, 6), (Rows{"-----", "-12--", "--34-", "-----"}));
  // The two '.' pixels are skipped, so only 4 pixels change.
  EXPECT_EQ(CountNotPaper(), 4);
}

TEST_F(VfxTest, DrawsAreClippedAtPaneAndWindowEdges) {
  // A 60 by 50 frame, bigger than the window, with every third pixel transparent and the rest
  // colour 7 or 8.
  ShapeFrame big;
  big.width = 60;
  big.height = 50;
  for (int i = 0; i < 60 * 50; ++i) big.pixels.push_back(static_cast<uint8_t>(i % 3 == 0 ? kClear : 7 + i % 2));
  const std::vector<uint8_t> shape = EncodeShapeFile({big}, kClear);
  ASSERT_TRUE(ValidateShapeFile(shape.data(), shape.size(), nullptr));
  // A pane in the middle, one hanging off the window, one wholly outside.
  VfxPane inner{window_, 10, 8, 19, 15};
  // The hanging pane reaches past the window's right and bottom edges, and the outside pane lies
  // wholly at negative coordinates.
  VfxPane hanging{window_, 30, 20, 60, 45};
  VfxPane outside{window_, -100, -100, -50, -50};
  // Positions run from -70, where the 60-wide shape ends before the pane, to 25.
  for (int x : {-70, -30, -5, 0, 3, 25}) {
    for (int y : {-60, -4, 0, 6, 40}) {
      VfxWipePane(whole_, kPaper);
      VfxDrawShape(&inner, shape.data(), 0, x, y);
      for (int wy = 0; wy < kH; ++wy)
        for (int wx = 0; wx < kW; ++wx)
          if (wx < 10 || wx > 19 || wy < 8 || wy > 15) {
            // Whatever the position, the inner pane's draw must change nothing outside (10,
            // 8)-(19, 15).
            ASSERT_EQ(At(wx, wy), kPaper) << wx << "," << wy;
          }
      VfxDrawShape(&hanging, shape.data(), 0, x, y);
      VfxDrawShape(&outside, shape.data(), 0, x, y);
      // Rotation 450 is half of the quarter turn 900, and 65536 stands for scale 1. The turned and
      // stretched draw must still stay below row 20, where the hanging pane begins.
      VfxDrawShapeTransformed(&hanging, shape.data(), 0, x, y, nullptr, 450, 100000, 70000, 0);
      // The area checked here, x 20 to 39 and y 0 to 19, is outside all three panes.
      for (int wy = 0; wy < 20; ++wy)
        for (int wx = 20; wx < kW; ++wx) ASSERT_EQ(At(wx, wy), kPaper) << wx << "," << wy;
    }
  }
  // Drawn at (0, 0) the inner pane shows the shape's own top-left corner.
  VfxWipePane(whole_, kPaper);
  VfxDrawShape(&inner, shape.data(), 0, 0, 0);
  // Pixel i is transparent when i % 3 == 0, and otherwise it is 7 + i % 2, so pixel 1 is 8.
  EXPECT_EQ(At(10, 8), kPaper);  // pixel 0 is transparent
  EXPECT_EQ(At(11, 8), 8);
  // Window (19, 15) is pane pixel (9, 7) of a pane starting at (10, 8), which is frame pixel 7 *
  // 60 + 9.
  EXPECT_EQ(At(19, 15), big.pixels[7 * 60 + 9] == kClear ? kPaper : big.pixels[7 * 60 + 9]);
}

// Runs of every length from 1 to 25 pixels and more, copied and filled, drawn whole
// and cut by a pane on each side, plain and through a colour table: every
// pixel is the frame's own (or its table entry) and nothing else changes.
TEST_F(VfxTest, RunsOfEveryLengthDrawExactlyTheirPixels) {
  // Each row starts at r % 3 and lays runs whose lengths cycle up from 1 + r, wrapping after 33,
  // with gaps of 1 to 3 transparent pixels. Runs where (len + r) % 4 == 0 repeat the single colour
  // 1 + len % 30, so they are stored filled, and the rest take pseudo-random colours. Every colour
  // lies between 1 and 30, so none equals kClear.
  ShapeFrame f;
  f.width = 36;
  f.height = 24;
  f.pixels.assign(36 * 24, kClear);
  uint32_t seed = 12345;
  for (int r = 0; r < f.height; ++r) {
    int x = r % 3;
    for (int len = 1 + r; x < f.width; len = len % 33 + 1) {
      const bool solid = (len + r) % 4 == 0;
      const uint8_t value = static_cast<uint8_t>(1 + len % 30);
      for (int i = 0; i < len && x < f.width; ++i, ++x) {
        // A linear congruential step from a fixed seed keeps the frame the same on every run.
        seed = seed * 1103515245u + 12345u;
        f.pixels[r * 36 + x] = solid ? value : static_cast<uint8_t>(1 + (seed >> 16) % 30);
      }
      x += 1 + len % 3;  // a transparent gap
    }
  }
  const std::vector<uint8_t> shape = EncodeShapeFile({f}, kClear);
  ASSERT_TRUE(ValidateShapeFile(shape.data(), shape.size(), nullptr));
  uint8_t table[256];
  // The table reverses the colours, so 1 to 30 become 254 to 225, none equal to kPaper, which
  // makes translated pixels easy to tell apart.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  struct Cut {
    int x0, y0, x1, y1;
  };
  // The whole window, then panes cut at the left (x 9), at the right (x 20), at top and bottom (y
  // 7 to 19), and on all four sides.
  const Cut cuts[] = {{0, 0, kW - 1, kH - 1}, {9, 0, kW - 1, kH - 1}, {0, 0, 20, kH - 1},
                      {0, 7, kW - 1, 19},     {5, 4, 31, 22}};
  for (const Cut& cut : cuts) {
    for (const bool translated : {false, true}) {
      VfxWipePane(whole_, kPaper);
      VfxPane pane{window_, cut.x0, cut.y0, cut.x1, cut.y1};
      // Positions are pane-relative, so subtracting the pane's corner keeps the frame at window
      // (2, 3) in every cut. With the cut at x 9, for example, left is -7.
      const int left = 2 - cut.x0, top = 3 - cut.y0;  // the frame at window (2, 3)
      // The table is selected for both kinds, but only the translated draw may apply it.
      VfxSelectColourTable(table);
      if (translated)
        VfxDrawShapeTranslated(&pane, shape.data(), 0, left, top);
      else
        VfxDrawShape(&pane, shape.data(), 0, left, top);
      VfxSelectColourTable(nullptr);
      for (int wy = 0; wy < kH; ++wy) {
        for (int wx = 0; wx < kW; ++wx) {
          const int fx = wx - 2, fy = wy - 3;
          int want = kPaper;
          const bool inPane = wx >= cut.x0 && wx <= cut.x1 && wy >= cut.y0 && wy <= cut.y1;
          if (inPane && fx >= 0 && fx < f.width && fy >= 0 && fy < f.height) {
            const uint8_t v = f.pixels[fy * f.width + fx];
            if (v != kClear) want = translated ? table[v] : v;
          }
          ASSERT_EQ(At(wx, wy), want) << "cut " << cut.x0 << "," << cut.y0 << " translated "
                                      << translated << " at " << wx << "," << wy;
        }
      }
    }
  }
}

TEST_F(VfxTest, PixelsLinesAndWipesStayInsideThePane) {
  VfxPane pane{window_, 5, 5, 14, 9};
  // The wipe value 0x40000000 lands as colour 0, and only inside (5, 5)-(14, 9).
  VfxWipePane(&pane, 0x40000000);
  EXPECT_EQ(At(5, 5), 0);
  EXPECT_EQ(At(14, 9), 0);
  EXPECT_EQ(At(4, 5), kPaper);
  EXPECT_EQ(At(15, 9), kPaper);
  VfxWipePane(whole_, kPaper);

  VfxWritePixel(&pane, 0, 0, 3);
  // Pane x runs 0 to 9, so 10 is outside, and reading there gives -1.
  VfxWritePixel(&pane, 10, 0, 3);  // one past the right edge
  VfxWritePixel(&pane, -1, 2, 3);
  EXPECT_EQ(VfxReadPixel(&pane, 0, 0), 3);
  EXPECT_EQ(VfxReadPixel(&pane, 10, 0), -1);
  EXPECT_EQ(CountNotPaper(), 1);

  // The diagonal survives only at pane (0, 0) to (4, 4), which is window (5, 5) to (9, 9), where
  // the pane's bottom row 9 ends it.
  VfxDrawLine(&pane, -100, -100, 100, 100, 0, 4);
  EXPECT_EQ(Region(4, 4, 15, 10), (Rows{"------------", "-4----------", "--4---------", "---4--------", "----4-------",
                                        "-----4------", "------------"}));
  VfxWipePane(whole_, kPaper);
  // Pane row 2 is window row 7, clipped to the pane's ten columns, window x 5 to 14.
  VfxDrawLine(&pane, -3, 2, 50, 2, 0, 6);  // a row, clipped at both ends
  EXPECT_EQ(Region(4, 7, 15, 7), (Rows{"-6666666666-"}));
  // Pane (2, 0) is window (7, 5).
  VfxDrawLine(&pane, 2, 0, 2, 0, 0, 7);  // a single point
  EXPECT_EQ(At(7, 5), 7);
}

TEST_F(VfxTest, EllipseOutline) {
  // Centre (20, 15) with radii 6 and 3, so the extreme points are (26, 15), (14, 15), (20, 12) and
  // (20, 18).
  VfxDrawEllipse(whole_, 20, 15, 6, 3, 9);
  EXPECT_EQ(At(26, 15), 9);
  EXPECT_EQ(At(14, 15), 9);
  EXPECT_EQ(At(20, 12), 9);
  EXPECT_EQ(At(20, 18), 9);
  EXPECT_EQ(At(20, 15), kPaper);  // an outline, not a disc
  // Symmetric about both axes, and only near the curve.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (At(x, y) != 9) continue;
      // Mirroring about the centre maps x to 40 - x and y to 30 - y.
      EXPECT_EQ(At(40 - x, y), 9);
      EXPECT_EQ(At(x, 30 - y), 9);
      const double dx = (x - 20) / 6.0, dy = (y - 15) / 3.0;
      EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.45) << x << "," << y;
    }
  // Clipped, without harm, when it reaches past the window.
  VfxWipePane(whole_, kPaper);
  // Every window pixel satisfies (x / 100)² + (y / 80)² ≤ 0.39² + 0.3625² < 1, so the whole curve
  // lies outside the window and nothing is drawn.
  VfxDrawEllipse(whole_, 0, 0, 100, 80, 9);
  EXPECT_EQ(CountNotPaper(), 0);
  // Radius 100000 straight up from y 100000 puts the top of the curve at (0, 0).
  VfxDrawEllipse(whole_, 0, 100000, 200000, 100000, 9);  // passes through the window's top-left corner
  EXPECT_EQ(At(0, 0), 9);
  // A huge radius only has to be drawn without harm; nothing is checked after it.
  VfxDrawEllipse(whole_, 0, 0, 2000000000, 5, 9);
}

TEST_F(VfxTest, TranslatedDrawsMapThroughTheSelectedTable) {
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + 10);
  const std::vector<uint8_t> shape = EncodeShapeFile({FrameFromArt({"1122", "3.43"})}, kClear);
  VfxSelectColourTable(table);
  // Through the table i + 10, colour 1 becomes 11 ('b'), 2 becomes 12 ('c'), 3 becomes 13 ('d')
  // and 4 becomes 14 ('e').
  VfxDrawShapeTranslated(whole_, shape.data(), 0, 2, 2);
  EXPECT_EQ(Region(2, 2, 5, 3), (Rows{"bbcc", "d-ed"}));
  // A plain draw ignores the table that is still selected.
  VfxDrawShape(whole_, shape.data(), 0, 2, 2);
  EXPECT_EQ(Region(2, 2, 5, 3), (Rows{"1122", "3-43"}));
}

TEST_F(VfxTest, TransformedDraws) {
  const std::vector<uint8_t> shape = EncodeShapeFile({FrameFromArt({"1234", "5678"}, 0, 0)}, kClear);
  // Rotation counts 900 for a quarter turn, 65536 is scale 1, a negative x scale mirrors, and flag
  // 1 sends colours through the selected table. With the reference point at (0, 0), mirrored
  // pixels fall to the left of x 10, and a half turn puts them up and to the left.
  struct Case {
    const char* name;
    int rotation, xScale, yScale, flag;
    Rows expected;  // window (6..13, 6..13), drawn at (10, 10)
  };
  // An empty eight-column row.
  const std::string _ = "--------";
  const Case cases[] = {
      {"natural size", 0, 65536, 65536, 0, {_, _, _, _, "----1234", "----5678", _, _}},
      {"mirrored", 0, -65536, 65536, 0, {_, _, _, _, "-4321---", "-8765---", _, _}},
      {"quarter turn", 900, 65536, 65536, 0, {_, _, _, _, "---51---", "---62---", "---73---", "---84---"}},
      {"half turn", 1800, 65536, 65536, 0, {_, _, _, "-8765---", "-4321---", _, _, _}},
      {"half size", 0, 32768, 32768, 0, {_, _, _, _, "----13--", _, _, _}},
      {"double height", 0, 65536, 131072, 0, {_, _, _, "----1234", "----1234", "----5678", "----5678", _}},
      {"through the table", 0, 65536, 65536, 1, {_, _, _, _, "----bcde", "----fghi", _, _}},
  };
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + 10);
  VfxSelectColourTable(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VfxWipePane(whole_, kPaper);
    VfxDrawShapeTransformed(whole_, shape.data(), 0, 10, 10, nullptr, c.rotation, c.xScale, c.yScale, c.flag);
    EXPECT_EQ(Region(6, 6, 13, 13), c.expected);
  }
  // Turning about the reference point: a frame whose reference point is its
  // centre stays centred on the position.
  const std::vector<uint8_t> centred = EncodeShapeFile({FrameFromArt({"111", "2.2", "333"}, 1, 1)}, kClear);
  // A 3 by 3 frame with its reference point at its centre pixel, turned a quarter, stays on (20,
  // 20), and its transparent centre stays paper.
  VfxWipePane(whole_, kPaper);
  VfxDrawShapeTransformed(whole_, centred.data(), 0, 20, 20, nullptr, 900, 65536, 65536, 0);
  EXPECT_EQ(Region(18, 18, 22, 22), (Rows{"-----", "-321-", "-3-1-", "-321-", "-----"}));
  VfxWipePane(whole_, kPaper);
  VfxDrawShapeTransformed(whole_, centred.data(), 0, 20, 20, nullptr, 450, 65536, 65536, 0);
  // At 45 degrees the transparent centre still lands on the position, and more than five pixels
  // are drawn.
  EXPECT_EQ(At(20, 20), kPaper);
  EXPECT_GT(CountNotPaper(), 5);
  VfxWipePane(whole_, kPaper);
  // An x scale of 0 draws nothing.
  VfxDrawShapeTransformed(whole_, centred.data(), 0, 20, 20, nullptr, 0, 0, 65536, 0);
  EXPECT_EQ(CountNotPaper(), 0);
}

TEST_F(VfxTest, ScannedPaneDrawsBackTheSamePixels) {
  // A 12 by 8 source at window (3, 4). Its pixels are transparent where (x * 7 + y * 3) % 5 == 0
  // and otherwise (x + 12y) % 200, which is at most 95.
  VfxPane source{window_, 3, 4, 14, 11};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) VfxWritePixel(&source, x, y, (x * 7 + y * 3) % 5 == 0 ? kClear : (x + y * 12) % 200);
  // A null buffer asks only for the size needed, with reference point (4, 3).
  const int size = VfxScanPaneToShape(&source, kClear, 4, 3, nullptr);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> image(static_cast<size_t>(size) + 8, 0xEE);
  EXPECT_EQ(VfxScanPaneToShape(&source, kClear, 4, 3, image.data()), size);
  // The guard byte 0xEE just past the reported size shows that the scan wrote no further.
  EXPECT_EQ(image[size], 0xEE);
  image.resize(size);
  std::string error;
  ASSERT_TRUE(ValidateShapeFile(image.data(), image.size(), &error)) << error;
  EXPECT_EQ(VfxShapeFrameSize(image.data(), 0), (12 << 16) + 8);
  EXPECT_EQ(VfxShapeFrameOrigin(image.data(), 0), (4 << 16) + 3);

  // Drawn back at the reference point it reproduces the pane, transparent
  // pixels showing what is underneath.
  const std::vector<uint8_t> before(VfxWindowPixels(window_, nullptr, nullptr),
                                    VfxWindowPixels(window_, nullptr, nullptr) + kW * kH);
  // The target is wiped to 199, a colour the source never holds, so transparent pixels show up as
  // 199.
  VfxPane target{window_, 20, 15, 31, 22};
  VfxWipePane(&target, 199);
  // Drawing at the stored reference point (4, 3) puts the frame's top-left at target (0, 0).
  VfxDrawShape(&target, image.data(), 0, 4, 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      const int original = before[(4 + y) * kW + 3 + x];
      EXPECT_EQ(VfxReadPixel(&target, x, y), original == kClear ? 199 : original) << x << "," << y;
    }
}

TEST_F(VfxTest, CopyPaneClipsToBothPanes) {
  // The source holds 1 + x + 6y, so the values 1 to 24 identify each source pixel.
  VfxPane source{window_, 0, 0, 5, 3};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) VfxWritePixel(&source, x, y, 1 + x + 6 * y);
  const int other = VfxCreateWindow(10, 6);
  VfxPane target{other, 2, 1, 8, 4};
  VfxPane otherWhole{other, 0, 0, 9, 5};
  VfxWipePane(&otherWhole, kPaper);
  // Source (1, 1) onward lands at window (5, 3), and the target's edges leave 4 columns and 2
  // rows: values 8 to 11, then 14 to 17.
  VfxCopyPane(&source, 1, 1, &target, 3, 2, -1);
  int w, h;
  const uint8_t* p = VfxWindowPixels(other, &w, &h);
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string r;
    // Each pixel prints as two characters, "--" for paper.
    for (int x = 0; x < w; ++x) r += p[y * w + x] == kPaper ? std::string("--") : (p[y * w + x] < 10 ? "0" : "") + std::to_string(p[y * w + x]);
    rows.push_back(r);
  }
  // Source (1, 1)-(5, 3) lands at target (3, 2) = window (5, 3), cut at the
  // target's right (8) and bottom (4) edges.
  EXPECT_EQ(rows, (Rows{"--------------------", "--------------------", "--------------------",
                        "----------08091011--", "----------14151617--", "--------------------"}));
  // Overlapping copy within one window keeps the source intact.
  VfxPane left{window_, 0, 0, 5, 0}, right{window_, 2, 0, 7, 0};
  // The source row 1..6 and the destination overlap at x 2 to 5. The copy must read the source
  // before overwriting it, so 1 lands at x 2 and 6 at x 7.
  VfxCopyPane(&left, 0, 0, &right, 0, 0, -1);
  EXPECT_EQ(At(2, 0), 1);
  EXPECT_EQ(At(7, 0), 6);
}

TEST_F(VfxTest, PicturesAndTheirColours) {
  uint8_t palette[768] = {};
  // Entry 7 occupies bytes 21 to 23 of the 768-byte palette: red 200, blue 100.
  palette[3 * 7 + 0] = 200;
  palette[3 * 7 + 2] = 100;
  std::vector<uint8_t> pixels(16 * 12);
  // Pixel (x, y) holds x + y.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 16 + i / 16);
  const std::vector<uint8_t> picture = EncodeLbm(16, 12, pixels, palette);
  ASSERT_TRUE(ValidateLbm(picture.data(), picture.size(), nullptr));
  VfxPane pane{window_, 30, 25, 45, 40};  // hangs off the window
  VfxDrawPicture(&pane, picture.data());
  EXPECT_EQ(At(30, 25), pixels[0]);
  // Window (39, 29) is picture pixel (9, 4), because the pane starts at (30, 25).
  EXPECT_EQ(At(39, 29), pixels[4 * 16 + 9]);
  EXPECT_EQ(At(29, 25), kPaper);
  uint8_t colours[768];
  VfxGetPictureColours(picture.data(), colours);
  EXPECT_EQ(colours[21], 200);
  EXPECT_EQ(colours[23], 100);
}

TEST_F(VfxTest, GlyphsSkipTheBackgroundAndGoThroughTheTable) {
  std::vector<FontGlyph> glyphs(kFontGlyphCount);
  // Glyphs are indexed by character minus 32.
  glyphs['A' - 32] = {3, {9, 3, 9, 0, 9, 3}};  // 3 wide, 2 high; background 3
  const std::vector<uint8_t> font = EncodeFont(2, 3, glyphs);
  ASSERT_TRUE(ValidateFont(font.data(), font.size(), nullptr));
  uint8_t table[256] = {};
  table[9] = 14;
  // Colour 3 is the glyph's background and is skipped, so its table entry 255 never appears. 9
  // maps to 14 ('e'), and 0 maps to table[0], which is 0.
  table[3] = 255;
  EXPECT_EQ(VfxGlyphWidth(font.data(), 'A'), 3);
  // A character with no glyph has width 0.
  EXPECT_EQ(VfxGlyphWidth(font.data(), 200), 0);
  VfxDrawGlyph(whole_, 4, 4, font.data(), 'A', table);
  EXPECT_EQ(Region(4, 4, 6, 5), (Rows{"e-e", "0e-"}));
  VfxPane corner{window_, 0, 0, 4, 4};
  VfxWipePane(whole_, kPaper);
  // The corner pane ends at (4, 4), so only glyph row 0, columns 0 to 1, can show.
  VfxDrawGlyph(&corner, 3, 4, font.data(), 'A', table);  // clipped right and below
  EXPECT_EQ(Region(3, 4, 5, 5), (Rows{"e--", "---"}));
  // Characters out of range only have to draw without harm.
  VfxDrawGlyph(whole_, 4, 4, font.data(), 300, table);
  VfxDrawGlyph(whole_, 4, 4, font.data(), -20, table);
}

// A record keeps the draws instead of drawing them; drawn later, whole or
// cut to boxes in any order of boxes, they write the pixels the draws
// would have written, a turned shape cut by its pane's left edge too; each
// writes only inside its box. Anything else done to the window spoils the
// record and does nothing.
TEST_F(VfxTest, KeptDrawsWriteTheirPixelsWholeOrCutToBoxes) {
  const std::vector<uint8_t> shape =
      EncodeShapeFile({FrameFromArt({"1234567", "2.4.6.8", "3456789", "..abc..", "9876543"}, 3, 2)}, kClear);
  std::vector<FontGlyph> glyphs(kFontGlyphCount);
  glyphs['A' - 32] = {3, {9, 3, 9, 0, 9, 3}};
  const std::vector<uint8_t> font = EncodeFont(2, 3, glyphs);
  uint8_t table[256];
  // Table colours stay within 0 to 35, never kPaper, so every written pixel is counted by the
  // checks below.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>((i * 7 + 3) % 36);
  VfxPane pane{window_, 3, 2, 33, 25};
  // Covers every draw kind: plain, cut by the pane, translated, turned at five rotations, mirrored
  // and scaled through the table, scaled larger, lines and glyphs with and without a table.
  const auto draw = [&] {
    VfxSelectColourTable(table);
    VfxDrawShape(&pane, shape.data(), 0, 5, 4);
    VfxDrawShape(&pane, shape.data(), 0, -1, 20);  // cut by the left edge and below
    VfxDrawShapeTranslated(&pane, shape.data(), 0, 12, 6);
    for (const int rotation : {0, 450, 900, 1234, 2700}) {
      VfxDrawShapeTransformed(&pane, shape.data(), 0, 4 + rotation / 200, 13, nullptr, rotation, 65536, 65536, 0);
      VfxDrawShapeTransformed(&pane, shape.data(), 0, 1, 9 + rotation / 300, nullptr, rotation, -90000, 50000, 1);
    }
    VfxDrawShapeTransformed(&pane, shape.data(), 0, 25, 15, nullptr, 300, 140000, 120000, 0);
    VfxDrawLine(&pane, -4, 1, 35, 22, 0, 7);
    VfxDrawLine(&pane, 2, 17, 40, 17, 0, 8);
    VfxDrawGlyph(&pane, 20, 3, font.data(), 'A', table);
    VfxDrawGlyph(&pane, 29, 22, font.data(), 'A', nullptr);
  };
  const auto pixels = [&] {
    int w, h;
    const uint8_t* p = VfxWindowPixels(window_, &w, &h);
    return std::vector<uint8_t>(p, p + w * h);
  };
  draw();
  // The pixels the draws write directly, used to judge every replay.
  const std::vector<uint8_t> drawn = pixels();

  VfxWipePane(whole_, kPaper);
  std::vector<VfxDraw> kept;
  VfxStartRecording(window_, &kept);
  draw();
  ASSERT_TRUE(VfxStopRecording());
  EXPECT_EQ(CountNotPaper(), 0) << "nothing drawn while recorded";
  ASSERT_GE(kept.size(), 14u);

  // VfxDrawKept takes an inclusive box in window coordinates and writes only inside it.
  for (const VfxDraw& d : kept) VfxDrawKept(d, 0, 0, kW - 1, kH - 1);
  EXPECT_EQ(pixels(), drawn) << "whole";
  VfxWipePane(whole_, kPaper);
  // Boxes 6 wide and 4 tall, visited from the bottom rows up. For y = 29 the box is rows 26 to 29,
  // and for y = 1 the top is clamped to 0. The boxes tile the window exactly, and inside each box
  // the draws replay in their recorded order.
  for (int y = kH - 1; y >= 0; y -= 4)
    for (int x = 0; x < kW; x += 6)
      for (const VfxDraw& d : kept) VfxDrawKept(d, x, std::max(0, y - 3), x + 5, y);
  EXPECT_EQ(pixels(), drawn) << "cut to boxes";

  for (const VfxDraw& d : kept) {
    VfxWipePane(whole_, kPaper);
    VfxDrawKept(d, 0, 0, kW - 1, kH - 1);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (At(x, y) == kPaper) continue;
        // box holds x0, y0, x1, y1, all inclusive.
        ASSERT_TRUE(x >= d.box[0] && x <= d.box[2] && y >= d.box[1] && y <= d.box[3])
            << "draw of kind " << static_cast<int>(d.kind) << " wrote (" << x << ", " << y << ")";
      }
    }
  }

  VfxWipePane(whole_, kPaper);
  std::vector<VfxDraw> spoiled;
  VfxStartRecording(window_, &spoiled);
  VfxDrawShape(&pane, shape.data(), 0, 5, 4);
  // Reading the window while recording gives -1.
  EXPECT_EQ(VfxReadPixel(whole_, 0, 0), -1);
  VfxWipePane(whole_, 3);
  EXPECT_FALSE(VfxStopRecording());
  EXPECT_EQ(CountNotPaper(), 0);
}

// A kept draw's digest follows what it writes where: the same draw moved
// and taken back by the digest's offset digests alike; another frame, a
// table's colours changed, or a shape's bytes changed in place (its old
// contents forgotten), differ.
TEST_F(VfxTest, KeptDrawDigestsFollowWhatTheyWriteWhere) {
  // The two frames differ only in their last pixel, 6 against 7. Colours go through a zeroed table
  // because flag is 1.
  std::vector<uint8_t> shape = EncodeShapeFile({FrameFromArt({"123", "456"}), FrameFromArt({"123", "457"})}, kClear);
  uint8_t table[256] = {};
  const auto digestOf = [&](int frame, int x, int y, int rotation, int dx, int dy) {
    std::vector<VfxDraw> kept;
    VfxStartRecording(window_, &kept);
    VfxSelectColourTable(table);
    VfxDrawShapeTransformed(whole_, shape.data(), frame, x, y, nullptr, rotation, 65536, 65536, 1);
    EXPECT_TRUE(VfxStopRecording());
    EXPECT_EQ(kept.size(), 1u);
    // The digest is taken with offset (dx, dy) applied to the single kept draw.
    return kept.empty() ? 0 : VfxKeptDigest(kept[0], dx, dy);
  };
  for (const int rotation : {0, 600}) {
    SCOPED_TRACE(rotation);
    const uint64_t first = digestOf(0, 10, 10, rotation, 0, 0);
    // Drawn at (13, 8) and digested with offset (-3, 2), the draw matches one drawn at (10, 10),
    // since 13 - 3 = 10 and 8 + 2 = 10.
    EXPECT_EQ(digestOf(0, 13, 8, rotation, -3, 2), first);
    EXPECT_NE(digestOf(0, 13, 8, rotation, 0, 0), first);
    EXPECT_NE(digestOf(1, 10, 10, rotation, 0, 0), first);
    // Colour 5 occurs in both frames, so changing its table entry must change the digest even
    // though the table's address is the same.
    table[5] = 9;
    EXPECT_NE(digestOf(0, 10, 10, rotation, 0, 0), first);
    table[5] = 0;
    // The colour 7 of frame 1 becomes 8 where it lies, the shape's address
    // kept.
    const uint64_t second = digestOf(1, 10, 10, rotation, 0, 0);
    // Finds a byte 7 in frame 1's data after its header and changes it in place, keeping the
    // shape's address.
    const auto* frame1 = reinterpret_cast<const uint8_t*>(ShapeFrameAt(shape.data(), 1));
    uint8_t* seven = std::find(shape.data() + (frame1 - shape.data()) + sizeof(ShapeFrameHeader),
                               shape.data() + shape.size(), 7);
    ASSERT_NE(seven, shape.data() + shape.size());
    *seven = 8;
    // The changed digest is expected only after VfxForgetContents. The byte is then put back and
    // forgotten again, so the next rotation starts from the original shape.
    VfxForgetContents();
    EXPECT_NE(digestOf(1, 10, 10, rotation, 0, 0), second);
    *seven = 7;
    VfxForgetContents();
  }
}

// A pass may set a colour of a table for its own draws and put it back
// after them: its kept draws, drawn later, go through the colours they went
// through when drawn, and their digests count those colours, not the ones
// the table holds again.
TEST_F(VfxTest, AKeptDrawGoesThroughItsTableAsItWasWhenDrawn) {
  // An identity table that the pass below alters around its own draws.
  const std::vector<uint8_t> shape = EncodeShapeFile({FrameFromArt({"1234", "3..3", "4321"}, 1, 1)}, kClear);
  std::vector<FontGlyph> glyphs(kFontGlyphCount);
  glyphs['A' - 32] = {3, {9, 3, 9, 0, 9, 3}};
  const std::vector<uint8_t> font = EncodeFont(2, 3, glyphs);
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  const auto draw = [&] {
    VfxSelectColourTable(table);
    VfxDrawShapeTranslated(whole_, shape.data(), 0, 4, 4);
    VfxDrawShapeTransformed(whole_, shape.data(), 0, 14, 6, nullptr, 300, 65536, 65536, 1);
    VfxDrawGlyph(whole_, 22, 4, font.data(), 'A', table);
  };
  const auto passWithItsOwnColours = [&] {
    // Colours 3 and 9 become 20 and 21 for this pass only, and are put back right after it.
    table[3] = 20;
    table[9] = 21;
    draw();
    table[3] = 3;
    table[9] = 9;
  };
  const auto pixels = [&] {
    int w, h;
    const uint8_t* p = VfxWindowPixels(window_, &w, &h);
    return std::vector<uint8_t>(p, p + w * h);
  };
  const auto record = [&](const std::function<void()>& pass) {
    std::vector<VfxDraw> kept;
    VfxStartRecording(window_, &kept);
    pass();
    EXPECT_TRUE(VfxStopRecording());
    EXPECT_EQ(kept.size(), 3u);
    return kept;
  };
  passWithItsOwnColours();
  const std::vector<uint8_t> drawn = pixels();
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), 20), 0);
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), 21), 0);

  VfxWipePane(whole_, kPaper);
  const std::vector<VfxDraw> kept = record(passWithItsOwnColours);
  // The replay runs after the table holds 3 and 9 again, yet it must reproduce 20 and 21.
  for (const VfxDraw& d : kept) VfxDrawKept(d, 0, 0, kW - 1, kH - 1);
  EXPECT_EQ(pixels(), drawn);

  std::vector<uint64_t> digests;
  for (const VfxDraw& d : kept) digests.push_back(VfxKeptDigest(d, 0, 0));
  const std::vector<VfxDraw> plain = record(draw);
  // The plain pass draws through the identity table, so each of its digests must differ from the
  // altered pass's digests.
  for (size_t k = 0; k < plain.size() && k < digests.size(); ++k)
    EXPECT_NE(VfxKeptDigest(plain[k], 0, 0), digests[k]) << "draw " << k;
}

// Keeps the last mode set and counts presents, noting the first pixel, the size and palette byte
// 21, the red of entry 7.
class CountingBackend : public DisplayBackend {
 public:
  void SetMode(int width, int height, bool windowed) override {
    modeWidth = width;
    modeHeight = height;
    modeWindowed = windowed;
  }
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    ++presents;
    lastPixel = pixels[0];
    lastWidth = width;
    lastHeight = height;
    lastRed7 = palette[21];
  }
  int presents = 0, lastPixel = -1, lastWidth = 0, lastHeight = 0, lastRed7 = -1;
  int modeWidth = 0, modeHeight = 0;
  bool modeWindowed = false;
};

TEST_F(VfxTest, ScreenWindowPresentsOnUnlockAndPaletteChange) {
  CountingBackend backend;
  SetDisplayBackend(&backend);
  // The call returns 1 and passes on the width and the windowed flag.
  EXPECT_EQ(VfxSetDisplayMode(640, 480, 8, 1, 1), 1);
  EXPECT_EQ(backend.modeWidth, 640);
  EXPECT_TRUE(backend.modeWindowed);

  VfxUnlockWindow(window_, 1);  // not the screen yet
  EXPECT_EQ(backend.presents, 0);
  VfxSetScreenWindow(window_);
  VfxLockWindow(window_, 1);
  // Only the screen window presents, and only when unlocked with 1.
  VfxUnlockWindow(window_, 0);
  EXPECT_EQ(backend.presents, 0);
  VfxUnlockWindow(window_, 1);
  EXPECT_EQ(backend.presents, 1);
  EXPECT_EQ(backend.lastPixel, kPaper);
  EXPECT_EQ(backend.lastWidth, kW);
  EXPECT_EQ(backend.lastHeight, kH);

  const uint8_t red[3] = {222, 0, 0};
  VfxSetPaletteEntry(7, red, 0);
  VfxSetPaletteEntry(8, red, 0);
  // Palette changes wait for VfxFlushPalette, which presents once for both entries.
  EXPECT_EQ(backend.presents, 1);  // shown once the run of changes is over
  VfxFlushPalette();
  EXPECT_EQ(backend.presents, 2);
  EXPECT_EQ(backend.lastRed7, 222);
  VfxFlushPalette();
  EXPECT_EQ(VfxPalette()[21], 222);
  VfxSetPaletteEntry(256, red, 0);  // not an entry
  VfxSetPaletteEntry(7, red, 0);    // no change
  // The count is still 2, so the second flush, with nothing pending, did not present, and neither
  // the out-of-range entry 256 nor an unchanged colour triggered one.
  EXPECT_EQ(backend.presents, 2);
}

TEST_F(VfxTest, WindowsAndPanesComeAndGo) {
  // A zero-width window cannot be created and gives 0.
  EXPECT_EQ(VfxCreateWindow(0, 10), 0);
  const int w2 = VfxCreateWindow(3, 3);
  ASSERT_GT(w2, 0);
  VfxPane* pane = VfxCreatePane(w2, 0, 0, 2, 2);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->window, w2);
  VfxDestroyWindow(w2);
  // A pane over a destroyed window draws nowhere.
  VfxWipePane(pane, 5);
  // Reading through a pane on a destroyed window gives -1.
  EXPECT_EQ(VfxReadPixel(pane, 0, 0), -1);
  VfxDestroyPane(pane);
  VfxPane own{window_, 0, 0, 1, 1};
  VfxDestroyPane(&own);  // a record the caller made is left alone
  // A destroyed window has no pixels.
  EXPECT_EQ(VfxWindowPixels(w2, nullptr, nullptr), nullptr);
}

}  // namespace
