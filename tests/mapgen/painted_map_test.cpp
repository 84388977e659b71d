// A full-size map painted with every brush, its heights and building sites
// derived and a beach strip laid on its east half, drawn from the generated
// tiles: every tile code on the map must name a frame the tile files hold,
// and the zoom-0 view and the mini-map are kept as pictures to look at.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "world/edge_overlays.h"
#include "ui/line_pieces.h"
#include "ui/mini_map.h"
#include "mapgen/brushes.h"
#include "mapgen/building_sites.h"
#include "mapgen/generator_vars.h"
#include "mapgen/shore_heights.h"
#include "tests/ui_map/map_fixture.h"
#include "ui/map_resources.h"

namespace maptest {
namespace {

using Brush = void (*)(int x, int y);

class PaintedMapTest : public MapFixture {
 protected:
  // Blocks of 6 x 6 hexes, seven to a row, from column 2 and row 2.
  static void PaintBlock(int block, Brush brush) {
    const int x0 = 2 + (block % 7) * 7, y0 = 2 + (block / 7) * 7;
    for (int x = x0; x < x0 + 6; ++x)
      for (int y = y0; y < y0 + 6; ++y) brush(x, y);
  }

  static void PaintMap() {
    RandomSeed(23);
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gGroundSet = 1;
    gGenRough = 40;
    gJungle = 0;
    ClearMapTerrain();
    const Brush brushes[] = {
        PaintRedSand, PaintGreySand, PaintRedEarth, PaintBareEarth, PaintBeachSand, PaintShortGrass,
        PaintShortGrass2, PaintForestFloor, PaintMud, PaintVolcanicSand, PaintImpassable,
        [](int x, int y) { PaintWinterGround(x, y, 153); }, [](int x, int y) { PaintWinterGround(x, y, 214); },
        PaintHighGrass, PaintGrassland, PaintClearTerrain, PaintEarth, PaintMeadow, PaintMarsh,
        [](int x, int y) { PaintField(9, x, y); }, [](int x, int y) { PaintField(55, x, y); },
        [](int x, int y) { PaintField(230, x, y); }, [](int x, int y) { PaintField(301, x, y); },
        [](int x, int y) { PaintField(415, x, y); }, PaintBrickCobbles, PaintStoneCobbles,
        [](int x, int y) { PaintRough(x, y, 366); }, [](int x, int y) { PaintRough(x, y, 5); },
    };
    int block = 0;
    for (Brush b : brushes) PaintBlock(block++, b);
    // A hill of four levels south of the blocks, its top at level 6.
    for (int x = 4; x < 24; ++x)
      for (int y = 32; y < 50; ++y) {
        const int ring = std::min(std::min(x - 4, 23 - x), std::min(y - 32, 49 - y));
        const int levelIndex = std::min(ring / 2, 5);
        PaintHillHex(levelIndex, x, y, 8);
        gBlock[x][y].height = static_cast<int16_t>(10 * (levelIndex + 1));
      }
    PaintHighHillLevel(14, 41, 7);
    // A lake with a stream running into it from the west, and houses on
    // its east bank.
    for (int x = 30; x < 38; ++x)
      for (int y = 36; y < 42; ++y) PaintLake(x, y);
    for (int x = 24; x < 30; ++x) {
      gRiver[x][39] = StreamPieceTile(133);
      gBlock[x][39].flags |= HEX_STREAM;
      gBlock[x][39].height = -2;
    }
    for (int k = 0; k < 4; ++k) gPaved[40 + k][38] = static_cast<int16_t>((k % 2 ? 26 : 29) * 250 + k);
    MakeBeachStrip(1);
    RecomputeHexHeights();
    LevelLargeBuildingSites();
    FinalTerrainPass();
    BuildEdgeOverlays();
  }
};

TEST_F(PaintedMapTest, EveryTileOnThePaintedMapIsDrawn) {
  PaintMap();
  SetZoomLevel(4);
  std::set<int> files;
  std::set<int16_t> missing;
  auto check = [&](int16_t code) {
    if (code < 0) return;
    const void* shape = TerrainTileShape(code / 250);
    if (!shape || code % 250 >= VfxShapeFrameCount(shape))
      missing.insert(code);
    else
      files.insert(code / 250);
  };
  for (int x = 0; x < gMaxX; ++x)
    for (int y = 0; y < gMaxY; ++y) {
      EXPECT_TRUE(IsTerrainClass(gTerId[x][y])) << x << "," << y;
      for (const TileLayer* layer : {&gTerrain, &gRiver, &gRoad, &gPaved, &gField, &gSmoke}) check((*layer)[x][y]);
      const EdgeRecord& e = gEdge[x][y];
      for (int k = 0; k < e.count && k < kEdgeTilesPerHex; ++k) {
        int16_t tile;
        std::memcpy(&tile, reinterpret_cast<const uint8_t*>(&e) + 1 + 2 * k, sizeof tile);
        check(tile);
      }
    }
  EXPECT_TRUE(missing.empty()) << "first missing tile " << *missing.begin();
  EXPECT_GT(files.size(), 30u) << "the brushes laid many kinds of ground";
  EXPECT_TRUE(files.count(34)) << "a stream mouth";
  EXPECT_TRUE(files.count(22)) << "water";

  SetZoomLevel(0);
  gCursorX = 24;
  gCursorY = 30;
  CentreViewOn(24, 30, 1, 0);
  std::vector<uint8_t> pixels;
  for (int y = gPaneRect[0][1]; y < gPaneRect[0][3]; ++y)
    for (int x = gPaneRect[0][0]; x < gPaneRect[0][2]; ++x) pixels.push_back(static_cast<uint8_t>(harness->PixelAt(x, y)));
  const std::set<uint8_t> colours(pixels.begin(), pixels.end());
  EXPECT_GT(colours.size(), 40u);
  EXPECT_FALSE(harness->SaveFrame("painted_map_zoom0.png").empty());

  // The lake at natural size: its shore, the stream's mouth, the houses.
  SetZoomLevel(4);
  CentreViewOn(30, 38, 1, 0);
  EXPECT_FALSE(harness->SaveFrame("painted_map_lake.png").empty());

  // The mini-map over the painted blocks, the hill, the lake and the coast.
  SetZoomLevel(0);
  CentreViewOn(50, 40, 1, 0);
  DrawMiniMap(2, 1);
  EXPECT_FALSE(harness->SaveFrame("painted_map_minimap.png").empty());
}

}  // namespace
}  // namespace maptest
