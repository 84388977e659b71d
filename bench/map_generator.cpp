// The whole random map generator on a 160 x 200 map for three battle
// locations (summer farmland, a city, a river crossing), each against a
// target of 500 ms per map. The reference is one copy of the whole hex
// record table, measured in the same run, so the ratio shows how many
// table copies a map costs on this machine.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/hex_table_reference.h"
#include "bench/recording_reporter.h"
#include "runtime/memory_pool.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "world/map_data.h"

namespace {

constexpr double kTargetMilliseconds = 500.0;

struct Location {
  const char* name;
  int16_t row;
  uint8_t season, groundType, month;
  int16_t wideRiver;
};
const Location kLocations[] = {
    {"BM_GenerateMap/farmland", 0, 1, 2, 6, 0},
    {"BM_GenerateMap/city", 131, 1, 2, 9, 0},
    {"BM_GenerateMap/river", 136, 1, 2, 8, 1},
};

void BM_GenerateMap(benchmark::State& state) {
  const Location& place = kLocations[state.range(0)];
  uint32_t seed = 1;
  for (auto _ : state) {
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gEditorMode = 0;
    gCampNum = 0;
    gWideRiver = gBeach = 0;
    gPresetRiverWidth = 4;
    gPresetWideRiver = place.wideRiver;
    gScenario.locationId = place.row;
    gScenario.season = place.season;
    gScenario.groundType = place.groundType;
    gScenario.month = place.month;
    gScenario.year = 44;
    RandomSeed(seed++);
    RegenerateLocationMap(0);
    benchmark::DoNotOptimize(gBlock);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateMap)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  PoolCreate(8000000);  // the building sites take their grid from the pool
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_CopyHexTableReference");
  for (int i = 0; i < 3; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "BM_GenerateMap/%d/iterations:10", i);
    const double rate = reporter.Rate(name);
    if (rate <= 0) continue;
    const double ms = 1000.0 / rate;
    std::printf("%s: %.1f ms per map (%.0f table copies); target %.0f ms: %s\n", kLocations[i].name,
                ms, reference > 0 ? reference / rate : 0.0, kTargetMilliseconds,
                ms <= kTargetMilliseconds ? "within" : "OVER");
  }
  benchmark::Shutdown();
  PoolDestroy();
  return 0;
}
