// Whole generated maps of 160 x 200 for a table of battle locations, each
// from a fixed seed: the layers keep their invariants (known terrain
// classes, joined roads, no building on water, heights that agree with the
// water and with their neighbours) and each map is kept as a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "world/hexgeom.h"
#include "platform/png_writer.h"
#include "platform/vfx.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "mapgen/shore_heights.h"
#include "tests/mapgen/line_piece_ends.h"
#include "tests/ui_map/map_fixture.h"
#include "ui/map_resources.h"

namespace maptest {
namespace {

struct LocationCase {
  const char* picture;
  int16_t location;
  uint8_t season, groundType, month;
  int16_t presetWideRiver, presetBeach;
};

const LocationCase kLocations[] = {
    {"generated_desert", 130, 0, 0, 7, 0, 0},
    {"generated_summer_farmland", 0, 1, 2, 6, 0, 0},
    {"generated_jungle", 129, 1, 3, 5, 0, 0},
    {"generated_city", 131, 1, 2, 9, 0, 0},
    {"generated_coast_wide_river", 136, 1, 2, 8, 1, 1},
};
// Winter: frozen streams in January, thawed ones in December, and a beach
// made after January's streams were laid.
const LocationCase kWinterLocations[] = {
    {"generated_winter_forest", 127, 2, 2, 1, 0, 0},
    {"generated_winter_december", 127, 2, 2, 12, 0, 0},
    {"generated_winter_coast", 136, 2, 2, 1, 0, 1},
};

class GeneratedMapTest : public MapFixture {
 protected:
  static void Generate(const LocationCase& c) {
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gEditorMode = 0;
    gCampNum = 0;
    gRandomRiver = 0;
    gWideRiver = gBeach = 0;
    gPresetRiverWidth = 5;  // no prompt
    gPresetWideRiver = c.presetWideRiver;
    gPresetBeach = c.presetBeach;
    gScenario.locationId = c.location;
    gScenario.season = c.season;
    gScenario.groundType = c.groundType;
    gScenario.month = c.month;
    gScenario.year = 44;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 2;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gRailwayChance = 60;
    RandomSeed(2024);
    RegenerateLocationMap(0);
  }

  // The mini-map's off-screen picture holds each hex's colour.
  static bool MiniMapShowsTheMap() {
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y)
        if (VfxReadPixel(gMiniMapBuffer, x, y) != MiniMapColour(x, y)) {
          ADD_FAILURE() << "mini-map pixel " << x << "," << y;
          return false;
        }
    return true;
  }

  static std::filesystem::path SaveMiniMap(const std::string& name) {
    int width = 0, height = 0;
    const uint8_t* pixels = VfxWindowPixels(gMiniMapWindow, &width, &height);
    if (!pixels || width < gMaxX || height < gMaxY) return {};
    std::vector<uint8_t> map(static_cast<size_t>(gMaxX) * gMaxY);
    for (int y = 0; y < gMaxY; ++y)
      std::memcpy(&map[static_cast<size_t>(y) * gMaxX], pixels + static_cast<size_t>(y) * width, gMaxX);
    const std::filesystem::path path = testenv::ArtefactsDir() / name;
    return WriteIndexedPng(path.string(), map.data(), gMaxX, gMaxY, VfxPalette()) ? path : std::filesystem::path();
  }

  // Water, and on a beach map the sand the beach strip cleared of lines.
  static bool WetOrBeach(int x, int y) {
    return gBlock[x][y].height < 0 || (gBlock[x][y].flags & HEX_WATER) ||
           (gBeach == 1 && gTerId[x][y] == BeachClass());
  }

  // Every end of every road, railway and tramline piece must meet a piece
  // of the same kind with the matching end. Lines may run off the map; on
  // water the ends need not meet (bridges come only straight, and the sea
  // and the beach of a beach map cut the roads at the coast), nor in a city
  // square, whose street grid runs through to the square's edge and under
  // its houses. Returns the hexes whose pieces lead nowhere, at most a few.
  static std::string LooseRouteEnds() {
    using mapgentest::Kind;
    std::string loose;
    int count = 0;
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y) {
        if (IsOffMap(x, y) || WetOrBeach(x, y) || gCityArea[x][y]) continue;
        for (Kind k : {Kind::Road, Kind::Paved, Kind::Railway, Kind::Tramline}) {
          const uint8_t ends = mapgentest::HexEnds(k, x, y);
          for (int e = 0; e < 6; ++e) {
            if (!(ends & (1 << e))) continue;
            int16_t nx, ny;
            int needed;
            mapgentest::EndNeighbour(x, y, e, &nx, &ny, &needed);
            if (IsOffMap(nx, ny) || WetOrBeach(nx, ny) || (mapgentest::HexEnds(k, nx, ny) & (1 << needed))) continue;
            if (++count <= 8)
              loose += " " + std::to_string(x) + "," + std::to_string(y) + " end " + std::to_string(e) +
                       " kind " + std::to_string(static_cast<int>(k));
          }
        }
      }
    if (count > 8) loose += " and " + std::to_string(count - 8) + " more";
    return loose;
  }

  static bool IsRoute(int x, int y) {
    return (gBlock[x][y].flags & (HEX_ROAD | HEX_PAVED_ROAD | HEX_RAILWAY | HEX_TRAMLINE |
                                  HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE)) != 0;
  }

  // One generated map: its layers, lines, mouths and houses, and its pictures.
  void CheckMap(const LocationCase& c) {
    SCOPED_TRACE(c.picture);
    Generate(c);
    int roads = 0, water = 0, buildings = 0, levels = 0, mouths = 0;
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y) {
        const HexRecord h = gBlock[x][y];
        const int terrainClass = gTerId[x][y];
        ASSERT_TRUE(IsTerrainClass(terrainClass)) << x << "," << y;
        ASSERT_GE(gTerrain[x][y], 0) << x << "," << y;
        ASSERT_GE(+h.height, -3) << x << "," << y;
        ASSERT_LT(+h.height, 160) << x << "," << y;
        if (terrainClass == 40 && !IsOffMap(x, y)) {
          ++water;
          EXPECT_LT(+h.height, 0) << "water below ground at " << x << "," << y;
        }
        if (terrainClass == 56 || terrainClass == 433) {
          // A stream mouth is drawn from one of the two mouth files.
          ++mouths;
          const int file = gTerrain[x][y] / 250;
          EXPECT_TRUE(file == gTerrainClass[56].shapeFile || file == gTerrainClass[433].shapeFile)
              << "mouth tile " << gTerrain[x][y] << " at " << x << "," << y;
        }
        if (gPaved[x][y] == -2) {
          // Under a house nothing grows.
          EXPECT_EQ(gField[x][y], -1) << "a tree on a house at " << x << "," << y;
          EXPECT_FALSE(h.flags & HEX_TREES) << "a tree on a house at " << x << "," << y;
        }
        if (h.flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) {
          ++buildings;
          // A waterside house may stand in the shore ring (shallows at -1,
          // flagged water), never in the water itself.
          EXPECT_GE(+h.height, -1) << "a building in the water at " << x << "," << y;
          EXPECT_NE(terrainClass, 40) << x << "," << y;
        }
        if (IsOffMap(x, y)) continue;
        if (IsRoute(x, y)) {
          ++roads;
          bool joined = false;
          for (int d = 0; d < 6 && !joined; ++d) {
            int16_t nx, ny;
            StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
            joined = IsOffMap(nx, ny) || IsRoute(nx, ny);
          }
          EXPECT_TRUE(joined) << "a road hex on its own at " << x << "," << y;
        }
        // Dry ground lies at most a few levels above any dry neighbour: the
        // hills climb ring by ring.
        if (h.height >= 0) {
          for (int d = 0; d < 6; ++d) {
            int16_t nx, ny;
            StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
            if (gBlock[nx][ny].height < 0) continue;
            EXPECT_LE(std::abs(gBlock[nx][ny].height - h.height), 60) << x << "," << y;
          }
          levels = std::max(levels, h.height / 10);
        }
      }
    EXPECT_EQ(LooseRouteEnds(), "") << "route pieces that lead nowhere";
    if (c.location == 131) {
      EXPECT_GT(buildings, 200) << "a city";
    }
    if (c.location == 131 || c.location == 0) {
      EXPECT_GT(roads, 100);
    }
    if (c.presetBeach) {
      EXPECT_EQ(gBeach, 1);
      EXPECT_GT(water, 2000) << "the sea";
    }
    if (c.location == 127) {
      EXPECT_GE(levels, 2) << "the forest's hills";
    }
    if (c.season == 2) {
      EXPECT_GT(mouths, 0) << "streams run into the water";
    }

    SetZoomLevel(0);
    CentreViewOn(80, 100, 1, 0);
    const std::filesystem::path frame = harness->SaveFrame(std::string(c.picture) + ".png");
    EXPECT_FALSE(frame.empty());
    // The mini-map's picture is the whole map at one pixel per hex, as the
    // mini-map draws it off screen, not the frame presented last.
    DrawMiniMap(2, 0);
    ASSERT_TRUE(MiniMapShowsTheMap());
    const std::filesystem::path miniMap = SaveMiniMap(std::string(c.picture) + "_minimap.png");
    ASSERT_FALSE(miniMap.empty());
    EXPECT_NE(testenv::FileContents(miniMap), testenv::FileContents(frame));
  }
};

TEST_F(GeneratedMapTest, LocationsMakeSoundMaps) {
  for (const LocationCase& c : kLocations) CheckMap(c);
}

TEST_F(GeneratedMapTest, WinterLocationsMakeSoundMaps) {
  for (const LocationCase& c : kWinterLocations) CheckMap(c);
}

}  // namespace
}  // namespace maptest
