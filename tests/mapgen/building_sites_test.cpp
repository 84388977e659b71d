#include "mapgen/building_sites.h"

#include <gtest/gtest.h>

#include "runtime/memory_pool.h"
#include "mapgen/brushes.h"
#include "mapgen/shore_heights.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

constexpr int16_t kWoodenFile = 26, kStoneFile = 27, kHouseFile = 29;

int16_t Tile(int file, int frame) { return static_cast<int16_t>(file * 250 + frame); }

class BuildingSiteTest : public MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    NewMap(40, 30, 1);
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 30; ++y) gBlock[x][y].height = 10;
  }
};

TEST_F(BuildingSiteTest, FootprintsAsRowsOfFour) {
  struct Case {
    int piece;
    uint16_t cells;
  };
  const Case cases[] = {
      {0, 0x060},  // 0000 0110 0000
      {2, 0x063},  // 1100 0110 0000
      {29, 0x7F7},  // 1110 1111 1110
      {37, 0x77F},  // 1111 1110 1110
      {56, 0x001}, {59, 0x001}, {60, 0}, {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildingPieceFootprint(c.piece), c.cells) << c.piece;
}

// Wooden piece 0 on an even row covers two hexes of the next row, moved one
// column west. Each takes the wooden flag and its heights and is levelled
// to the mean of its free or already levelled neighbours.
TEST_F(BuildingSiteTest, AWoodenPieceIsFlaggedAndLevelled) {
  ASSERT_FALSE(gPoolReady) << "the pass needs nothing from the pool";
  gPaved[10][10] = Tile(kWoodenFile, 0);
  gBlock[10][11].height = gBlock[11][11].height = 30;
  gBlock[9][11].height = 10;
  gBlock[11][10].height = 11;
  gBlock[10][10].height = 12;
  gBlock[11][12].height = 13;
  gBlock[10][12].height = 15;
  gBlock[12][10].height = gBlock[12][11].height = gBlock[12][12].height = 20;
  LevelLargeBuildingSites();
  for (int x : {10, 11}) {
    EXPECT_EQ(+gBlock[x][11].flags, HEX_WOODEN_BUILDING) << x;
    EXPECT_EQ(+gBlock[x][11].obstacle, 15) << x;
    EXPECT_EQ(+gBlock[x][11].sightCost, 110) << x;
  }
  EXPECT_EQ(+gBlock[10][11].height, 61 / 5) << "the covered east neighbour is left out";
  EXPECT_EQ(+gBlock[11][11].height, (12 + 11 + 13 + 60) / 6) << "the levelled west neighbour counts";
  EXPECT_EQ(+gBlock[10][10].flags, 0u) << "the tile's own hex is not covered";
  EXPECT_EQ(+gBlock[12][11].height, 20);
}

TEST_F(BuildingSiteTest, FlagsFollowTheBuildingTiles) {
  struct Case {
    const char* what;
    int16_t tile;  // laid on (20, 15)
    int x, y;      // the hex looked at
    uint32_t flags;
    uint32_t flagsAfter;
    int16_t obstacleAfter;
  };
  const Case cases[] = {
      {"stone piece 11", Tile(kStoneFile, 2), 21, 15, 0, HEX_STONE_BUILDING, 20},
      {"wooden single house", Tile(kHouseFile, 11), 20, 15, 0, HEX_WOODEN_BUILDING, 15},
      {"stone single house", Tile(kHouseFile, 12), 20, 15, 0, HEX_STONE_BUILDING, 20},
      {"building flag kept", Tile(kHouseFile, 12), 20, 15, HEX_WOODEN_BUILDING, HEX_WOODEN_BUILDING, 8},
      {"both flags: stone stays", Tile(kHouseFile, 0), 20, 15, HEX_WOODEN_BUILDING | HEX_STONE_BUILDING,
       HEX_STONE_BUILDING, 8},
      {"rough ground takes no building", Tile(kHouseFile, 0), 20, 15, HEX_ROUGH | HEX_TREES,
       HEX_ROUGH | HEX_TREES, 8},
      {"rough ground loses a building", Tile(kHouseFile, 0), 20, 15, HEX_ROUGH | HEX_STONE_BUILDING, HEX_ROUGH, 0},
      {"a building with no piece", -1, 20, 15, HEX_STONE_BUILDING | HEX_ROAD, HEX_ROAD, 0},
      {"piece 60 covers nothing", Tile(kStoneFile, 51), 20, 15, HEX_STONE_BUILDING, 0, 0},
      {"a road tile is no building", Tile(24, 0), 20, 15, HEX_WOODEN_BUILDING, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gPaved[20][15] = c.tile;
    gBlock[c.x][c.y].flags = c.flags;
    gBlock[c.x][c.y].obstacle = 8;
    gBlock[c.x][c.y].sightCost = 50;
    LevelLargeBuildingSites();
    EXPECT_EQ(+gBlock[c.x][c.y].flags, c.flagsAfter);
    EXPECT_EQ(+gBlock[c.x][c.y].obstacle, c.obstacleAfter);
    const bool built = c.flagsAfter & (HEX_WOODEN_BUILDING | HEX_STONE_BUILDING);
    if (built && !(c.flags & (HEX_WOODEN_BUILDING | HEX_STONE_BUILDING)))
      EXPECT_EQ(+gBlock[c.x][c.y].sightCost, 110);
    else
      EXPECT_EQ(+gBlock[c.x][c.y].sightCost, 50) << "a kept building or a removed one keeps its sight cost";
    gPaved[20][15] = -1;
    gBlock[c.x][c.y].flags = 0;
  }
}

TEST_F(BuildingSiteTest, TheFirstPieceToCoverAHexDecidesItsKind) {
  gPaved[18][20] = Tile(kWoodenFile, 2);  // covers (18, 20) and (19, 20)
  gPaved[19][20] = Tile(kHouseFile, 20);  // a stone house on (19, 20)
  LevelLargeBuildingSites();
  EXPECT_EQ(+gBlock[19][20].flags, HEX_WOODEN_BUILDING);
  EXPECT_EQ(+gBlock[19][20].obstacle, 15);
}

// Stone piece 29 from (1, 1): every on-map neighbour of (1, 1) is covered
// and not yet levelled when the scan reaches it, so it sinks to 0; cells on
// the border are never covered.
TEST_F(BuildingSiteTest, AHexWithNoFreeNeighbourSinksToZero) {
  gPaved[1][1] = Tile(kStoneFile, 20);
  gPaved[0][5] = Tile(kHouseFile, 0);
  LevelLargeBuildingSites();
  EXPECT_EQ(+gBlock[1][1].flags, HEX_STONE_BUILDING);
  EXPECT_EQ(+gBlock[1][1].height, 0);
  EXPECT_EQ(+gBlock[0][5].flags, 0u);
  EXPECT_EQ(+gBlock[0][5].height, 10);
}

// The lake brush brings the whole map's derived heights back at once; a
// house by the lake keeps its building and sits at the mean height of its
// neighbours, the water's shore among them.
TEST_F(BuildingSiteTest, ALakeBesideAHouse) {
  gPaved[15][15] = Tile(kHouseFile, 0);
  LevelLargeBuildingSites();
  ASSERT_EQ(+gBlock[15][15].flags, HEX_WOODEN_BUILDING);
  PaintLake(16, 15);
  EXPECT_EQ(gTerId[15][15], 466);
  EXPECT_EQ(+gBlock[15][15].flags, HEX_WOODEN_BUILDING | HEX_WATER);
  EXPECT_EQ(+gBlock[15][15].obstacle, 15);
  // Neighbours: the lake at -3, two hexes of shore at -1, three at 10.
  EXPECT_EQ(+gBlock[15][15].height, (-3 - 2 + 30) / 6);
}

}  // namespace
}  // namespace mapgentest
