#include "save/save_container.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "world/battle_state.h"
#include "world/opfire_table.h"
#include "world/map_objects.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "save/loaded_links.h"
#include "save/pbem_verify.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "formats/known_files.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "world/map_data.h"

// The later experience blocks follow the older ones at once: a file cut
// short after them still lacks a block every file has, and is refused.
int32_t gDefaultChunks[kChunkListLength] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 60,
                                            61, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                            38, 39, 40, 41, 42, 43, 51, 52, 53, 54, 56, 57, 59};
const int32_t kMapChunks[kChunkListLength] = {2,  3,  4,  5,  6,  7,  8,  16, 17,
                                              20, 28, 29, 38, 39, 47, 48, 54};
const int32_t kCampaignMapChunks[kChunkListLength] = {2,  3,  4,  5,  6,  7,  8,  9,  16,
                                                      17, 20, 28, 29, 38, 39, 46, 47, 52};
uint8_t* gPackBuffer;
char gContainerError[160];

namespace {

constexpr char kContainerTag[kContainerTagLength] = "TQVTS_SAVE_V100";
constexpr int kTagPrefix = 11;  // what the older header shares with the tag
constexpr int kBlockMapWidth = 38, kBlockMapHeight = 39;
constexpr int kBlockUnits = 1, kBlockMapObjects = 17, kBlockLeaders = 34, kBlockForms = 35,
              kBlockScenario = 37;
constexpr int kBlockWayPoints = 18, kBlockFormationControl = 19, kBlockEdges = 28, kBlockTerrainIds = 29,
              kBlockPriority = 40;


bool PasswordSet(const EmailRecord& e, int side) { return e.password[side][0] != 0; }
bool AnyPassword(const EmailRecord& e) { return PasswordSet(e, 0) || PasswordSet(e, 1); }
bool ComputerPlays(const EmailRecord& e) { return e.playerComputer[0] || e.playerComputer[1]; }
// A turn file both players play themselves, protected by the first password.
bool GuardedTurnFile(const EmailRecord& e) { return !ComputerPlays(e) && PasswordSet(e, 0); }

bool Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gContainerError, sizeof gContainerError, format, args);
  va_end(args);
  return false;
}

void CopyList(int32_t* list, const int32_t* chunks) {
  std::memcpy(list, chunks ? chunks : gDefaultChunks, sizeof(int32_t) * kChunkListLength);
}

void ShowSaveRefusal(const char* text) {
  if (gPane[1]) VfxWipePane(gPane[1], 15);
  const int kept = gCurrentPane;
  gCurrentPane = 1;
  PrintAt(16, 8, "%s", text);
  gCurrentPane = kept;
  PresentScreen();
  WaitForInput();
  gPendingKey = 0;
}

enum class Unpacked { kOk, kMalformed, kTooLong };

// Unpacks into at most capacity bytes; says whether the input was cut
// inside a group or held more than fits.
Unpacked Unpack(const uint8_t* src, int32_t length, uint8_t* dst, int32_t capacity,
                int32_t* produced) {
  int32_t in = 0, out = 0;
  Unpacked result = Unpacked::kOk;
  while (in < length) {
    if (out >= capacity) {
      result = Unpacked::kTooLong;
      break;
    }
    const uint8_t control = src[in++];
    if (control >= 128) {
      if (in >= length) {
        result = Unpacked::kMalformed;
        break;
      }
      const uint8_t value = src[in++];
      int32_t count = control - 128;
      if (count > capacity - out) {
        count = capacity - out;
        result = Unpacked::kTooLong;
      }
      std::memset(dst + out, value, static_cast<size_t>(count));
      out += count;
    } else {
      int32_t count = control;
      if (count > length - in) {
        count = length - in;
        result = Unpacked::kMalformed;
      }
      if (count > capacity - out) {
        count = capacity - out;
        result = Unpacked::kTooLong;
      }
      std::memcpy(dst + out, src + in, static_cast<size_t>(count));
      in += count;
      out += count;
    }
    if (result != Unpacked::kOk) break;
  }
  *produced = out;
  return result;
}

long FileLength(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long n = std::ftell(f);
  return std::fseek(f, 0, SEEK_SET) == 0 ? n : -1;
}

uint8_t ScrambleKey(size_t p, unsigned slot) {
  if (p < kContainerTagLength) return static_cast<uint8_t>((p * 29 + 0x5B) % 255 + 1);
  uint8_t key = gScrambleKeys[(slot % 5) * 5 + p % 5];
  const size_t every = 7 + slot % 13;
  if (p % every == 0) key = (p & 1) ? 0xA7 : 0x3C;
  const size_t low = 64 + static_cast<size_t>(slot % 17) * 31;
  const size_t high = low + 16 + key % 32;
  if (p >= low && p < high) key = 0xC5;
  return key;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  if (!ResolvedFileExists(path)) return false;  // a folder of that name is no file
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenResolved(path, "rb"), std::fclose);
  if (!file) return false;
  const long length = FileLength(file.get());
  if (length < 0) return false;
  if (static_cast<size_t>(length) > kLargestDataFile) {
    std::fprintf(stderr, "%s\n", TooLargeLine(ResolvePath(path), kLargestDataFile).c_str());
    return false;
  }
  bytes->resize(static_cast<size_t>(length));
  return std::fread(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
}

// The header's length from a file's first n bytes: the full tag, the
// older header that shares its start, or -1 for neither.
int HeaderLength(const void* head, size_t n) {
  if (n < kContainerTagLength) return -1;
  if (std::memcmp(head, kContainerTag, kContainerTagLength) == 0) return kContainerTagLength;
  if (std::memcmp(head, kContainerTag, kTagPrefix) == 0) return kOldContainerHeaderLength;
  return -1;
}

// Reads a loaded file's bytes in order; every read says whether there was
// enough left.
struct ByteCursor {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  size_t Remaining() const { return bytes.size() - at; }
  bool Take(void* out, size_t n) {
    if (n > Remaining()) return false;
    if (n > 0) std::memcpy(out, bytes.data() + at, n);
    at += n;
    return true;
  }
  const uint8_t* Skip(size_t n) {
    if (n > Remaining()) return nullptr;
    const uint8_t* p = bytes.data() + at;
    at += n;
    return p;
  }
};

// What a load would put in place, block by block, before anything is
// applied.
struct Staging {
  std::vector<uint8_t> data[kSaveBlockCount];
  bool staged[kSaveBlockCount] = {};
  int32_t produced[kSaveBlockCount] = {};  // bytes the file gave, before the zero fill
};

// A 32-bit block as the load would leave it: the file's value when the
// file carries the block, else the table's own.
int32_t StagedInt32(const Staging& s, int identifier, int32_t current) {
  const int index = SaveBlockIndex(identifier);
  if (index < 0 || !s.staged[index] || s.data[index].size() < sizeof current) return current;
  int32_t value;
  std::memcpy(&value, s.data[index].data(), sizeof value);
  return value;
}

int32_t LoadCapacity(int index) {
  const SaveBlockEntry& e = gSaveBlocks[index];
  if (e.identifier == BLOCK_REC_BUFFER0 || e.identifier == BLOCK_REC_BUFFER1) return kRecBufferSize;
  return e.data ? SaveBlockLength(e) : 0;
}

// Staged from zeros: nothing of the running game can show through a block
// the file brings.
uint8_t* StageBlock(Staging& s, int index, int32_t capacity) {
  if (!s.staged[index]) {
    s.data[index].assign(static_cast<size_t>(capacity), 0);
    s.staged[index] = true;
  }
  return s.data[index].data();
}

// Channel records come raw from the file. A record that is not even self-
// consistent marks a damaged file; a sound record whose buffer the file
// does not bring (a map, or a channel that had nothing to save) is closed.
bool CheckRecorderRecords(const RecChannel* records) {
  for (int c = 0; c < kRecChannelCount; ++c) {
    const RecChannel& r = records[c];
    if (!r.allocated) continue;
    if (r.capacity != kRecBufferSize || r.readPos < 0 || r.writePos < r.readPos ||
        r.writePos >= r.capacity)
      return false;
  }
  return true;
}

// The name of a block for a message, without its line feed.
std::string BlockName(int index) {
  const char* name = gSaveBlocks[index].name;
  return std::string(name, std::strcspn(name, "\n"));
}

// A recorder buffer goes with the file when its channel had recorded, as
// the channel records the file carries say, and is saved up to the
// channel's write position; one that brings less would be replayed from
// the zeros that fill its rest. A kind whose list `list` names the buffer
// and whose records say the channel recorded lacks it only when cut short.
// False, with the reason, for the first missing or short buffer.
bool RecorderBuffersWhole(const Staging& s, const RecChannel* records, const int32_t* list) {
  const int32_t identifier[2] = {BLOCK_REC_BUFFER0, BLOCK_REC_BUFFER1};
  for (int c = 0; c < 2; ++c) {
    const int b = SaveBlockIndex(identifier[c]);
    if (b < 0) continue;
    const RecChannel& r = records[c];
    if (!s.staged[b]) {
      if (r.allocated && r.active && r.writePos > 0 && HasChunkId(identifier[c], list))
        return Fail("the file has no block %d (%s)", identifier[c], BlockName(b).c_str());
      continue;
    }
    if (!records[c].allocated) continue;
    if (s.produced[b] < records[c].writePos)
      return Fail("recorder buffer %d holds %d bytes where its channel wrote %d", c, s.produced[b],
                  int32_t{records[c].writePos});
  }
  return true;
}

void RestorePreferences(const int16_t* kept, bool personalOnly) {
  for (int i = 0; i < kPrefCount; ++i) {
    const PrefKey* key = FindPrefKey(i);
    if (personalOnly && key && key->kind == kPrefRule) continue;
    gPref[i] = kept[i];
  }
}

// Everything of a load that touches memory, once the file passed.
bool ApplyStaging(Staging& s, int kind, bool clearPbem) {
  const int channelsIndex = SaveBlockIndex(BLOCK_REC_CHANNELS);
  const int bufferIndex[2] = {SaveBlockIndex(BLOCK_REC_BUFFER0), SaveBlockIndex(BLOCK_REC_BUFFER1)};
  const bool channelsStaged = channelsIndex >= 0 && s.staged[channelsIndex];

  // The buffers of the loaded channels are found before any running channel
  // is closed, so that a load that cannot have them leaves the running
  // recorder as it was: a running buffer of the right size is taken over,
  // any other is taken from the pool first.
  RecChannel records[kRecChannelCount] = {};
  uint8_t* buffers[kRecChannelCount] = {};
  bool kept[kRecChannelCount] = {};
  if (channelsStaged) {
    std::memcpy(records, s.data[channelsIndex].data(), sizeof records);
    for (int c = 0; c < kRecChannelCount; ++c) {
      const bool buffer = c < 2 && bufferIndex[c] >= 0 && s.staged[bufferIndex[c]];
      if (!records[c].allocated || !buffer) continue;
      if (gRecChannel[c].allocated && gRecChannel[c].capacity == kRecBufferSize && gRecBuffer[c]) {
        buffers[c] = gRecBuffer[c];
        kept[c] = true;
        continue;
      }
      buffers[c] = static_cast<uint8_t*>(PoolAllocZeroed(1, kRecBufferSize));
      if (!buffers[c]) {
        for (int t = 0; t < c; ++t)
          if (buffers[t] && !kept[t]) PoolFree(buffers[t]);
        return Fail("no memory for recorder channel %d", c);
      }
    }
  }

  if (gRecorderAvailable || channelsStaged) {
    for (int c = 0; c < kRecChannelCount; ++c) {
      if (kept[c]) continue;
      CloseRecChannel(c);
    }
  }
  if (channelsStaged) {
    for (int c = 0; c < kRecChannelCount; ++c) {
      RecChannel r = records[c];
      r.bufferAddress = 0;
      gRecBuffer[c] = buffers[c];
      if (!buffers[c]) {
        // Closed, as a channel with no buffer is; what else its record
        // says (the size it was opened with) stays as the file holds it.
        r.allocated = 0;
        r.active = 0;
        gRecChannel[c] = r;
        continue;
      }
      std::memcpy(buffers[c], s.data[bufferIndex[c]].data(), kRecBufferSize);
      r.active = r.active ? 1 : 0;
      gRecChannel[c] = r;
    }
  }
  // The channels now hold the file's recordings, or none: no turn of this
  // sitting is being recorded any more, so the next turn's start records
  // afresh, its opening once, where a channel left current by the battle
  // played before would have it appended to the file's recording.
  if (gRecorderAvailable || channelsStaged) gCurrentRecChannel = -1;

  ResetAllOpFireFilters();
  if (clearPbem) std::memset(&gPbemBlock, 0, sizeof gPbemBlock);
  for (int i = 0; i < kSaveBlockCount; ++i) {
    const SaveBlockEntry& e = gSaveBlocks[i];
    if (!s.staged[i] || i == channelsIndex || !e.data) continue;
    if (e.identifier == BLOCK_REC_BUFFER0 || e.identifier == BLOCK_REC_BUFFER1) continue;
    std::memcpy(e.data, s.data[i].data(), s.data[i].size());
  }
  (void)kind;
  return true;
}

void AfterLoad(int kind, const int16_t* keptPref) {
  // The computer's focus hexes belong to the map they were chosen on and
  // are not saved: the loaded battle chooses its own.
  ResetFocusHexes();
  switch (kind) {
    case SAVE_GAME:
    case SAVE_TURN_FILE:
      RestorePreferences(keptPref, !ComputerPlays(gEmail));
      // A saved game's flags stand as the battle left them: placed again
      // here they would differ from the battle saved wherever a unit's
      // flag waits for its next placing.
      ReloadUnitTypes(0, kind != SAVE_GAME);
      break;
    case SAVE_SCENARIO:
      RestorePreferences(keptPref, false);
      ReloadUnitTypes(0);
      RepairCommandLinks();
      std::memset(gFormCon, 0, sizeof gFormCon);
      gScenario.turn = 0;
      gScenario.deployMark = 0;
      break;
    case SAVE_MAP:
      for (int u = 0; u < kMaxUnits; ++u)
        if (!gUnit[u].inUse) RemoveObject(static_cast<int16_t>(u));
      break;
    case SAVE_CAMPAIGN_BATTLE:
      RestorePreferences(keptPref, false);
      ReloadUnitTypes(0);
      std::memset(gFormCon, 0, sizeof gFormCon);
      break;
    default:
      break;
  }
}

// Whether every file of the kind carries the block: the blocks of its list
// that always have bytes to write. The recorder buffers go only when their
// channel recorded something, which the file's own channel records tell
// (RecorderBuffersWhole). Campaign maps come from the campaign tool; of
// them only the layers every map file holds are counted on.
bool AlwaysWritten(int kind, int identifier) {
  if (identifier == BLOCK_REC_BUFFER0 || identifier == BLOCK_REC_BUFFER1) return false;
  int32_t list[kChunkListLength];
  ChunkListForKind(kind == SAVE_CAMPAIGN_MAP ? SAVE_MAP : kind, list);
  if (!HasChunkId(identifier, list)) return false;
  if (kind == SAVE_CAMPAIGN_MAP && !HasChunkId(identifier, kCampaignMapChunks)) return false;
  const int index = SaveBlockIndex(identifier);
  return index >= 0 && gSaveBlocks[index].data && gSaveBlocks[index].size > 0;
}

bool IsLaterExperienceBlock(int identifier) {
  return identifier == BLOCK_LEAD_EXP_HIGH || identifier == BLOCK_UNIT_EXP_HIGH;
}

// A table as the load would leave it: the staged copy when the file brings
// the block, else the table itself.
template <typename T>
const T* StagedTable(const Staging& s, int identifier, const T* current) {
  const int index = SaveBlockIndex(identifier);
  if (index < 0 || !s.staged[index]) return current;
  return reinterpret_cast<const T*>(s.data[index].data());
}

bool Staged(const Staging& s, int identifier) {
  const int index = SaveBlockIndex(identifier);
  return index >= 0 && s.staged[index];
}

// Links are checked whenever the file brings one of the tables they live
// in or point into; a load of other blocks cannot break them. The map and
// computer tables are checked as the file brings them.
bool CheckStagedLinks(const Staging& s) {
  LoadedTables tables{StagedTable(s, kBlockUnits, gUnit), StagedTable(s, kBlockForms, gForm),
                      StagedTable(s, kBlockLeaders, gLeader), StagedTable(s, kBlockMapObjects, gLoc),
                      StagedTable(s, kBlockScenario, &gScenario)};
  bool brings = false;
  for (int identifier : {kBlockUnits, kBlockMapObjects, kBlockLeaders, kBlockForms, kBlockScenario})
    brings = brings || Staged(s, identifier);
  if (!brings) {
    // Nothing of the records: only the tables below are looked at.
    tables.units = nullptr;
  }
  if (Staged(s, kBlockWayPoints)) tables.wayPoints = StagedTable(s, kBlockWayPoints, gWay);
  if (Staged(s, kBlockFormationControl)) tables.formationControl = StagedTable(s, kBlockFormationControl, gFormCon);
  if (Staged(s, kBlockPriority)) tables.priority = StagedTable(s, kBlockPriority, gPri);
  if (Staged(s, kBlockTerrainIds)) tables.terrainIds = StagedTable(s, kBlockTerrainIds, gTerId);
  if (Staged(s, kBlockEdges)) tables.edges = StagedTable(s, kBlockEdges, gEdge);
  char why[120] = "";
  if (CheckLoadedLinks(tables, why, sizeof why)) return true;
  return Fail("%s", why);
}

bool StartsWith(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Whether a file's chunks, after the full tag, are whole as the game writes
// them: known blocks, each within the file, each table's bytes all there.
// Nothing is kept; scratch holds the largest block.
bool ChunksWhole(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* scratch) {
  ByteCursor in{bytes};
  if (!in.Skip(kContainerTagLength)) return false;
  while (in.Remaining() > 0) {
    uint8_t header[kChunkHeaderLength];
    if (!in.Take(header, sizeof header)) return false;
    int32_t identifier, stored;
    std::memcpy(&identifier, header, 4);
    std::memcpy(&stored, header + 4, 4);
    const int index = SaveBlockIndex(identifier);
    if (index < 0 || header[8] > 1 || stored < 0) return false;
    const uint8_t* payload = in.Skip(static_cast<size_t>(stored));
    if (!payload) return false;
    const int32_t capacity = LoadCapacity(index);
    const bool recorderBuffer = identifier == BLOCK_REC_BUFFER0 || identifier == BLOCK_REC_BUFFER1;
    if (capacity <= 0 || recorderBuffer) continue;
    int32_t produced = stored;
    if (header[8] == 1) {
      scratch->resize(static_cast<size_t>(capacity));
      if (Unpack(payload, stored, scratch->data(), capacity, &produced) != Unpacked::kOk) return false;
    }
    if (produced != capacity) return false;
  }
  return true;
}

// Whether a file's first chunk header, after the tag, names a block and a
// length the file of fileSize bytes can hold.
bool FirstChunkFits(const uint8_t* head, size_t fileSize) {
  if (fileSize < kContainerTagLength + kChunkHeaderLength) return false;
  int32_t identifier, stored;
  std::memcpy(&identifier, head + kContainerTagLength, 4);
  std::memcpy(&stored, head + kContainerTagLength + 4, 4);
  const size_t room = fileSize - kContainerTagLength - kChunkHeaderLength;
  return SaveBlockIndex(identifier) >= 0 && head[kContainerTagLength + 8] <= 1 && stored >= 0 &&
         static_cast<size_t>(stored) <= room;
}

// Every slot number a slot list offers.
constexpr int kSlotNumbers = 1000;

// Whether a scrambled file that does not read whole as the slot's reads
// whole as another slot's: each slot has keys of its own past the tag, so
// a file copied between slots reads as garbage, not as a damaged file.
bool ScrambledForAnotherSlot(const std::vector<uint8_t>& unscrambled, int slot) {
  std::vector<uint8_t> scratch;
  if (ChunksWhole(unscrambled, &scratch)) return false;
  std::vector<uint8_t> onDisk = unscrambled;
  ScrambleBytes(onDisk.data(), onDisk.size(), slot);
  constexpr size_t kHead = kContainerTagLength + kChunkHeaderLength;
  if (onDisk.size() < kHead) return false;
  std::vector<uint8_t> head(onDisk.begin(), onDisk.begin() + kHead);
  for (int other = 0; other < kSlotNumbers; ++other) {
    if (other == slot) continue;
    // The first chunk's header alone rules out most slots cheaply.
    std::vector<uint8_t> first = head;
    ScrambleBytes(first.data(), first.size(), other);
    if (!FirstChunkFits(first.data(), onDisk.size())) continue;
    // ... and its first chunk whole most of the rest, before the whole file.
    int32_t stored;
    std::memcpy(&stored, first.data() + kContainerTagLength + 4, 4);
    std::vector<uint8_t> firstChunk(onDisk.begin(), onDisk.begin() + static_cast<long>(kHead + stored));
    ScrambleBytes(firstChunk.data(), firstChunk.size(), other);
    if (!ChunksWhole(firstChunk, &scratch)) continue;
    std::vector<uint8_t> candidate = onDisk;
    ScrambleBytes(candidate.data(), candidate.size(), other);
    if (ChunksWhole(candidate, &scratch)) return true;
  }
  return false;
}

const char* ScramblePath(char* out, int slot, int tournament) {
  return SavePath(out, tournament ? SAVE_TOURNAMENT : SAVE_TURN_FILE, slot, 0);
}


}  // namespace

void ChunkListForKind(int kind, int32_t* list) {
  switch (kind) {
    case SAVE_MAP:
      CopyList(list, kMapChunks);
      return;
    case SAVE_CAMPAIGN_MAP:
      CopyList(list, kCampaignMapChunks);
      return;
    default:
      CopyList(list, gDefaultChunks);
      break;
  }
  if (kind == SAVE_GAME || kind == SAVE_TURN_FILE) {
    AddChunkId(BLOCK_REC_CHANNELS, list);
    AddChunkId(BLOCK_REC_BUFFER0, list);
    AddChunkId(BLOCK_REC_BUFFER1, list);
  }
  if (kind == SAVE_TURN_FILE) {
    AddChunkId(BLOCK_PBEM, list);
    AddChunkId(BLOCK_PBEM_MODE, list);
  }
}

const char* SavePath(char* out, int kind, int slot, int second) {
  switch (kind) {
    case SAVE_GAME:
      std::snprintf(out, kSavePathSize, "saved games/TqSv%3.3d.dat", slot);
      break;
    case SAVE_SCENARIO:
      std::snprintf(out, kSavePathSize, "scenarios/tqscn%3.3d.dat", slot);
      break;
    case SAVE_MAP:
      std::snprintf(out, kSavePathSize, "maps/tqmap%2.2d.dat", slot);
      break;
    case SAVE_CAMPAIGN_BATTLE:
    case SAVE_CAMPAIGN_MAP:
      std::snprintf(out, kSavePathSize, "campaigns/C%.3ds%.3d.dat", slot, second);
      break;
    case SAVE_TURN_FILE:
      std::snprintf(out, kSavePathSize, "PBEM Games/TqEml%.3d.dat", slot);
      break;
    case SAVE_TOURNAMENT:
      std::snprintf(out, kSavePathSize, "Tournaments/TqTScn%3.3d.dat", slot);
      break;
    default:
      break;
  }
  return out;
}

int SaveBlockIndex(int identifier) {
  if (identifier <= 0) return -1;
  for (int i = 0; i < kSaveBlockCount; ++i)
    if (gSaveBlocks[i].identifier == identifier) return i;
  return -1;
}

bool AddChunkId(int identifier, int32_t* list) {
  if (HasChunkId(identifier, list)) return true;
  for (int i = 0; i < kChunkListLength; ++i) {
    if (list[i] == 0) {
      list[i] = identifier;
      return true;
    }
  }
  return false;
}

bool HasChunkId(int identifier, const int32_t* list) {
  if (identifier == 0) return false;
  for (int i = 0; i < kChunkListLength; ++i)
    if (list[i] == identifier) return true;
  return false;
}

const uint8_t* PackRunLength(int32_t* length, uint8_t* packed, const uint8_t* data) {
  const int32_t n = *length;
  *packed = 0;
  if (!gPackBuffer) gPackBuffer = static_cast<uint8_t*>(PoolAlloc(kPackBufferSize));
  if (!gPackBuffer || n <= 0) return data;
  uint8_t* out = gPackBuffer;
  int32_t o = 0, i = 0;
  while (i < n) {
    int32_t runStart = i, runLength = 1, j = i + 1;
    while (j < n && j - i < 127) {
      if (data[j] == data[j - 1]) {
        ++runLength;
        ++j;
        if (runLength == 3 && runStart > i) break;
      } else {
        if (runLength >= 3) break;
        runStart = j;
        runLength = 1;
        ++j;
      }
    }
    int32_t literal;
    if (runLength >= 3 && runStart == i) {
      if (o + 2 >= kPackBufferSize) return data;
      out[o++] = static_cast<uint8_t>(128 + runLength);
      out[o++] = data[i];
      i += runLength;
      continue;
    }
    literal = runLength >= 3 ? runStart - i : j - i;
    if (o + 1 + literal >= kPackBufferSize) return data;
    out[o++] = static_cast<uint8_t>(literal);
    std::memcpy(out + o, data + i, static_cast<size_t>(literal));
    o += literal;
    i += literal;
    if (o >= n) return data;  // no smaller any more; no need to go on
  }
  if (o >= n) return data;
  *packed = 1;
  *length = o;
  return gPackBuffer;
}

int32_t UnpackRunLength(const uint8_t* src, int32_t length, uint8_t* dst, int32_t capacity) {
  int32_t produced = 0;
  if (!src || !dst || length <= 0 || capacity <= 0) return 0;
  Unpack(src, length, dst, capacity, &produced);
  return produced;
}

int ContainerHeaderLength(const char* path) {
  std::FILE* f = OpenResolved(path, "rb");
  if (!f) return -1;
  char head[kContainerTagLength];
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return HeaderLength(head, got);
}

bool ContainerHeaderInvalid(const char* path) {
  return ContainerHeaderLength(path) != kContainerTagLength;
}

void BindRecorderBlocks() {
  for (int c = 0; c < 2; ++c) {
    if (!gRecBuffer[c]) gRecChannel[c].writePos = 0;
    const int index = SaveBlockIndex(c == 0 ? BLOCK_REC_BUFFER0 : BLOCK_REC_BUFFER1);
    if (index < 0) continue;
    SaveBlockEntry& e = gSaveBlocks[index];
    e.data = nullptr;
    e.size = kBlockSizeNothing;
    const RecChannel& r = gRecChannel[c];
    if (gRecBuffer[c] && r.allocated && r.active && r.writePos > 0 && r.writePos <= r.capacity) {
      e.data = gRecBuffer[c];
      e.size = r.writePos;
    }
  }
}

namespace {

// One block's bytes as a file takes them.
struct BlockBytes {
  int32_t identifier;
  const uint8_t* data;
  int32_t length;
};

// Checks that hold for every save: a turn-file game writes only its own
// kinds, to a slot of a kind that has files; `path` (kSavePathSize bytes)
// gets the file's path. False with gContainerError set (and the refusal
// shown) otherwise.
bool SaveAllowed(int kind, int slot, int second, char* path) {
  gContainerError[0] = 0;
  if (AnyPassword(gEmail)) {
    if (kind == SAVE_TOURNAMENT && PasswordSet(gEmail, 0)) {
      ShowSaveRefusal("File save failed!.  Press any key to continue ...");
      return Fail("tournament scenario with a password");
    }
    if (kind != SAVE_TURN_FILE && kind != SAVE_TOURNAMENT) {
      ShowSaveRefusal(
          "Email Games may only be saved in first 5 slots.  Press any key to continue playing...");
      return Fail("turn-file game saved as another kind");
    }
  }
  if (slot < 0) return Fail("negative slot");
  path[0] = 0;
  SavePath(path, kind, slot, second);
  if (!path[0]) return Fail("unknown kind %d", kind);
  return true;
}

// The blocks the chunk list names, in its order, as they stand; binds the
// recorder's buffers and sets the header's container flag first, since both
// are written with the file.
std::vector<BlockBytes> BlocksToWrite(int kind, const int32_t* chunks) {
  BindRecorderBlocks();
  gScenario.containerFlag = (kind == SAVE_TURN_FILE && GuardedTurnFile(gEmail)) ? 1 : 0;
  int32_t list[kChunkListLength];
  CopyList(list, chunks);
  std::vector<BlockBytes> blocks;
  for (int i = 0; i < kChunkListLength; ++i) {
    const int index = SaveBlockIndex(list[i]);
    if (index < 0) continue;
    const SaveBlockEntry& e = gSaveBlocks[index];
    const int32_t length = SaveBlockLength(e);
    if (length <= 0 || !e.data) continue;
    blocks.push_back({e.identifier, static_cast<const uint8_t*>(e.data), length});
  }
  return blocks;
}

// The file's bytes, built whole, scrambled where its kind is kept
// scrambled.
std::vector<uint8_t> FileOfBlocks(int kind, int slot, const std::vector<BlockBytes>& blocks) {
  std::vector<uint8_t> file(kContainerTag, kContainerTag + kContainerTagLength);
  for (const BlockBytes& b : blocks) {
    int32_t length = b.length;
    uint8_t packed = 0;
    const uint8_t* bytes = PackRunLength(&length, &packed, b.data);
    uint8_t header[kChunkHeaderLength];
    std::memcpy(header, &b.identifier, 4);
    std::memcpy(header + 4, &length, 4);
    header[8] = packed;
    file.insert(file.end(), header, header + sizeof header);
    file.insert(file.end(), bytes, bytes + length);
  }
  gPackBuffer = static_cast<uint8_t*>(PoolFree(gPackBuffer));

  if ((kind == SAVE_TURN_FILE && GuardedTurnFile(gEmail)) || kind == SAVE_TOURNAMENT)
    ScrambleBytes(file.data(), file.size(), slot);
  return file;
}

// The file takes the old file's place only once it was written whole: a
// failed save leaves the slot's previous file as it was. What stands there
// is looked at as it is written, as `over` says.
bool WriteFile(const char* path, const std::vector<uint8_t>& file, AtALink links, WriteOver over) {
  std::string why;
  if (!WriteKnownFile(ResolvePath(path), file.data(), file.size(), &why, links, over))
    return Fail("cannot write %s: %s", path, why.c_str());
  return true;
}

}  // namespace

bool SaveContainer(int kind, int slot, int second, const int32_t* chunks, AtALink links, WriteOver over) {
  char path[kSavePathSize];
  if (!SaveAllowed(kind, slot, second, path)) return false;
  return WriteFile(path, FileOfBlocks(kind, slot, BlocksToWrite(kind, chunks)), links, over);
}

bool CopyContainerBlocks(int kind, const int32_t* chunks, ContainerCopy* out, bool* changed) {
  const std::vector<BlockBytes> blocks = BlocksToWrite(kind, chunks);
  bool differs = out->kind != kind || out->blocks.size() != blocks.size();
  out->kind = kind;
  // Each block keeps its buffer from the last copy: a copy taken again and
  // again after the player's commands allocates only when a block grew.
  out->blocks.resize(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    ContainerCopy::Block& kept = out->blocks[i];
    const size_t length = static_cast<size_t>(blocks[i].length);
    differs = differs || kept.identifier != blocks[i].identifier || kept.bytes.size() != length ||
              (length != 0 && std::memcmp(kept.bytes.data(), blocks[i].data, length) != 0);
    kept.identifier = blocks[i].identifier;
    kept.bytes.assign(blocks[i].data, blocks[i].data + length);
  }
  if (changed) *changed = differs;
  return true;
}

std::vector<uint8_t> ContainerCopyFile(const ContainerCopy& copy, int slot) {
  if (copy.kind == 0) return {};
  std::vector<BlockBytes> blocks;
  blocks.reserve(copy.blocks.size());
  for (const ContainerCopy::Block& b : copy.blocks)
    blocks.push_back({b.identifier, b.bytes.data(), static_cast<int32_t>(b.bytes.size())});
  return FileOfBlocks(copy.kind, slot, blocks);
}

bool SaveContainerFile(int kind, int slot, int second, const std::vector<uint8_t>& file, WriteOver over) {
  if (file.empty()) return Fail("nothing was copied");
  char path[kSavePathSize];
  if (!SaveAllowed(kind, slot, second, path)) return false;
  // The file is written of the program's own accord (the automatic save):
  // never through a link.
  return WriteFile(path, file, AtALink::kRefuse, over);
}

bool SaveContainerCopy(const ContainerCopy& copy, int slot, int second, WriteOver over) {
  return SaveContainerFile(copy.kind, slot, second, ContainerCopyFile(copy, slot), over);
}

bool LoadContainer(int kind, int slot, int second, const int32_t* chunks) {
  gContainerError[0] = 0;
  if (slot < 0) return Fail("negative slot");
  int16_t keptPref[kPrefCount];
  std::memcpy(keptPref, gPref, sizeof keptPref);
  char path[kSavePathSize] = "";
  SavePath(path, kind, slot, second);
  if (!path[0]) return Fail("unknown kind %d", kind);
  int32_t list[kChunkListLength];
  CopyList(list, chunks);

  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return Fail("cannot read %s", path);
  // The file as read, for a later save over it to know whether another
  // program saved it since.
  const FileStamp asRead = StampOf(bytes.data(), bytes.size());
  // A scrambled file is undone in memory; the file on disk changes only
  // after the load succeeded.
  const bool keptScrambled = (kind == SAVE_TURN_FILE && StartsWith(path, "PBEM Games")) ||
                             (kind == SAVE_TOURNAMENT && StartsWith(path, "Tournament"));
  const bool clearPbem = keptScrambled;
  bool wasScrambled = false;
  if (keptScrambled && HeaderLength(bytes.data(), bytes.size()) != kContainerTagLength) {
    ScrambleBytes(bytes.data(), bytes.size(), slot);
    wasScrambled = true;
  }

  const int headerLength = HeaderLength(bytes.data(), bytes.size());
  if (headerLength <= 0) return Fail("%s is not a game file", path);
  // Each slot scrambles with keys of its own: a file copied from another
  // slot is whole, and is said to be in the wrong slot, not damaged.
  if (wasScrambled && ScrambledForAnotherSlot(bytes, slot))
    return Fail("Security - Wrong Savegame Slot!");
  ByteCursor in{bytes};
  in.Skip(static_cast<size_t>(headerLength));

  auto staging = std::make_unique<Staging>();
  for (int n = 0; n < kChunkListLength; ++n) {
    if (in.Remaining() == 0) break;
    uint8_t header[kChunkHeaderLength];
    if (!in.Take(header, sizeof header)) return Fail("chunk header cut short");
    int32_t identifier, stored;
    std::memcpy(&identifier, header, 4);
    std::memcpy(&stored, header + 4, 4);
    const bool packed = header[8] == 1;
    if (stored == INT32_MIN) return Fail("bad length in chunk %d", identifier);
    const int32_t length = stored < 0 ? -stored : stored;
    const int index = SaveBlockIndex(identifier);
    if (index < 0) return Fail("unknown block %d", identifier);
    const bool recorderBuffer = identifier == BLOCK_REC_BUFFER0 || identifier == BLOCK_REC_BUFFER1;
    if (recorderBuffer && !gRecorderAvailable)
      return Fail("block %d needs the recorder", identifier);
    const bool wanted = HasChunkId(identifier, list);
    const uint8_t* payload = in.Skip(static_cast<size_t>(length));
    if (!payload) {
      if (wanted)
        return Fail("block %d (%s) cut short: the file ends %zu bytes early", identifier,
                    BlockName(index).c_str(), static_cast<size_t>(length) - in.Remaining());
      break;  // an unwanted chunk running off the end: nothing more to read
    }
    if (!wanted) continue;
    const int32_t capacity = LoadCapacity(index);
    if (capacity <= 0) continue;
    uint8_t* target = StageBlock(*staging, index, capacity);
    int32_t produced = length;
    if (packed) {
      const Unpacked result = Unpack(payload, length, target, capacity, &produced);
      if (result == Unpacked::kMalformed) return Fail("block %d: packing cut short", identifier);
      if (result == Unpacked::kTooLong) return Fail("block %d longer than its table", identifier);
    } else {
      if (length > capacity) return Fail("block %d longer than its table", identifier);
      if (length > 0) std::memcpy(target, payload, static_cast<size_t>(length));
    }
    // Every table is written whole; only a recorder buffer holds what its
    // channel recorded, the rest of it zeros. Anything else shorter is a
    // damaged block, and the table after the damage would hold shifted bytes.
    if (!recorderBuffer && produced != capacity)
      return Fail("block %d (%s) holds %d bytes where its table has %d", identifier,
                  BlockName(index).c_str(), produced, capacity);
    staging->produced[index] = produced;
  }

  const int channelsIndex = SaveBlockIndex(BLOCK_REC_CHANNELS);
  if (staging->staged[channelsIndex]) {
    const auto* records = reinterpret_cast<const RecChannel*>(staging->data[channelsIndex].data());
    if (!CheckRecorderRecords(records))
      return Fail("recorder channel records do not fit their buffers");
    if (!RecorderBuffersWhole(*staging, records, list)) return false;
  }

  if (kind == SAVE_SCENARIO) {
    const int emailIndex = SaveBlockIndex(33);
    EmailRecord email = gEmail;
    if (staging->staged[emailIndex])
      std::memcpy(&email, staging->data[emailIndex].data(), sizeof email);
    if (AnyPassword(email)) return Fail("a scenario carrying turn-file passwords");
  }

  // Every map routine indexes the layers by the map size.
  const int32_t width = StagedInt32(*staging, kBlockMapWidth, gMaxX);
  const int32_t height = StagedInt32(*staging, kBlockMapHeight, gMaxY);
  if (!IsValidMapSize(width, height))
    return Fail("map size %d x %d lies outside %d..%d x %d..%d", width, height, kMinMapSide, kMapColumns,
                kMinMapSide, kMapRows);

  // A file that ends early at a chunk boundary reads cleanly; applied, it
  // would leave the running game's tables in place of the blocks it lacks.
  // Files written before the later experience blocks lack only those; a
  // file that lacks any other block too was cut short, and the first block
  // it lacks is named.
  bool olderLayout = true;
  for (int i = 0; i < kChunkListLength; ++i) {
    const int index = SaveBlockIndex(list[i]);
    if (index < 0 || staging->staged[index] || !AlwaysWritten(kind, list[i])) continue;
    if (!IsLaterExperienceBlock(list[i])) olderLayout = false;
  }
  for (int i = 0; i < kChunkListLength; ++i) {
    const int index = SaveBlockIndex(list[i]);
    if (index < 0 || staging->staged[index] || !AlwaysWritten(kind, list[i])) continue;
    if (olderLayout && IsLaterExperienceBlock(list[i])) continue;
    return Fail("the file has no block %d (%s)", list[i], BlockName(index).c_str());
  }

  // A file of the older layout brings the first half of an experience
  // table only: the second half has no points in that battle, not the
  // points the running game last held.
  for (int32_t old : {BLOCK_LEAD_EXP, BLOCK_UNIT_EXP}) {
    const int32_t high = HighHalfBlock(old);
    const int oldIndex = SaveBlockIndex(old), highIndex = SaveBlockIndex(high);
    if (!staging->staged[oldIndex] || staging->staged[highIndex] || !HasChunkId(high, list))
      continue;
    const int32_t capacity = LoadCapacity(highIndex);
    std::memset(StageBlock(*staging, highIndex, capacity), 0, static_cast<size_t>(capacity));
  }

  if (!CheckStagedLinks(*staging)) return false;

  if (!ApplyStaging(*staging, kind, clearPbem)) return false;
  AfterLoad(kind, keptPref);
  // A guarded turn file stays scrambled on disk; any other one, and a
  // tournament scenario once read, stays plain.
  // Known as read; a file scrambled again below is known as written then.
  NoteFileStamp(ResolvePath(path), asRead);
  if (keptScrambled) {
    const bool keepScrambled = kind == SAVE_TURN_FILE && GuardedTurnFile(gEmail);
    if (keepScrambled != wasScrambled) ScrambleSaveFile(slot, kind == SAVE_TOURNAMENT ? 1 : 0);
  }
  if (kind == SAVE_TURN_FILE && gScenario.turn == 0 && AnyPassword(gEmail))
    CopyPbemBlockToSecurity(slot);
  return true;
}

bool PeekContainerBlock(int kind, int slot, int identifier, void* out, int32_t size) {
  gContainerError[0] = 0;
  if (slot < 0) return Fail("negative slot");
  char path[kSavePathSize] = "";
  SavePath(path, kind, slot, 0);
  if (!path[0]) return Fail("unknown kind %d", kind);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return Fail("cannot read %s", path);
  const int headerLength = HeaderLength(bytes.data(), bytes.size());
  if (headerLength <= 0) return Fail("%s is not a game file", path);
  ByteCursor in{bytes};
  in.Skip(static_cast<size_t>(headerLength));
  while (in.Remaining() > 0) {
    uint8_t header[kChunkHeaderLength];
    if (!in.Take(header, sizeof header)) return Fail("chunk header cut short");
    int32_t id, stored;
    std::memcpy(&id, header, 4);
    std::memcpy(&stored, header + 4, 4);
    if (stored == INT32_MIN) return Fail("bad length in chunk %d", id);
    const int32_t length = stored < 0 ? -stored : stored;
    const uint8_t* payload = in.Skip(static_cast<size_t>(length));
    if (!payload) return Fail("block %d cut short", id);
    if (id != identifier) continue;
    auto* target = static_cast<uint8_t*>(out);
    std::memset(target, 0, static_cast<size_t>(size));
    if (header[8] == 1) {
      int32_t produced = 0;
      // More than `size` bytes is no fault here: only the first are asked.
      if (Unpack(payload, length, target, size, &produced) == Unpacked::kMalformed)
        return Fail("block %d: packing cut short", id);
    } else {
      std::memcpy(target, payload, static_cast<size_t>(std::min(length, size)));
    }
    return true;
  }
  return Fail("the file has no block %d", identifier);
}

void ScrambleBytes(uint8_t* data, size_t length, int slot) {
  for (size_t p = 0; p < length; ++p) data[p] ^= ScrambleKey(p, static_cast<unsigned>(slot));
}


bool ScrambleSaveFile(int slot, int tournament) {
  if (slot < 0) return false;
  char name[kSavePathSize] = "";
  ScramblePath(name, slot, tournament);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(name, &bytes)) return false;
  ScrambleBytes(bytes.data(), bytes.size(), slot);
  // The file just read, scrambled or undone: nothing another program saved
  // is put back, and what is written is known as this program's.
  return WriteKnownFile(ResolvePath(name), bytes.data(), bytes.size(), nullptr, AtALink::kRefuse,
                        WriteOver::kDecided);
}

bool UnscrambleSaveFile(int slot, int tournament) { return ScrambleSaveFile(slot, tournament); }
