// The first save of a new battle over the unfinished one the automatic slot
// holds, in the worst case: every saved-game slot but the last is taken, so
// the search for a free slot to keep the unfinished battle in walks all
// 999. Figure: the folder listings the keeping makes, against a limit of
// four: the saved-games folder listed once for the whole search, once
// again just before the slot found is written (another program may have
// taken the slot since), once as the copy names its new file, which is not
// there yet in any case of its letters, and once in looking for the
// automatic slot's title, which it has none of here. The search listed the
// folder for every name it tried missing before: 1,002 listings. Its time
// is shown beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench/recording_reporter.h"
#include "bench/sample_data.h"
#include "formats/winpath.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "save/recorder.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "screens/auto_save.h"
#include "screens/slot_screens.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace fs = std::filesystem;

namespace {

constexpr int kListingLimit = 4;
int gListings = -1;
int gKeptIn = -1;


// The automatic slot holds a campaign battle under way; every other slot
// but the last holds a title.
bool PrepareSlots() {
  PoolCreate(40 * 1000 * 1000);
  gMaxX = 40;
  gMaxY = 40;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 44;
  gScenario.phase = PHASE_TURN_SIDE0;
  gScenario.campaignStarted = 1;
  gRecorderAvailable = 1;
  OpenRecChannel(kRecBufferSize, 0, 1);
  BindRecorderBlocks();
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  if (!SaveContainer(SAVE_GAME, 0, 0, list)) return false;
  for (int slot = 1; slot < kLastSlot; ++slot) {
    char path[kSavePathSize];
    std::FILE* f = std::fopen(SaveCommentPath(path, slot, 0), "wb");
    if (!f) return false;
    std::fputs("taken", f);
    std::fclose(f);
  }
  return true;
}

void BM_KeepAside(benchmark::State& state) {
  ScratchFolder folder("hexmarch_bench_keep_aside");
  std::error_code ec;
  fs::create_directories(folder.path() / "saved games", ec);
  folder.Enter();
  if (!PrepareSlots()) {
    state.SkipWithError("the slots could not be written");
    return;
  }
  for (auto _ : state) {
    BeginBattleInHand(false);
    const int before = FolderListings();
    std::string why;
    if (!KeepAutoSlotBattleForSaveByHand(&why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    gListings = FolderListings() - before;
    gKeptIn = TakeKeptAsideSlot();
    state.PauseTiming();
    char path[kSavePathSize];
    std::error_code ec;
    fs::remove(SavePath(path, SAVE_GAME, kLastSlot, 0), ec);
    fs::remove(SaveCommentPath(path, kLastSlot, 0), ec);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KeepAside)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (gListings < 0 || gKeptIn != kLastSlot) {
    std::printf("the unfinished battle was not kept in the last slot\n");
    return 1;
  }
  std::printf("keeping the automatic slot's battle aside past %d taken slots: %.2f ms; folder listings: %d "
              "against a limit of %d: %s\n",
              kLastSlot - 1, reporter.Time("BM_KeepAside/real_time"), gListings, kListingLimit,
              gListings <= kListingLimit ? "within" : "OVER");
  return gListings <= kListingLimit ? 0 : 1;
}
