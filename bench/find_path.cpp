// One path search with the computer's full budget on a 160 x 200 map of
// mixed terrain, against its limit of 2 ms. Two searches bound the cost:
// one across the map, and one towards a goal ringed by water, which runs
// until a limit of the search (nodes taken or open nodes) stops it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "ai/path_finder.h"
#include "bench/bench_forces.h"
#include "bench/recording_reporter.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr double kSearchLimitMs = 2.0;
constexpr int16_t kTank = 0;
constexpr int16_t kFromX = 3, kFromY = 3;
constexpr int16_t kAcrossX = kMapColumns - 4, kAcrossY = kMapRows - 4;
constexpr int16_t kWalledX = 120, kWalledY = 150;

void PrepareMap() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  std::mt19937 rng(4242);
  const uint32_t grounds[] = {0, 0, 0, HEX_FIELD, HEX_FIELD, HEX_TREES, HEX_ROUGH, HEX_SWAMP,
                              HEX_STREAM, HEX_WOODEN_BUILDING, HEX_SLOPE, HEX_MUD, HEX_HEDGEROW};
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      HexRecord& h = gBlock[x][y];
      std::memset(&h, 0, sizeof h);
      h.flags = grounds[rng() % (sizeof grounds / sizeof grounds[0])];
      gTerrain[x][y] = 1 * 250 + 31;
      gTerId[x][y] = 0;
    }
  }
  // Roads every 20 columns and rows, a river down column 50 with a bridge
  // every 40 rows.
  for (int x = 1; x < kMapColumns - 1; ++x)
    for (int y = 20; y < kMapRows; y += 20) gBlock[x][y].flags = HEX_ROAD;
  for (int y = 1; y < kMapRows - 1; ++y) {
    gBlock[50][y].flags = y % 40 == 0 ? HEX_ROAD | HEX_WOOD_BRIDGE : HEX_WATER;
    gBlock[50][y].height = y % 40 == 0 ? 0 : -2;
  }
  // The walled goal: its six neighbours deep water.
  for (int d = 0; d < 6; ++d) {
    int16_t x = 0, y = 0;
    StepHex(d, 1, kWalledX, kWalledY, &x, &y);
    gBlock[x][y].flags = HEX_WATER;
    gBlock[x][y].height = -2;
  }
  benchforces::LoneTankOnClearMap(kTank, kFromX, kFromY);
  gGameMode = 0;
  gCurrentSide = 0;
  gScenario.season = 1;
}

int16_t gLastAcross = 0;
int16_t gLastWalled = 0;

void BM_FindPathAcrossMap(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    gLastAcross = FindPath(kTank, kPathBudget, kFromX, kFromY, kAcrossX, kAcrossY);
    benchmark::DoNotOptimize(gLastAcross);
  }
}
BENCHMARK(BM_FindPathAcrossMap)->Unit(benchmark::kMillisecond);

void BM_FindPathWalledGoal(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    gLastWalled = FindPath(kTank, kPathBudget, kFromX, kFromY, kWalledX, kWalledY);
    benchmark::DoNotOptimize(gLastWalled);
  }
}
BENCHMARK(BM_FindPathWalledGoal)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Times are reported in the benchmarks' unit, milliseconds.
  const double across = reporter.Time("BM_FindPathAcrossMap");
  const double walled = reporter.Time("BM_FindPathWalledGoal");
  if (across > 0) std::printf("search across the map (result %d): %.3f ms\n", gLastAcross, across);
  if (walled > 0) std::printf("search for a walled-off goal (result %d): %.3f ms\n", gLastWalled, walled);
  const double worst = std::max(across, walled);
  if (worst > 0) {
    std::printf("full-budget FindPath on 160 x 200: %.3f ms against a limit of %.0f ms: %s\n", worst,
                kSearchLimitMs, worst <= kSearchLimitMs ? "within" : "OVER");
  }
  benchmark::Shutdown();
  return 0;
}
