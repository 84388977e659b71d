/*
 * Tests urban map generation: multi-hex buildings and one-hex houses placed by PlaceHouse, the
 * site checks that refuse a spoiled hex unless placement is forced, clipping at the map edge, the
 * paving of a city hex, and the builders that lay a city grid, cities at the objectives, a town on
 * a road and house clusters along roads. Each test starts from a fresh map and the placement
 * globals set in SetUp, then changes only what it needs. Tiles are checked as a file number times
 * 250 plus a frame, so a tile's file is its value divided by 250.
 */
#include "mapgen/urbanisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/line_pieces.h"
#include "mapgen/line_builders.h"
#include "mapgen/road_network.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

// File numbers of the tile sets: 26 holds wooden pieces, 27 stone pieces and 29 single houses, as
// the checks on gPaved below read them.
constexpr int kWoodenFile = 26, kStoneFile = 27, kHouseFile = 29;

class UrbanisationTest : public MapgenFixture {
 protected:
  // The placement code reads globals that outlive a test, so they are all set here; the sector-use
  // table is zeroed and the objectives unset so that no earlier city or objective leaks in.
  void SetUp() override {
    MapgenFixture::SetUp();
    NewMap(60, 50, 1);
    gEditorMode = 0;
    gHousePlacementMode = 1;
    // -1 in both means no locked type and no type placed yet; gLastHouseType is read back after
    // PlaceHouse to learn which piece was chosen.
    gLockedHouseType = gLastHouseType = -1;
    gUrbanMap = 1;
    gBigCity = 0;
    gGenUrban = 6;
    gPresetUrban = 0;
    gGenTrees = 0;
    std::memset(gSectorUse, 0, sizeof gSectorUse);
    UnsetObjectives();
  }
  // Only the placement mode is put back, to 0; every other global is set again by the next SetUp.
  void TearDown() override { gHousePlacementMode = 0; }

  static bool IsBuildingTile(int16_t tile) {
    // Negative tiles, such as the -1 of an empty cell and the -2 of a covered one, are never
    // buildings.
    return tile >= 0 && (tile / 250 == kWoodenFile || tile / 250 == kStoneFile);
  }
  static bool IsHouseTile(int16_t tile) { return tile >= 0 && tile / 250 == kHouseFile; }
};

// For kinds 0 to 6 and three seeds each, PlaceHouse must choose a piece from 0 to 55 in the kind's
// band, write it at the anchor hex and mark the cells of its shape inside the 4 x 3 box with the
// kind's flag, height, sight cost and obstacle.
TEST_F(UrbanisationTest, BuildingsOfEachKind) {
  struct Case {
    int kind;
    uint32_t flag;
    int rise;
  };
  // Expected flag and height per kind; kind 2 alone is wooden.
  const Case cases[] = {
      {0, HEX_STONE_BUILDING, 12}, {1, HEX_STONE_BUILDING, 13}, {2, HEX_WOODEN_BUILDING, 10},
      {3, HEX_STONE_BUILDING, 11}, {4, HEX_STONE_BUILDING, 12}, {5, HEX_STONE_BUILDING, 12},
      {6, HEX_STONE_BUILDING, 12},
  };
  for (const Case& c : cases) {
    for (unsigned seed : {1u, 2u, 3u}) {
      NewMap(60, 50, 1);
      RandomSeed(seed);
      PlaceHouse(21, 21, static_cast<int16_t>(c.kind));
      const int piece = gLastHouseType;
      ASSERT_TRUE(piece >= 0 && piece < 56) << c.kind;
      // Piece bands: 0-8 kind 2, 9-20 kind 3, 21-26 kind 1, 27-31 kind 0, 32-38 kind 4, 39-46 kind
      // 5, 47-55 kind 6; for example piece 37 lies in 32-38 and so is kind 4.
      const int pieceKind = piece <= 8 ? 2 : piece <= 20 ? 3 : piece <= 26 ? 1 : piece <= 31 ? 0 : piece <= 38 ? 4
                            : piece <= 46 ? 5 : 6;
      // Kind 1 may take any stone band, so it is only checked not to be wooden.
      if (c.kind == 1) EXPECT_NE(pieceKind, 2);
      else EXPECT_EQ(pieceKind, c.kind);
      // Wooden pieces keep their number as the frame in file 26; stone pieces are counted again
      // from 0 in file 27, so piece 9 is frame 0, value 27 * 250 = 6750.
      EXPECT_EQ(gPaved[21][21], piece <= 8 ? kWoodenFile * 250 + piece : kStoneFile * 250 + piece - 9);
      int covered = 0;
      // Cells of the box without a building flag are gaps in the piece's shape and are skipped.
      for (int x = 21; x < 25; ++x)
        for (int y = 21; y < 24; ++y) {
          if (!(gBlock[x][y].flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING))) continue;
          ++covered;
          EXPECT_EQ(+gBlock[x][y].flags, c.flag) << c.kind << " piece " << piece;
          EXPECT_EQ(+gBlock[x][y].height, c.rise) << c.kind;
          // The sight cost records the cell's place in the piece: 110 plus 10 per row and 1 per
          // column, so the cell two columns right and one row down of the anchor holds 110 + 10 +
          // 2 = 122.
          EXPECT_EQ(+gBlock[x][y].sightCost, 110 + 10 * (y - 21) + (x - 21));
          // Wooden buildings block by at least 10, stone ones by at least 15.
          EXPECT_GE(+gBlock[x][y].obstacle, c.flag == HEX_WOODEN_BUILDING ? 10 : 15);
          if (x != 21 || y != 21) {
            // Only the anchor carries the piece's tile; every other covered cell holds -2, which
            // differs from the -1 of an empty cell.
            EXPECT_EQ(gPaved[x][y], -2) << "covered by the building";
          }
        }
      // Every piece covers at least two cells of the box, so none is a single hex.
      EXPECT_GE(covered, 2) << c.kind << " piece " << piece;
    }
  }
}

// Kinds 7 to 10 place a one-hex house from file 29 whose frame, over 20 seeds, stays in the kind's
// range; frames up to 11 are stone and later ones wooden, and the hex gets terrain id 46, sight
// cost 100 and a height from 7 to 13.
TEST_F(UrbanisationTest, SingleHouses) {
  struct Case {
    int kind;
    int lowest, highest;
  };
  // Frame ranges per kind: 7 and 10 keep to 0-23, 8 to 0-29 and 9 to 30-99.
  const Case cases[] = {{7, 0, 23}, {8, 0, 29}, {9, 30, 99}, {10, 0, 23}};
  for (const Case& c : cases)
    for (unsigned seed = 0; seed < 20; ++seed) {
      NewMap(60, 50, 1);
      RandomSeed(seed);
      PlaceHouse(20, 20, static_cast<int16_t>(c.kind));
      const int frame = gPaved[20][20] - kHouseFile * 250;
      EXPECT_EQ(frame, gLastHouseType);
      EXPECT_TRUE(frame >= c.lowest && frame <= c.highest) << c.kind << ": " << frame;
      EXPECT_EQ(+gBlock[20][20].flags, frame <= 11 ? HEX_STONE_BUILDING : HEX_WOODEN_BUILDING);
      EXPECT_EQ(gTerId[20][20], 46);
      EXPECT_EQ(+gBlock[20][20].sightCost, 100);
      EXPECT_TRUE(gBlock[20][20].height >= 7 && gBlock[20][20].height <= 13);
    }
  // A locked type overrides the random choice: kind 7 alone never gives a frame above 23, yet
  // frame 42 is placed.
  gLockedHouseType = 42;
  PlaceHouse(30, 30, 7);
  EXPECT_EQ(gPaved[30][30], kHouseFile * 250 + 42) << "a locked type is placed";
}

// Each spoiled site is refused in mode 1; in mode 2 placement is forced past every check except
// the two railway cases, which are still refused.
TEST_F(UrbanisationTest, BadSitesAreLeftUnlessPlacementIsForced) {
  struct Case {
    const char* what;
    int kind;
    void (*spoil)();
    bool placedWhenForced;
  };
  // Each case spoils one thing at or near the site; a house counts as placed when the site's paved
  // tile is no longer -1.
  const Case cases[] = {
      {"a field", 7, [] { gField[20][20] = 5; }, true},
      {"a stream", 3, [] { gRiver[20][20] = 5; }, true},
      {"a building already", 7, [] { gBlock[20][20].sightCost = 110; }, true},
      {"a road", 7, [] { gBlock[20][20].flags = HEX_ROAD; }, true},
      {"water", 7, [] { gTerId[20][20] = 40; }, true},
      {"rough", 2, [] { gTerId[20][20] = 5; }, true},
      {"a street line beside the site", 4, [] { gTerId[0][0] = 1; }, true},  // (19, 19) lies in the block
      {"a road next to the site", 0, [] { gRoad[22][21] = 5; }, true},
      {"a railway near the site", 5, [] { gBlock[24][23].flags = HEX_RAILWAY; }, false},
      {"on a railway", 7, [] { gBlock[20][20].flags = HEX_RAILWAY; }, false},
  };
  for (const Case& c : cases) {
    for (int16_t mode : {int16_t{1}, int16_t{2}}) {
      NewMap(60, 50, 1);
      gHousePlacementMode = mode;
      c.spoil();
      // Only the street-line case, found by its name, places at (19, 19); every other case places
      // at (20, 20).
      const int16_t x = std::strstr(c.what, "street") ? 19 : 20, y = x;
      PlaceHouse(x, y, static_cast<int16_t>(c.kind));
      const bool placed = gPaved[x][y] != -1;
      EXPECT_EQ(placed, mode == 2 && c.placedWhenForced) << c.what << " in mode " << mode;
    }
  }
}

// A building drawn at the last column or row of the largest map covers
// cells beyond it; only the cells inside the map are written.
TEST_F(UrbanisationTest, AHouseAtTheMapEdge) {
  struct Case {
    int width, height, x, y;
  };
  const Case cases[] = {{kMapColumns, kMapRows, kMapColumns - 1, kMapRows - 1},
                        {kMapColumns, kMapRows, kMapColumns - 2, 10},
                        {40, 30, 38, 28}};
  for (const Case& c : cases) {
    NewMap(c.width, c.height, 1);
    gHousePlacementMode = 2;
    gLockedHouseType = 37;  // 1111 1110 1110: three columns and two rows beyond its hex
    // Keeps the cells just past a smaller map's width, in the three rows ending at its last row,
    // to prove later that the building did not write there.
    HexRecord outside[kMapColumns][3];
    if (c.width < kMapColumns)
      for (int x = c.width; x < kMapColumns; ++x)
        for (int y = 0; y < 3; ++y) outside[x][y] = gBlock[x][c.height - 3 + y];
    PlaceHouse(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 4);
    // Piece 37 is stone, so its tile is frame 37 - 9 = 28 of file 27 even where most of its shape
    // falls off the map.
    EXPECT_EQ(gPaved[c.x][c.y], kStoneFile * 250 + 37 - 9);
    EXPECT_TRUE(gBlock[c.x][c.y].flags & HEX_STONE_BUILDING);
    if (c.width < kMapColumns) {
      for (int x = c.width; x < kMapColumns; ++x)
        for (int y = 0; y < 3; ++y)
          EXPECT_EQ(std::memcmp(&outside[x][y], &gBlock[x][c.height - 3 + y], sizeof(HexRecord)), 0) << x;
    }
  }
}

// PaveCityHex paves plain ground, replacing its flags with HEX_CITY_PAVING, setting the paving
// class and height 0, but leaves roads, railways and streams as they were; a jungle map with no
// urban map takes class 450 in place of gPavingClass.
TEST_F(UrbanisationTest, CityPaving) {
  struct Case {
    const char* what;
    uint32_t flags;
    bool stream;
    uint8_t urbanMap;
    int16_t jungle;
    int classAfter;  // -1: unchanged
  };
  const Case cases[] = {
      {"plain ground", HEX_TREES | HEX_FIELD, false, 1, 0, 482},
      {"a road", HEX_ROAD, false, 1, 0, -1},
      {"a railway", HEX_RAILWAY, false, 1, 0, -1},
      {"a stream", HEX_STREAM, true, 1, 0, -1},
      {"village in the jungle", 0, false, 0, 1, 450},
      {"city in the jungle", 0, false, 1, 1, 482},
  };
  for (const Case& c : cases) {
    NewMap(60, 50, 1);
    gPavingClass = 482;
    gUrbanMap = c.urbanMap;
    gJungle = c.jungle;
    gBlock[20][20].flags = c.flags;
    gBlock[20][20].height = 13;
    // The stream case lays a river piece beside the flag, so the hex is a stream by its tile too.
    if (c.stream) gRiver[20][20] = StreamPieceTile(133);
    PaveCityHex(20, 20);
    if (c.classAfter < 0) {
      // An unchanged hex keeps terrain id 1 and exactly its old flags.
      EXPECT_EQ(gTerId[20][20], 1) << c.what;
      EXPECT_EQ(+gBlock[20][20].flags, c.flags) << c.what;
    } else {
      EXPECT_EQ(gTerId[20][20], c.classAfter) << c.what;
      // The terrain tile must also be a base tile of the new class, not just the id.
      EXPECT_TRUE(IsBaseTileOf(gTerrain[20][20], c.classAfter)) << c.what;
      EXPECT_EQ(+gBlock[20][20].flags, HEX_CITY_PAVING) << c.what;
      EXPECT_EQ(+gBlock[20][20].height, 0) << c.what;
    }
  }
}

// BuildCityGrid(50, 50, 15) must mark the square from 35 to 65 each way as city, pave the columns
// and rows divisible by 10 as streets, bridge the river in column 55 inside the square but not on
// its edge, and fill the blocks with more than 10 buildings or houses.
TEST_F(UrbanisationTest, ACityGridHasStreetsBridgesAndBlocks) {
  NewMap(kMapColumns, kMapRows, 1);
  gHousePlacementMode = 0;
  // A river down column 55 through the square.
  for (int y = 1; y < kMapRows - 1; ++y) SetGround(55, y, 40, -3, HEX_WATER);
  RandomSeed(8);
  BuildCityGrid(50, 50, 15);
  for (int j = 35; j <= 65; ++j)
    for (int l = 35; l <= 65; ++l) {
      EXPECT_EQ(gCityArea[j][l], 1);
      const bool street = j % 10 == 0 || l % 10 == 0;
      // Column 55 is the river, so its street hexes are bridges and are checked separately.
      if (street && j != 55) {
        EXPECT_TRUE(gBlock[j][l].flags & HEX_PAVED_ROAD) << j << "," << l;
      }
      // Multi-hex buildings stand on odd rows, their 4 x 4 site clear of
      // the lines next to the streets.
      if (IsBuildingTile(gPaved[j][l])) {
        EXPECT_EQ(l % 2, 1) << j << "," << l;
        // The anchor's columns and rows from one before to two after must avoid any line ending in
        // 9: an anchor at column 46 spans 45 to 48 and passes, one at 48 reaches 49 and fails.
        for (int v : {j - 1, j, j + 1, j + 2, l - 1, l, l + 1, l + 2}) EXPECT_NE(v % 10, 9) << j << "," << l;
      }
    }
  EXPECT_EQ(gCityArea[34][50], 0);
  EXPECT_EQ(gPaved[55][50], RoutePieceTile(1026)) << "the street crosses the river on a stone bridge";
  EXPECT_TRUE(gBlock[55][50].flags & HEX_STONE_BRIDGE);
  EXPECT_EQ(gPaved[55][65], -1) << "no bridge on the square's edge";
  int houses = 0, buildings = 0;
  for (int j = 35; j <= 65; ++j)
    for (int l = 35; l <= 65; ++l) {
      houses += IsHouseTile(gPaved[j][l]);
      buildings += IsBuildingTile(gPaved[j][l]);
    }
  EXPECT_GT(buildings + houses, 10);
}

// With objectives 0, 7 and 14 at three spots, BuildCity(6) must give each spot's 10 x 10 sector
// use 3 and make city of the diagonal through the spot out to 14 hexes either way.
TEST_F(UrbanisationTest, CitySquaresStartAtTheObjectives) {
  NewMap(100, 100, 1);
  const uint8_t spots[3][2] = {{25, 25}, {70, 30}, {40, 75}};
  for (int i = 0; i < 3; ++i) {
    gScenario.objectiveX[i * 7] = spots[i][0];
    gScenario.objectiveY[i * 7] = spots[i][1];
  }
  gHousePlacementMode = 0;
  RandomSeed(4);
  BuildCity(6);
  for (const auto& s : spots) {
    // Sectors are numbered column-major: the spot (70, 30) is sector 7 * kSectorRows + 3.
    EXPECT_EQ(gSectorUse[(s[0] / 10) * kSectorRows + s[1] / 10], 3) << +s[0];
    for (int d = -14; d <= 14; d += 7) EXPECT_EQ(gCityArea[s[0] + d][s[1] - d], 1) << +s[0];
  }
  // Below urbanisation 5 there is no city.
  NewMap(100, 100, 1);
  // The whole map is checked, so not even part of a square may appear.
  BuildCity(4);
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) ASSERT_EQ(gCityArea[x][y], 0);
}

// With a road along row 123, BuildTown must lay exactly one town square, centred on a block corner
// in row 120, and pave its streets.
TEST_F(UrbanisationTest, ATownStandsOnTheRoad) {
  NewMap(kMapColumns, kMapRows, 1);
  gHousePlacementMode = 0;
  gScenario.mission[0] = gScenario.mission[1] = 1;  // the town's column is drawn near column 50
  for (int x = 1; x < kMapColumns - 1; ++x) gBlock[x][123].flags = HEX_ROAD;
  RandomSeed(12);
  BuildTown();
  int blocks = 0;
  // The block corner (column / 10 * 10, 120) is the square's centre. Row
  // 120 lies past the sector grid, whose blocks are left unmarked rather
  // than a block of the next column taking the mark.
  for (uint8_t use : gSectorUse) EXPECT_EQ(use, 0);
  // A block counts when its centre and the corners 12 hexes off diagonally are city while the
  // hexes 13 columns to either side are not, which fixes the square's half-width at 12.
  for (int bx = 2; bx <= 7; ++bx)
    if (gCityArea[bx * 10][120] && gCityArea[bx * 10 - 12][108] && gCityArea[bx * 10 + 12][132] &&
        !gCityArea[bx * 10 - 13][120] && !gCityArea[bx * 10 + 13][120]) {
      ++blocks;
      // The centre's column is also a paved street at row 125, past the road.
      EXPECT_TRUE(gBlock[bx * 10][125].flags & HEX_PAVED_ROAD) << "its streets";
    }
  EXPECT_EQ(blocks, 1);
  // No town without urbanisation.
  NewMap(60, 50, 1);
  gGenUrban = 0;
  BuildTown();
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 50; ++y) ASSERT_EQ(gCityArea[x][y], 0);
}

// While the map is made only objective 0 is laid: a town drawn to another
// objective takes the column of one that is set, or a random column of the
// map when none is, and a town always stands.
TEST_F(UrbanisationTest, ATownGrowsWhereTheObjectivesAreUnset) {
  struct Case {
    const char* what;
    int objective, column;  // the one objective set, -1 none
  };
  const Case cases[] = {
      {"objective 0 only", 0, 110},
      {"objective 9 only, objective 0 off the map", 9, 140},
      {"no objective", -1, -1},
  };
  for (const Case& c : cases)
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
      NewMap(kMapColumns, kMapRows, 1);
      gHousePlacementMode = 0;
      gGenUrban = 5;
      gScenario.mission[0] = 0;
      gScenario.mission[1] = 2;
      UnsetObjectives();
      // When objective 9 is the one set, objective 0 is moved to column 200, which the case treats
      // as off the map.
      if (c.objective > 0) gScenario.objectiveX[0] = 200;
      if (c.objective >= 0) {
        gScenario.objectiveX[c.objective] = static_cast<uint8_t>(c.column);
        gScenario.objectiveY[c.objective] = 100;
      }
      RandomSeed(seed);
      BuildTown();
      int hexes = 0, left = kMapColumns, right = -1;
      for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y)
          if (gCityArea[x][y]) {
            ++hexes;
            left = std::min(left, x);
            right = std::max(right, x);
          }
      // More than 300 city hexes show a town was built for every case and seed, including the case
      // with no objective, whose place is not checked.
      EXPECT_GT(hexes, 300) << "a town";
      // Its square lies round the objective's block, or round column 50
      // when the town is drawn to the middle instead.
      if (c.column >= 0) {
        const int block = c.column / 10 * 10;
        const bool atObjective = left <= block && right >= block;
        // A loose test that the town's span meets columns 13 to 87, that is 25 to 75 widened by
        // the 12-hex half-width of a square.
        const bool atTheMiddle = left <= 75 + 12 && right >= 25 - 12;
        EXPECT_TRUE(atObjective || atTheMiddle) << left << ".." << right;
      }
    }
}

// PlaceHouseClusters must put houses only within two hexes of a road and never on one;
// urbanisation 0 places none, 2 and 5 place some.
TEST_F(UrbanisationTest, HouseClustersGatherAlongRoads) {
  struct Case {
    int urbanisation;
    bool houses;
  };
  for (const Case& c : {Case{0, false}, Case{2, true}, Case{5, true}}) {
    NewMap(kMapColumns, kMapRows, 1);
    gHousePlacementMode = 0;
    gScenario.objectiveX[0] = 80;
    gScenario.objectiveY[0] = 100;
    RandomSeed(31);
    // A road on every tenth row, so that every cluster finds one.
    for (int x = 1; x < kMapColumns - 1; ++x)
      for (int y = 10; y < kMapRows - 1; y += 10) {
        // Both the road tile and the flag are set: the nearness check reads gRoad and the on-road
        // check reads the flag.
        gRoad[x][y] = RoutePieceTile(936);
        gBlock[x][y].flags = HEX_ROAD;
      }
    PlaceHouseClusters(static_cast<int16_t>(c.urbanisation));
    int houses = 0;
    for (int x = 0; x < kMapColumns; ++x)
      for (int y = 0; y < kMapRows; ++y) {
        if (!IsHouseTile(gPaved[x][y])) continue;
        ++houses;
        bool nearRoad = false;
        for (int dx = -2; dx <= 2; ++dx)
          for (int dy = -2; dy <= 2; ++dy)
            if (InMapStorage(x + dx, y + dy) && gRoad[x + dx][y + dy] != -1) nearRoad = true;
        EXPECT_TRUE(nearRoad) << x << "," << y;
        EXPECT_FALSE(gBlock[x][y].flags & HEX_ROAD) << "no house on the road itself";
      }
    EXPECT_EQ(houses > 0, c.houses) << c.urbanisation;
  }
}

// IsDryArea fails on a hex of negative height within its reach: a low hex 4 columns right of the
// centre fails radius 3 but not radius 2, so at radius 3 the area reaches at least x + 4 and at
// radius 2 it stops short.
TEST_F(UrbanisationTest, DryAreas) {
  EXPECT_TRUE(IsDryArea(20, 20, 3));
  gBlock[24][20].height = -1;
  EXPECT_FALSE(IsDryArea(20, 20, 3));
  EXPECT_TRUE(IsDryArea(20, 20, 2));
  gBlock[24][20].height = 0;
  gBlock[0][0].height = -3;  // the border ring is not looked at
  EXPECT_TRUE(IsDryArea(2, 2, 3));
}

}  // namespace
}  // namespace mapgentest
