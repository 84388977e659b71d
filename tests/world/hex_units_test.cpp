#include "world/hex_units.h"

#include <gtest/gtest.h>

#include <cstring>

#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace {

class HexUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    gMaxX = 40;
    gMaxY = 30;
    for (int u = 0; u < kMaxUnits; ++u) {
      gLoc[u].x = gLoc[u].y = -1;
      gLoc[u].hidden = 0;
    }
  }
  void TearDown() override {
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gUnitCount = 0;
  }
  // Map objects are set directly: the look-ups read nothing else, and
  // PlaceObject would also move flags and record events.
  static int Unit(int x, int y, int hidden = 0, int inUse = 1) {
    const int u = gUnitCount++;
    gUnit[u].inUse = static_cast<uint8_t>(inUse);
    gLoc[u].x = static_cast<int16_t>(x);
    gLoc[u].y = static_cast<int16_t>(y);
    gLoc[u].hidden = static_cast<uint8_t>(hidden);
    return u;
  }
};

TEST_F(HexUnitsTest, LookUps) {
  const int freed = Unit(3, 3, 0, 0);
  const int hiddenLow = Unit(5, 5, 1);
  Unit(5, 5, 0);
  const int wreck = Unit(0, 0);
  gUnit[wreck].status = STATUS_DESTROYED;
  const int edge = Unit(39, 29, 1);
  Unit(-1, -1);  // off the map
  (void)freed;
  struct Case {
    int x, y;
    int16_t unit;
    int visible, all;
  };
  const Case cases[] = {
      {3, 3, -1, 0, 0},                                  // only a freed record
      {5, 5, static_cast<int16_t>(hiddenLow), 1, 2},     // the lower of a stack
      {0, 0, static_cast<int16_t>(wreck), 1, 1},         // whatever its status
      {39, 29, static_cast<int16_t>(edge), 0, 1},        // the last hex
      {40, 29, -1, 0, 0},                                // column gMaxX
      {39, 30, -1, 0, 0},                                // row gMaxY
      {-1, -1, -1, 1, 1},                                // counters take any hex
      {7, 7, -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitAtHex(c.x, c.y), c.unit) << c.x << "," << c.y;
    EXPECT_EQ(CountUnitsAtHex(c.x, c.y), c.visible) << c.x << "," << c.y;
    EXPECT_EQ(CountAllUnitsAtHex(c.x, c.y), c.all) << c.x << "," << c.y;
  }
}

TEST_F(HexUnitsTest, OnlyUnitsBelowTheCount) {
  const int u = Unit(8, 8);
  gUnitCount = u;  // the record beyond the count is not looked at
  EXPECT_EQ(UnitAtHex(8, 8), -1);
  EXPECT_EQ(CountAllUnitsAtHex(8, 8), 0);
}

}  // namespace
