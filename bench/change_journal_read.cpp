// Reading a change's journal of the most steps a change may take, each
// claim with its kept mark (the marks after every claim, as a change of
// many claimed files writes them), against a reference: reading the same
// file line by line. Every program reads the journal of each folder at its
// start while it stays, so the reader must cost about what the lines cost,
// however many steps there are.
//
// The figure is the instructions each takes, counted under valgrind's
// callgrind: the two are work of different kinds (the reader builds a
// record of every step, the lines only stream by), which a busy machine
// slows unalike, so their times alone swing too far for a limit. The
// times of both are shown beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/recording_reporter.h"
#include "formats/change_journal.h"

namespace {

// A check value, a split and a look-up of its file for every record cost
// about ten times the bare line's instructions; a reader that searched the
// steps for each kept mark, hundreds of times.
constexpr double kRatioLimit = 50.0;

void WriteJournal(const std::filesystem::path& folder) {
  std::string claims, kept;
  for (size_t i = 0; i < kMaxJournalSteps; ++i) {
    const std::string name = "U007i" + std::to_string(i) + ".txt";
    claims += JournalRecord({"claim", name, name + ".old", name + ".tmp"});
    kept += JournalKeptRecord(name);
  }
  std::ofstream(folder / kChangeJournalName, std::ios::binary)
      << JournalOpening({"The renumbering of campaign 7 to 12", "campaign 7 is as it was", "it is campaign 12", {}})
      << claims << kept;
}

// The reference: the journal's lines, read and counted.
[[gnu::noinline]] size_t ReadJournalLines(const std::filesystem::path& folder) {
  std::ifstream in(folder / kChangeJournalName, std::ios::binary);
  size_t lines = 0;
  for (std::string line; std::getline(in, line);) lines += !line.empty();
  return lines;
}

[[gnu::noinline]] bool ReadJournalWhole(const std::filesystem::path& folder, std::string* why) {
  ChangeJournal journal;
  const bool read = ReadChangeJournal(folder.string(), &journal, why) == JournalState::kRead;
  benchmark::DoNotOptimize(journal.steps.data());
  return read;
}

std::filesystem::path gFolder;

void BM_ReadLinesReference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadJournalLines(gFolder));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadLinesReference)->Unit(benchmark::kMillisecond);

void BM_ReadChangeJournal(benchmark::State& state) {
  for (auto _ : state) {
    std::string why;
    if (!ReadJournalWhole(gFolder, &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadChangeJournal)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Run again under valgrind: one read of the journal in the folder given,
  // the reader's or the reference's, and nothing else.
  if (argc == 3 && (std::strcmp(argv[1], "--read-once") == 0 || std::strcmp(argv[1], "--lines-once") == 0)) {
    std::string why;
    if (std::strcmp(argv[1], "--lines-once") == 0) return ReadJournalLines(argv[2]) > 0 ? 0 : 1;
    return ReadJournalWhole(argv[2], &why) ? 0 : 1;
  }
  char folder[] = "/tmp/hexmarch-journal-bench-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  gFolder = folder;
  WriteJournal(gFolder);
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double referenceMs = reporter.Time("BM_ReadLinesReference");
  const double readMs = reporter.Time("BM_ReadChangeJournal");
  if (referenceMs > 0 && readMs > 0)
    std::printf("a journal of %zu claims and kept marks: read in %.1f ms; its lines alone: %.1f ms\n",
                kMaxJournalSteps, readMs, referenceMs);
  const double reference = InstructionsInside("*ReadJournalLines*", {"--lines-once", gFolder.string()});
  const double read = InstructionsInside("*ReadJournalWhole*", {"--read-once", gFolder.string()});
  if (reference > 0 && read > 0) {
    std::printf("the same: read in %.0f million instructions; its lines alone: %.0f million\n", read / 1e6,
                reference / 1e6);
    PrintRatio("ratio", read / reference, kRatioLimit);
  } else {
    std::printf("the instructions could not be counted: valgrind did not run or printed no count\n");
  }
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
  return 0;
}
