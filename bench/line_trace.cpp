// Line traces between random hex pairs on a full 160 x 200 map, against a
// reference measured in the same run: the hex distance of the same pairs,
// the cheapest geometry call there is. A two-way sight trace between two
// random hexes walks some 300 doubled-coordinate steps, each a few integer
// operations and one hex record read, so it should cost no more than about
// a thousand distance calls; spotting runs it for up to a million pairs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "bench/recording_reporter.h"
#include "world/hexgeom.h"
#include "world/map_data.h"

namespace {

struct Pair {
  int16_t x0, y0, x1, y1;
};

constexpr double kRatioLimit = 1000.0;  // sight trace cost in hex-distance calls

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = [] {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> col(1, kMapColumns - 2), row(1, kMapRows - 2);
    std::vector<Pair> v(4096);
    for (Pair& p : v) {
      p = {static_cast<int16_t>(col(rng)), static_cast<int16_t>(row(rng)),
           static_cast<int16_t>(col(rng)), static_cast<int16_t>(row(rng))};
    }
    return v;
  }();
  return pairs;
}

void PrepareMap() {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  std::mt19937 rng(777);
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      HexRecord& h = gBlock[x][y];
      h.height = static_cast<int16_t>(rng() % 3);
      h.obstacle = rng() % 10 == 0 ? 8 : 0;
      h.sightCost = h.obstacle ? 2 : 0;
      h.smoke = 0;
    }
  }
}

void BM_HexDistanceReference(benchmark::State& state) {
  const auto& pairs = Pairs();
  size_t i = 0;
  for (auto _ : state) {
    const Pair& p = pairs[i++ & 4095];
    benchmark::DoNotOptimize(HexDistance(p.x0, p.y0, p.x1, p.y1));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HexDistanceReference);

void BM_HexLineOfSight(benchmark::State& state) {
  PrepareMap();
  const auto& pairs = Pairs();
  size_t i = 0;
  for (auto _ : state) {
    const Pair& p = pairs[i++ & 4095];
    // A budget no line across the map can spend: every trace runs whole.
    benchmark::DoNotOptimize(HexLineOfSight(p.x0, p.y0, p.x1, p.y1, 12, 12, 30000, false));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HexLineOfSight);

void BM_TraceHexLine(benchmark::State& state) {
  const auto& pairs = Pairs();
  size_t i = 0;
  for (auto _ : state) {
    const Pair& p = pairs[i++ & 4095];
    benchmark::DoNotOptimize(TraceHexLine(p.x0, p.y0, p.x1, p.y1, 0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceHexLine);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_HexDistanceReference");
  const double sight = reporter.Rate("BM_HexLineOfSight");
  const double line = reporter.Rate("BM_TraceHexLine");
  if (reference > 0 && sight > 0) {
    const double ratio = reference / sight;
    std::printf(
        "sight lines (both ways): %.0f calls/s; hex lines: %.0f calls/s; "
        "reference hex distances: %.0f calls/s\n",
        sight, line, reference);
    PrintRatio("ratio", ratio, kRatioLimit);
  }
  benchmark::Shutdown();
  return 0;
}
