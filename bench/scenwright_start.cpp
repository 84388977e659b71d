// One start of Scenwright on the sample data, offscreen: the main window
// made as the program makes it, which runs the game's own start-up (its
// settings, its preferences, the nation and class names of the
// order-of-battle editor's settings file). Figure: the reads of settings
// files from disk in that start, against a limit of one for each of the
// three files it asks; the start read them 452 times, once for every key,
// before their texts were kept. The start's time is shown beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "bench/recording_reporter.h"
#include "bench/sample_data.h"
#include "flow/game_resources.h"
#include "formats/ini_profile.h"
#include "scenwright/main_window.h"
#include "toolkit_qt/scripted_desktop.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSettingsFiles = 3;  // VOSKGAME.INI, Game Preferences.ini, RWHXM.ini
int gReads = -1;

// The game folder as the launcher leaves it: the sample data's own files
// of "game data" copied (the start writes its preferences there), its
// folders linked, the editor's settings file and an empty scenario folder.
class GameFolder : public ScratchFolder {
 public:
  GameFolder() : ScratchFolder("hexmarch_bench_scenwright") {
    const fs::path sample = SampleDataBesideBuild();
    std::error_code ec;
    fs::create_directories(path() / "game data", ec);
    for (const auto& entry : fs::directory_iterator(sample / "game data", ec)) {
      const fs::path to = path() / "game data" / entry.path().filename();
      if (entry.is_directory())
        fs::create_directory_symlink(entry.path(), to, ec);
      else
        fs::copy_file(entry.path(), to, ec);
    }
    fs::create_directories(path() / "rosterwright", ec);
    fs::copy_file(sample / "rosterwright" / "RWHXM.ini", path() / "rosterwright" / "RWHXM.ini", ec);
    fs::create_directories(path() / "scenarios", ec);
    ok_ = fs::exists(path() / "game data" / "VOSKGAME.INI") && fs::exists(path() / "rosterwright" / "RWHXM.ini");
    Enter();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

void BM_ScenwrightStart(benchmark::State& state) {
  GameFolder folder;
  if (!folder.ok()) {
    state.SkipWithError("no sample data beside the build");
    return;
  }
  toolkit::ScriptedDesktop desktop;
  toolkit::DesktopOverride use(&desktop);
  for (auto _ : state) {
    const int before = IniFileReads();
    auto window = std::make_unique<TFormScenutilMain>();
    gReads = IniFileReads() - before;
    window.reset();
    ShutdownResources();
  }
}
// One start: a second one in the same program would find the texts kept.
BENCHMARK(BM_ScenwrightStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (gReads < 0) {
    std::printf("the start did not run\n");
    return 1;
  }
  std::printf("one Scenwright start: %.0f ms; settings file reads: %d against a limit of %d: %s\n",
              reporter.Time("BM_ScenwrightStart/iterations:1/real_time"), gReads, kSettingsFiles,
              gReads <= kSettingsFiles ? "within" : "OVER");
  return gReads <= kSettingsFiles ? 0 : 1;
}
