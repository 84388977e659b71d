// A fixture map drawn through the headless screen harness: the generated
// terrain tiles and icons copied into a throw-away game folder (zoomed tiles
// are built there on demand), the real palette, a pool and the resource
// cache, and a 64 x 72 map with fields, a hill, woods, a river, a road,
// houses and units of both sides.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "world/class_tables.h"
#include "ui/colour_cycle.h"
#include "runtime/data_paths.h"
#include "world/edge_overlays.h"
#include "ui/line_pieces.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "formats/icon_table.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"
#include "tests/support/pool_cache.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/map_resources.h"

namespace maptest {

namespace fs = std::filesystem;

constexpr int kMapWidth = 64;
constexpr int kMapHeight = 72;
constexpr int kTankClass = 12;      // tracked
constexpr int kInfantryClass = 1;   // on foot
constexpr int kAircraftClass = 50;  // light aircraft

inline bool HaveSampleData() {
  return fs::exists(testenv::SampleDataDir() / "game data" / "graphics" / "ter00z4.shp");
}

class MapFixture : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  fs::path previous;
  std::unique_ptr<screentest::ScreenHarness> harness;

  void SetUp() override {
    if (!HaveSampleData()) GTEST_SKIP() << "sample data not generated";
    fs::create_directories(dir.path() / "game data" / "pictures" / "interface");
    fs::copy(testenv::SampleDataDir() / "game data" / "graphics", dir.path() / "game data" / "graphics",
             fs::copy_options::recursive);
    fs::copy_file(testenv::SampleDataDir() / "game data" / "pictures" / "interface" / "palette.lbm",
                  dir.path() / "game data" / "pictures" / "interface" / "palette.lbm");
    previous = fs::current_path();
    fs::current_path(dir.path());
    harness = std::make_unique<screentest::ScreenHarness>();
    ASSERT_NO_FATAL_FAILURE(testenv::StartPoolAndCache(60000000));
    LoadPalette();
    for (int i = 0; i < 256; ++i) gShadeColours[i] = static_cast<uint8_t>(i >= 16 && i <= 127 ? i + 112 : i);
    std::memset(gShadowColours, 83, sizeof gShadowColours);
    gFont2 = harness->font();
    gScrollSensitivity = 12;
    gScrollWait = 500;
    gUnitMoveDelay = 50;
    std::memset(gPref, 0, sizeof gPref);
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(gUnit, 0, sizeof gUnit);
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.groundType = 2;
    for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
    gUnitCount = 0;
    gRevealAll = 0;
    gCurrentSide = 0;
    gViewSide = 0;
    gGameMode = 2;
    gSmokeDisplay = 0;
    gShowMapLabels = 1;
    gMiniMapDisabled = 0;
    gAirRunActive = 0;
    ClearMapObjects();
    ResetMapState();
    ResetViewSelection();
    BuildFixtureMap();
  }

  void TearDown() override {
    if (!harness) return;
    testenv::StopPoolAndCache();
    gTerrainSource = nullptr;
    gFont2 = nullptr;
    harness.reset();
    fs::current_path(previous);
  }

  // The map pane's pixels.
  std::vector<uint8_t> MapPixels() const {
    std::vector<uint8_t> out;
    for (int y = gPaneRect[0][1]; y < gPaneRect[0][3]; ++y)
      for (int x = gPaneRect[0][0]; x < gPaneRect[0][2]; ++x)
        out.push_back(static_cast<uint8_t>(harness->PixelAt(x, y)));
    return out;
  }

  // The view at the zoom level centred on the hex, the cursor on it.
  static void ViewAt(int zoom, int x, int y) {
    SetZoomLevel(zoom);
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    CentreViewOn(x, y, 1, 0);
  }

  static void LoadPalette() {
    void* palette = LoadImageFile("Game Data/Pictures/Interface/palette.lbm", ImageKind::Picture, nullptr);
    ASSERT_NE(palette, nullptr);
    VfxGetPictureColours(palette, gPalette);
    PoolFree(palette);
    ApplyPalette();
  }

  static void SetClass(int x, int y, int id, int16_t height = 0) {
    gTerId[x][y] = static_cast<int16_t>(id);
    gTerrain[x][y] = RandomBaseTile(id);
    gBlock[x][y].height = height;
  }

  // The map the tests draw. Everything lies well inside the border.
  static void BuildFixtureMap() {
    RandomSeed(7);
    gMaxX = kMapWidth;
    gMaxY = kMapHeight;
    gGroundSet = 1;
    ClearMapTerrain();
    // A field of crops and one of wheat: higher edge priority than grass.
    for (int x = 8; x < 16; ++x)
      for (int y = 8; y < 14; ++y) {
        SetClass(x, y, x < 12 ? 9 : 55, 1);
        gBlock[x][y].flags = HEX_FIELD;
      }
    // A hill two levels up.
    for (int x = 40; x < 48; ++x)
      for (int y = 20; y < 30; ++y) {
        const bool top = x > 41 && x < 46 && y > 22 && y < 27;
        SetClass(x, y, ClassAtLevel(1, top ? 2 : 1), top ? 20 : 10);
      }
    // Woods on the ground.
    for (int x = 20; x < 28; ++x)
      for (int y = 30; y < 38; ++y) {
        if ((x + y) % 5 == 0) continue;
        gField[x][y] = static_cast<int16_t>(9 * 250 + 31 + (x * 7 + y) % 18);
        gBlock[x][y].flags |= HEX_TREES;
        gBlock[x][y].obstacle = 8;
      }
    // A river across row 40, with a stone bridge where the road crosses.
    for (int x = 1; x < kMapWidth - 1; ++x) {
      gRiver[x][40] = StreamPieceTile(133);
      gBlock[x][40].flags |= HEX_STREAM;
      gBlock[x][40].height = -2;
    }
    // A road down column 32: zigzag pieces joining the north-east and
    // south-east neighbours on even rows, north-west and south-west on odd.
    for (int y = 1; y < kMapHeight - 1; ++y) {
      gRoad[32][y] = RoutePieceTile(y % 2 == 0 ? 944 : 945);
      gBlock[32][y].flags |= HEX_ROAD;
    }
    gBlock[32][40].flags |= HEX_WOOD_BRIDGE;
    // A village east of the road.
    for (int k = 0; k < 6; ++k) {
      const int x = 34 + k % 3, y = 44 + k / 3 * 2;
      gPaved[x][y] = static_cast<int16_t>(29 * 250 + k * 7);
      gBlock[x][y].flags |= HEX_WOODEN_BUILDING;
    }
    std::snprintf(gMapText[1], kMapTextLength, "%s", "Hill 20");
    gBlock[44][24].label = 1;
    BuildEdgeOverlays();
  }

  // A live unit of the side on hex x, y with its icon sprites.
  static int AddUnit(int side, int unitClass, int kind, int x, int y, int16_t facing = 0) {
    const int u = gUnitCount++;
    UnitRecord& r = gUnit[u];
    r.inUse = 1;
    r.side = static_cast<uint8_t>(side);
    r.unitClass = static_cast<uint8_t>(unitClass);
    r.status = STATUS_READY;
    r.carriedBy = -1;
    r.hullBearing = facing;
    r.turretBearing = facing;
    r.formation = static_cast<uint16_t>(side * 200);
    MapObject& o = gLoc[u];
    o.side = static_cast<int16_t>(side);
    o.hidden = 0;
    o.icon = gIconShapes[IconNumber(kind, side)][0];
    o.turretIcon = gIconShapes[IconNumber(kind, side)][1];
    PlaceObject(static_cast<int16_t>(u), static_cast<int16_t>(x), static_cast<int16_t>(y));
    MapObject& flag = gLoc[LOC_UNIT_FLAGS + u];
    flag.icon = static_cast<int16_t>(9700 + 1 + side);  // small flags by nation
    flag.turretIcon = -1;
    flag.facing = 5;
    return u;
  }

  // Screen position of a map pixel of the view.
  static int ScreenX(int px) { return gPaneRect[0][0] + px; }
  static int ScreenY(int py) { return gPaneRect[0][1] + py; }

  // Screen point that ScreenToHex measures a hex from (the cell's pixel plus
  // half a column step on both axes).
  static void HexPickPoint(int x, int y, int* sx, int* sy) {
    int px, py;
    ViewCellToPixel(x - gViewLeft, y - gViewTop, &px, &py);
    const int half = CurrentViewGeometry().column >> 1;
    *sx = ScreenX(px + half);
    *sy = ScreenY(py + half);
  }
};

}  // namespace maptest
