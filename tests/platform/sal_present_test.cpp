// What the SDL back end shows: the palette conversion and the fitting of
// the frame into a window of another shape, with mouse positions mapped
// back to frame pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/present_convert.h"

namespace {

TEST(PresentConvert, ConvertsThroughThePaletteRespectingPitches) {
  constexpr int kWidth = 7, kHeight = 3, kSourcePitch = 9, kTargetPitch = 40;
  std::vector<uint8_t> pixels(kSourcePitch * kHeight, 0xEE);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels[y * kSourcePitch + x] = static_cast<uint8_t>(y * kWidth + x);
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 5);
  std::vector<uint8_t> target(kTargetPitch * kHeight, 0x11);
  ConvertFrameToArgb(pixels.data(), kWidth, kHeight, kSourcePitch, palette, target.data(), kTargetPitch);
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(target.data() + y * kTargetPitch);
    for (int x = 0; x < kWidth; ++x) {
      const int i = y * kWidth + x;
      const uint32_t expected = 0xFF000000u | palette[i * 3] << 16 | palette[i * 3 + 1] << 8 | palette[i * 3 + 2];
      EXPECT_EQ(row[x], expected) << x << "," << y;
    }
    EXPECT_EQ(target[y * kTargetPitch + kWidth * 4], 0x11) << "wrote past the row";
  }
}

TEST(PresentConvert, FitKeepsTheShapeAndMapsPointsBack) {
  struct Case {
    int frameW, frameH, outW, outH;
    FitRect expected;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {640, 480, 1280, 960, {0, 0, 1280, 960}},
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {640, 480, 800, 1000, {0, 200, 800, 600}},     // bars above and below
  };
  for (const Case& c : cases) {
    const FitRect r = FitFrame(c.frameW, c.frameH, c.outW, c.outH);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
  const FitRect wide = FitFrame(640, 480, 1920, 1080);
  struct Point {
    int x, y, frameX, frameY;
  } points[] = {
      {240, 0, 0, 0},        {1679, 1079, 639, 479}, {960, 540, 320, 240},
      {0, 0, 0, 0},          // on the bar: clamped to the frame
      {1919, 500, 639, 222}, {243, 3, 1, 1},
  };
  for (const Point& p : points) {
    int x = -1, y = -1;
    OutputToFrame(p.x, p.y, wide, 640, 480, &x, &y);
    EXPECT_EQ(x, p.frameX) << p.x << "," << p.y;
    EXPECT_EQ(y, p.frameY) << p.x << "," << p.y;
  }
}

}  // namespace
