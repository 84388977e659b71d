// What the player waits for when the map view changes: from the zoom key
// (or a jump to a far part of the map) to the map fully drawn and shown, on
// a generated 160 x 200 map at 1024 x 768 with the sample data's tiles, at
// every zoom. Each measured change starts as a fresh game does: no zoomed
// tile built in memory or on disk, so the tiles the new view shows are
// built on the way. Limit: 100 ms at every zoom.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/recording_reporter.h"
#include "flow/game_resources.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "platform/sal.h"
#include "runtime/memory_pool.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/map_data.h"
#include "world/random.h"
#include "world/scenario.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLimitMs = 100.0;

fs::path BuildDir() {
  char exe[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  return fs::path(exe).parent_path().parent_path();
}

fs::path gFolder;

// The sample "game data" copied into a folder of its own: start-up writes
// the preferences, and a tile build may write its file.
bool SetUpOnce() {
  static int state = 0;
  if (state) return state > 0;
  state = -1;
  const fs::path data = BuildDir() / "data" / "game data";
  if (!fs::exists(data)) return false;
  gFolder = fs::temp_directory_path() / ("hexmarch_bench_first_sight_" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(gFolder, ec);
  fs::create_directories(gFolder, ec);
  fs::copy(data, gFolder / "game data", fs::copy_options::recursive, ec);
  if (ec) return false;
  fs::current_path(gFolder);

  SalConfig config;
  config.headless = true;
  SalConfigure(config);
  SalStartup(nullptr, "bench", 0, nullptr);
  gFullScreenAreaWidth = 1920;
  gFullScreenAreaHeight = 1080;
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  gScreenWidth = 1024;
  gScreenHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  InitGameResources();
  gMiniMapDisabled = 0;

  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  // A city: the most kinds of tile on one map.
  gScenario.locationId = 131;
  gScenario.season = 1;
  gScenario.groundType = 2;
  gScenario.month = 9;
  gScenario.year = 44;
  gPresetRiverWidth = 4;
  RandomSeed(7);
  RegenerateLocationMap(0);
  ResetMapState();
  state = 1;
  return true;
}

// Every zoomed tile gone, from memory and from disk.
void ForgetZoomedTiles() {
  for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
    if (zoom == 4) continue;
    for (int tile = 0; tile < kTerrainTiles; ++tile) gTerrainCells[zoom][tile] = PoolFree(gTerrainCells[zoom][tile]);
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(gFolder / "game data" / "graphics", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 11 && (name[0] == 'T' || name[0] == 't') && name[5] == 'z' && name[6] != '4')
      fs::remove(entry.path(), ec);
  }
}

// The zoom key: from the natural size to the level, centred on the cursor.
void BM_ZoomFirstSight(benchmark::State& state) {
  if (!SetUpOnce()) {
    state.SkipWithError("no sample data (build it first)");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ForgetZoomedTiles();
    SetZoomLevel(4);
    gCursorX = 80;
    gCursorY = 100;
    CentreViewOn(gCursorX, gCursorY, 1, 0);
    state.ResumeTiming();
    SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 1, 0);
  }
}
BENCHMARK(BM_ZoomFirstSight)->DenseRange(0, kZoomLevels - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A jump at the level (the next unit, a far click on the mini-map): from one
// corner of the map to the other, the far corner never drawn before.
void BM_JumpFirstSight(benchmark::State& state) {
  if (!SetUpOnce()) {
    state.SkipWithError("no sample data (build it first)");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ForgetZoomedTiles();
    SetZoomLevel(level);
    CentreViewOn(5, 5, 1, 0);
    state.ResumeTiming();
    CentreViewOn(kMapColumns - 6, kMapRows - 6, 1, 0);
  }
}
BENCHMARK(BM_JumpFirstSight)->DenseRange(0, kZoomLevels - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool within = true;
  for (const char* what : {"Zoom", "Jump"}) {
    for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
      char name[64];
      std::snprintf(name, sizeof name, "BM_%sFirstSight/%d/iterations:3", what, zoom);
      const double ms = reporter.Time(name);
      if (ms <= 0) continue;
      within = within && ms <= kLimitMs;
      std::printf("%s %s level %d, first sight, 160x200 at 1024x768: %.1f ms (limit %.0f ms): %s\n", what,
                  what[0] == 'Z' ? "to" : "at", zoom, ms, kLimitMs, ms <= kLimitMs ? "within" : "OVER");
    }
  }
  std::printf("map first sight: %s the limit at every zoom measured\n", within ? "within" : "OVER");
  benchmark::Shutdown();
  std::error_code ec;
  if (!gFolder.empty()) fs::remove_all(gFolder, ec);
  return 0;
}
