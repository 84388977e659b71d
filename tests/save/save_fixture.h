// Shared set-up of the save tests: a throw-away game folder with the slot
// folders, a memory pool large enough for the recorder, and helpers that
// fill, snapshot and compare the saved tables.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/opfire_filters.h"
#include "world/map_objects.h"
#include "runtime/memory_pool.h"
#include "world/preferences.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"
#include "world/battle_state.h"
#include "world/terrain_classes.h"
#include "tests/support/test_env.h"

namespace savetest {

inline void EnsurePool() {
  if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
}

inline void CloseAllChannels() {
  for (int c = 0; c < kRecChannelCount; ++c) CloseRecChannel(c);
  std::memset(gRecChannel, 0, sizeof gRecChannel);
  gCurrentRecChannel = -1;
  gReplaying = 0;
}

// Deterministic contents with runs and noise, so that packing has both to
// do; the fixed parts keep what a load rewrites afterwards (flag markers,
// unit positions, formations) in the state the load leaves them.
inline void FillTables(uint8_t seed) {
  for (const SaveBlockEntry& e : gSaveBlocks) {
    if (!e.data || e.size <= 0) continue;
    if (e.identifier == BLOCK_REC_CHANNELS || e.identifier == 41) continue;
    // Byte k is noise in every third run of 37 bytes and the seed
    // elsewhere; the runs are filled whole, since the tables are megabytes
    // and a division per byte made this most of a save test's time.
    auto* p = static_cast<uint8_t*>(e.data);
    for (int32_t run = 0; run * 37 < e.size; ++run) {
      const int32_t begin = run * 37;
      const int32_t end = std::min(begin + 37, e.size);
      if (run % 3 != 0) {
        std::memset(p + begin, seed, static_cast<size_t>(end - begin));
        continue;
      }
      for (int32_t k = begin; k < end; ++k) p[k] = static_cast<uint8_t>(seed + k * 7 + (k >> 9));
    }
  }
  // A load refuses a map size the layers cannot hold.
  gMaxX = 20 + seed % 141;
  gMaxY = 20 + seed % 181;
  for (UnitRecord& u : gUnit) u.inUse = 0;
  for (FormationRecord& f : gForm) f.inUse = 0;
  for (LeaderRecord& l : gLeader) l.inUse = 0;
  gScenario.nation[0] = 12;  // a load refuses a nation without a number
  gScenario.nation[1] = 44;
  gScenario.mission[0] = 0;  // ... and a mission without a meaning
  gScenario.mission[1] = 3;
  std::memset(&gLoc[0], 0xFF, sizeof(MapObject) * kMaxUnits);
  std::memset(&gLoc[LOC_UNIT_FLAGS], 0xFF, sizeof(MapObject) * kMaxUnits);
  std::memset(gEmail.password, 0, sizeof gEmail.password);
  gEmail.playerComputer[0] = gEmail.playerComputer[1] = 0;
  gScenario.turn = 0;
  gScenario.deployMark = 0;
  gScenario.containerFlag = 0;
  std::memset(gFormCon, 0, sizeof gFormCon);
  // A load refuses way points and priority hexes off the map, terrain
  // classes outside their table and more edge tiles than a hex holds: the
  // filled values are kept within them.
  for (auto& formation : gWay)
    for (auto& point : formation) {
      point[0] = static_cast<int16_t>((point[0] & 0x7FFF) % (kMapColumns + 1) - 1);
      point[1] = static_cast<int16_t>((point[1] & 0x7FFF) % (kMapRows + 1) - 1);
    }
  for (auto& side : gPri)
    for (PriorityPoint& p : side) p.used = 0;
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) {
      gTerId[x][y] = static_cast<int16_t>((gTerId[x][y] & 0x7FFF) % kTerrainClassCount);
      EdgeRecord& e = gEdge[x][y];
      e.count = static_cast<uint8_t>(e.count % (kEdgeTilesPerHex + 1));
    }
}

// The bytes of every defined block that has a table, and the channel
// records.
inline std::vector<uint8_t> Snapshot() {
  std::vector<uint8_t> all;
  for (const SaveBlockEntry& e : gSaveBlocks) {
    if (!e.data || e.size <= 0) continue;
    const auto* p = static_cast<const uint8_t*>(e.data);
    all.insert(all.end(), p, p + e.size);
  }
  const auto* r = reinterpret_cast<const uint8_t*>(gRecChannel);
  all.insert(all.end(), r, r + sizeof gRecChannel);
  return all;
}

inline std::vector<uint8_t> BlockBytes(int identifier) {
  const SaveBlockEntry& e = gSaveBlocks[SaveBlockIndex(identifier)];
  const auto* p = static_cast<const uint8_t*>(e.data);
  return std::vector<uint8_t>(p, p + SaveBlockLength(e));
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  return testenv::FileBytes(path);
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A container built by hand.
struct FileBuilder {
  std::vector<uint8_t> bytes;
  explicit FileBuilder(const char* tag = "TQVTS_SAVE_V100", int headerLength = 20) {
    bytes.assign(static_cast<size_t>(headerLength), 0);
    std::memcpy(bytes.data(), tag,
                std::min<size_t>(std::strlen(tag), static_cast<size_t>(headerLength)));
  }
  FileBuilder& Chunk(int32_t id, const std::vector<uint8_t>& payload, uint8_t packed = 0,
                     int32_t stored = -1) {
    const int32_t length = stored >= 0 ? stored : static_cast<int32_t>(payload.size());
    const auto* p = reinterpret_cast<const uint8_t*>(&id);
    bytes.insert(bytes.end(), p, p + 4);
    p = reinterpret_cast<const uint8_t*>(&length);
    bytes.insert(bytes.end(), p, p + 4);
    bytes.push_back(packed);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return *this;
  }
};

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsurePool();
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    for (const char* d :
         {"saved games", "scenarios", "maps", "campaigns", "PBEM Games", "Tournaments"})
      std::filesystem::create_directories(d);
    gRecorderAvailable = 1;
    CloseAllChannels();
  }
  void TearDown() override {
    CloseAllChannels();
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    std::filesystem::current_path(kept_);
  }
  std::filesystem::path Path(int kind, int slot, int second = 0) const {
    char path[kSavePathSize] = "";
    return folder_.path() / SavePath(path, kind, slot, second);
  }
  testenv::TempDir folder_;
  std::filesystem::path kept_;
};

}  // namespace savetest
