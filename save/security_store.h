// The local store of turn-file counters: "DxScreens.dll" in the game's
// folder, one 1576-byte record for each of the 250 turn-file slots. Each
// record holds the six counters of its slot among random filler that is
// drawn anew at every write, and the store's file time is set to one fixed
// moment after every access, so that neither its bytes nor its date tell
// which slot was played or when.
//
// The store is replaced whole at every write, and only once the new one is
// complete; a store that is missing is reported, never created by a read.
#pragma once
#include <cstdint>
#include <ctime>

constexpr int kSecuritySlots = 250;
constexpr int kSecurityWords = 394;
constexpr char kSecurityFileName[] = "DxScreens.dll";
// 15 June 2001, 12:00 UTC.
constexpr std::time_t kSecurityFileTime = 992606400;

// Where the six counters sit among the record's int32 words.
enum SecurityCounter : int {
  SEC_P1_LOADS = 0,
  SEC_P1_QUITS = 2,
  SEC_P2_LOADS = 47,
  SEC_P2_QUITS = 135,
  SEC_P1_FAILS = 136,
  SEC_P2_FAILS = 269,
};

// Whole int32 words only, so the layout has no padding to pack away.
struct SecurityRecord {
  int32_t word[kSecurityWords];
};
static_assert(sizeof(SecurityRecord) == 1576);

extern SecurityRecord gSecurityRecord;                   // the working record
extern SecurityRecord gSecurityRecords[kSecuritySlots];  // the whole store while it is rewritten

// At start-up: writes a fresh store of start values when there is none; an
// existing store is kept as it is.
void CreateSecurityFile();
// True when the store could be opened; the record's bytes past the end of
// a short store read as zero. Slots outside 0..249 give false and touch
// nothing.
bool ReadSecurityRecord(int slot);
// Puts gSecurityRecord in the slot's place, renews every record's filler
// and replaces the store. False, with the store as it was, when the store
// cannot be read or the new one cannot be written.
bool WriteSecurityRecord(int slot);
// New filler for all records of gSecurityRecords; the counters stay.
void FillSecurityPadding();
// Sets an existing store's modification time to kSecurityFileTime.
void StampSecurityFileTime();
