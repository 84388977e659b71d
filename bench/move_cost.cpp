// Movement cost and the reachable-hex flood on a full 160 x 200 map of mixed
// terrain, against a reference measured in the same run: one pass over the
// map reading each hex's flag word, the least any whole-map rule can cost.
// MoveCost runs for every neighbour of every node the path finder and the
// flood visit. Each call reads up to seven separate layers (hex record, base
// tile, unit count, obstacle bytes, terrain id) and walks a chain of terrain
// tests that mixed ground keeps mispredicting, so a whole-map pass may cost
// up to 60 flag-word passes. The flood, which the orders screen runs on
// every unit selection, revisits hexes many times over but asks each cost
// once: it should cost no more than four whole-map MoveCost passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "world/hex_occupancy.h"
#include "bench/bench_forces.h"
#include "bench/recording_reporter.h"
#include "world/map_objects.h"
#include "battle/move_cost.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr double kMoveCostLimit = 60.0;  // whole-map MoveCost pass in flag-word passes
constexpr double kFloodLimit = 4.0;      // flood in whole-map MoveCost passes
constexpr int16_t kTank = 0;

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
      if (rng() % 8 == 0) h.flags |= HEX_SLOPE;
      gTerrain[x][y] = 1 * 250 + 31;
      gTerId[x][y] = 0;
    }
  }
  // Roads every 20 columns and rows, a river down column 50.
  for (int x = 1; x < kMapColumns - 1; ++x)
    for (int y = 20; y < kMapRows; y += 20) gBlock[x][y].flags = HEX_ROAD;
  for (int y = 1; y < kMapRows - 1; ++y) gBlock[50][y].flags = HEX_WATER, gBlock[50][y].height = -2;
  benchforces::LoneTankOnClearMap(kTank, 80, 100);
  gGameMode = 2;
  gScenario.season = 1;
  gPref[PREF_MOVE_RADIUS] = 1;
  RebuildHexUnitCount(0);
}

void BM_FlagReadReference(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int x = 1; x < kMapColumns - 1; ++x)
      for (int y = 1; y < kMapRows - 1; ++y) {
        sum += gBlock[x][y].flags;
        benchmark::DoNotOptimize(sum);
      }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlagReadReference);

void BM_MoveCostWholeMap(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    int sum = 0;
    for (int x = 1; x < kMapColumns - 1; ++x)
      for (int y = 1; y < kMapRows - 1; ++y) {
        sum += MoveCost(x, y, kTank, 0);
        benchmark::DoNotOptimize(sum);
      }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveCostWholeMap);

void BM_ReachableHexesTank60(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    ReachableHexes(kTank);
    benchmark::DoNotOptimize(gReachPoints[81][100]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReachableHexesTank60);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double read = reporter.Time("BM_FlagReadReference");
  const double cost = reporter.Time("BM_MoveCostWholeMap");
  const double flood = reporter.Time("BM_ReachableHexesTank60");
  if (read > 0 && cost > 0 && flood > 0) {
    int reached = 0;
    for (const auto& column : gBlock)
      for (const HexRecord& h : column) reached += h.mark == 0;
    std::printf("flag-word pass %.1f us; MoveCost over the map %.1f us; flood (tank, speed 60, %d hexes "
                "reached, depth %d) %.1f us\n",
                read / 1000, cost / 1000, reached, gMoveSteps, flood / 1000);
    const double costRatio = cost / read, floodRatio = flood / cost;
    PrintRatio("MoveCost pass ratio", costRatio, kMoveCostLimit);
    PrintRatio("flood ratio", floodRatio, kFloodLimit, 2);
  }
  benchmark::Shutdown();
  return 0;
}
