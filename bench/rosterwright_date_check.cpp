// The formation date check over a file built to make it work hardest: 999
// formations of ten slots, each alive from 1949 to 2020 (every one of the
// 864 months tested, no gap to end a formation early), and every class
// available only through the last of its units, behind a queue of X3 units
// the scan must pass over. The check must stay within two seconds; the
// reference is one plain sweep over every formation slot and month.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/recording_reporter.h"
#include "formats/oob.h"
#include "rosterwright/checks.h"

namespace {

constexpr double kLimitSeconds = 2.0;
constexpr int kClasses = 10;

std::unique_ptr<OobFileData> PathologicalFile() {
  auto d = std::make_unique<OobFileData>();
  for (int n = 1; n <= 999; ++n) {
    OobUnitRecord& u = d->units[n];
    std::snprintf(u.name, sizeof u.name, "Unit %d", n);
    u.unitClass = static_cast<uint8_t>(n % kClasses);
    u.nation = 7;
    u.firstYear = 49;
    u.firstMonth = 1;
    u.lastYear = 120;
    u.lastMonth = 12;
    // All but the last unit of a class carry an X3 radio code.
    u.radio = n + kClasses > 999 ? 50 : 53;
  }
  for (int f = 1; f <= 999; ++f) {
    OobFormationRecord& r = d->formations[f];
    std::snprintf(r.name, sizeof r.name, "Formation %d", f);
    r.nation = 7;
    r.type = 2;
    r.fromYear = 49;
    r.fromMonth = 1;
    r.toYear = 120;
    r.toMonth = 12;
    for (int s = 0; s < kOobFormationSlots; ++s)
      r.slots[s] = static_cast<uint16_t>(1 + (f + s) % 999);
  }
  return d;
}

void BM_SlotMonthSweepReference(benchmark::State& state) {
  const auto d = PathologicalFile();
  for (auto _ : state) {
    long sum = 0;
    for (int f = 1; f <= 999; ++f)
      for (int month = 0; month < 864; ++month)
        for (int s = 0; s < kOobFormationSlots; ++s)
          sum += d->units[d->formations[f].slots[s]].unitClass + month;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlotMonthSweepReference)->Unit(benchmark::kMillisecond);

void BM_FormationDateCheck(benchmark::State& state) {
  const auto d = PathologicalFile();
  int pumps = 0;
  const CheckProgress progress{[](const std::string& s) { benchmark::DoNotOptimize(s.size()); },
                               [&pumps] { ++pumps; }};
  for (auto _ : state) {
    const CheckLines lines = FormationDateCheck(*d, progress);
    benchmark::DoNotOptimize(lines.size());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["pumps"] = pumps / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FormationDateCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_SlotMonthSweepReference");
  const double check = reporter.Rate("BM_FormationDateCheck");
  if (reference > 0 && check > 0) {
    const double seconds = 1.0 / check;
    std::printf(
        "formation date check: %.3f s per run (limit %.1f s: %s); reference sweep %.3f s, ratio "
        "%.1f\n",
        seconds, kLimitSeconds, seconds <= kLimitSeconds ? "within" : "OVER", 1.0 / reference,
        reference / check);
  }
  benchmark::Shutdown();
  return 0;
}
