// A batch of Costwright over the shipped order-of-battle set (99 files),
// offscreen: each file loaded, priced and written back. Figure: the values
// the grids' columns were measured for to fit their widths (counted by the
// views' item delegates), against a limit of what fitting the grids to one
// file measures, a value for every cell (14,052): the whole batch measures
// no more. Fitting the columns for every file measured every cell of every
// file, 1.39 million. The batch's time is shown beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/recording_reporter.h"
#include "bench/sample_data.h"
#include "costwright/main_window.h"
#include "toolkit_qt/scripted_desktop.h"

namespace fs = std::filesystem;

namespace {

long gMeasureLimit = 0;
long gMeasured = -1;
long gFilesSeen = 0;

class CountingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    ++count;
    return QStyledItemDelegate::sizeHint(option, index);
  }
  static long count;
};
long CountingDelegate::count = 0;

// The program in a folder of its own beside a copy of the shipped set.
class Folder : public ScratchFolder {
 public:
  Folder() : ScratchFolder("hexmarch_bench_costwright") {
    std::error_code ec;
    fs::create_directories(path() / "oobs", ec);
    for (const auto& entry : fs::directory_iterator(SampleDataBesideBuild() / "game data" / "oobs", ec))
      if (entry.path().extension() == ".obf") {
        fs::copy_file(entry.path(), path() / "oobs" / entry.path().filename(), ec);
        ++gFilesSeen;
      }
  }
};

void BM_CostwrightBatch(benchmark::State& state) {
  Folder folder;
  toolkit::ScriptedDesktop desktop;
  toolkit::DesktopOverride use(&desktop);
  desktop.SetScreenSize({1024, 768});
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<TFormMain>(QString::fromStdString((folder.path() / "costwright").string()));
    for (QTableView* view : window->findChildren<QTableView*>()) view->setItemDelegate(new CountingDelegate(view));
    desktop.AnswerFile(QString::fromStdString((folder.path() / "oobs" / "obat001.obf").string()));
    window->BitBtnLoadOBClick();
    desktop.AnswerMessage(toolkit::kButtonYes);
    CountingDelegate::count = 0;
    state.ResumeTiming();
    window->BitBtnBatchCalcClick();
    gMeasured = CountingDelegate::count;
    gMeasureLimit = 0;
    for (const QTableView* view : window->findChildren<QTableView*>())
      gMeasureLimit += static_cast<long>(view->model()->rowCount()) * view->model()->columnCount();
    if (window->StatusText() != "OOB Batch Calculation - Job Complete") {
      state.SkipWithError("the batch did not complete");
      break;
    }
  }
}
BENCHMARK(BM_CostwrightBatch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (gMeasured < 0) {
    std::printf("the batch did not run\n");
    return 1;
  }
  std::printf("a Costwright batch over %ld files: %.0f ms; values measured to fit the columns: %ld against a "
              "limit of %ld: %s\n",
              gFilesSeen, reporter.Time("BM_CostwrightBatch/iterations:1/real_time"), gMeasured, gMeasureLimit,
              gMeasured <= gMeasureLimit ? "within" : "OVER");
  return gMeasured <= gMeasureLimit ? 0 : 1;
}
