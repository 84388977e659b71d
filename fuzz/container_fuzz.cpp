// Saved-file container reader, every slot kind: any file is either loaded
// with sound recorder channels or refused leaving the channels, the
// preferences, the turn-file settings and the file itself as they were.
//
// The reader is linked on its own; the rest of the game core it calls after
// a load (unit types, command links, map objects, the refusal message
// screen, the recorder's channels, the reaction-fire filters) is stood in
// for below.
//
// fuzz-sources: save/save_container.cpp save/save_blocks.cpp
// fuzz-sources: runtime/memory_pool.cpp runtime/scramble_keys.cpp world/scenario.cpp
// fuzz-sources: world/battle_state.cpp save/loaded_links.cpp
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "world/opfire_table.h"
#include "world/map_objects.h"
#include "runtime/memory_pool.h"
#include "world/preferences.h"
#include "save/recorder.h"
#include "save/save_container.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"
#include "platform/vfx.h"
#include "ui/waits.h"

UnitRecord gUnit[kMaxUnits];
FormationRecord gForm[kMaxFormations];
LeaderRecord gLeader[kMaxUnits];
MapObject gLoc[kMapObjectCount];
int32_t gMaxX, gMaxY;
HexRecord gBlock[kMapColumns][kMapRows];
int16_t gTerrain[kMapColumns][kMapRows], gRiver[kMapColumns][kMapRows],
    gRoad[kMapColumns][kMapRows], gPaved[kMapColumns][kMapRows], gField[kMapColumns][kMapRows],
    gSmoke[kMapColumns][kMapRows], gTerId[kMapColumns][kMapRows];
EdgeRecord gEdge[kMapColumns][kMapRows];
char gMapText[kMapTextCount][kMapTextLength];
uint8_t gMine[kMapColumns][kMapRows], gWire[kMapColumns][kMapRows],
    gMineDetect[kMapColumns][kMapRows], gDragon[kMapColumns][kMapRows];
int16_t gPref[kPrefCount];
RecChannel gRecChannel[kRecChannelCount];
uint8_t* gRecBuffer[kRecChannelCount];
int16_t gCurrentRecChannel = -1;
uint8_t gRecorderAvailable;
VfxPane* gPane[30];
int gCurrentPane;
int16_t gPendingKey;

bool OpenRecChannel(int capacity, int channel, uint8_t active) {
  if (channel < 0 || channel >= kRecChannelCount || capacity <= 0) return false;
  if (gRecChannel[channel].allocated) return true;
  gRecBuffer[channel] = static_cast<uint8_t*>(PoolAllocZeroed(1, capacity));
  if (!gRecBuffer[channel]) return false;
  gRecChannel[channel] = RecChannel{capacity, 0, 0, 0, 1, active};
  return true;
}
void CloseRecChannel(int channel) {
  if (channel < 0 || channel >= kRecChannelCount || !gRecChannel[channel].allocated) return;
  gRecBuffer[channel] = static_cast<uint8_t*>(PoolFree(gRecBuffer[channel]));
  gRecChannel[channel].allocated = gRecChannel[channel].active = 0;
}
const PrefKey* FindPrefKey(int) { return nullptr; }
ExtraBlock gExtraBlock;
void ResetAllOpFireFilters() { std::memset(gExtraBlock.opFire, 0, sizeof gExtraBlock.opFire); }
bool IsValidMapSize(int32_t width, int32_t height) {
  return width >= kMinMapSide && width <= kMapColumns && height >= kMinMapSide && height <= kMapRows;
}
void ReloadUnitTypes(uint8_t, bool) {}
void RepairCommandLinks() {}
void RemoveObject(int16_t n) {
  if (n >= 0 && n < kMapObjectCount) gLoc[n].x = gLoc[n].y = -1;
}
void PrintAt(int, int, const char*, ...) {}
void PresentScreen() {}
void WaitForInput(const char*) {}
void VfxWipePane(const VfxPane*, int) {}
void CopyPbemBlockToSecurity(int) {}

namespace {

// The slot folders are made in the current folder (the fuzzer's build
// folder): the loader names its files from there.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* d :
       {"saved games", "scenarios", "maps", "campaigns", "PBEM Games", "Tournaments"}) {
    if (mkdir(d, 0700) != 0 && errno != EEXIST) std::abort();
  }
  if (!PoolCreate(40 * 1000 * 1000)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  if (size < 1) return 0;
  const int kind = data[0] % 7 + 1;
  const bool ownList = data[0] & 0x10;
  gRecorderAvailable = (data[0] & 0x20) ? 0 : 1;
  const int slot = (data[0] >> 6) + 1;
  char path[kSavePathSize] = "";
  SavePath(path, kind, slot, 2);
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  int32_t list[kChunkListLength];
  ChunkListForKind(kind, list);
  if (ownList) {
    const int32_t small[kChunkListLength] = {48, 49, 50, 33, 2, 30, 41, 47};
    std::memcpy(list, small, sizeof list);
  }
  RecChannel channels[kRecChannelCount];
  std::memcpy(channels, gRecChannel, sizeof channels);
  int16_t pref[kPrefCount];
  std::memcpy(pref, gPref, sizeof pref);
  const EmailRecord email = gEmail;

  if (LoadContainer(kind, slot, 2, list)) {
    for (int c = 0; c < kRecChannelCount; ++c) {
      const RecChannel& r = gRecChannel[c];
      if (!r.allocated) continue;
      if (!gRecBuffer[c] || r.capacity != kRecBufferSize || r.readPos < 0 ||
          r.writePos < r.readPos || r.writePos >= r.capacity)
        std::abort();
    }
  } else {
    if (gContainerError[0] == 0) std::abort();
    if (std::memcmp(channels, gRecChannel, sizeof channels) != 0) std::abort();
    if (std::memcmp(pref, gPref, sizeof pref) != 0) std::abort();
    if (std::memcmp(&email, &gEmail, sizeof email) != 0) std::abort();
    f = std::fopen(path, "rb");
    if (!f) std::abort();
    std::string kept(size, '\0');
    kept.resize(std::fread(kept.data(), 1, kept.size(), f));
    std::fclose(f);
    if (kept.size() != size - 1 || std::memcmp(kept.data(), data + 1, size - 1) != 0) std::abort();
  }
  for (int c = 0; c < kRecChannelCount; ++c) CloseRecChannel(c);
  std::memset(gRecChannel, 0, sizeof gRecChannel);
  std::memset(gEmail.password, 0, sizeof gEmail.password);  // keeps scenarios loadable
  std::remove(path);
  return 0;
}
