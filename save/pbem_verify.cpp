#include "save/pbem_verify.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "world/random.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "world/scenario.h"
#include "save/security_store.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "platform/sal.h"

PbemWork gPbemWork;

namespace {

constexpr int kLoadWord[2] = {SEC_P1_LOADS, SEC_P2_LOADS};
constexpr int kQuitWord[2] = {SEC_P1_QUITS, SEC_P2_QUITS};
constexpr int kFailWord[2] = {SEC_P1_FAILS, SEC_P2_FAILS};
constexpr int kTurnOver = 99;  // the turn of a battle that is over

bool ValidSlot(int slot) { return slot >= 0 && slot <= kLastPbemSlot; }

// Counters come from files; one at the top of its range wraps instead of
// overflowing.
int32_t AddWrapping(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

bool AnyPassword() { return gEmail.password[0][0] != 0 || gEmail.password[1][0] != 0; }

// The side whose turn it is: 0 or 1 in the two turn phases, -1 in the
// set-up phases, where the counters and folders are still being taken.
int SideOnTurn() {
  if (gScenario.phase == PHASE_TURN_SIDE0) return 0;
  if (gScenario.phase == PHASE_TURN_SIDE1) return 1;
  return -1;
}

// Whether a turn file can stand in this phase at this turn. Besides the two
// turn phases a turn file is written while the game is set up (at turn 0,
// from a scenario just loaded for two players to the first side's
// deployment, before any counter or folder is settled, so the checks by
// counters and folders cannot apply yet) and once the battle is over (turn
// 99 on, when it only shows the report). Any other phase is a file made by
// hand to slip past those checks.
bool PhaseFitsTurnFile() {
  switch (gScenario.phase) {
    case PHASE_TURN_SIDE0:
    case PHASE_TURN_SIDE1:
      return true;
    case PHASE_LOADED_START:
    case PHASE_PURCHASE_SIDE1:
    case PHASE_DEPLOY_SIDE1:
    case PHASE_DEPLOY_SIDE0:
      return gScenario.turn == 0;
    case PHASE_OVER_SIDE0:
    case PHASE_OVER_SIDE1:
      return gScenario.turn >= kTurnOver;
    default:
      return false;
  }
}

// The second side moves in its turn and in its purchase and deployment.
bool SecondSideToMove() {
  return gScenario.phase == PHASE_TURN_SIDE1 || gScenario.phase == PHASE_PURCHASE_SIDE1 ||
         gScenario.phase == PHASE_DEPLOY_SIDE1;
}

void CurrentFolder(char* out) {
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  std::memset(out, 0, kPbemFolderSize);
  std::strncpy(out, folder.c_str(), kPbemFolderSize - 1);
}

// A folder from a file ends within its field however the file was made.
void CopyFolder(char* to, const char* from) {
  std::memcpy(to, from, kPbemFolderSize);
  to[kPbemFolderSize - 1] = 0;
}

void BlockToWork() {
  const PbemBlock b = gPbemBlock;
  gPbemWork.loads[0] = b.loads[0];
  gPbemWork.loads[1] = b.loads[1];
  gPbemWork.quits[0] = b.player1Quits;
  gPbemWork.quits[1] = b.player2Quits;
  gPbemWork.fails[0] = b.player1Fails;
  gPbemWork.fails[1] = b.player2Fails;
  gPbemWork.fromScenario = b.fromScenario;
  gPbemWork.oobSum[0] = b.oobSum[0];
  gPbemWork.oobSum[1] = b.oobSum[1];
  CopyFolder(gPbemWork.folder[0], b.player1Folder);
  CopyFolder(gPbemWork.folder[1], b.player2Folder);
}

void WorkToBlock() {
  PbemBlock b = gPbemBlock;
  b.loads[0] = gPbemWork.loads[0];
  b.loads[1] = gPbemWork.loads[1];
  b.player1Quits = gPbemWork.quits[0];
  b.player2Quits = gPbemWork.quits[1];
  b.player1Fails = gPbemWork.fails[0];
  b.player2Fails = gPbemWork.fails[1];
  b.fromScenario = gPbemWork.fromScenario;
  b.oobSum[0] = gPbemWork.oobSum[0];
  b.oobSum[1] = gPbemWork.oobSum[1];
  std::memcpy(b.player1Folder, gPbemWork.folder[0], kPbemFolderSize);
  std::memcpy(b.player2Folder, gPbemWork.folder[1], kPbemFolderSize);
  gPbemBlock = b;
}

int32_t OobSumOrOne(int nation) {
  int32_t sum = 1;
  return OobByteSum(nation, &sum) ? sum : 1;
}

void WritePathsReport(int slot, const char* folder) {
  std::FILE* f = OpenResolved("PBEMPaths.txt", "w");
  if (!f) return;
  std::fprintf(f, "Game         save slot : %d\n", slot);
  std::fprintf(f, "Game         Turn      : %d\n", gScenario.turn);
  std::fprintf(f, "Current Player         : Player %d\n", SecondSideToMove() ? 2 : 1);
  std::fprintf(f, "Current Game directory : %s\n", folder);
  std::fprintf(f, "Player 1     directory : %s\n", gPbemWork.folder[0]);
  std::fprintf(f, "Player 2     directory : %s\n", gPbemWork.folder[1]);
  for (int side = 0; side < 2; ++side) {
    const int nation = gScenario.nation[side];
    std::fprintf(f, "Player %d nation        : %d %s\n", side + 1, nation,
                 NationName(static_cast<int16_t>(nation)).c_str());
  }
  std::fclose(f);
}

// The check once the file is known to belong to the slot; the caller seeds
// the generator afresh whatever it finds.
int CheckAgainstStore(int slot, const int32_t* failsAtStart) {
  if (!ReadSecurityRecord(slot)) return PBEM_STORE_UNREADABLE;
  const int side = SideOnTurn();
  if (side >= 0) {
    int32_t* w = gSecurityRecord.word;
    if (w[kLoadWord[side]] != gPbemWork.loads[side] ||
        w[kQuitWord[side]] != gPbemWork.quits[side]) {
      w[kFailWord[side]] = AddWrapping(w[kFailWord[side]], 1);
      gPbemWork.fails[side] = w[kFailWord[side]];
      // A fail count that did not reach the store, or a turn file that did
      // not take the store's counts, would flag the next opening again:
      // the check ends there and says the store is out of order.
      if (!WriteSecurityRecord(slot)) return PBEM_STORE_UNREADABLE;
      for (int p = 0; p < 2; ++p) {
        gPbemWork.loads[p] = gSecurityRecord.word[kLoadWord[p]];
        gPbemWork.quits[p] = gSecurityRecord.word[kQuitWord[p]];
      }
      if (!UpdatePbemCounters(slot, 0, 0, 0) || !UpdatePbemCounters(slot, 1, 0, 0))
        return PBEM_STORE_UNREADABLE;
      int32_t list[kChunkListLength];
      ChunkListForKind(SAVE_TURN_FILE, list);
      // The file is looked at as it is written: one another program saved
      // while this one was opening it is kept, and the reason told.
      if (!SaveContainer(SAVE_TURN_FILE, slot, 0, list)) return PBEM_TURN_FILE_NOT_SAVED;
      return PBEM_REPLAYED;
    }
  }

  int32_t sum = 0;
  if (!OobByteSum(gScenario.nation[0], &sum)) return PBEM_OOB1_MISSING;
  if (sum != gPbemWork.oobSum[0]) return PBEM_OOB1_CHANGED;
  if (!OobByteSum(gScenario.nation[1], &sum)) return PBEM_OOB2_MISSING;
  if (sum != gPbemWork.oobSum[1]) return PBEM_OOB2_CHANGED;

  char folder[kPbemFolderSize];
  CurrentFolder(folder);
  WritePathsReport(slot, folder);
  if (side == 0 && strcasecmp(folder, gPbemWork.folder[0]) != 0) return PBEM_FOLDER1_CHANGED;
  if (side == 1 && strcasecmp(folder, gPbemWork.folder[1]) != 0) return PBEM_FOLDER2_CHANGED;

  if (side >= 0) {
    if (!ReadSecurityRecord(slot)) return PBEM_STORE_UNREADABLE;
    const int other = 1 - side;
    const int32_t stored = gSecurityRecord.word[kFailWord[other]];
    if (stored != gPbemWork.fails[other] || stored != failsAtStart[other])
      return PBEM_OPPONENT_RELOADED;
  }
  return PBEM_PASSED;
}

}  // namespace

bool OobByteSum(int nation, int32_t* sum) {
  const std::string path = "game data/OObs/" + OobFileName(nation);
  std::FILE* f = OpenResolved(path, "rb");
  if (!f) return false;
  uint32_t total = 0;  // wraps as the stored int32 does
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    for (size_t i = 0; i < got; ++i) total += buffer[i];
  std::fclose(f);
  *sum = static_cast<int32_t>(total);
  return true;
}

int VerifyPbemTurn(int slot) {
  if (!ValidSlot(slot)) return PBEM_NO_RECORD;
  if (gPBEMMode == kBasicPbemSecurity) return PBEM_BASIC_SECURITY;
  if (!PhaseFitsTurnFile()) return PBEM_NO_RECORD;
  if (!ReadSecurityRecord(slot)) return PBEM_NO_RECORD;
  const int32_t failsAtStart[2] = {gSecurityRecord.word[SEC_P1_FAILS],
                                   gSecurityRecord.word[SEC_P2_FAILS]};
  BlockToWork();
  if (gPbemBlock.slot != slot) return PBEM_WRONG_SLOT;
  const int result = CheckAgainstStore(slot, failsAtStart);
  RandomSeed(SalTickCount());
  return result;
}

const char* PbemCheckMessage(int result) {
  switch (result) {
    case PBEM_STORE_UNREADABLE:
      return "Security - Executable corrupt - Reinstall Game\n";
    case PBEM_OOB1_MISSING:
      return "Security - Player 1 Obat file not found\n";
    case PBEM_OOB1_CHANGED:
      return "Security - Player 1 Obat file different or corrupt\n";
    case PBEM_OOB2_CHANGED:
      return "Security - Player 2 Obat file different or corrupt\n";
    case PBEM_OOB2_MISSING:
      return "Security - Player 2 Obat file not found\n";
    case PBEM_FOLDER1_CHANGED:
      return "Security - Player 1 - Path to Game has Changed!\n";
    case PBEM_FOLDER2_CHANGED:
      return "Security - Player 2 - Path to Game has Changed!\n";
    case PBEM_WRONG_SLOT:
      return "Security - Wrong Savegame Slot!\n";
    case PBEM_OPPONENT_RELOADED:
      return "Security - Has opponent reloaded?\n";
    case PBEM_TURN_FILE_NOT_SAVED:
      return "Security - Turn file could not be saved again\n";
    case PBEM_BASIC_SECURITY:
    case PBEM_NO_RECORD:
      return "Security - Cause unknown\n";
    default:
      return "";
  }
}

void CopyPbemBlockToSecurity(int slot) {
  if (!AnyPassword() || !ValidSlot(slot)) return;
  BlockToWork();
}

bool UpdatePbemCounters(int slot, int player, int loads, int quits, int unused) {
  (void)unused;
  if (!AnyPassword() || !ValidSlot(slot)) return true;
  // Counters that did not reach the store are taken back, so that a save
  // tried again counts once, as the store does.
  const PbemWork keptWork = gPbemWork;
  const PbemBlock keptBlock = gPbemBlock;
  if (player == 0 || player == 1) {
    gPbemWork.loads[player] = AddWrapping(gPbemWork.loads[player], loads);
    gPbemWork.quits[player] = AddWrapping(gPbemWork.quits[player], quits);
  }
  if (gScenario.phase == PHASE_PURCHASE_SIDE1) {  // the game is being set up
    gPbemBlock.slot = slot;
    gPbemWork.oobSum[0] = OobSumOrOne(gScenario.nation[0]);
    gPbemWork.oobSum[1] = OobSumOrOne(gScenario.nation[1]);
    gPbemWork.fromScenario = gFromScenario;
    CurrentFolder(gPbemWork.folder[0]);
    std::memset(gPbemWork.folder[1], 0, kPbemFolderSize);
  } else if (gScenario.phase == PHASE_DEPLOY_SIDE1) {  // the second player's first opening
    CurrentFolder(gPbemWork.folder[1]);
  }
  WorkToBlock();
  bool recorded = ReadSecurityRecord(slot);
  if (recorded) {
    for (int p = 0; p < 2; ++p) {
      gSecurityRecord.word[kLoadWord[p]] = gPbemWork.loads[p];
      gSecurityRecord.word[kQuitWord[p]] = gPbemWork.quits[p];
      gSecurityRecord.word[kFailWord[p]] = gPbemWork.fails[p];
    }
    recorded = WriteSecurityRecord(slot);
  }
  if (!recorded) {
    gPbemWork = keptWork;
    gPbemBlock = keptBlock;
  }
  return recorded;
}
