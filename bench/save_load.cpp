// Saving and loading a full saved game through the container, against a
// reference measured in the same run: zlib at level 1 deflating the same
// table bytes into a file and inflating them back. The run-length code is
// meant to cost no more than the fastest zlib level (ratio at most 1); it
// also prints how large each file came out.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/recording_reporter.h"
#include "world/map_objects.h"
#include "runtime/memory_pool.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

// The saved game's save plus load time, divided by zlib level 1's write plus read time, must stay
// at or under this.
constexpr double kRatioLimit = 1.0;
constexpr int kUnitsInPlay = 400;

// Stays empty until Setup has run, which makes it the guard that lets the four benchmarks share
// one folder and one prepared game; main removes it at the end.
std::filesystem::path gFolder;
// Every bound save block's bytes laid end to end, so the zlib reference packs the same data the
// container saves.
std::vector<uint8_t> gTableBytes;
int32_t gList[kChunkListLength];

// A battle in progress: a varied 160 x 200 map, 400 units with their map
// objects and leaders, sparse spotting, and a recorded turn.
void PrepareGame() {
  std::mt19937 rng(4242);
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      // The map is in blocks of 16 columns by 20 rows cycling through four bases; x=20, y=45 gives
      // (1+2)%4=3, so 750+31 plus 0 to 3, i.e. 781 to 784.
      gTerrain[x][y] = static_cast<int16_t>(250 * ((x / 16 + y / 20) % 4) + 31 + rng() % 4);
      gTerId[x][y] = static_cast<int16_t>((x / 16 + y / 20) % 4);
      gRiver[x][y] = gRoad[x][y] = gPaved[x][y] = gSmoke[x][y] = -1;
      // About one hex in nine gets a field of 500 to 505. The generator is seeded, so the order of
      // these rng() calls fixes the map from run to run.
      gField[x][y] = rng() % 9 == 0 ? static_cast<int16_t>(500 + rng() % 6) : -1;
      // Row 100 carries a road across the whole width.
      if (y == 100) gRoad[x][y] = static_cast<int16_t>(300 + rng() % 3);
      HexRecord& h = gBlock[x][y];
      h.height = static_cast<int16_t>((x / 10 + y / 25) % 5);
      h.obstacle = gField[x][y] >= 0 ? 6 : 0;
      h.sightCost = h.obstacle ? 2 : 0;
      h.flags = gField[x][y] >= 0 ? HEX_TREES : HEX_CLEAR;
      gEdge[x][y].count = 0;
    }
  }
  // Filling with 0xFF makes every int16 field of gLoc -1, including the entries past the 400 units
  // set below.
  std::memset(gLoc, 0xFF, sizeof gLoc);
  for (int u = 0; u < kUnitsInPlay; ++u) {
    auto* bytes = reinterpret_cast<uint8_t*>(&gUnit[u]);
    for (size_t k = 0; k < sizeof(UnitRecord); ++k)
      bytes[k] = k % 3 ? static_cast<uint8_t>(rng()) : 0;
    gUnit[u].inUse = 0;  // no unit types to reload: only the container is measured
    auto* leader = reinterpret_cast<uint8_t*>(&gLeader[u]);
    for (size_t k = 0; k < sizeof(LeaderRecord); ++k) leader[k] = static_cast<uint8_t>(rng() % 32);
    gLoc[u].x = static_cast<int16_t>(rng() % kMapColumns);
    gLoc[u].y = static_cast<int16_t>(rng() % kMapRows);
    gLoc[u].icon = static_cast<int16_t>(rng() % 300);
    // Only every seventh spotting entry (v = 0, 7, … 399) is set, to 0 or 1.
    for (int v = 0; v < kUnitsInPlay; v += 7) gLosList[u][v] = static_cast<uint8_t>(rng() % 2);
  }
  std::memset(gEmail.password, 0, sizeof gEmail.password);

  gRecorderAvailable = 1;
  OpenRecChannel(kRecBufferSize, 0, 1);
  // 2000 rounds of three events put 6000 events in the channel.
  for (int i = 0; i < 2000; ++i) {
    RecordEvent(REC_UNIT, {i % kUnitsInPlay});
    RecordEvent(REC_OBJECT, {i % kUnitsInPlay});
    RecordEvent(REC_WAIT, {250});
  }

  BindRecorderBlocks();
  ChunkListForKind(SAVE_GAME, gList);
  gTableBytes.clear();
  // Blocks with no index, no length or no data add nothing to the reference bytes.
  for (int i = 0; i < kChunkListLength; ++i) {
    const int index = SaveBlockIndex(gList[i]);
    if (index < 0) continue;
    const SaveBlockEntry& e = gSaveBlocks[index];
    const int32_t n = SaveBlockLength(e);
    if (n <= 0 || !e.data) continue;
    const auto* p = static_cast<const uint8_t*>(e.data);
    gTableBytes.insert(gTableBytes.end(), p, p + n);
  }
}

void Setup() {
  if (!gFolder.empty()) return;
  PoolCreate(40 * 1000 * 1000);
  gFolder = std::filesystem::temp_directory_path() /
            ("hexmarch_bench_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(gFolder / "saved games");
  // The save files use relative "saved games/..." paths, so they land inside the temporary folder.
  std::filesystem::current_path(gFolder);
  PrepareGame();
}

void BM_SaveGame(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    if (!SaveContainer(SAVE_GAME, 1, 0, gList)) state.SkipWithError(gContainerError);
  }
  // Reports the size of the file the last save left, beside zlib's packed size.
  state.counters["file_bytes"] =
      static_cast<double>(std::filesystem::file_size("saved games/TqSv001.dat"));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGame(benchmark::State& state) {
  Setup();
  // A file is written first, so loading has something to read even when BM_SaveGame was filtered
  // out.
  SaveContainer(SAVE_GAME, 1, 0, gList);
  for (auto _ : state) {
    if (!LoadContainer(SAVE_GAME, 1, 0, gList)) state.SkipWithError(gContainerError);
  }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZlibLevel1Save(benchmark::State& state) {
  Setup();
  // compressBound is zlib's worst-case packed size, so compress2 always has room.
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(gTableBytes.size())));
  uLongf length = 0;
  for (auto _ : state) {
    // Reset on each pass, because compress2 replaces it with the packed length.
    length = static_cast<uLongf>(out.size());
    compress2(out.data(), &length, gTableBytes.data(), static_cast<uLong>(gTableBytes.size()), 1);
    std::FILE* f = std::fopen("saved games/zlib.dat", "wb");
    std::fwrite(out.data(), 1, length, f);
    std::fclose(f);
  }
  state.counters["file_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_ZlibLevel1Save)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZlibLevel1Load(benchmark::State& state) {
  Setup();
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(gTableBytes.size())));
  uLongf length = static_cast<uLongf>(packed.size());
  // Packing and writing happen once, outside the loop, so only the read and inflate are timed, as
  // the container's load is.
  compress2(packed.data(), &length, gTableBytes.data(), static_cast<uLong>(gTableBytes.size()), 1);
  std::vector<uint8_t> back(gTableBytes.size());
  std::FILE* f = std::fopen("saved games/zlib.dat", "wb");
  std::fwrite(packed.data(), 1, length, f);
  std::fclose(f);
  for (auto _ : state) {
    f = std::fopen("saved games/zlib.dat", "rb");
    const size_t got = std::fread(packed.data(), 1, length, f);
    std::fclose(f);
    // uncompress takes the room available and writes back the unpacked length, so it is reset on
    // each pass.
    uLongf size = static_cast<uLongf>(back.size());
    uncompress(back.data(), &size, packed.data(), static_cast<uLong>(got));
    benchmark::DoNotOptimize(back.data());
  }
}
BENCHMARK(BM_ZlibLevel1Load)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // UseRealTime adds "/real_time" to the names the reporter keeps.
  const double save = reporter.Time("BM_SaveGame/real_time");
  const double load = reporter.Time("BM_LoadGame/real_time");
  const double zsave = reporter.Time("BM_ZlibLevel1Save/real_time");
  const double zload = reporter.Time("BM_ZlibLevel1Load/real_time");
  // A time of 0 means that benchmark was filtered out, so the ratio is shown only when all four
  // ran.
  if (save > 0 && load > 0 && zsave > 0 && zload > 0) {
    // Save 3 ms plus load 2 ms against zlib's 4 ms plus 1 ms gives exactly 1.0, which counts as
    // within.
    const double ratio = (save + load) / (zsave + zload);
    std::printf(
        "saved game of %zu table bytes: save %.2f ms, load %.2f ms; zlib level 1: %.2f ms, %.2f "
        "ms\n",
        gTableBytes.size(), save, load, zsave, zload);
    std::printf("ratio %.2f against a limit of %.1f: %s\n", ratio, kRatioLimit,
                ratio <= kRatioLimit ? "within" : "OVER");
  }
  if (!gFolder.empty()) {
    // Leaves the folder before removing it, since it is still the current folder.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(gFolder);
  }
  benchmark::Shutdown();
  return 0;
}
