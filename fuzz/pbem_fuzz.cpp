// The check of an opened turn file, with a counters block, a scenario
// header and a security store from anywhere: the answer is always one of
// the check's results; a phase that no turn file is saved in is refused
// before the store is touched; a store that is no file is never taken for
// one; the store changes only when a replay was found, and the turn file is
// saved again only then, and reported as saved only when it was.
//
// The check is linked with the store; the saved-file container it calls to
// save the turn file again is stood in for below, and so is the clock.
//
// fuzz-sources: save/pbem_verify.cpp save/security_store.cpp world/random.cpp
// fuzz-sources: world/scenario.cpp
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sal.h"
#include "save/pbem_verify.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "save/security_store.h"
#include "world/scenario.h"

PbemBlock gPbemBlock;
uint32_t SalTickCount() { return 104729; }

namespace {

int gSaves;
bool gSaveWorks;

enum class Store { kFile, kMissing, kFolder };

std::vector<uint8_t> StoreBytes() {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(kSecurityFileName, "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(f);
  return bytes;
}

void WriteBytes(const char* path, const uint8_t* bytes, size_t n) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  std::fwrite(bytes, 1, n, f);
  std::fclose(f);
}

// Two nations have order-of-battle files; the others have none.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* d : {"game data", "game data/OObs"})
    if (mkdir(d, 0700) != 0 && errno != EEXIST) std::abort();
  const uint8_t a[] = {1, 2, 3, 200}, b[] = {9, 9, 9};
  WriteBytes("game data/OObs/obat001.obf", a, sizeof a);
  WriteBytes("game data/OObs/obat002.obf", b, sizeof b);
}

bool PhaseFits(int phase, int turn) {
  if (phase == PHASE_TURN_SIDE0 || phase == PHASE_TURN_SIDE1) return true;
  if (phase == PHASE_LOADED_START || phase == PHASE_PURCHASE_SIDE1 ||
      phase == PHASE_DEPLOY_SIDE1 || phase == PHASE_DEPLOY_SIDE0)
    return turn == 0;
  if (phase == PHASE_OVER_SIDE0 || phase == PHASE_OVER_SIDE1) return turn >= 99;
  return false;
}

bool KnownResult(int r) {
  return (r >= PBEM_PASSED && r <= PBEM_OPPONENT_RELOADED) || r == PBEM_TURN_FILE_NOT_SAVED || r == 998 || r == 999;
}

}  // namespace

void ChunkListForKind(int, int32_t* list) { std::memset(list, 0, sizeof(int32_t) * kChunkListLength); }
bool SaveContainer(int kind, int, int, const int32_t*, AtALink, WriteOver) {
  if (kind != SAVE_TURN_FILE) std::abort();
  ++gSaves;
  return gSaveWorks;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  constexpr size_t kHead = 6;
  if (size < kHead) return 0;
  gScenario.phase = data[0];
  gScenario.turn = data[1];
  const uint8_t flags = data[2];
  const int slot = data[3] % 260 - 5;
  gScenario.nation[0] = static_cast<uint8_t>(data[4] % 4);
  gScenario.nation[1] = static_cast<uint8_t>(data[5] % 4);
  std::memset(gEmail.password, 0, sizeof gEmail.password);
  if (flags & 1) std::strcpy(gEmail.password[0], "alpha");
  if (flags & 2) std::strcpy(gEmail.password[1], "bravo");
  const Store kind = (flags >> 2) % 3 == 0 ? Store::kFile : (flags >> 2) % 3 == 1 ? Store::kMissing : Store::kFolder;
  gSaveWorks = flags & 0x10;
  gPBEMMode = (flags & 0x20) ? kBasicPbemSecurity : 0;
  gSaves = 0;

  PbemBlock block{};
  const size_t blockBytes = size - kHead < sizeof block ? size - kHead : sizeof block;
  std::memcpy(&block, data + kHead, blockBytes);
  gPbemBlock = block;
  const uint8_t* store = data + kHead + blockBytes;
  const size_t storeLength = size - kHead - blockBytes;

  std::remove(kSecurityFileName);
  rmdir(kSecurityFileName);
  if (kind == Store::kFile) WriteBytes(kSecurityFileName, store, storeLength);
  if (kind == Store::kFolder && mkdir(kSecurityFileName, 0700) != 0) std::abort();
  const std::vector<uint8_t> before = StoreBytes();

  const int result = VerifyPbemTurn(slot);
  const std::vector<uint8_t> after = StoreBytes();

  if (!KnownResult(result)) std::abort();
  const bool checked = slot >= 0 && slot <= kLastPbemSlot && gPBEMMode != kBasicPbemSecurity;
  if (checked && !PhaseFits(gScenario.phase, gScenario.turn) && result != PBEM_NO_RECORD) std::abort();
  if (checked && kind != Store::kFile && result != PBEM_NO_RECORD) std::abort();
  if (result == PBEM_REPLAYED && (gSaves != 1 || !gSaveWorks)) std::abort();
  if (result == PBEM_TURN_FILE_NOT_SAVED && (gSaves != 1 || gSaveWorks)) std::abort();
  const bool triedToSave = result == PBEM_REPLAYED || result == PBEM_STORE_UNREADABLE || result == PBEM_TURN_FILE_NOT_SAVED;
  if (!triedToSave && gSaves != 0) std::abort();
  if (!triedToSave && after != before) std::abort();
  if (result == PBEM_REPLAYED && after.size() != sizeof(SecurityRecord) * kSecuritySlots) std::abort();
  for (const char* folder : gPbemWork.folder)
    if (folder[kPbemFolderSize - 1] != 0) std::abort();

  std::remove(kSecurityFileName);
  rmdir(kSecurityFileName);
  std::remove("PBEMPaths.txt");
  return 0;
}
