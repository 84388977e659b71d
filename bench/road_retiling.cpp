// Re-tiling every road and railway of a full 160 x 200 map with its road
// network and a city, against a reference measured in the same run: one
// pass over every hex of the map reading the three road layers of its six
// neighbours. Each road hex and each of its road neighbours ask their six
// neighbours for their pieces, and each neighbour's tile is looked up by
// its frame rather than searched for in the piece tables, so the whole
// pass should cost no more than a few such plain neighbour passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/recording_reporter.h"
#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "world/map_data.h"
#include "mapgen/road_network.h"
#include "mapgen/urbanisation.h"

namespace {

constexpr double kRatioLimit = 10.0;  // whole-map re-tiling in plain neighbour passes

void PrepareMap() {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  gGroundSet = 1;
  gScenario.season = 1;
  gScenario.month = 6;
  gScenario.groundType = 2;
  for (int i = 0; i < 21; ++i) {
    gScenario.objectiveX[i] = static_cast<uint8_t>(40 + 4 * i);
    gScenario.objectiveY[i] = static_cast<uint8_t>(50 + 5 * i);
  }
  gRailwayChance = 100;
  gHousePlacementMode = 0;
  RandomSeed(5);
  ClearMapTerrain();
  std::memset(gSectorUse, 0, sizeof gSectorUse);
  LayMainRoads(8);
  LaySecondaryRoads(8);
  LayRailwayLine(8);
  BuildCity(6);
}

void BM_NeighbourPassReference(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    int sum = 0;
    for (int16_t x = 1; x < kMapColumns - 1; ++x)
      for (int16_t y = 1; y < kMapRows - 1; ++y)
        for (int d = 0; d < 6; ++d) {
          int16_t nx, ny;
          StepHex(d, 1, x, y, &nx, &ny);
          sum += gRoad[nx][ny] | gPaved[nx][ny] | gField[nx][ny];
        }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NeighbourPassReference);

void BM_RetilePavedRoads(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    RetilePavedRoads();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RetilePavedRoads);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_NeighbourPassReference");
  const double retile = reporter.Rate("BM_RetilePavedRoads");
  if (reference > 0 && retile > 0) {
    const double ratio = reference / retile;
    std::printf("road re-tiling: %.0f maps/s; reference neighbour passes: %.0f calls/s\n", retile, reference);
    PrintRatio("ratio", ratio, kRatioLimit);
  }
  benchmark::Shutdown();
  return 0;
}
