// Map layers, the terrain class table and the edge overlays, on tables set
// up in memory.
#include <gtest/gtest.h>

#include <cstring>

#include "world/edge_overlays.h"
#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/mini_map.h"
#include "world/random.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"

namespace {

constexpr int kGrass = 1;      // summer clear ground, edge priority 22, shape 0
constexpr int kCrops = 9;      // edge priority 95, shape 4
constexpr int kWheat = 55;     // edge priority 98, shape 33
constexpr int kWater = 40;     // edge priority 120, shape 22

// Every test starts from cleared terrain on a 40 x 30 map, with grass as the ground set and seed
// 3, so the random base tiles repeat from run to run.
class MapTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    gBeach = gWideRiver = 0;
    gMaxX = 40;
    gMaxY = 30;
    gGroundSet = kGrass;
    RandomSeed(3);
    ClearMapObjects();
    ClearMapTerrain();
  }
  void TearDown() override {
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
  }

  // Sets the class of the neighbours picked by the mask, bit d standing for StepHex direction d.
  // 0x3F selects all six.
  static void Ring(int x, int y, int id, int sides = 0x3F) {
    for (int d = 0; d < 6; ++d) {
      if (!(sides & (1 << d))) continue;
      int16_t nx, ny;
      StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
      gTerId[nx][ny] = static_cast<int16_t>(id);
    }
  }
  // A tile number packs the file and the frame as file * 250 + frame.
  static int Frame(int tile) { return tile % 250; }
  static int File(int tile) { return tile / 250; }
};

TEST_F(MapTablesTest, TerrainClassTableFollowsTheFamilies) {
  struct Case {
    int family, level, id;
  };
  // Levels 0 to 3 of family 1 are ids 1 to 4. Level 4 jumps to 57 and level 15 to 68, so the
  // higher levels of a family sit in a block of their own.
  const Case cases[] = {{1, 0, 1},    {1, 3, 4},     {1, 4, 57},    {1, 15, 68},  {36, 4, 129},
                        {32, 15, 152}, {9, 1, 169},  {55, 15, 198}, {31, 2, 200}, {399, 7, 406},
                        {40, 3, 43},  {534, 15, 549}};
  for (const Case& c : cases) EXPECT_EQ(ClassAtLevel(c.family, c.level), c.id) << c.family << "/" << c.level;
  EXPECT_EQ(+gTerrainClass[57].shapeFile, 1);
  EXPECT_EQ(+gTerrainClass[57].family, 1);
  EXPECT_EQ(+gTerrainClass[57].level, 4);
  EXPECT_EQ(+gTerrainClass[9].family, -1) << "field families stand alone at level 0";
  EXPECT_EQ(+gTerrainClass[170].family, 9);
  EXPECT_EQ(+gTerrainClass[415].frameCount, 40);
  EXPECT_EQ(+gTerrainClass[416].frameCount, 30);
  EXPECT_EQ(+gTerrainClass[283].shapeFile, 54);
  EXPECT_EQ(+gTerrainClass[46].level, 46);
  EXPECT_EQ(+gTerrainClass[11].edgePriority, -1);
  // Every class names a tile file of the data set.
  for (int id = 0; id < kTerrainClassCount; ++id) {
    EXPECT_GE(+gTerrainClass[id].shapeFile, 0) << id;
    EXPECT_LE(+gTerrainClass[id].shapeFile, 96) << id;
  }
}

TEST_F(MapTablesTest, ClearMapTerrainLeavesPlainGroundAndAPlainBorder) {
  // Samples every 13th column and 7th row across the whole storage, inside and outside the 40 x 30
  // map. Every sample is plain grass with no river, smoke or flags. Only the ring on the map's own
  // border takes the border class's tile file.
  for (int x = 0; x < kMapColumns; x += 13) {
    for (int y = 0; y < kMapRows; y += 7) {
      EXPECT_EQ(gTerId[x][y], kGrass);
      EXPECT_EQ(gRiver[x][y], -1);
      EXPECT_EQ(gSmoke[x][y], -1);
      EXPECT_EQ(+gBlock[x][y].flags, 0u);
      const bool border = x == 0 || y == 0 || x == gMaxX - 1 || y == gMaxY - 1;
      const bool inMap = x < gMaxX && y < gMaxY;
      const int file = File(gTerrain[x][y]);
      EXPECT_EQ(file, border && inMap ? gTerrainClass[kBorderClass].shapeFile : 0) << x << "," << y;
      // Random base frames are 31 or higher, above the edge piece frames 1 to 30 that the tests
      // below expect.
      EXPECT_GE(Frame(gTerrain[x][y]), 31);
    }
  }
  // Clearing the terrain flags the mini-map for redraw.
  EXPECT_EQ(gMiniMapDirty, 1);
}

TEST_F(MapTablesTest, ClearMapTerrainKeepsUnitsAndRemovesOtherObjects) {
  gUnitCount = 1;
  gUnit[0].inUse = 1;
  PlaceObject(0, 5, 5);
  PlaceObject(LOC_WRECKS, 6, 6);
  PlaceObject(LOC_MAP_OBJECTS + 10, 7, 7);
  ClearMapTerrain();
  // Unit slots keep their places, while the wreck and map-object slots are emptied.
  EXPECT_EQ(+gLoc[0].x, 5);
  EXPECT_EQ(+gLoc[LOC_WRECKS].x, -1);
  EXPECT_EQ(+gLoc[LOC_MAP_OBJECTS + 10].x, -1);
}

TEST_F(MapTablesTest, BorderFollowsItsInnerNeighbourAndCarriesNoOverlays) {
  gTerId[1][10] = kWheat;
  gTerId[2][10] = kCrops;
  gTerId[20][1] = kWater;
  gRoad[0][10] = 500;
  gRoad[20][0] = 500;
  gTerrain[45][10] = 1234;  // outside the 40 x 30 map
  ResetMapBorder();
  // The border at column 0 copies the class of column 1 (wheat), not column 2. The top border
  // likewise copies row 1. Road pieces on the border are dropped.
  EXPECT_EQ(gTerId[0][10], kWheat);
  EXPECT_EQ(gTerId[20][0], kWater);
  EXPECT_EQ(gRoad[0][10], -1);
  EXPECT_EQ(gRoad[20][0], -1);
  EXPECT_EQ(gTerrain[45][10], 1234) << "storage beyond the map is left alone";
  // No border hex carries an edge. The crops at 2,10 still take an edge from the wheat next to
  // them, whose edge priority is higher (98 against 95).
  for (int y = 0; y < gMaxY; ++y) EXPECT_EQ(+gEdge[0][y].count, 0);
  EXPECT_GT(+gEdge[2][10].count, 0) << "crops take the wheat's edge inside the map";
}

TEST_F(MapTablesTest, AHexSurroundedByAHigherTerrainGetsTheWholePiece) {
  Ring(10, 10, kCrops);
  BuildEdgeOverlays();
  const EdgeRecord& e = gEdge[10][10];
  ASSERT_EQ(+e.count, 1);
  EXPECT_EQ(File(e.tiles[0]), +gTerrainClass[kCrops].shapeFile);
  // With all six sides of a higher terrain, a single piece of frame 30 covers the hex.
  EXPECT_EQ(Frame(e.tiles[0]), 30);
}

TEST_F(MapTablesTest, LargerPiecesAreLaidFirst) {
  Ring(10, 10, kCrops, (1 << 0) | (1 << 1) | (1 << 3));
  BuildEdgeOverlays();
  const EdgeRecord& e = gEdge[10][10];
  ASSERT_EQ(+e.count, 2);
  // Sides 0 and 1 touch, so they share one piece, frame 11, which goes in before the lone side 3,
  // frame 1.
  EXPECT_EQ(Frame(e.tiles[0]), 11) << "sides 0 and 1";
  EXPECT_EQ(Frame(e.tiles[1]), 1) << "side 3";
}

TEST_F(MapTablesTest, NeighbourTerrainsComeInIncreasingKeyOrder) {
  Ring(10, 10, kWheat, 1 << 0);
  Ring(10, 10, kCrops, 1 << 3);
  BuildEdgeOverlays();
  const EdgeRecord& e = gEdge[10][10];
  ASSERT_EQ(+e.count, 2);
  // The crops piece comes first even though crops lie on side 3 and wheat on side 0. The order
  // follows the terrain, not the side.
  EXPECT_EQ(File(e.tiles[0]), +gTerrainClass[kCrops].shapeFile);
  EXPECT_EQ(File(e.tiles[1]), +gTerrainClass[kWheat].shapeFile);
}

TEST_F(MapTablesTest, AHigherNeighbourMakesASlope) {
  Ring(10, 10, ClassAtLevel(1, 3), 1 << 0);
  gBlock[20][20].height = -1;
  gTerId[20][20] = kWater;
  Ring(20, 20, ClassAtLevel(5, 4), 1 << 3);
  BuildEdgeOverlays();
  // Grass with a level-3 neighbour rises to height 25 and is marked as a slope. Water next to a
  // higher level is also marked as a slope, but keeps its height of -1.
  EXPECT_EQ(+gBlock[10][10].height, 25);
  EXPECT_TRUE(gBlock[10][10].flags & HEX_SLOPE);
  EXPECT_EQ(+gBlock[20][20].height, -1) << "water keeps its height";
  EXPECT_TRUE(gBlock[20][20].flags & HEX_SLOPE);
  // Same level, same family: the piece comes from the family's level-0 class.
  Ring(30, 20, ClassAtLevel(5, 0), 1 << 0);
  BuildEdgeOverlays();
  EXPECT_EQ(File(gEdge[30][20].tiles[0]), +gTerrainClass[5].shapeFile);
}

// A saved map holds the edge layer whole, so its bytes must follow from the
// map alone: slots past the count and hexes outside the map hold zeros,
// whatever the map before had there.
TEST_F(MapTablesTest, EdgeRecordsHoldNothingBeyondTheMapAndTheirCount) {
  auto unusedSlotsClear = [](int x, int y) {
    const EdgeRecord e = gEdge[x][y];
    for (int k = e.count; k < kEdgeTilesPerHex; ++k)
      if (e.tiles[k] != 0) return false;
    return true;
  };
  // Three crops sides plus one wheat side give 3 pieces. When grass then replaces sides 3 and 4,
  // one piece is left, and the two slots used before must now hold zeros.
  Ring(10, 10, kCrops, (1 << 0) | (1 << 1) | (1 << 3));
  Ring(10, 10, kWheat, 1 << 4);
  BuildEdgeOverlays();
  ASSERT_EQ(+gEdge[10][10].count, 3);
  Ring(10, 10, kGrass, (1 << 3) | (1 << 4));
  BuildEdgeOverlays();
  EXPECT_EQ(+gEdge[10][10].count, 1);
  EXPECT_TRUE(unusedSlotsClear(10, 10));

  // A full-size map with edges everywhere, then a smaller one.
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) gTerId[x][y] = static_cast<int16_t>((x + 2 * y) % 3 ? kGrass : kCrops);
  BuildEdgeOverlays();
  int edged = 0;
  for (int x = 50; x < 150; ++x) edged += gEdge[x][100].count > 0;
  ASSERT_GT(edged, 0);
  gMaxX = 40;
  gMaxY = 30;
  // After shrinking to 40 x 30 and rebuilding, the edges left from the big map must be gone
  // outside the new map and on its border.
  ClearMapTerrain();
  Ring(10, 10, kCrops);
  BuildEdgeOverlays();
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) {
      ASSERT_TRUE(unusedSlotsClear(x, y)) << x << "," << y;
      const bool border = x == 0 || y == 0 || x == gMaxX - 1 || y == gMaxY - 1;
      if (border || x >= gMaxX || y >= gMaxY) {
        ASSERT_EQ(+gEdge[x][y].count, 0) << x << "," << y;
      }
    }
  EXPECT_EQ(+gEdge[10][10].count, 1);
}

TEST_F(MapTablesTest, ClassIdsFromAMapFileOutsideTheTableLayNoOverlays) {
  gTerId[10][10] = 600;
  gTerId[12][10] = -3;
  Ring(12, 10, kCrops);
  gTerId[11][10] = 30000;
  // Ids 600, -3 and 30000 all lie outside the class table. Hex 12,10 has a full ring of crops, yet
  // lays nothing because its own id is out of range. Neighbours of bad ids lay nothing either.
  BuildEdgeOverlays();
  EXPECT_EQ(+gEdge[10][10].count, 0);
  EXPECT_EQ(+gEdge[12][10].count, 0);
  EXPECT_EQ(+gEdge[11][10].count, 0);
}

TEST_F(MapTablesTest, LinePieceTiles) {
  gScenario.season = 1;
  // In season 1, stream piece 150 is file 6 frame 4, piece 140 is frame 7, and piece 100 has no
  // tile (-1).
  EXPECT_EQ(StreamPieceTile(150), 6 * 250 + 4);
  EXPECT_EQ(StreamPieceTile(140), 6 * 250 + 7);
  EXPECT_EQ(StreamPieceTile(100), -1);
  gScenario.season = 2;
  gScenario.month = 2;
  EXPECT_EQ(File(StreamPieceTile(150)), 77) << "frozen";
  gWideRiver = 1;
  EXPECT_EQ(File(StreamPieceTile(150)), 6);
  gWideRiver = 0;
  // Month 3 of season 2 is back on file 6, and so is a wide river in month 2.
  gScenario.month = 3;
  EXPECT_EQ(File(StreamPieceTile(150)), 6);
  EXPECT_EQ(RoutePieceTile(945), 24 * 250 + 9);
  EXPECT_EQ(File(HedgerowPieceTile(147)), 51);
  // The season also picks the hedgerow and trench files and colour 9 of the first text set: 10 in
  // season 0, 14 in season 2.
  gScenario.season = 0;
  EXPECT_EQ(File(HedgerowPieceTile(147)), 50);
  EXPECT_EQ(File(TrenchPieceTile(147)), 54);
  EXPECT_EQ(gTextColours[0][9], 10);
  gScenario.season = 2;
  EXPECT_EQ(File(TrenchPieceTile(147)), 53);
  EXPECT_EQ(gTextColours[0][9], 14);
}

TEST_F(MapTablesTest, MapLabelNumbersIndexTheTextTableOnlyWithinIt) {
  std::snprintf(gMapText[99], kMapTextLength, "%s", "Bridge");
  // Label 99 reads its gMapText entry, while 0, 100 and 255 give null.
  EXPECT_STREQ(MapLabelText(99), "Bridge");
  EXPECT_EQ(MapLabelText(0), nullptr);
  EXPECT_EQ(MapLabelText(100), nullptr);
  EXPECT_EQ(MapLabelText(255), nullptr);
}

}  // namespace
