#include "mapgen/shore_heights.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "mapgen/brushes.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

constexpr int kWidth = 40, kHeight = 30;

class ShoreTest : public MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    NewMap(kWidth, kHeight, 1);
  }

  // A lake of nine hexes, a stream coming down column 21 into it from the
  // north, trees on the lake's west shore, and a hill to the south-west.
  static void BuildRiverLakeAndHill(bool paintLake) {
    for (int x = 20; x <= 22; ++x)
      for (int y = 10; y <= 12; ++y) {
        if (paintLake)
          PaintLake(x, y);
        else
          SetGround(x, y, 40, -3, HEX_WATER);
      }
    for (int y = 2; y <= 9; ++y) {
      gRiver[21][y] = StreamPieceTile(133);
      gBlock[21][y].flags |= HEX_STREAM;
      gBlock[21][y].height = 3;
    }
    gBlock[19][11].flags |= HEX_TREES;
    gField[19][11] = 9 * 250 + 31;
    for (int x = 6; x <= 12; ++x)
      for (int y = 18; y <= 24; ++y) SetGround(x, y, ClassAtLevel(1, 1), 12);
  }

  static std::vector<int16_t> Classes() {
    std::vector<int16_t> v;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) v.push_back(gTerId[x][y]);
    return v;
  }
  static std::vector<int16_t> Heights() {
    std::vector<int16_t> v;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) v.push_back(static_cast<int16_t>(+gBlock[x][y].height));
    return v;
  }
};

// The summer fixture: the lake is deep water ringed by beach-sand shore,
// the stream ends in a mouth whose banks are shore too, the hill is left
// as it was, and a second pass changes no class or height.
TEST_F(ShoreTest, RiverIntoALakeBesideAHill) {
  BuildRiverLakeAndHill(true);
  RecomputeHexHeights();
  for (int x = 20; x <= 22; ++x)
    for (int y = 10; y <= 12; ++y) {
      EXPECT_EQ(gTerId[x][y], 40);
      EXPECT_EQ(+gBlock[x][y].height, -3);
      EXPECT_EQ(+gBlock[x][y].flags, HEX_WATER);
    }
  // The mouth: stream piece 133 is frame 0 of the stream file, so the
  // mouth tile is frame 0 of the mouth file.
  EXPECT_EQ(gTerId[21][9], 56);
  EXPECT_EQ(gTerrain[21][9], 34 * 250 + 0);
  EXPECT_EQ(gRiver[21][9], -1);
  EXPECT_EQ(+gBlock[21][9].height, -1);
  EXPECT_TRUE(gBlock[21][9].flags & HEX_WATER);
  // The stream hex above the mouth is one of its banks: shore, its piece
  // still lying on it, no water flag from the mouth.
  EXPECT_EQ(gTerId[21][8], 466);
  EXPECT_EQ(+gBlock[21][8].height, -1);
  EXPECT_NE(gRiver[21][8], -1);
  EXPECT_FALSE(gBlock[21][8].flags & HEX_WATER);
  // The stream further up only lost its height.
  EXPECT_EQ(gTerId[21][5], 1);
  EXPECT_EQ(+gBlock[21][5].height, -1);
  // The west shore keeps its trees.
  EXPECT_EQ(gTerId[19][11], 466);
  EXPECT_EQ(+gBlock[19][11].height, -1);
  EXPECT_EQ(+gBlock[19][11].flags, HEX_TREES | HEX_WATER);
  EXPECT_EQ(gField[19][11], 9 * 250 + 31);
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, 21, 11, &nx, &ny);
    EXPECT_EQ(gTerId[nx][ny], 40) << "inside the lake";
  }
  EXPECT_EQ(gTerId[9][20], ClassAtLevel(1, 1));
  EXPECT_EQ(+gBlock[9][20].height, 12);

  const std::vector<int16_t> classes = Classes(), heights = Heights();
  RecomputeHexHeights();
  EXPECT_EQ(Classes(), classes) << "the shore does not widen";
  EXPECT_EQ(Heights(), heights);
}

TEST_F(ShoreTest, AMidwinterMouthIsFrozenAndItsShoreIsIce) {
  gScenario.season = 2;
  gScenario.month = 1;
  BuildRiverLakeAndHill(false);
  ASSERT_EQ(gRiver[21][9] / 250, 77) << "frozen stream pieces";
  RecomputeHexHeights();
  EXPECT_EQ(gTerId[21][9], 433);
  EXPECT_EQ(gTerrain[21][9], 78 * 250 + 0);
  EXPECT_EQ(gTerId[19][11], 431);

  // On a wide-river map the streams and so their mouth tiles thaw, but the
  // mouth's class stays frozen.
  NewMap(kWidth, kHeight, 18);
  gWideRiver = 1;
  BuildRiverLakeAndHill(false);
  ASSERT_EQ(gRiver[21][9] / 250, 6);
  RecomputeHexHeights();
  EXPECT_EQ(gTerId[21][9], 433);
  EXPECT_EQ(gTerrain[21][9], 34 * 250 + 0);
}

struct WaterCase {
  const char* what;
  int terrainClass;
  int16_t height;
  uint32_t flags;
  bool roadTile, pavedTile;
  int16_t heightAfter;
  uint32_t flagsAfter;
};

// Each case on a hex of its own, far enough from the others that no shore
// reaches the next.
TEST_F(ShoreTest, WaterDepthAndBridges) {
  const WaterCase cases[] = {
      {"water class on dry ground", 40, 0, 0, false, false, -3, HEX_WATER},
      {"shallow water class", 40, -1, 0, false, false, -1, HEX_WATER},
      {"deep ground of another class", 1, -3, HEX_TREES | HEX_ROUGH, false, false, -3, HEX_WATER},
      {"open sea", 466, -4, 0, false, false, -3, HEX_WATER},
      {"wooden road bridge", 40, -3, HEX_WOOD_BRIDGE | HEX_ROAD, true, false, -3, HEX_WATER | HEX_WOOD_BRIDGE},
      {"wooden bridge without its road", 40, -3, HEX_WOOD_BRIDGE, false, true, -3, HEX_WATER},
      {"stone road bridge", 40, -3, HEX_STONE_BRIDGE, false, true, -3, HEX_WATER | HEX_STONE_BRIDGE},
      {"stone bridge without its road", 40, -3, HEX_STONE_BRIDGE, true, false, -3, HEX_WATER},
      {"tramline bridge", 40, -3, HEX_WOOD_BRIDGE | HEX_TRAMLINE, false, false, -3,
       HEX_WATER | HEX_WOOD_BRIDGE | HEX_RAILWAY},
      {"stone railway bridge", 40, -3, HEX_STONE_BRIDGE | HEX_RAILWAY, false, true, -3,
       HEX_WATER | HEX_STONE_BRIDGE | HEX_RAILWAY},
      {"railway without a bridge", 40, -3, HEX_RAILWAY, true, true, -3, HEX_WATER},
  };
  const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
  for (int i = 0; i < count; ++i) {
    const WaterCase& c = cases[i];
    const int x = 3 + (i % 6) * 6, y = 4 + (i / 6) * 8;
    SetGround(x, y, c.terrainClass, c.height, c.flags);
    gBlock[x][y].obstacle = 8;
    gRoad[x][y] = c.roadTile ? 24 * 250 : -1;
    gPaved[x][y] = c.pavedTile ? 57 * 250 : -1;
  }
  RecomputeHexHeights();
  for (int i = 0; i < count; ++i) {
    const WaterCase& c = cases[i];
    SCOPED_TRACE(c.what);
    const int x = 3 + (i % 6) * 6, y = 4 + (i / 6) * 8;
    EXPECT_EQ(gTerId[x][y], 40);
    EXPECT_TRUE(IsBaseTileOf(gTerrain[x][y], 40));
    EXPECT_EQ(+gBlock[x][y].height, c.heightAfter);
    EXPECT_EQ(+gBlock[x][y].obstacle, 0);
    EXPECT_EQ(+gBlock[x][y].flags, c.flagsAfter);
  }
}

TEST_F(ShoreTest, WaterOnTheBorderRingsNoBorderHex) {
  SetGround(0, 5, 40, -3, HEX_WATER);
  gBlock[0][4].height = gBlock[0][6].height = 0;
  RecomputeHexHeights();
  EXPECT_EQ(+gBlock[0][5].height, -3);
  for (int y : {4, 6}) {
    EXPECT_EQ(gTerId[0][y], 1) << y;
    EXPECT_EQ(+gBlock[0][y].height, 0) << y;
    EXPECT_EQ(+gBlock[0][y].flags, 0u) << y;
  }
  EXPECT_EQ(gTerId[1][5], 466) << "the on-map neighbour is shore";
}

TEST_F(ShoreTest, StreamsSlopesAndBuildingsAreNormalised) {
  struct Case {
    const char* what;
    int terrainClass;
    int16_t height, obstacle, sightCost;
    uint32_t flags;
    int16_t heightAfter, obstacleAfter, sightAfter;
    uint32_t flagsAfter;
  };
  const Case cases[] = {
      {"dry stream", 1, 5, 2, 10, HEX_STREAM | HEX_SLOPE, -1, 0, 10, HEX_STREAM},
      {"wet stream", 1, -2, 2, 10, HEX_STREAM, -2, 2, 10, HEX_STREAM},
      {"ice", 431, -2, 0, 10, HEX_SLOPE, -2, 0, 10, 0},
      {"slope", 1, 15, 2, 10, HEX_SLOPE, 15, 2, 10, HEX_SLOPE},
      {"wooden building", 1, 10, 2, 10, HEX_WOODEN_BUILDING, 10, 15, 100, HEX_WOODEN_BUILDING},
      {"stone building", 1, 10, 2, 130, HEX_STONE_BUILDING, 10, 20, 130, HEX_STONE_BUILDING},
      {"both buildings", 1, 10, 2, 10, HEX_STONE_BUILDING | HEX_WOODEN_BUILDING, 10, 15, 100,
       HEX_STONE_BUILDING | HEX_WOODEN_BUILDING},
  };
  for (bool final : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (final ? " in the final pass" : ""));
      SetGround(10, 10, c.terrainClass, c.height, c.flags);
      gBlock[10][10].obstacle = c.obstacle;
      gBlock[10][10].sightCost = c.sightCost;
      gRiver[10][10] = -1;
      if (final) {
        RandomSeed(3);  // no ford on this hex
        FinalTerrainPass();
      } else {
        RecomputeHexHeights();
      }
      EXPECT_EQ(+gBlock[10][10].height, c.heightAfter);
      EXPECT_EQ(+gBlock[10][10].obstacle, c.obstacleAfter);
      EXPECT_EQ(+gBlock[10][10].sightCost, c.sightAfter);
      EXPECT_EQ(+gBlock[10][10].flags, c.flagsAfter);
    }
  }
}

// Streams laid in December, or in January before the beach strip is made,
// end in mouths drawn from the file that holds their piece.
TEST_F(ShoreTest, MouthsOfStreamsLaidInDecemberAndBeforeABeach) {
  gScenario.season = 2;
  gScenario.month = 12;
  NewMap(kWidth, kHeight, 18);
  BuildRiverLakeAndHill(false);
  ASSERT_EQ(gRiver[21][9] / 250, 6) << "December streams are not frozen";
  RecomputeHexHeights();
  EXPECT_EQ(gTerId[21][9], 433);
  EXPECT_EQ(gTerrain[21][9], 34 * 250 + 0);

  gScenario.month = 1;
  NewMap(kWidth, kHeight, 18);
  BuildRiverLakeAndHill(false);
  ASSERT_EQ(gRiver[21][9] / 250, 77);
  gBeach = 1;
  RecomputeHexHeights();
  EXPECT_EQ(gTerId[21][9], 56);
  EXPECT_EQ(gTerrain[21][9], 78 * 250 + 0);
}

TEST_F(ShoreTest, StreamMouthTiles) {
  struct Case {
    int season, month, jungle, beach, wideRiver;
    int16_t tile, mouth;
  };
  const Case cases[] = {
      {1, 6, 0, 0, 0, 6 * 250 + 4, 34 * 250 + 4},   {0, 1, 0, 0, 0, 6 * 250 + 22, 34 * 250 + 22},
      {2, 1, 0, 0, 0, 77 * 250 + 4, 78 * 250 + 4},  {2, 12, 0, 0, 0, 77 * 250 + 9, 78 * 250 + 9},
      {2, 2, 1, 0, 0, 6 * 250 + 4, 34 * 250 + 4},   {2, 2, 0, 1, 0, 6 * 250 + 4, 34 * 250 + 4},
      {2, 2, 0, 0, 1, 6 * 250 + 4, 34 * 250 + 4},   {2, 3, 0, 0, 0, 6 * 250 + 4, 34 * 250 + 4},
      {2, 11, 0, 0, 0, 6 * 250 + 0, 34 * 250 + 0},
      // The mouth follows the stream piece as it was laid: December streams
      // are not frozen, and a beach made after January streams leaves them
      // frozen.
      {2, 12, 0, 0, 0, 6 * 250 + 9, 34 * 250 + 9},  {2, 1, 0, 1, 0, 77 * 250 + 4, 78 * 250 + 4},
      {2, 2, 0, 0, 1, 77 * 250 + 22, 78 * 250 + 22},
      // Any other piece in the stream layer takes the season's mouth file.
      {2, 1, 0, 0, 0, 51 * 250 + 3, 78 * 250 + 3},  {1, 6, 0, 0, 0, 50 * 250 + 3, 34 * 250 + 3},
  };
  for (const Case& c : cases) {
    gScenario.season = static_cast<uint8_t>(c.season);
    gScenario.month = static_cast<uint8_t>(c.month);
    gJungle = static_cast<int16_t>(c.jungle);
    gBeach = static_cast<uint8_t>(c.beach);
    gWideRiver = static_cast<uint8_t>(c.wideRiver);
    EXPECT_EQ(StreamMouthTile(c.tile), c.mouth) << c.season << "/" << c.month;
  }
}

TEST_F(ShoreTest, ShoreAndBeachClassesBySeasonAndLocation) {
  struct Case {
    int season, month, jungle, location, shore, beach;
  };
  const Case cases[] = {
      {1, 6, 0, 999, 466, 466}, {2, 1, 0, 999, 431, 350}, {2, 1, 1, 999, 466, 466},
      {2, 6, 0, 84, 366, 350},  {1, 6, 1, 100, 285, 285}, {1, 6, 0, 100, 466, 466},
      {0, 6, 0, 20, 434, 334},  {0, 6, 0, 145, 434, 434}, {0, 6, 0, 155, 350, 334},
      {0, 6, 0, 161, 350, 350}, {0, 6, 0, 140, 366, 350}, {0, 1, 0, 84, 366, 350},
  };
  for (const Case& c : cases) {
    gScenario.season = static_cast<uint8_t>(c.season);
    gScenario.month = static_cast<uint8_t>(c.month);
    gScenario.locationId = static_cast<int16_t>(c.location);
    gJungle = static_cast<int16_t>(c.jungle);
    EXPECT_EQ(ShoreClass(), c.shore) << c.season << "/" << c.month << " at " << c.location;
    EXPECT_EQ(BeachClass(), c.beach) << c.season << "/" << c.month << " at " << c.location;
  }
}

// A 160-column landing map with the sea in the west (location 84: grey sand
// beach, rough flags, grey rough shore): deep sea, a band of shallows, a
// wandering beach and the land beyond untouched.
TEST_F(ShoreTest, BeachStripAlongACoast) {
  NewMap(kMapColumns, 40, 1);
  gScenario.locationId = 84;
  gWideRiver = 1;
  SetGround(100, 20, 1, 0, HEX_TREES);
  MakeBeachStrip(0);
  EXPECT_EQ(gBeach, 1);
  EXPECT_EQ(gWideRiver, 0);
  for (int y = 1; y <= 38; ++y) {
    SCOPED_TRACE(y);
    for (int x = 0; x < 70; ++x) {
      ASSERT_EQ(gTerId[x][y], 40) << x;
      ASSERT_EQ(+gBlock[x][y].height, -3) << x;
    }
    int firstBeach = -1, lastBeach = -1;
    for (int x = 70; x < kMapColumns; ++x) {
      const int id = gTerId[x][y];
      const int16_t h = gBlock[x][y].height;
      if (id == 40) {
        EXPECT_LT(x, 80) << "sea only in the west half";
        EXPECT_EQ(h, x < 81 ? -1 : -3) << x;
      } else if (id == 350 || id == 366) {
        if (firstBeach < 0) firstBeach = x;
        lastBeach = x;
        EXPECT_EQ(h, id == 366 ? -1 : 0) << x;
        if (id == 350) {
          EXPECT_EQ(+gBlock[x][y].flags, HEX_ROUGH) << x;
        }
      } else {
        EXPECT_EQ(id, 1) << x;
        EXPECT_GE(x, 77) << "land lies beyond the beach";
      }
    }
    EXPECT_GE(firstBeach, 73);
    EXPECT_LE(lastBeach, 86);
  }
  EXPECT_EQ(+gBlock[100][20].flags, HEX_TREES);
  EXPECT_EQ(+gBlock[0][0].height, 0) << "the border rows stay";
}

TEST_F(ShoreTest, TheAssaultingSideComesFromTheSea) {
  struct Case {
    int mission0, mission1, home0, home1;
    bool seaEast;
  };
  const Case cases[] = {
      {0, 3, 1, 0, true}, {0, 3, 0, 1, false}, {3, 0, 0, 1, true}, {1, 2, 1, 0, true}, {1, 2, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mission0 << c.mission1 << c.home0 << c.home1);
    NewMap(60, 24, 1);
    gScenario.mission[0] = static_cast<uint8_t>(c.mission0);
    gScenario.mission[1] = static_cast<uint8_t>(c.mission1);
    gScenario.homeEdge[0] = static_cast<uint8_t>(c.home0);
    gScenario.homeEdge[1] = static_cast<uint8_t>(c.home1);
    gBeach = 0;
    MakeBeachStrip(-1);
    EXPECT_EQ(gTerId[2][10] == 40, !c.seaEast);
    EXPECT_EQ(gTerId[57][10] == 40, c.seaEast);
    EXPECT_EQ(gBeach, 1);
  }
  NewMap(160, 24, 1);
  MakeBeachStrip(1);
  EXPECT_EQ(gTerId[88][10], 40);
  EXPECT_EQ(+gBlock[88][10].height, -1) << "the east shallows reach column 88";
  EXPECT_EQ(gTerId[89][10], 40);
  EXPECT_EQ(+gBlock[89][10].height, -3);
  EXPECT_NE(gTerId[60][10], 40);
}

// Fords: a tenth of the deep stream hexes by chance, never under a stone
// bridge, never in row 0 or column 0.
TEST_F(ShoreTest, FinalPassScattersFords) {
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      gBlock[x][y].flags = x == 7 ? HEX_STREAM | HEX_STONE_BRIDGE : HEX_STREAM;
      gBlock[x][y].height = -2;
    }
  FinalTerrainPass();
  int fords = 0, candidates = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      if (x == 0 || y == 0 || x == 7) {
        EXPECT_EQ(+gBlock[x][y].height, -2) << x << "," << y;
        continue;
      }
      ++candidates;
      fords += gBlock[x][y].height == -1;
    }
  EXPECT_GT(fords, candidates / 20);
  EXPECT_LT(fords, candidates / 6);
}

}  // namespace
}  // namespace mapgentest
