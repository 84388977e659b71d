// What the player waits for when the map view changes: from the zoom key
// (or a jump to a far part of the map) to the map fully drawn and shown, on
// a generated 160 x 200 map at 1024 x 768 with the sample data's tiles, at
// every zoom. Each measured change starts as a fresh game does: no zoomed
// tile built in memory or on disk, so the tiles the new view shows are
// built on the way. Limit: 100 ms at every zoom.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/recording_reporter.h"
#include "bench/sample_game.h"
#include "flow/game_resources.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"

namespace {

constexpr double kLimitMs = 100.0;

bool SetUp(benchmark::State& state) {
  const bool ready = benchgame::SetUpOnce("hexmarch_bench_first_sight", [] {
    InitGameResources();
    gMiniMapDisabled = 0;
    benchgame::GenerateFullMap();
    ResetMapState();
  });
  if (!ready) state.SkipWithError("no sample data (build it first)");
  return ready;
}

// Each iteration: `before` (not timed) with no zoomed tile built, then the
// measured `change`; both get the benchmark's level.
void MeasureFirstSight(benchmark::State& state, void (*before)(int), void (*change)(int)) {
  if (!SetUp(state)) return;
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    benchgame::ForgetZoomedTiles();
    before(level);
    state.ResumeTiming();
    change(level);
  }
}

// The zoom key: from the natural size to the level, centred on the cursor,
// as the orders screen does it.
void BM_ZoomFirstSight(benchmark::State& state) {
  MeasureFirstSight(
      state,
      [](int) {
        SetZoomLevel(4);
        gCursorX = 80;
        gCursorY = 100;
        CentreViewOn(gCursorX, gCursorY, 1, 0);
      },
      [](int level) {
        SetZoomLevel(level);
        CentreViewOn(gCursorX, gCursorY, 1, 0);
        DrawMiniMap(0, 1);
      });
}
BENCHMARK(BM_ZoomFirstSight)->DenseRange(0, kZoomLevels - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A jump at the level (the next unit, a far click on the mini-map): from one
// corner of the map to the other, the far corner never drawn before.
void BM_JumpFirstSight(benchmark::State& state) {
  MeasureFirstSight(
      state,
      [](int level) {
        SetZoomLevel(level);
        CentreViewOn(5, 5, 1, 0);
      },
      [](int) { CentreViewOn(kMapColumns - 6, kMapRows - 6, 1, 0); });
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
      char name[64], line[64];
      std::snprintf(name, sizeof name, "BM_%sFirstSight/%d/iterations:3", what, zoom);
      std::snprintf(line, sizeof line, "%s %s level %d, first sight", what, what[0] == 'Z' ? "to" : "at", zoom);
      benchgame::Verdict(line, reporter.Time(name), kLimitMs, &within);
    }
  }
  std::printf("map first sight: %s the limit at every zoom measured\n", within ? "within" : "OVER");
  benchmark::Shutdown();
  return 0;
}
