// What the player waits for when the map view changes: from the zoom key
// (or a jump to a far part of the map) to the map fully drawn and shown, on
// a generated 160 x 200 map at 1024 x 768 with the sample data's tiles, at
// every zoom. Each measured change starts as a fresh game does: no zoomed
// tile built in memory or on disk, so the tiles the new view shows are
// built on the way. Limit: 100 ms at every zoom.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/recording_reporter.h"
#include "bench/sample_game.h"
#include "flow/game_resources.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"

namespace {

constexpr double kLimitMs = 100.0;

std::unique_ptr<benchgame::GameFolder> gFolder;

bool SetUpOnce() {
  static int state = 0;
  if (state) return state > 0;
  state = -1;
  gFolder = std::make_unique<benchgame::GameFolder>("hexmarch_bench_first_sight");
  if (!gFolder->ready()) return false;
  benchgame::StartHeadlessScreen();
  InitGameResources();
  gMiniMapDisabled = 0;
  benchgame::GenerateFullMap();
  ResetMapState();
  state = 1;
  return true;
}

// The zoom key: from the natural size to the level, centred on the cursor,
// as the orders screen does it.
void BM_ZoomFirstSight(benchmark::State& state) {
  if (!SetUpOnce()) {
    state.SkipWithError("no sample data (build it first)");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    benchgame::ForgetZoomedTiles();
    SetZoomLevel(4);
    gCursorX = 80;
    gCursorY = 100;
    CentreViewOn(gCursorX, gCursorY, 1, 0);
    state.ResumeTiming();
    SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 1, 0);
    DrawMiniMap(0, 1);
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
    benchgame::ForgetZoomedTiles();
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
  gFolder.reset();
  return 0;
}
