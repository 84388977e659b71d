// The orders screen at 1024 by 768 over a busy 160 x 200 map with 500 units
// (250 a side): one whole redraw as the screen's loop draws it after an
// action (map, panel and buttons, mini-map, unit panel and header), and one
// click-to-move of 20 hexes (path, steps, spotting after each step).
// Targets: at most 8 ms a redraw and 5 ms a move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "ai/goal_hexes.h"
#include "battle/line_of_sight.h"
#include "bench/bench_forces.h"
#include "bench/recording_reporter.h"
#include "formats/shape.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "screens/orders_phase.h"
#include "tests/support/battle_state.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/edge_overlays.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/terrain_classes.h"
#include "world/units.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPerSide = 250;
constexpr int kZoom = 4;
constexpr double kRedrawTargetMs = 8.0;
constexpr double kMoveTargetMs = 5.0;
constexpr int kMoverX = 40, kMoverY = 100, kGoalX = 60;

// The mover as the battle was built: every run of the move starts from it.
UnitRecord gMoverAtStart;

std::vector<std::vector<uint8_t>> gImages;

const void* Keep(std::vector<uint8_t> image) {
  gImages.push_back(std::move(image));
  return gImages.back().data();
}

// A frame of the zoom's hex size with textured pixels: base tiles, and
// blobs for the overlay files (trees, houses).
ShapeFrame HexFrame(int seed, bool blob) {
  const uint8_t(*o)[4] = gHexOutline[kZoom];
  const int w = o[0][0] + 1, h = o[1][3] + 1;
  ShapeFrame f;
  f.width = w;
  f.height = h;
  f.pixels.assign(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x - w / 2.0, dy = y - h / 2.0;
      if (blob && std::sqrt(dx * dx + dy * dy) > w * 0.3) continue;
      f.pixels[static_cast<size_t>(y) * w + x] =
          static_cast<uint8_t>(16 + (x * 7 + y * 13 + seed) % 100);
    }
  return f;
}

std::vector<uint8_t> PlainShapes(int count, int w, int h, uint8_t colour) {
  std::vector<ShapeFrame> frames;
  for (int k = 0; k < count; ++k) {
    ShapeFrame f;
    f.width = w;
    f.height = h;
    f.pixels.assign(static_cast<size_t>(w) * h, static_cast<uint8_t>(colour + k % 8));
    frames.push_back(f);
  }
  return EncodeShapeFile(frames, 255);
}

void BuildGraphics() {
  for (int file = 0; file < 97; ++file) {
    std::vector<ShapeFrame> frames;
    const bool overlay = file == 6 || file == 9 || file == 24 || file == 29;
    for (int frame = 0; frame < 36; ++frame) frames.push_back(HexFrame(file * 40 + frame, overlay));
    gTerrainCells[kZoom][file] = const_cast<void*>(Keep(EncodeShapeFile(frames, 255)));
  }
  const void* icons = Keep(PlainShapes(100, 30, 20, 60));
  for (int file = 0; file < kIconFiles; ++file) gIconCells[file] = const_cast<void*>(icons);
  gMenuButtonShapes[0] = Keep(PlainShapes(21, 90, 14, 40));
  // The panel's button shapes and the nation pictures, as files the screen
  // loads by name.
  const fs::path folder = fs::temp_directory_path() / "hexmarch-bench-orders";
  fs::create_directories(folder / "game data" / "graphics");
  for (const char* name : {"newbut.shp", "Icon0095.shp"}) {
    const std::vector<uint8_t> file = PlainShapes(920, 30, 24, 30);
    std::ofstream(folder / "game data" / "graphics" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }
  fs::current_path(folder);
}

void BuildBattle() {
  RandomSeed(11);
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  battletest::ClearForceTables();
  battletest::ResetBattleGlobals();
  battletest::QuietDefaultPreferences();
  gGroundSet = 1;
  ClearMapTerrain();
  for (int x = 1; x < kMapColumns - 1; ++x)
    for (int y = 1; y < kMapRows - 1; ++y) {
      const int r = RandomBelow(100);
      if (r < 20) gTerId[x][y] = 9;
      if (r >= 30 && r < 40) {
        gField[x][y] = static_cast<int16_t>(9 * 250 + 31 + r % 5);
        gBlock[x][y].flags |= HEX_TREES;
      }
      gTerrain[x][y] = RandomBaseTile(gTerId[x][y]);
    }
  BuildEdgeOverlays();
  std::memset(&gScenario, 0, sizeof gScenario);
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveOwner[i] = 2;
  }
  gScenario.visibility = 12;
  gScenario.season = 1;
  gScenario.turn = 5;
  gScenario.gameLength = 20;
  gScenario.homeEdge[1] = 1;
  gGameMode = 1;
  ResetFocusHexes();
  for (int w = 0; w < 8; ++w) {
    WeaponSlot& s = gWeaponSlots[w];
    s.inUse = 1;
    s.weaponClass = static_cast<uint8_t>(1 + w % 6);
    s.warhead = static_cast<uint8_t>(1 + w);
    s.range = static_cast<uint8_t>(10 + 3 * w);
    s.accuracy = 20;
  }
  std::mt19937 rng(2020);
  const uint8_t classes[] = {1, 1, 12, 24, 9, 4, 26, 13};
  for (int side = 0; side < 2; ++side) {
    int16_t f = -1;
    for (int i = 0; i < kPerSide; ++i) {
      const int16_t u =
          benchforces::FormationOfTenUnit(side, i, i == 0 && side == 0 ? uint8_t{12} : classes[rng() % 8], &f);
      if (u < 0) break;  // the tables are full
      UnitRecord& r = gUnit[u];
      r.moveClass = gClassMoveKind[r.unitClass];
      r.motorised = r.moveClass != 0;
      std::snprintf(r.name, sizeof r.name, "Unit %d", u);
      r.speed = i == 0 && side == 0 ? uint8_t{90} : uint8_t{12};
      r.size = 2;
      r.experience = 60;
      r.vision = 12;
      r.weaponSlot[0] = static_cast<int16_t>(rng() % 8);
      r.weaponActive[0] = 1;
      r.ammo[0][AMMO_HE] = 20;
      r.fireRangeLimit = 10;
      gLoc[u].icon = static_cast<int16_t>(2000 + u % 50);
      // Side 0 around the mover, side 1 a screen further east: both in the
      // view and within sight of each other's edges.
      const int x =
          side == 0 ? 30 + static_cast<int>(rng() % 25) : 70 + static_cast<int>(rng() % 25);
      const int y = 85 + static_cast<int>(rng() % 30);
      PlaceObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
  }
  // The mover's row is clear ahead of it.
  for (int u = 1; u < gUnitCount; ++u)
    if (gLoc[u].y == kMoverY && gLoc[u].x > kMoverX - 2 && gLoc[u].x <= kGoalX + 1)
      PlaceObject(static_cast<int16_t>(u), gLoc[u].x, static_cast<int16_t>(kMoverY + 3));
  PlaceObject(0, kMoverX, kMoverY);
  // The moves are measured without reaction fire: its dice would make one
  // run unlike the next.
  gReactionFire = [](int16_t, int16_t) -> int16_t { return 0; };
  for (int u = 0; u < gUnitCount; ++u) UpdateSpotting(u, SPOT_REFRESH, 1);
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  SalConfig config;
  config.headless = true;
  config.virtualClock = true;
  SalConfigure(config);
  PoolCreate(16 * 1000 * 1000);
  gRequestedWidth = kWidth;
  gRequestedHeight = kHeight;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  gLiveDisplay = 0;
  for (int i = 0; i < 256; ++i)
    gShadeColours[i] = static_cast<uint8_t>(i >= 16 && i <= 127 ? i + 112 : i);
  std::memset(gShadowColours, 83, sizeof gShadowColours);
  BuildGraphics();
  BuildBattle();
  SetZoomLevel(kZoom);
  CentreViewOn(kMoverX + 10, kMoverY, 0, 0);
  gMoverAtStart = gUnit[0];
}

void BM_OrdersScreenRedraw(benchmark::State& state) {
  SetUpOnce();
  // The map is drawn only for a live display.
  gLiveDisplay = 1;
  for (auto _ : state) {
    DrawOrdersScreen(0, 0);
    benchmark::ClobberMemory();
  }
  int units = 0;
  for (int u = 0; u < kMaxUnits; ++u) units += gUnit[u].inUse;
  state.counters["units"] = units;
  gLiveDisplay = 0;
}
BENCHMARK(BM_OrdersScreenRedraw)->Unit(benchmark::kMillisecond);

// The rules' part of a move: no display, so no drawing between the steps.
void BM_ClickToMove20(benchmark::State& state) {
  SetUpOnce();
  gLiveDisplay = 0;
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gUnit[0] = gMoverAtStart;
    PlaceObject(0, kMoverX, kMoverY);
    state.ResumeTiming();
    moved = MoveUnitAlongPath(0, kGoalX, kMoverY);
    benchmark::ClobberMemory();
  }
  state.counters["hexes"] = gLoc[0].x - kMoverX;
  state.counters["steps"] = moved;
}
BENCHMARK(BM_ClickToMove20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double redraw = reporter.Time("BM_OrdersScreenRedraw");
  const double move = reporter.Time("BM_ClickToMove20");
  if (redraw > 0)
    PrintRatio("orders screen redraw at 1024x768, 500 units, ms:", redraw, kRedrawTargetMs, 3);
  if (move > 0) PrintRatio("click-to-move of 20 hexes, ms:", move, kMoveTargetMs, 3);
  benchmark::Shutdown();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(fs::temp_directory_path() / "hexmarch-bench-orders");
  return 0;
}
