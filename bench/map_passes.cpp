// The lake brush on a full 160 x 200 map, against a reference measured in
// the same run: one copy of the whole hex record table. Each lake hex brings
// the derived heights of the whole map back (water depth and shore, then the
// building sites), so a generated lake of a few hundred hexes pays for the
// two passes a few hundred times; each pass reads every hex a few times and
// should cost no more than some tens of whole-table copies.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/hex_table_reference.h"
#include "bench/recording_reporter.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/brushes.h"
#include "world/map_data.h"

namespace {

constexpr double kRatioLimit = 40.0;  // lake hex cost in whole-table copies

void PrepareMap() {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  gGroundSet = 1;
  gScenario.season = 1;
  gScenario.month = 6;
  gScenario.groundType = 2;
  RandomSeed(5);
  ClearMapTerrain();
  // A town's worth of houses, so that the building pass has sites to level.
  for (int x = 20; x < 140; x += 3)
    for (int y = 20; y < 180; y += 4) gPaved[x][y] = static_cast<int16_t>(29 * 250 + (x + y) % 20);
}

void BM_PaintLakeHex(benchmark::State& state) {
  PrepareMap();
  int i = 0;
  for (auto _ : state) {
    PaintLake(60 + i % 20, 90 + (i / 20) % 20);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintLakeHex);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_CopyHexTableReference");
  const double lake = reporter.Rate("BM_PaintLakeHex");
  if (reference > 0 && lake > 0) {
    const double ratio = reference / lake;
    std::printf("lake hexes: %.0f calls/s; reference table copies: %.0f calls/s\n", lake, reference);
    PrintRatio("ratio", ratio, kRatioLimit);
  }
  benchmark::Shutdown();
  return 0;
}
