// The one file format of saved games, scenarios, maps, campaign battles,
// turn files and tournament scenarios: a 20-byte tag followed by chunks,
// each one save block (save/save_blocks.h) written raw or run-length packed.
// A caller names the blocks it wants by a chunk list of identifiers; a
// reader applies exactly those and drops the others.
//
// A load is all or nothing: every chunk is checked and unpacked into a
// staging copy first, and the tables change only when the whole file was
// read and passed the checks; a refused file stays on disk as it was. A
// save is built whole and replaces the slot's file only when it was
// written completely.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/known_files.h"
#include "formats/replace_file.h"
#include "runtime/scramble_keys.h"
#include "save/save_blocks.h"

enum SaveKind : int {
  SAVE_GAME = 1,
  SAVE_SCENARIO = 2,
  SAVE_MAP = 3,
  SAVE_CAMPAIGN_BATTLE = 4,
  SAVE_CAMPAIGN_MAP = 5,  // read only
  SAVE_TURN_FILE = 6,
  SAVE_TOURNAMENT = 7,
};

constexpr int kContainerTagLength = 20;
constexpr int kOldContainerHeaderLength = 12;
constexpr int kChunkHeaderLength = 9;
constexpr int kPackBufferSize = 6000000;
constexpr int kSavePathSize = 300;

// 1..25, 60, 61, 26..43, 51..54, 56, 57 and 59; 0 marks an empty place.
extern int32_t gDefaultChunks[kChunkListLength];
extern const int32_t kMapChunks[kChunkListLength];
extern const int32_t kCampaignMapChunks[kChunkListLength];
extern uint8_t* gPackBuffer;  // a pool block, only while a save runs
// Why the last LoadContainer or SaveContainer failed; empty after success.
extern char gContainerError[160];

// The list a kind is written and read with: saved games add the recorder
// blocks 48..50, turn files also 55 and 58, maps and campaign maps their
// own lists, the others the default list.
void ChunkListForKind(int kind, int32_t* list);

// False with gContainerError set when the file could not be written; the
// slot's previous file is then kept. A save the program makes of its own
// accord refuses a link under the slot's name (`links`). The file is
// written through WriteKnownFile: unless the caller decided about what
// stands there (`over`), a file that is not what this program last read,
// wrote, listed or was told to write over is kept, and the reason is
// kChangedElsewhereReason. A load notes the file as read.
bool SaveContainer(int kind, int slot, int second, const int32_t* chunks,
                   AtALink links = AtALink::kWriteItsFile, WriteOver over = WriteOver::kAsNoted);
bool LoadContainer(int kind, int slot, int second, const int32_t* chunks);

// The blocks a chunk list names, copied raw as they stand: what
// SaveContainer would write at this moment, kept in memory to be written
// later by SaveContainerCopy (the automatic save, which never writes
// through a link), whatever the tables hold by then. Copying is
// cheap (no packing); the packing is done when the copy is written.
struct ContainerCopy {
  struct Block {
    int32_t identifier = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const Block&) const = default;
  };
  int kind = 0;  // 0: nothing copied
  std::vector<Block> blocks;
};
// `changed` (when given) says whether the copy differs from the one `out`
// held before.
bool CopyContainerBlocks(int kind, const int32_t* chunks, ContainerCopy* out,
                         bool* changed = nullptr);
// False with gContainerError set when the copy could not be written (or
// holds nothing); the slot's previous file is then kept. The automatic
// save decides about what stands in its slot itself (it keeps another
// battle aside first), so these write over it unless told kAsNoted.
bool SaveContainerCopy(const ContainerCopy& copy, int slot, int second,
                       WriteOver over = WriteOver::kDecided);
// The file SaveContainerCopy writes for the copy into `slot`, byte for
// byte, built in memory (empty when the copy holds nothing); and the
// writing of such a file, as SaveContainerCopy writes it.
std::vector<uint8_t> ContainerCopyFile(const ContainerCopy& copy, int slot);
bool SaveContainerFile(int kind, int slot, int second, const std::vector<uint8_t>& file,
                       WriteOver over = WriteOver::kDecided);
// One block of a stored file of a plain (unscrambled) kind, unpacked into
// `out` (its first `size` bytes, the rest zero), with no table touched: what
// a list shows of a slot before it is loaded. False, with the reason in
// gContainerError, when the file cannot be read, is no game file, is cut
// short before the block or lacks it. It checks no more than that: only a
// load says whether the whole file may be played.
bool PeekContainerBlock(int kind, int slot, int identifier, void* out, int32_t size);
// Kinds 4 and 5 name the campaign by slot and the battle by second. An
// unknown kind leaves out untouched. out holds kSavePathSize bytes.
const char* SavePath(char* out, int kind, int slot, int second);

int SaveBlockIndex(int identifier);
bool AddChunkId(int identifier, int32_t* list);
bool HasChunkId(int identifier, const int32_t* list);

// Returns gPackBuffer with *packed 1 and *length the packed length when
// packing made the data smaller; else the data itself, *packed 0.
const uint8_t* PackRunLength(int32_t* length, uint8_t* packed, const uint8_t* data);
// Bytes produced; stops at the capacity and at a group cut short by the
// end of the input.
int32_t UnpackRunLength(const uint8_t* src, int32_t length, uint8_t* dst, int32_t capacity);

// 20 for the tag, 12 for the older header, -1 otherwise (also for a file
// that cannot be opened or is shorter than 20 bytes).
int ContainerHeaderLength(const char* path);
bool ContainerHeaderInvalid(const char* path);
void BindRecorderBlocks();

// Turn files (tournament 0) and tournament scenarios (1) are kept XOR-
// scrambled on disk; the same call undoes it. True when the scrambled copy
// took the file's place; otherwise the file is as it was.
bool ScrambleSaveFile(int slot, int tournament);
bool UnscrambleSaveFile(int slot, int tournament);
// The same keys over bytes in memory that start at file position 0.
void ScrambleBytes(uint8_t* data, size_t length, int slot);

