// The turn-file campaign registry: 90 slots, each a state, a game text, the
// two players' names and two comment lines, kept in memory as one table and
// on disc as "PBEM GAMES/PBEMRegistry.dat": a 110-byte header (an
// identification text, random filler, the length of the compressed block)
// followed by the table compressed with zlib.
#pragma once
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct PbemRegistrySlot {
  int32_t state;        // 0: empty game; anything else is an unknown state
  char gameText[41];
  char player1[21];
  char player2[21];
  char comment1[41];
  char comment2[41];
};
#pragma pack(pop)
static_assert(sizeof(PbemRegistrySlot) == 169);

constexpr int kPbemRegistrySlots = 90;
constexpr int kPbemRegistryTableSize = kPbemRegistrySlots * static_cast<int>(sizeof(PbemRegistrySlot));
static_assert(kPbemRegistryTableSize == 15210);
constexpr int kPbemRegistryHeaderSize = 110;
constexpr int kPbemRegistryLengthOffset = 85;
constexpr char kPbemRegistryPath[] = "PBEM GAMES/PBEMRegistry.dat";
constexpr char kPbemRegistryId[] = "HEXMARCH_PBEM_S_V1000";

extern PbemRegistrySlot gPbemRegistry[kPbemRegistrySlots];
extern uint8_t gPbemRegistryHeader[kPbemRegistryHeaderSize];

// Every slot's state becomes 0; the texts stay.
void ClearPbemRegistry();

// Writes the whole table to the file (replacing it in one step). False, with
// the reason in *why when given, when compressing or writing fails.
bool SavePbemRegistry(std::string* why = nullptr);

// Reads the file into the table; a missing file is first created from the
// table (every state 0). The table is changed only by a load that succeeds:
// a header or block cut short, a length larger than the table, a damaged
// stream or one that yields anything but the whole table are refused with
// the reason in *why.
bool LoadPbemRegistry(std::string* why = nullptr);

// The menu's calls. Reload loads. Flush writes only when a slot differs from
// what the file was last read as or written with, so a visit that changes
// nothing leaves the file untouched; after a load that failed it writes
// nothing, so a damaged file stays as it was. Both report through *why.
bool ReloadPbemRegistry(std::string* why = nullptr);
bool FlushPbemRegistry(std::string* why = nullptr);

// Copies slot 0..89 to the destination; false (nothing copied) for any other.
bool CopyPbemRegistrySlot(PbemRegistrySlot* destination, int slot);

// The placeholder texts of every slot ("The Game Text for Game 01", twenty
// "A", twenty "B", forty "c", forty "2"), every state 0.
void FillPbemRegistryPlaceholders();
