// The map's redraws in the headless battle of ./run: the same folder the
// script writes from the sample data, the same input script, the game run
// in this program on the virtual clock, without frames. Figure: the share
// of the map's tiles in view that its redraws drew again, against a limit
// of 40 %; each redraw drew the whole map before (100 %). The redraws, the
// draws their passes made and those drawn again cut to the tiles drawn
// are shown beside it, with the time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/shell.h"
#include "bench/recording_reporter.h"
#include "bench/sample_game.h"
#include "platform/sal.h"
#include "ui/map_draw.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLimitPercent = 40.0;
MapDrawFigures gFigures;
bool gRan = false;

// The folder of the battle as scripts/headless_battle writes it.
bool WriteBattleFolder(const fs::path& build, const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const std::string quiet = " > /dev/null 2>&1";
  const std::string data = "'" + (build / "sampledata" / "hexmarch_sampledata").string() +
                           "' --headless-battle '" + folder.string() + "'" + quiet;
  const std::string battles =
      "'" + (build / "sampledata" / "hexmarch_samplebattles").string() + "' '" + folder.string() + "'" + quiet;
  return std::system(data.c_str()) == 0 && std::system(battles.c_str()) == 0;
}

void BM_BattleRedraws(benchmark::State& state) {
  const fs::path build = benchgame::BuildDir();
  const fs::path folder = fs::temp_directory_path() / ("hexmarch_bench_redraws_" + std::to_string(getpid()));
  const fs::path kept = fs::current_path();
  for (auto _ : state) {
    state.PauseTiming();
    if (!WriteBattleFolder(build, folder)) {
      state.SkipWithError("the battle's folder could not be written");
      break;
    }
    fs::current_path(folder);
    SalConfig config;
    config.headless = true;
    config.virtualClock = true;
    config.inputScript = "headless battle.txt";
    SalConfigure(config);
    const MapDrawFigures before = MapDrawCounts();
    state.ResumeTiming();
    gRan = GameWinMain(nullptr, nullptr, "", 1) == 0;
    state.PauseTiming();
    const MapDrawFigures& after = MapDrawCounts();
    gFigures.redraws = after.redraws - before.redraws;
    gFigures.wholeRedraws = after.wholeRedraws - before.wholeRedraws;
    gFigures.draws = after.draws - before.draws;
    gFigures.drawsMade = after.drawsMade - before.drawsMade;
    gFigures.tiles = after.tiles - before.tiles;
    gFigures.tilesDrawn = after.tilesDrawn - before.tilesDrawn;
    fs::current_path(kept);
    std::error_code ec;
    fs::remove_all(folder, ec);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BattleRedraws)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!gRan || gFigures.redraws == 0) {
    std::printf("the headless battle did not run to its end\n");
    return 1;
  }
  // A redraw that drew every pass at once drew all its tiles.
  const double percent =
      gFigures.tiles > 0 ? 100.0 * static_cast<double>(gFigures.tilesDrawn) / static_cast<double>(gFigures.tiles) : 100.0;
  const bool within = gFigures.wholeRedraws == 0 && percent <= kLimitPercent;
  std::printf(
      "the headless battle, %.1f s: %lld map redraws (%lld drawn whole), %lld draws, %lld drawn again cut to "
      "the tiles drawn\n",
      reporter.Time("BM_BattleRedraws/iterations:1/real_time"), static_cast<long long>(gFigures.redraws),
      static_cast<long long>(gFigures.wholeRedraws), static_cast<long long>(gFigures.draws),
      static_cast<long long>(gFigures.drawsMade));
  std::printf("tiles of the map in view drawn again: %.1f %% against a limit of %.0f %%: %s\n", percent,
              kLimitPercent, within ? "within" : "OVER");
  return within ? 0 : 1;
}
