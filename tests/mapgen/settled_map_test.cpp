// Full-size maps built by the road, city, town and house passes, and the
// line builders' lines side by side, drawn from the generated tiles: every
// tile code laid must name a frame the tile files hold, and the views are
// kept as pictures to look at.
#include <gtest/gtest.h>

#include <set>

#include "world/edge_overlays.h"
#include "ui/mini_map.h"
#include "mapgen/building_sites.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "mapgen/road_network.h"
#include "mapgen/shore_heights.h"
#include "mapgen/urbanisation.h"
#include "tests/ui_map/map_fixture.h"
#include "ui/map_resources.h"

namespace maptest {
namespace {

// Setup returns early when the map fixture marks the test skipped; otherwise it fixes trees 4,
// streams 6, paving class 47, a certain railway, no jungle, arid, savannah, beach or wide river,
// and clears the house type and placement state.
class SettledMapTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    if (IsSkipped()) return;
    gEditorMode = 0;
    gHousePlacementMode = 0;
    gLockedHouseType = gLastHouseType = -1;
    gGenTrees = 4;
    gGenStreams = 6;
    gPavingClass = 47;
    gJungle = 0;
    gArid = gSavannah = 0;
    gBeach = gWideRiver = 0;
    gRailwayChance = 100;
  }

  // Reseeds first, so each map's random draws depend only on its seed; then it sizes the map, sets
  // ground set 1, clears the terrain and empties both sector grids.
  static void NewMap(int width, int height, unsigned seed) {
    RandomSeed(seed);
    gMaxX = width;
    gMaxY = height;
    gGroundSet = 1;
    ClearMapTerrain();
    std::memset(gSectorUse, 0, sizeof gSectorUse);
    std::memset(gSectorPlan, 0, sizeof gSectorPlan);
  }

  // Heights are recomputed, then large building sites levelled, then the edge overlays built, as
  // in the painted-map test but without the final terrain pass.
  static void Settle() {
    RecomputeHexHeights();
    LevelLargeBuildingSites();
    BuildEdgeOverlays();
  }

  // Every tile on the map is a frame of a tile file.
  void ExpectEveryTileDrawn(const char* what) {
    // Zoom 4 is set before the tile shapes are looked up. Each code splits into file code / 250
    // and frame code % 250; for example, 34 * 250 + 4 = 8504 is frame 4 of file 34. Negative codes
    // mean an empty layer.
    SetZoomLevel(4);
    std::set<int16_t> missing;
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y)
        for (const TileLayer* layer : {&gTerrain, &gRiver, &gRoad, &gPaved, &gField}) {
          const int16_t code = (*layer)[x][y];
          if (code < 0) continue;
          const void* shape = TerrainTileShape(code / 250);
          if (!shape || code % 250 >= VfxShapeFrameCount(shape)) missing.insert(code);
        }
    // The failure message, with its dereference of begin(), is only built when the check fails,
    // that is, when missing holds a code.
    EXPECT_TRUE(missing.empty()) << what << ": first missing tile " << *missing.begin();
  }

  // A hex counts if it has any bit of the mask, so a stone-or-wooden mask counts hexes with either
  // kind of building.
  static int Count(uint32_t flag) {
    int n = 0;
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y) n += (gBlock[x][y].flags & flag) ? 1 : 0;
    return n;
  }
};

TEST_F(SettledMapTest, ACityOnAFullSizeMap) {
  NewMap(kMapColumns, kMapRows, 21);
  // Objectives 0, 7 and 14 spread the city.
  gScenario.objectiveX[0] = 60, gScenario.objectiveY[0] = 90;
  gScenario.objectiveX[7] = 110, gScenario.objectiveY[7] = 60;
  gScenario.objectiveX[14] = 70, gScenario.objectiveY[14] = 150;
  gGenUrban = 6;
  gUrbanMap = 1;
  gBigCity = 0;
  // A stream for the roads to bridge.
  LayStream(1, 120, 158, 110, -1);
  LayMainRoads(6);
  LaySecondaryRoads(6);
  LayRailwayLine(6);
  // The city and house passes run after every road and railway pass, and Settle runs last.
  BuildCity(6);
  PlaceHouseClusters(6);
  Settle();
  EXPECT_GT(Count(HEX_PAVED_ROAD), 300);
  EXPECT_GT(Count(HEX_RAILWAY), 100);
  EXPECT_GT(Count(HEX_STONE_BUILDING | HEX_WOODEN_BUILDING), 300);
  EXPECT_GT(Count(HEX_CITY_PAVING), 50);
  ExpectEveryTileDrawn("city");

  // The zoom-0 view and the street view are both centred on objective 0, then the mini-map is
  // drawn at zoom 0.
  SetZoomLevel(0);
  CentreViewOn(60, 90, 1, 0);
  EXPECT_FALSE(harness->SaveFrame("settled_city_zoom0.png").empty());
  SetZoomLevel(4);
  CentreViewOn(60, 90, 1, 0);
  EXPECT_FALSE(harness->SaveFrame("settled_city_streets.png").empty());
  SetZoomLevel(0);
  DrawMiniMap(2, 1);
  EXPECT_FALSE(harness->SaveFrame("settled_city_minimap.png").empty());
}

TEST_F(SettledMapTest, ATownOnAFullSizeMap) {
  NewMap(kMapColumns, kMapRows, 22);
  // Objective i sits at 40 + 3i, 60 + 2i; for example, objective 2 is at 46,64.
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = static_cast<uint8_t>(40 + 3 * i);
    gScenario.objectiveY[i] = static_cast<uint8_t>(60 + 2 * i);
  }
  gScenario.mission[0] = 0, gScenario.mission[1] = 3;
  gGenUrban = 5;
  gUrbanMap = 1;
  LayMainRoads(5);
  LaySecondaryRoads(5);
  BuildTown();
  // Urbanisation is raised by 3 after the town is built, and only the house clusters see the
  // higher value.
  gGenUrban = static_cast<int16_t>(gGenUrban + 3);
  PlaceHouseClusters(gGenUrban);
  Settle();
  int cityHexes = 0;
  for (int x = 0; x < gMaxX; ++x)
    for (int y = 0; y < gMaxY; ++y) cityHexes += gCityArea[x][y];
  // The town must cover more than 300 hexes but no more than a 25 by 25 square.
  EXPECT_GT(cityHexes, 300);
  EXPECT_LE(cityHexes, 25 * 25);
  ExpectEveryTileDrawn("town");
  int tx = 0, ty = 0;
  for (int x = 0; x < gMaxX; ++x)
    for (int y = 0; y < gMaxY; ++y)
      if (gCityArea[x][y]) tx = x, ty = y;
  SetZoomLevel(2);
  CentreViewOn(static_cast<int16_t>(tx - 12), static_cast<int16_t>(ty - 12), 1, 0);
  EXPECT_FALSE(harness->SaveFrame("settled_town.png").empty());
}

TEST_F(SettledMapTest, EveryKindOfLine) {
  NewMap(kMapColumns, kMapRows, 23);
  // Editor mode is on and trees are off for this map.
  gEditorMode = 1;
  gGenTrees = 0;
  // A river for the bridges, down column 40.
  for (int x = 40; x < 42; ++x)
    for (int y = 1; y < 80; ++y) {
      gTerId[x][y] = 40;
      gTerrain[x][y] = RandomBaseTile(40);
      gBlock[x][y].height = -3;
      gBlock[x][y].flags = HEX_WATER;
    }
  // Each builder gets its own band of rows; the second road crosses the first, the stream stops at
  // column 38 short of the river, and the hedgerow lies east of it.
  LaySecondaryRoad(20, 6, 60, 8, -1);
  LaySecondaryRoad(30, 2, 32, 20, -1);  // across the first road
  LayPavedRoad(20, 16, 60, 18, -1);
  LayRailway(20, 26, 60, 28, -1);
  LayTramline(20, 36, 60, 38, -1);
  LayStream(20, 46, 38, 56, -1);
  LayHedgerow(44, 46, 60, 58, -1);
  LayTrenchLine(20, 66, 60, 70, -1);
  Settle();
  ExpectEveryTileDrawn("lines");
  SetZoomLevel(0);
  CentreViewOn(40, 38, 1, 0);
  EXPECT_FALSE(harness->SaveFrame("line_builders.png").empty());
}

}  // namespace
}  // namespace maptest
