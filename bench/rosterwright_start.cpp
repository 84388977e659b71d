// One start of Rosterwright on the sample data as installed, offscreen: the
// main window made as the program makes it, which reads its settings file
// (its own options and the names of 99 nations and 256 unit classes).
// Figure: the reads of settings files from disk in that start, against a
// limit of one, the editor's own; the start read it 358 times, once for
// every key, before the texts were kept. The start's time is shown beside
// it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/recording_reporter.h"
#include "bench/sample_data.h"
#include "formats/ini_profile.h"
#include "rosterwright/main_window.h"
#include "toolkit_qt/scripted_desktop.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSettingsFiles = 1;  // rosterwright/RWHXM.ini
int gReads = -1;

void BM_RosterwrightStart(benchmark::State& state) {
  const fs::path data = SampleDataBesideBuild();
  if (!fs::exists(data / "rosterwright" / "RWHXM.ini")) {
    state.SkipWithError("no sample data beside the build");
    return;
  }
  toolkit::ScriptedDesktop desktop;
  toolkit::DesktopOverride use(&desktop);
  for (auto _ : state) {
    const int before = IniFileReads();
    auto window = std::make_unique<TSDIAppForm>(QString::fromStdString((data / "rosterwright" / "rosterwright").string()),
                                                QString::fromStdString((data / "rosterwright").string()));
    gReads = IniFileReads() - before;
  }
}
// One start: a second one in the same program would find the text kept.
BENCHMARK(BM_RosterwrightStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  std::printf("one Rosterwright start: %.0f ms; settings file reads: %d against a limit of %d: %s\n",
              reporter.Time("BM_RosterwrightStart/iterations:1/real_time"), gReads, kSettingsFiles,
              gReads <= kSettingsFiles ? "within" : "OVER");
  return gReads <= kSettingsFiles ? 0 : 1;
}
