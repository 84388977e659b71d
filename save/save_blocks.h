// The save blocks: every global table a game file can carry, by identifier
// 1..61, with where it lives and how long it is. Game files name blocks by
// identifier only; the names are for people reading a dump.
//
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/battle_state.h"
#include "world/units.h"

constexpr int kSaveBlockCount = 61;
constexpr int kChunkListLength = 59;

// Block identifiers that differ from their table's place in the list.
enum : int32_t {
  BLOCK_REC_CHANNELS = 48,
  BLOCK_REC_BUFFER0 = 49,
  BLOCK_REC_BUFFER1 = 50,
  BLOCK_PBEM = 55,
  BLOCK_PBEM_MODE = 58,
  BLOCK_LEAD_EXP = 24,       // leaders 0..499
  BLOCK_UNIT_EXP = 25,       // units 0..499
  BLOCK_LEAD_EXP_HIGH = 60,  // leaders 500..999
  BLOCK_UNIT_EXP_HIGH = 61,  // units 500..999
  BLOCK_SCENARIO = 37,       // the scenario header, gScenario
  BLOCK_EMAIL = 33,          // who plays each side, and the turn-file passwords
};

// The experience counters of numbers 500..999 travel in blocks of their
// own beside the older blocks of 0..499, so that files written before them
// still load (their later half then reads as no points). high is the block
// that completes old; 0 when old has none.
int32_t HighHalfBlock(int32_t old);

// A block's size: a positive value is its length in bytes; the others say
// how to find it.
enum : int32_t {
  kBlockSizeFromInt16Count = 0,   // element size times *count16
  kBlockSizeFromInt32Count = -1,  // element size times *count32
  kBlockSizeNothing = -2,
};

struct SaveBlockEntry {
  int32_t identifier;  // 0: unused place
  void* data;
  int32_t size;
  int16_t* count16;
  int32_t* count32;
  int32_t elementSize;
  char name[32];  // the block's name, a line feed, zeros
};

extern SaveBlockEntry gSaveBlocks[kSaveBlockCount];

// The block's length in bytes from its entry; 0 or less means nothing to
// save.
int32_t SaveBlockLength(const SaveBlockEntry& entry);

// Turn-file counters carried in every turn file.
#pragma pack(push, 1)
struct PbemBlock {
  int32_t loads[2];         // 0: player 1, player 2
  int32_t player2Quits;     // 8
  int32_t player1Quits;     // 12
  int32_t slot;             // 16
  int32_t fromScenario;     // 20
  int32_t oobSum[2];        // 24: byte sums of both sides' order-of-battle files
  char player1Folder[256];  // 32
  int32_t player1Fails;     // 288
  char player2Folder[256];  // 292
  int32_t player2Fails;     // 548
};

#pragma pack(pop)
static_assert(sizeof(PbemBlock) == 552);
static_assert(offsetof(PbemBlock, player1Fails) == 288);

extern PbemBlock gPbemBlock;
