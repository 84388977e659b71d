/*
 * Keeps the registry table in memory and moves it to and from its file. A save compresses the
 * whole table with zlib, builds the header (identification text, random filler around a
 * little-endian block length) and replaces the file in one step. A load reads the header and
 * block, decompresses into a scratch table and copies it over the live one only when exactly the
 * whole table came out. Both leave a shadow copy of what is on disc, which a flush compares with
 * the live table so that it writes only after a change and never after a failed load.
 */
#include "save/pbem_registry.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "world/random.h"

// The live table; read as one block through TableBytes, its bytes are what gets compressed and
// what a successful load overwrites.
PbemRegistrySlot gPbemRegistry[kPbemRegistrySlots];
// The header of the last file written, or the last header read in full: a load that fails after
// the header has been read still leaves that header here.
uint8_t gPbemRegistryHeader[kPbemRegistryHeaderSize];

namespace {

// Header layout: bytes 0..39 hold the identification text, 40..84 random filler, 85..88 the block
// length and 89..109 random filler; the asserts tie these sizes to the 110-byte header and the
// offset 85.
constexpr int kIdFieldSize = 40;
constexpr int kFirstFillerSize = 45;
constexpr int kSecondFillerOffset = kPbemRegistryLengthOffset + 4;
constexpr int kSecondFillerSize = kPbemRegistryHeaderSize - kSecondFillerOffset;
static_assert(kIdFieldSize + kFirstFillerSize == kPbemRegistryLengthOffset);
static_assert(kSecondFillerSize == 21);
static_assert(sizeof kPbemRegistryId <= kIdFieldSize);

// The table as the file on disc holds it: the last one loaded or saved.
// `gOnDiscKnown` is false until then and after a load that failed, when
// what the file holds is not known.
uint8_t gOnDisc[kPbemRegistryTableSize];
bool gOnDiscKnown = false;

// The slots are packed to 169 bytes with no padding, so the array reads as the 15210-byte table
// the file holds.
uint8_t* TableBytes() { return reinterpret_cast<uint8_t*>(gPbemRegistry); }

// Called only after a save or load has succeeded, so the shadow copy and gOnDiscKnown describe the
// file as it now stands.
void NoteOnDisc() {
  std::memcpy(gOnDisc, TableBytes(), sizeof gOnDisc);
  gOnDiscKnown = true;
}

// Leaves why alone when it is null and always returns false, so callers can return its result
// directly.
bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Little-endian whatever the host: byte 85 is the lowest, so bytes 10 27 00 00 read as 0x2710,
// which is 10000.
uint32_t ReadLength(const uint8_t* header) {
  const uint8_t* p = header + kPbemRegistryLengthOffset;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void WriteLength(uint8_t* header, uint32_t length) {
  for (int i = 0; i < 4; ++i) header[kPbemRegistryLengthOffset + i] = static_cast<uint8_t>(length >> (8 * i));
}

void FillRandom(uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(RandomBelow(255));
}

// Fills a text field with `count` copies of a character and its terminator.
template <size_t N>
void Repeat(char (&field)[N], char c, size_t count) {
  // Zeroing first keeps a terminator; the count is cut to N-1, so the 21-byte player1 takes 20 'A'
  // whether 20 or 25 are asked for.
  std::memset(field, 0, N);
  std::memset(field, c, count < N ? count : N - 1);
}

}  // namespace

void ClearPbemRegistry() {
  for (PbemRegistrySlot& slot : gPbemRegistry) slot.state = 0;
}

bool SavePbemRegistry(std::string* why) {
  // The block has room for as many bytes as the table itself; compress reports the real length,
  // and the file is cut to header plus that length further down.
  std::vector<uint8_t> file(kPbemRegistryHeaderSize + kPbemRegistryTableSize, 0);
  uint8_t* block = file.data() + kPbemRegistryHeaderSize;
  uLongf length = kPbemRegistryTableSize;
  const int z = compress(block, &length, TableBytes(), kPbemRegistryTableSize);
  // Output that would not fit in the table's size makes compress fail, and then nothing is
  // written.
  if (z != Z_OK) return Fail(why, "The PBEM registry could not be compressed (zlib error " + std::to_string(z) + ")");

  uint8_t header[kPbemRegistryHeaderSize] = {};
  std::memcpy(header, kPbemRegistryId, sizeof kPbemRegistryId);
  FillRandom(header + kIdFieldSize, kFirstFillerSize);
  WriteLength(header, static_cast<uint32_t>(length));
  FillRandom(header + kSecondFillerOffset, kSecondFillerSize);
  std::memcpy(file.data(), header, sizeof header);
  file.resize(kPbemRegistryHeaderSize + length);

  std::string reason;
  if (!ReplaceFileContents(ResolvePath(kPbemRegistryPath), file.data(), file.size(), &reason, AtALink::kRefuse))
    return Fail(why, std::string("The PBEM registry could not be written") + (reason.empty() ? "" : ": " + reason));
  // The header and shadow copy change only once the file has been replaced, so after a failed
  // write both still describe the file as it is.
  std::memcpy(gPbemRegistryHeader, header, sizeof header);
  NoteOnDisc();
  return true;
}

bool LoadPbemRegistry(std::string* why) {
  // A missing file is created from the current table with every state cleared but the texts kept,
  // and then opened again.
  std::FILE* f = OpenResolved(kPbemRegistryPath, "rb");
  if (!f) {
    ClearPbemRegistry();
    if (!SavePbemRegistry(why)) return false;
    f = OpenResolved(kPbemRegistryPath, "rb");
    if (!f) return Fail(why, "The PBEM registry could not be opened after it was created");
  }
  // Until this load succeeds the file's contents are not known.
  gOnDiscKnown = false;
  // Closes the file on every return below.
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};

  uint8_t header[kPbemRegistryHeaderSize];
  const size_t got = std::fread(header, 1, sizeof header, f);
  if (got != sizeof header)
    return Fail(why, "The PBEM registry is damaged: its header is cut short (" + std::to_string(got) + " of " +
                         std::to_string(kPbemRegistryHeaderSize) + " bytes)");
  std::memcpy(gPbemRegistryHeader, header, sizeof header);

  // The length comes from the file: anything larger than the table itself
  // cannot be a compressed table (and would make an absurd buffer).
  const uint32_t length = ReadLength(header);
  if (length > static_cast<uint32_t>(kPbemRegistryTableSize))
    return Fail(why, "The PBEM registry is damaged: its block length " + std::to_string(length) +
                         " is larger than the table (" + std::to_string(kPbemRegistryTableSize) + " bytes)");
  std::vector<uint8_t> block(length);
  // A length of 0 reads nothing and hands an empty block to uncompress, which then fails with a
  // zlib error.
  const size_t read = length ? std::fread(block.data(), 1, length, f) : 0;
  if (read != length)
    return Fail(why, "The PBEM registry is damaged: its block is cut short (" + std::to_string(read) + " of " +
                         std::to_string(length) + " bytes)");

  // Into a table of its own first: a stream that breaks off or yields less
  // than the whole table leaves the one in memory as it was.
  std::vector<uint8_t> table(kPbemRegistryTableSize + 1, 0);
  uLongf yielded = kPbemRegistryTableSize + 1;  // one more shows a stream that yields too much
  const int z = uncompress(table.data(), &yielded, block.data(), length);
  // Z_BUF_ERROR with the extra byte filled means that the stream held more than the table. It is
  // let through so that the size check below reports "more than": a stream that would yield 15300
  // bytes stops at 15211 and fails there.
  if (z != Z_OK && !(z == Z_BUF_ERROR && yielded == kPbemRegistryTableSize + 1))
    return Fail(why, "The PBEM registry is damaged: its table does not decompress (zlib error " +
                         std::to_string(z) + ")");
  if (yielded != static_cast<uLongf>(kPbemRegistryTableSize))
    return Fail(why, "The PBEM registry is damaged: its table holds " +
                         (yielded > kPbemRegistryTableSize ? std::string("more than") : std::to_string(yielded) + " of") +
                         " " + std::to_string(kPbemRegistryTableSize) + " bytes");
  // Only here does the live table change.
  std::memcpy(TableBytes(), table.data(), kPbemRegistryTableSize);
  NoteOnDisc();
  return true;
}

bool ReloadPbemRegistry(std::string* why) { return LoadPbemRegistry(why); }

bool FlushPbemRegistry(std::string* why) {
  if (!gOnDiscKnown)
    return Fail(why, "The PBEM registry did not load; the file is left as it was");
  // The whole 15210 bytes are compared, so a change to any state or text byte of any slot leads to
  // a save.
  if (std::memcmp(gOnDisc, TableBytes(), sizeof gOnDisc) == 0) return true;
  return SavePbemRegistry(why);
}

bool CopyPbemRegistrySlot(PbemRegistrySlot* destination, int slot) {
  if (!destination || slot < 0 || slot >= kPbemRegistrySlots) return false;
  std::memcpy(destination, &gPbemRegistry[slot], sizeof *destination);
  return true;
}

// Each state is set to 0 again. Numbering starts at 1 with two digits, so slot 0 reads "The Game
// Text for Game 01" and slot 89 reads "Game 90".
void FillPbemRegistryPlaceholders() {
  ClearPbemRegistry();
  for (int i = 0; i < kPbemRegistrySlots; ++i) {
    PbemRegistrySlot& slot = gPbemRegistry[i];
    slot.state = 0;
    std::memset(slot.gameText, 0, sizeof slot.gameText);
    std::snprintf(slot.gameText, sizeof slot.gameText, "The Game Text for Game %2.2d", i + 1);
    Repeat(slot.player1, 'A', 20);
    Repeat(slot.player2, 'B', 20);
    Repeat(slot.comment1, 'c', 40);
    Repeat(slot.comment2, '2', 40);
  }
}
