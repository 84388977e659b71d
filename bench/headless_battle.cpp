// The whole battle of ./run without a display, frames and all: the same
// script ./run calls (scripts/headless_battle) writes a fresh folder from
// the sample data and plays the sample input script in it, the computer
// against itself from the title menu through set-up, purchases, deployment
// and every turn to the report and EXIT. Limit: 60 s. The length of the
// battle in turns comes from the game's closing lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/recording_reporter.h"
#include "bench/sample_game.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLimitSeconds = 60.0;
int gTurns = -1;
int gFrames = 0;
std::string gLastLines;

bool PlayOnce(const fs::path& build, const fs::path& folder) {
  const fs::path log = folder.string() + ".log";
  // A hang fails the measurement instead of stalling it.
  const std::string command =
      "timeout 300 '" + (fs::path(HEXMARCH_SOURCE_DIR) / "scripts" / "headless_battle").string() +
      "' '" + build.string() + "' '" + folder.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  gLastLines = text.str();
  std::error_code ec;
  fs::remove(log, ec);
  const size_t at = gLastLines.rfind("Battle over after ");
  gTurns = at == std::string::npos ? -1 : std::atoi(gLastLines.c_str() + at + 18);
  gFrames = 0;
  for (const auto& entry : fs::directory_iterator(folder / "frames", ec)) {
    (void)entry;
    ++gFrames;
  }
  return status == 0 && gTurns > 0;
}

void BM_HeadlessBattle(benchmark::State& state) {
  const fs::path build = benchgame::BuildDir();
  const fs::path folder = fs::temp_directory_path() / ("hexmarch_bench_battle_" + std::to_string(getpid()));
  for (auto _ : state) {
    if (!PlayOnce(build, folder)) {
      state.SkipWithError("the headless battle did not run to its end");
      break;
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_HeadlessBattle)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double seconds = reporter.Time("BM_HeadlessBattle/iterations:1/real_time");
  if (gTurns <= 0) {
    std::printf("the headless battle did not run to its end; its output:\n%s\n", gLastLines.c_str());
    return 1;
  }
  std::printf(
      "the headless battle of ./run, %d turns, %d frames: %.1f s against a limit of %.0f s: %s\n",
      gTurns, gFrames, seconds, kLimitSeconds, seconds <= kLimitSeconds ? "within" : "OVER");
  return 0;
}
