/*
 * Checks that setScreenSizes snaps a requested width to the nearest of six offered sizes, 640x480
 * up to 1600x1280, and reports how far each side exceeds 640x480. A midpoint goes to the smaller
 * size (720 gives 640, 1440 gives 1280), and anything past either end clamps, even INT_MIN and
 * INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/screen_sizes.h"

namespace {

TEST(ScreenSizes, PicksTheNearestOfferedSize) {
  struct Case {
    int requested, width, height;
  } cases[] = {
      {640, 640, 480},    {800, 800, 600},    {1024, 1024, 768}, {1152, 1152, 864},
      {1280, 1280, 1024}, {1600, 1600, 1280}, {0, 640, 480},     {-5, 640, 480},
      {700, 640, 480},    {720, 640, 480},    {721, 800, 600},   {1100, 1152, 864},
      {1900, 1600, 1280}, {1440, 1280, 1024}, {1441, 1600, 1280},
      // The ends of the int range, as a profile may give them.
      {INT_MIN, 640, 480}, {INT_MIN + 1, 640, 480}, {INT_MAX, 1600, 1280},
  };
  for (const Case& c : cases) {
    // width is both input and output; the other outputs start at -1, so one left unwritten fails.
    int width = c.requested, height = -1, extraWidth = -1, extraHeight = -1;
    setScreenSizes(&width, &height, &extraWidth, &extraHeight);
    EXPECT_EQ(width, c.width) << c.requested;
    EXPECT_EQ(height, c.height) << c.requested;
    EXPECT_EQ(extraWidth, c.width - 640) << c.requested;
    EXPECT_EQ(extraHeight, c.height - 480) << c.requested;
  }
}

}  // namespace
