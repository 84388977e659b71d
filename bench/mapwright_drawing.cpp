// Mapwright's MAP EDIT screen on a generated 160 x 200 map at 1024 x 768
// with the sample data's tiles, each measurement starting with no zoomed
// tile built, as in a first run:
// - "Map Loc": from the command (its location number already typed) to the
//   first frame that shows the new map as it stands; the message shown
//   after it is not waited for. Limit 1 s.
// - A zoom button, into every level from the one beside it. Limit 100 ms.
// - Removing all damage from a map with an object on nearly every hex, to
//   the frame that says "Task completed!" (its two seconds on screen not
//   counted). Limit 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/recording_reporter.h"
#include "bench/sample_game.h"
#include "mapwright/edit_commands.h"
#include "mapwright/edit_state.h"
#include "mapwright/selection.h"
#include "mapwright/shell.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/text.h"
#include "world/map_objects.h"

namespace {

using Clock = benchgame::FrameClock::Clock;

constexpr double kMapLocationLimitMs = 1000.0;
constexpr double kZoomLimitMs = 100.0;
constexpr double kClearDamageLimitMs = 1000.0;
constexpr int kEditZoom = 2;  // the edit screen's zoom on entry

benchgame::FrameClock gFrames;

bool SetUp(benchmark::State& state) {
  const bool ready = benchgame::SetUpOnce("hexmarch_bench_mapwright", [] {
    SalSetWindowProc(EditorWindowProc);
    EditorStartupReset();
    SetDisplayBackend(&gFrames);
    benchgame::GenerateFullMap();
    SetZoomLevel(kEditZoom);
    gCursorX = 80;
    gCursorY = 100;
    CentreViewOn(gCursorX, gCursorY, 1, 2);
  });
  if (!ready) state.SkipWithError("no sample data (build it first)");
  return ready;
}

void Type(const char* text) {
  for (const char* c = text; *c; ++c) SalPostMessage(WM_CHAR, static_cast<uint8_t>(*c), 0);
}

void BM_MapLocation(benchmark::State& state) {
  if (!SetUp(state)) return;
  for (auto _ : state) {
    benchgame::ForgetZoomedTiles();
    SetZoomLevel(kEditZoom);
    EditScreenState screen;
    gFrames.Clear();
    Type("136\r");
    const Clock::time_point start = Clock::now();
    RunEditCommand(screen, 347);
    const double seconds = gFrames.SecondsToFinalMap(start);
    if (seconds < 0) {
      state.SkipWithError("the new map was never shown");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_MapLocation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Into the level: zoomed out from the level above it, or into level 5
// from level 4.
void BM_Zoom(benchmark::State& state) {
  if (!SetUp(state)) return;
  const int level = static_cast<int>(state.range(0));
  const int from = level == kZoomLevels - 1 ? level - 1 : level + 1;
  for (auto _ : state) {
    state.PauseTiming();
    benchgame::ForgetZoomedTiles();
    SetZoomLevel(from);
    CentreViewOn(gCursorX, gCursorY, 1, 2);
    EditScreenState screen;
    state.ResumeTiming();
    RunEditCommand(screen, from < level ? 2 : 3);
  }
}
BENCHMARK(BM_Zoom)->DenseRange(0, kZoomLevels - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

Clock::time_point gCompleted;
void NoteCompletion(const VfxPane*, int, int, const uint8_t*, const char* text) {
  if (std::strcmp(text, "Task completed!") == 0) gCompleted = Clock::now();
}

void BM_ClearMapDamage(benchmark::State& state) {
  if (!SetUp(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    uint32_t seed = 99;
    for (int n = 1000; n < kMapObjectCount; ++n) {
      seed = seed * 1103515245u + 12345u;
      gLoc[n].x = static_cast<int16_t>((seed >> 8) % kMapColumns);
      gLoc[n].y = static_cast<int16_t>((seed >> 16) % kMapRows);
      gLoc[n].icon = static_cast<int16_t>(1448 + n % 30);
    }
    gFrames.Clear();
    gCompleted = Clock::time_point{};
    const TextHook kept = gTextHook;
    gTextHook = NoteCompletion;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    ClearMapDamage();
    gTextHook = kept;
    const double seconds = gFrames.SecondsToFrameAfter(start, gCompleted);
    if (gCompleted == Clock::time_point{} || seconds < 0) {
      state.SkipWithError("\"Task completed!\" was never shown");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ClearMapDamage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool within = true;
  using benchgame::Verdict;
  Verdict("Mapwright: Map Loc to the new map drawn", reporter.Time("BM_MapLocation/iterations:3/manual_time"),
          kMapLocationLimitMs, &within);
  for (int level = 0; level < kZoomLevels; ++level) {
    char name[64], what[64];
    std::snprintf(name, sizeof name, "BM_Zoom/%d/iterations:3", level);
    std::snprintf(what, sizeof what, "Mapwright: zoom into level %d, first sight", level);
    Verdict(what, reporter.Time(name), kZoomLimitMs, &within);
  }
  Verdict("Mapwright: removing all damage", reporter.Time("BM_ClearMapDamage/iterations:3/manual_time"), kClearDamageLimitMs,
          &within);
  std::printf("Mapwright drawing: %s the limits measured\n", within ? "within" : "OVER");
  benchmark::Shutdown();
  SetDisplayBackend(nullptr);
  return 0;
}
