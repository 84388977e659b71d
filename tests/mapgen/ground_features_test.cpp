// Ground cover and the late feature passes on small fixture maps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/bridges.h"
#include "mapgen/generator_vars.h"
#include "mapgen/ground_cover.h"
#include "mapgen/locations.h"
#include "world/map_data.h"
#include "mapgen/map_features.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

class GroundTest : public MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    gGenFields = 0;
    gGenTrees = 0;
    gGenUrban = 1;
    gGenRiverRough = 0;
    gRoadCode = gTerrainMod = 0;
    gRoadsideMode = -1;
    gPlainGrass = gUniformGrass = 0;
    gScenario.year = 44;
  }

  static std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> s(sizeof gBlock + sizeof gTerId + sizeof gField + sizeof gRiver);
    uint8_t* p = s.data();
    for (auto [src, n] : {std::pair<const void*, size_t>{gBlock, sizeof gBlock},
                          {gTerId, sizeof gTerId},
                          {gField, sizeof gField},
                          {gRiver, sizeof gRiver}}) {
      std::memcpy(p, src, n);
      p += n;
    }
    return s;
  }
};

TEST_F(GroundTest, WalksOfLengthZeroPaintNothingButDrawTheirStarts) {
  using Pass = void (*)(int16_t);
  for (Pass pass : {GrassWalks, MeadowWalks, LakeWalks, MarshWalks}) {
    NewMap(80, 80, 1);
    const auto before = Snapshot();
    RandomSeed(7);
    pass(0);
    const uint32_t after = gRandomState;
    RandomSeed(7);
    for (int k = 0; k < 20; ++k) {
      RandomBelow(72);
      RandomBelow(72);
      RandomBelow(6);
    }
    EXPECT_EQ(gRandomState, after) << "three draws for each of the 20 starts";
    EXPECT_TRUE(Snapshot() == before);
  }
  NewMap(80, 100, 1);
  const auto before = Snapshot();
  MudWalks(1);  // length 0 on a map 100 high
  EXPECT_TRUE(Snapshot() == before);
  NewMap(80, 200, 1);
  MudWalks(1);  // 5 steps on a map 200 high
  EXPECT_FALSE(Snapshot() == before);
}

TEST_F(GroundTest, FieldsNeitherAtLocation240NorInTheDesertSeason) {
  struct Case {
    int location, season;
    bool laid;
  };
  for (const Case c :
       {Case{240, 1, false}, Case{999, 0, false}, Case{999, 1, true}, Case{999, 2, true}}) {
    NewMap(80, 80, c.season == 2 ? 18 : 1);
    gScenario.locationId = static_cast<int16_t>(c.location);
    gScenario.season = static_cast<uint8_t>(c.season);
    const auto before = Snapshot();
    LayFieldsAndPatches(0);  // every patch a field
    EXPECT_EQ(Snapshot() != before, c.laid) << c.location << " season " << c.season;
  }
}

TEST_F(GroundTest, WoodsKeepOffFieldsWaterAndOverlays) {
  NewMap(60, 60, 1);
  for (int x = 1; x < 59; ++x)
    for (int y = 1; y < 59; ++y) {
      switch ((x * 7 + y) % 6) {
        case 0:
          gBlock[x][y].flags = HEX_FIELD;
          break;
        case 1:
          gBlock[x][y].flags = HEX_STREAM;
          break;
        case 2:
          gBlock[x][y].flags = HEX_WATER;
          break;
        case 3:
          gBlock[x][y].flags = HEX_SWAMP;
          break;
        case 4:
          gRoad[x][y] = 6000;
          break;
        default:
          break;
      }
    }
  gGenUrban = 0;
  PlantWoods(4);
  int trees = 0;
  for (int x = 1; x < 59; ++x)
    for (int y = 1; y < 59; ++y) {
      if (!(gBlock[x][y].flags & HEX_TREES)) continue;
      ++trees;
      EXPECT_EQ((x * 7 + y) % 6, 5) << x << "," << y;
    }
  EXPECT_GT(trees, 0);
}

// A house covers the hexes of its footprint with -2 in gPaved: they are not
// empty, so no wood, tree line, roadside or field edge grows there, and no
// bank is raised over them.
TEST_F(GroundTest, NothingGrowsOnAHousesFootprint) {
  struct Case {
    const char* pass;
    void (*run)();
  };
  const Case cases[] = {
      {"woods", [] { PlantWoods(6); }},
      {"tree line", [] { LayTreeLine(4, 20, DIR_EAST); }},
      {"tree-line strip",
       [] {
         int x = 4, y = 20;
         LayTreeLineStrip(x, y, DIR_EAST, 30);
       }},
      {"roadsides",
       [] {
         for (int x = 2; x < 38; ++x) {
           gRoad[x][9] = 6000;
           gBlock[x][9].flags = HEX_ROAD;
         }
         gRoadCode = 1;
         LineRoadsides();
       }},
      {"field edges",
       [] {
         for (int x = 2; x < 38; ++x) SetGround(x, 9, 9, 0, HEX_FIELD);
         LineFieldEdges(1);
       }},
  };
  auto covered = [](int x, int y) { return x >= 8 && x <= 31 && y >= 10 && y <= 30; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    NewMap(40, 40, 1);
    RandomSeed(5);
    gGenUrban = 0;
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 40; ++y)
        if (covered(x, y)) {
          gPaved[x][y] = -2;
          gBlock[x][y].flags = HEX_WOODEN_BUILDING;
          gBlock[x][y].obstacle = 15;
          gBlock[x][y].sightCost = 120;
        }
    c.run();
    int grown = 0, changed = 0;
    std::string first;
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 40; ++y) {
        if (!covered(x, y)) {
          grown += (gBlock[x][y].flags & (HEX_TREES | HEX_ROUGH)) != 0;
          continue;
        }
        const HexRecord h = gBlock[x][y];
        if (gPaved[x][y] != -2 || gField[x][y] != -1 || h.flags != HEX_WOODEN_BUILDING || h.obstacle != 15 ||
            h.height != 0 || gTerId[x][y] != 1) {
          if (changed++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
      }
    EXPECT_EQ(changed, 0) << "footprint hexes changed, the first at " << first;
    EXPECT_GT(grown, 0) << "the pass grows elsewhere";
  }
}

TEST_F(GroundTest, ATreeLineStopsAtAnOverlayAndBendsEveryTenHexes) {
  NewMap(80, 40, 1);
  gField[30][20] = 100;  // something in the way
  LayTreeLine(10, 20, DIR_EAST);
  for (int x = 11; x < 30; ++x)
    EXPECT_EQ(gField[x][20] >= 0, (gBlock[x][20].flags & HEX_TREES) != 0);
  EXPECT_EQ(gField[31][20], -1);
  NewMap(80, 40, 1);
  LayTreeLine(2, 20, DIR_EAST);
  for (int x = 13; x < 79; ++x)
    EXPECT_EQ(gField[x][20], -1) << "the line has turned after ten hexes";
}

TEST_F(GroundTest, WoodFloorOfAHill) {
  NewMap(20, 20, 1);
  SetGround(5, 5, 4, 35, HEX_TREES);
  PaintWoodFloor(5, 5);
  EXPECT_EQ(gTerId[5][5], 521);
  EXPECT_EQ(+gBlock[5][5].height, 31);
  EXPECT_EQ(+gBlock[5][5].flags, 0u);
  gScenario.season = 2;
  gScenario.month = 1;
  SetGround(6, 6, 4, 35);
  PaintWoodFloor(6, 6);
  EXPECT_EQ(gTerId[6][6], 4) << "midwinter leaves the ground";
}

TEST_F(GroundTest, DryRiverBedsByRiverRough) {
  struct Case {
    int riverRough;
    uint8_t wide, beach;
    bool dries;
  };
  for (const Case c : {Case{100, 0, 0, false}, Case{200, 1, 0, false}, Case{200, 0, 1, false},
                       Case{200, 0, 0, true}}) {
    NewMap(30, 30, 1);
    gGenRiverRough = static_cast<int16_t>(c.riverRough);
    gWideRiver = c.wide;
    gBeach = c.beach;
    SetGround(10, 10, 40, -3, HEX_WATER);
    SetGround(12, 10, 11, -2, HEX_STREAM | HEX_WOOD_BRIDGE);
    gRiver[12][10] = 133;
    DryRiverBeds();
    EXPECT_EQ((gBlock[10][10].flags & HEX_SWAMP) != 0, c.dries) << c.riverRough;
    if (c.dries) {
      EXPECT_EQ(gTerId[10][10], 333);
      EXPECT_EQ(+gBlock[12][10].flags, HEX_ROUGH | HEX_WOOD_BRIDGE)
          << "the bridge stays over the gully";
      EXPECT_EQ(gRiver[12][10], -1);
      EXPECT_EQ(+gBlock[12][10].height, -2);
    } else {
      EXPECT_EQ(+gBlock[10][10].flags, HEX_WATER);
    }
  }
  gWideRiver = gBeach = 0;
}

TEST_F(GroundTest, SteepSlopes) {
  NewMap(30, 30, 1);
  // A plateau at 30 with one tower at 50 beside it, and a gentle bump.
  for (int x = 5; x < 12; ++x)
    for (int y = 5; y < 12; ++y) gBlock[x][y].height = 30;
  gBlock[8][7].height = 50;
  gBlock[20][20].height = 10;
  RoughenSteepSlopes();
  EXPECT_TRUE(gBlock[8][7].flags & HEX_ROUGH) << "the tower's foot is rough";
  EXPECT_EQ(+gBlock[20][20].flags, 0u) << "a step of 10 is no slope";
  EXPECT_EQ(+gBlock[21][20].flags, 0u);
  // Every plateau hex beside the tower is steep: on row 5k rough, never
  // impassable.
  for (int x = 5; x < 12; ++x)
    for (int y = 5; y < 12; ++y) {
      if (y % 5 == 0) {
        EXPECT_FALSE(gBlock[x][y].flags & HEX_IMPASSABLE) << x << "," << y;
      }
    }
  int impassable = 0;
  for (int dir = 0; dir < 6; ++dir) {
    int16_t nx, ny;
    StepHex(dir, 1, 8, 7, &nx, &ny);
    impassable += (gBlock[nx][ny].flags & HEX_IMPASSABLE) != 0;
    EXPECT_TRUE(gBlock[nx][ny].flags & (HEX_IMPASSABLE | HEX_ROUGH));
  }
  EXPECT_GT(impassable, 0);
}

// Each time a slope roughens a hex its obstacle rises by a die of two. A
// tower 15 above its ring roughens each ring hex once and is roughened by
// each of the six; a tower 25 above makes its ring steep as well, and ring
// hexes on row 10 are roughened a second time instead of made impassable.
TEST_F(GroundTest, SlopeRoughRaisesTheObstacleByADieOfTwo) {
  struct Case {
    int16_t tower;
    int ringRolls;
  };
  for (const Case c : {Case{20, 1}, Case{30, 2}}) {
    SCOPED_TRACE(c.tower);
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      NewMap(30, 30, 1);
      RandomSeed(seed);
      for (int x = 1; x < 29; ++x)
        for (int y = 1; y < 29; ++y) gBlock[x][y].height = 5;
      gBlock[15][11].height = c.tower;
      RoughenSteepSlopes();
      for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        StepHex(d, 1, 15, 11, &nx, &ny);
        if (ny != 10 && c.ringRolls == 2) continue;  // steep rows: mostly impassable
        const int obstacle = gBlock[nx][ny].obstacle;
        EXPECT_GE(obstacle, c.ringRolls) << nx << "," << ny;
        EXPECT_LE(obstacle, 2 * c.ringRolls) << nx << "," << ny;
        EXPECT_TRUE(gBlock[nx][ny].flags & HEX_ROUGH);
        EXPECT_EQ(+gBlock[nx][ny].sightCost, 20);
      }
      const int tower = gBlock[15][11].obstacle;
      EXPECT_GE(tower, 6);
      EXPECT_LE(tower, 12);
      EXPECT_EQ(+gBlock[20][20].obstacle, 0) << "level ground is left alone";
    }
  }
}

TEST_F(GroundTest, FeaturePassesThatChangeNothing) {
  NewMap(40, 40, 1);
  for (int x = 1; x < 39; ++x) {
    gBlock[x][20].flags = HEX_ROAD;
    gRoad[x][20] = 6000;
  }
  for (int x = 5; x < 10; ++x) SetGround(x, 10, 55, 0, HEX_FIELD);
  const auto before = Snapshot();
  AddMapFeatures();  // no road code, no terrain modifier, default roadside
  EXPECT_TRUE(Snapshot() == before);
  gRoadCode = 1;
  gRoadsideMode = 255;
  LineRoadsides();
  EXPECT_TRUE(Snapshot() == before);
  gRoadsideMode = -1;
  AddMapFeatures();
  EXPECT_FALSE(Snapshot() == before) << "the road code dresses the roadsides";
}

TEST_F(GroundTest, BattleDamageBeforeTheTwentiesTakesTheBridges) {
  NewMap(40, 40, 1);
  gTerrainMod = 7;
  gScenario.year = 15;
  for (int x = 10; x < 14; ++x) {
    SetGround(x, 20, 40, -3, HEX_WATER | HEX_WOOD_BRIDGE);
    gRoad[x][20] = 6000;
  }
  SetGround(15, 20, 431, -2, HEX_STONE_BRIDGE);  // a bridge over ice
  gPaved[15][20] = 6052;
  SetGround(16, 20, gGroundSet, 0, HEX_ROAD);
  gRoad[16][20] = 6000;
  AddMapFeatures();
  // The damage pass brings the bridges down first (their ruins keep their
  // tiles); whatever still stands the removal takes.
  for (int x = 10; x < 16; ++x)
    EXPECT_FALSE(gBlock[x][20].flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE)) << x;
  EXPECT_EQ(gRoad[16][20], 6000) << "the road on land stays";
}

TEST_F(GroundTest, ExtraTurns) {
  struct Case {
    int rows, mission0, mission1, year, gameLength, location;
    int atLeast, atMost;
  };
  const Case cases[] = {
      {200, 3, 0, 44, 40, 999, 18, 30},  // capped by the 70-turn limit
      {200, 0, 0, 44, 10, 999, 6, 6},    // size only
      {40, 0, 0, 44, 10, 999, -2, -2},
      {200, 0, 0, 44, 10, 239, 21, 21},  // Cassino adds 15
      {200, 0, 0, 44, 65, 239, 5, 5},
      {200, 2, 0, 38, 10, 999, 6 + 3 + 2 + 2 + 2, 6 + 3 + 4 + 3 + 3},  // delay, before 1939
      {200, 0, 0, 44, 10, -5, 6, 6},  // a location number outside the tables adds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    gMaxY = c.rows;
    gScenario.mission[0] = static_cast<uint8_t>(c.mission0);
    gScenario.mission[1] = static_cast<uint8_t>(c.mission1);
    gScenario.year = static_cast<uint8_t>(c.year);
    gScenario.gameLength = static_cast<uint8_t>(c.gameLength);
    for (int k = 0; k < 20; ++k) {
      const int e = ExtraTurnsForMap(c.location);
      EXPECT_GE(e, c.atLeast);
      EXPECT_LE(e, c.atMost);
      EXPECT_LE(c.gameLength + e, 70);
    }
  }
}


TEST_F(GroundTest, RemoveAllBridgesLeavesTheGroundUnderThem) {
  NewMap(30, 30, 1);
  struct Case {
    int x, y, terrain;
    uint32_t flags;
    uint32_t after;
    bool tilesGo;
  };
  const Case cases[] = {
      {5, 5, 40, HEX_WATER | HEX_WOOD_BRIDGE | HEX_ROAD, HEX_WATER, true},
      {6, 5, 40, HEX_WATER | HEX_STONE_BRIDGE | HEX_RAILWAY, HEX_WATER, true},
      {7, 5, 431, HEX_STONE_BRIDGE | HEX_PAVED_ROAD, 0, true},  // on dry ground
      {8, 5, 431, HEX_WOOD_BRIDGE, 0, true},
      {9, 5, 40, HEX_WATER | HEX_ROAD, HEX_WATER | HEX_ROAD, false},  // no bridge
      {10, 5, 1, HEX_WOOD_BRIDGE | HEX_ROAD, HEX_WOOD_BRIDGE | HEX_ROAD, false},
      {0, 5, 40, HEX_WATER | HEX_WOOD_BRIDGE, HEX_WATER | HEX_WOOD_BRIDGE, false},  // column 0
      {5, 0, 40, HEX_WATER | HEX_WOOD_BRIDGE, HEX_WATER | HEX_WOOD_BRIDGE, false},  // row 0
      {29, 29, 40, HEX_WATER | HEX_STONE_BRIDGE, HEX_WATER, true},                  // last hex
  };
  for (const Case& c : cases) {
    SetGround(c.x, c.y, c.terrain, 0, c.flags);
    gTerId[c.x][c.y] = static_cast<int16_t>(c.terrain);
    gRoad[c.x][c.y] = 6000;
    gPaved[c.x][c.y] = 6052;
  }
  RemoveAllBridges();
  for (const Case& c : cases) {
    const uint32_t flags = gBlock[c.x][c.y].flags;  // by value: the record is packed
    EXPECT_EQ(flags, c.after) << c.x << "," << c.y;
    EXPECT_EQ(gRoad[c.x][c.y], c.tilesGo ? -1 : 6000) << c.x << "," << c.y;
    EXPECT_EQ(gPaved[c.x][c.y], c.tilesGo ? -1 : 6052) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace mapgentest
