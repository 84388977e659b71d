#include "world/map_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace {

constexpr int16_t kHull = 1234, kTurret = 1235, kSwimmingIcon = 3900;

class MapStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    gMaxX = 30;
    gMaxY = 30;
    for (int x = 0; x < 30; ++x)
      for (int y = 0; y < 30; ++y) {
        gBlock[x][y].flags = 0;
        gTerId[x][y] = 1;
      }
    for (int n = 0; n < LOC_TARGET_MARKS; ++n) {
      gLoc[n].x = gLoc[n].y = -1;
      gLoc[n].side = -1;
    }
  }
  void TearDown() override {
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gUnitCount = 0;
  }
  static int Tank(int x, int y, int unitClass = 134, int status = STATUS_READY) {
    const int u = gUnitCount++;
    gUnit[u].inUse = 1;
    gUnit[u].unitClass = static_cast<uint8_t>(unitClass);
    gUnit[u].status = static_cast<uint8_t>(status);
    gLoc[u].x = static_cast<int16_t>(x);
    gLoc[u].y = static_cast<int16_t>(y);
    gLoc[u].icon = kHull;
    gLoc[u].turretIcon = kTurret;
    return u;
  }
  static void MoveTo(int u, int x, int y) {
    gLoc[u].x = static_cast<int16_t>(x);
    gLoc[u].y = static_cast<int16_t>(y);
  }
};

TEST_F(MapStateTest, DdTanksSwimOnWaterAndDriveAgainOnLand) {
  gBlock[5][5].flags = HEX_WATER;
  gTerId[6][5] = 40;  // water by terrain alone
  const int tank = Tank(1, 1);
  const int wreck = Tank(1, 2, 134, STATUS_DESTROYED);
  const int other = Tank(1, 3, 12);
  struct Step {
    int x, y;
    int16_t icon, turret;
    int mode;
    int16_t saved;
  };
  const Step steps[] = {
      {5, 5, kSwimmingIcon, -1, 4, kHull},  // into the river
      {6, 5, kSwimmingIcon, -1, 4, kHull},  // still swimming: the land icons kept
      {7, 5, kHull, kTurret, 0, 0},         // ashore
      {7, 6, kHull, kTurret, 0, 0},
  };
  for (const Step& s : steps) {
    MoveTo(tank, s.x, s.y);
    MoveTo(wreck, s.x, s.y);
    MoveTo(other, s.x, s.y);
    UpdateDdTanks();
    EXPECT_EQ(+gLoc[tank].icon, s.icon) << s.x << "," << s.y;
    EXPECT_EQ(+gLoc[tank].turretIcon, s.turret) << s.x << "," << s.y;
    EXPECT_EQ(+gUnit[tank].specialMode, s.mode) << s.x << "," << s.y;
    EXPECT_EQ(+gUnit[tank].savedIcon, s.saved) << s.x << "," << s.y;
    EXPECT_EQ(+gLoc[wreck].icon, kHull) << "a wreck keeps its icon";
    EXPECT_EQ(+gLoc[other].icon, kHull) << "only amphibious tanks swim";
  }
  MoveTo(tank, -1, -1);  // off the map: nothing read, nothing changed
  UpdateDdTanks();
  EXPECT_EQ(+gLoc[tank].icon, kHull);
}

// The tanks are looked for among the units four at a time: an amphibious
// tank swims wherever it stands in the table, first, last, in the units
// past the last whole four, and beside another one, and no other unit does.
TEST_F(MapStateTest, DdTanksSwimWhereverTheyStandAmongTheUnits) {
  gBlock[5][5].flags = HEX_WATER;
  for (int count = 1; count <= 9; ++count)
    for (int first = 0; first < count; ++first)
      for (const int second : {-1, first + 1, count - 1}) {
        SCOPED_TRACE(testing::Message() << count << " units, tanks " << first << " and " << second);
        SetUp();
        gBlock[5][5].flags = HEX_WATER;
        for (int u = 0; u < count; ++u) Tank(5, 5, u == first || u == second ? 134 : 12);
        UpdateDdTanks();
        for (int u = 0; u < count; ++u)
          EXPECT_EQ(+gLoc[u].icon, u == first || u == second ? kSwimmingIcon : kHull) << "unit " << u;
      }
}

// Through the computer's turn the amphibious tanks are listed once: a
// listed tank still swims and lands as it moves, and a unit created as one
// on a free record below the others swims at the next update too, the
// list checked against the classes at every update.
TEST_F(MapStateTest, KeptTankListFollowsMovesAndNewUnits) {
  gBlock[5][5].flags = HEX_WATER;
  const int tank = Tank(1, 1);
  const int freed = Tank(1, 2, 12);
  const int other = Tank(1, 3, 12);
  gUnit[freed].inUse = 0;
  gCheckKeptDdTanks = true;
  gKeptDdTanksWrong = 0;
  KeepDdTankList(true);
  UpdateDdTanks();
  MoveTo(tank, 5, 5);
  MoveTo(other, 5, 5);
  UpdateDdTanks();
  EXPECT_EQ(+gLoc[tank].icon, kSwimmingIcon);
  EXPECT_EQ(+gLoc[other].icon, kHull) << "only amphibious tanks swim";

  const int16_t created = AllocUnitSlot(0);
  ASSERT_EQ(created, freed) << "the free record below the others";
  gUnit[created].inUse = 1;
  gUnit[created].unitClass = 134;
  gUnit[created].status = STATUS_READY;
  gLoc[created] = gLoc[tank];
  gLoc[created].icon = kHull;
  UpdateDdTanks();
  EXPECT_EQ(+gLoc[created].icon, kSwimmingIcon) << "the new tank swims";
  MoveTo(tank, 7, 7);
  UpdateDdTanks();
  EXPECT_EQ(+gLoc[tank].icon, kHull) << "ashore again";
  EXPECT_EQ(gKeptDdTanksWrong, 0u);
  KeepDdTankList(false);
  gCheckKeptDdTanks = false;
}

TEST_F(MapStateTest, DugInFlagsWithoutAMarkGo) {
  struct Case {
    int x, y;
    int markSide;  // -2: no mark on the hex
    bool kept;
  };
  const Case cases[] = {
      {3, 3, 0, true}, {4, 3, 1, true}, {5, 3, -1, false}, {6, 3, -2, false}, {0, 0, -2, false},
      {29, 29, 0, true},
  };
  int mark = LOC_DUG_IN + 999;  // the last mark counts as well as the first
  for (const Case& c : cases) {
    gBlock[c.x][c.y].flags = HEX_DUG_IN | HEX_TREES;
    if (c.markSide == -2) continue;
    gLoc[mark].x = static_cast<int16_t>(c.x);
    gLoc[mark].y = static_cast<int16_t>(c.y);
    gLoc[mark].side = static_cast<int16_t>(c.markSide);
    mark = mark == LOC_DUG_IN + 999 ? LOC_DUG_IN : mark + 1;
  }
  ClearOrphanDugInFlags();
  for (const Case& c : cases) {
    EXPECT_EQ((gBlock[c.x][c.y].flags & HEX_DUG_IN) != 0, c.kept) << c.x << "," << c.y;
    EXPECT_TRUE(gBlock[c.x][c.y].flags & HEX_TREES) << "other flags stay";
  }
}

}  // namespace
