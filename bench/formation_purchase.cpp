// Buying 400 formations for one side from a full order-of-battle file: 999
// unit types in 40 classes with overlapping service dates (so every class
// choice runs the weighted duel over many candidates) and 999 formations,
// a third of them companies of sub-formations. The side's tables are
// emptied whenever they fill, since a side holds at most 200 formations.
// Each purchase is the expansion and the buy, as the purchase screens and
// the computer opponent do it. The limit is half a second for the 400; the
// reference is 400 plain scans of the file's unit columns, the least an
// expansion must read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_oob.h"
#include "bench/recording_reporter.h"
#include "formats/oob.h"
#include "world/battle_state.h"
#include "world/preferences.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr double kLimitSeconds = 0.5;
constexpr int kPurchases = 400;
constexpr int kNation = 7;

std::filesystem::path gFolder;

void Prepare() {
  gFolder = std::filesystem::temp_directory_path() / "hexmarch_bench_purchase";
  std::filesystem::create_directories(gFolder / "game data" / "oobs");
  std::string error;
  const auto file = benchoob::FullOobFile(kNation, "Purchase benchmark", 400, false);
  if (!WriteOobFile((gFolder / "game data" / "oobs" / OobFileName(kNation)).string(), *file, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
  }
  std::filesystem::current_path(gFolder);
  std::memset(&gScenario, 0, sizeof gScenario);
  gScenario.nation[0] = kNation;
  gScenario.month = 6;
  gScenario.year = 85;
  gScenario.mission[0] = 1;
  gPref[PREF_COUNTRY_EXP] = 1;
  gOobBufferNation = -1;
  RandomSeed(7);
}

void ClearForces() {
  benchoob::ClearPurchasedForces();
  gSpent = 0;
  gAllowed = 65000;
}

void BM_UnitColumnScanReference(benchmark::State& state) {
  Prepare();
  const uint8_t* image = LoadOobFile(kNation);
  for (auto _ : state) benchmark::DoNotOptimize(benchoob::ScanUnitColumns(image, kPurchases));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnitColumnScanReference)->Unit(benchmark::kMillisecond);

void BM_Buy400Formations(benchmark::State& state) {
  Prepare();
  long units = 0;
  for (auto _ : state) {
    ClearForces();
    for (int i = 0; i < kPurchases; ++i) {
      if (CountFormationsOfSide(0) >= kMaxFormationsPerSide - 4 || RecountUnits(0) > 440 || gSpent > 60000) {
        units += RecountUnits(0);
        ClearForces();
      }
      const int f = 1 + (i * 211) % 999;
      ExpandFormationType(f, 0);
      BuyFormation(0, f);
    }
    units += RecountUnits(0);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["units_bought"] = static_cast<double>(units) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Buy400Formations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_UnitColumnScanReference");
  const double buying = reporter.Rate("BM_Buy400Formations");
  if (reference > 0 && buying > 0) {
    const double seconds = 1.0 / buying;
    std::printf("buying 400 formations: %.1f ms (limit %.0f ms: %s); reference scan %.1f ms, ratio %.1f\n",
                seconds * 1000, kLimitSeconds * 1000, seconds <= kLimitSeconds ? "within" : "OVER",
                1000.0 / reference, reference / buying);
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(gFolder);
  benchmark::Shutdown();
  return 0;
}
