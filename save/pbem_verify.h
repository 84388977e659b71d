// Turn-file games: two players exchange turn files, and every turn file
// carries counters of how often each player began and ended a turn and was
// found out. The same counters are kept in the local security store
// (save/security_store.h); opening a turn file holds the file's counters
// against the store to find a turn played again from an older file, and
// checks the two order-of-battle files and the game folders of both
// players.
//
// The passwords of a turn-file game travel inside the turn file as salted
// hashes (the game flow makes them); nothing here writes them anywhere else.
#pragma once
#include <cstdint>

constexpr int kPbemFolderSize = 256;
constexpr int kLastPbemSlot = 249;
constexpr int32_t kBasicPbemSecurity = 333;  // gPBEMMode: no turn-file check

// The counters while a turn-file game runs; index 0 is player 1 (side 0).
struct PbemWork {
  int32_t loads[2];
  int32_t quits[2];
  int32_t fails[2];
  int32_t fromScenario;
  int32_t oobSum[2];
  char folder[2][kPbemFolderSize];
};
extern PbemWork gPbemWork;

enum PbemCheck : int {
  PBEM_PASSED = 0,
  PBEM_REPLAYED = 1,  // fail count raised, turn file saved again
  PBEM_STORE_UNREADABLE = 2,
  PBEM_OOB1_MISSING = 3,
  PBEM_OOB1_CHANGED = 4,
  PBEM_OOB2_CHANGED = 5,
  PBEM_OOB2_MISSING = 6,
  PBEM_FOLDER1_CHANGED = 7,
  PBEM_FOLDER2_CHANGED = 8,
  PBEM_WRONG_SLOT = 9,
  PBEM_OPPONENT_RELOADED = 10,
  // A replay was found and counted, but the turn file could not take the
  // counts (another program saved it since it was opened, or the disk
  // refused): gContainerError says why, and the file stands as it was.
  PBEM_TURN_FILE_NOT_SAVED = 20,
  PBEM_BASIC_SECURITY = 998,
  PBEM_NO_RECORD = 999,
};

// The check of the turn file just loaded into the given slot; a PbemCheck.
// A file whose phase no turn file is saved in gives PBEM_NO_RECORD; a store
// that cannot be written during the check gives PBEM_STORE_UNREADABLE, a
// turn file that cannot be saved again PBEM_TURN_FILE_NOT_SAVED.
// From the store check on, the random generator is seeded again from the
// clock before it returns.
int VerifyPbemTurn(int slot);
// The text the title menu shows for a result; "" for 0, 1 and unknown ones.
const char* PbemCheckMessage(int result);
// The block just loaded into gPbemWork, while a turn-file password is set
// and the slot is 0..249.
void CopyPbemBlockToSecurity(int slot);
// Adds loads and quits to player 0 or 1 (another player adds nothing),
// takes the set-up values in the set-up phases, and writes the counters
// into the block and the slot's store record. Nothing happens without a
// turn-file password or outside slots 0..249. The last argument is kept
// for the callers and has no effect.
// False when the store could not be read or written: the counters are then
// as they were, and the turn file must not be saved, since the store would
// not know the turn it records.
[[nodiscard]] bool UpdatePbemCounters(int slot, int player, int loads, int quits, int unused = 0);
// The unsigned bytes of the nation's "game data/OObs/obat%.3d.obf" added
// up; false when the file cannot be opened.
bool OobByteSum(int nation, int32_t* sum);
