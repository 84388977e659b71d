// Reading a change's journal of the most steps a change may take, each
// claim with its kept mark (the marks after every claim, as a change of
// many claimed files writes them), against a reference measured in the
// same run: reading the same file line by line. Every program reads the
// journal of each folder at its start while it stays, so the reader must
// cost about what the lines cost, however many steps there are.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/recording_reporter.h"
#include "formats/change_journal.h"

namespace {

// A check value, a split and a look-up of its file for every record cost
// some tens of times the bare line; a reader that searched the steps for
// each kept mark cost thousands of times.
constexpr double kRatioLimit = 50.0;

std::filesystem::path gFolder;

void WriteJournal() {
  std::string claims, kept;
  for (size_t i = 0; i < kMaxJournalSteps; ++i) {
    const std::string name = "U007i" + std::to_string(i) + ".txt";
    claims += JournalRecord({"claim", name, name + ".old", name + ".tmp"});
    kept += JournalKeptRecord(name);
  }
  std::ofstream(gFolder / kChangeJournalName, std::ios::binary)
      << JournalOpening({"The renumbering of campaign 7 to 12", "campaign 7 is as it was", "it is campaign 12", {}})
      << claims << kept;
}

void BM_ReadLinesReference(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(gFolder / kChangeJournalName, std::ios::binary);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) lines += !line.empty();
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadLinesReference)->Unit(benchmark::kMillisecond);

void BM_ReadChangeJournal(benchmark::State& state) {
  for (auto _ : state) {
    ChangeJournal journal;
    std::string why;
    if (ReadChangeJournal(gFolder.string(), &journal, &why) != JournalState::kRead) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(journal.steps.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadChangeJournal)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/hexmarch-journal-bench-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  gFolder = folder;
  WriteJournal();
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Time("BM_ReadLinesReference");
  const double read = reporter.Time("BM_ReadChangeJournal");
  if (reference > 0 && read > 0) {
    std::printf("a journal of %zu claims and kept marks: read in %.1f ms; its lines alone: %.1f ms\n",
                kMaxJournalSteps, read, reference);
    PrintRatio("ratio", read / reference, kRatioLimit);
  }
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
  return 0;
}
