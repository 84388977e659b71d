// The copy a resume point takes after each of the player's commands, at
// the largest battle (500 units a side, the whole map and the recorder's
// channels), against the limit a command may cost before the player feels
// it (5 ms) and, for scale, the saved game written in full in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "bench/recording_reporter.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "save/recorder.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr double kLimitMs = 5.0;
constexpr int kUnitsInPlay = 1000;

std::filesystem::path gFolder;
int32_t gList[kChunkListLength];
ContainerCopy gCopy;

void Setup() {
  if (!gFolder.empty()) return;
  PoolCreate(40 * 1000 * 1000);
  gFolder = std::filesystem::temp_directory_path() / ("hexmarch_bench_resume_" + std::to_string(::getpid()));
  std::filesystem::create_directories(gFolder / "saved games");
  std::filesystem::current_path(gFolder);
  std::mt19937 rng(4242);
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  for (int u = 0; u < kUnitsInPlay; ++u) {
    auto* bytes = reinterpret_cast<uint8_t*>(&gUnit[u]);
    for (size_t k = 0; k < sizeof(UnitRecord); ++k) bytes[k] = static_cast<uint8_t>(rng());
    gUnit[u].inUse = 0;
    gLoc[u].x = static_cast<int16_t>(rng() % kMapColumns);
    gLoc[u].y = static_cast<int16_t>(rng() % kMapRows);
  }
  std::memset(gEmail.password, 0, sizeof gEmail.password);
  gRecorderAvailable = 1;
  OpenRecChannel(kRecBufferSize, 0, 1);
  for (int i = 0; i < 4000; ++i) RecordEvent(REC_UNIT, {i % kUnitsInPlay});
  ChunkListForKind(SAVE_GAME, gList);
}

void BM_ResumePointCopy(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    // A command changes a unit between two copies.
    ++gLoc[0].x;
    CopyContainerBlocks(SAVE_GAME, gList, &gCopy);
    benchmark::DoNotOptimize(gCopy.blocks.data());
  }
  size_t bytes = 0;
  for (const ContainerCopy::Block& b : gCopy.blocks) bytes += b.bytes.size();
  state.counters["copied_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ResumePointCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavedGameWritten(benchmark::State& state) {
  Setup();
  for (auto _ : state)
    if (!SaveContainer(SAVE_GAME, 1, 0, gList)) state.SkipWithError(gContainerError);
}
BENCHMARK(BM_SavedGameWritten)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double copy = reporter.Time("BM_ResumePointCopy/real_time");
  const double save = reporter.Time("BM_SavedGameWritten/real_time");
  if (copy > 0 && save > 0) {
    std::printf(
        "resume point at %d units: copy %.2f ms of the %.0f ms a command may cost (the saved game "
        "written: %.2f ms)\n",
        kUnitsInPlay, copy, kLimitMs, save);
    PrintRatio("ratio", copy / kLimitMs, 1.0, 2);
  }
  if (!gFolder.empty()) {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(gFolder);
  }
  benchmark::Shutdown();
  return 0;
}
