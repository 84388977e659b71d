// The game's memory pool: one block taken at start-up from which every
// variable-size need is served (whole files of the resource cache, screen
// shapes, recorder buffers, packing buffers, animation frame lists), and the
// file operations that loading rests on.
//
// Each block carries a 12-byte header {size, next, previous} and a guard
// byte at its end: 'w' while in use, 'f' once freed. A request for n bytes
// takes n + 13 bytes and the caller gets the address 12 bytes into the block.
// The list links are offsets from the pool's start (-1 for none) so that
// the header keeps its 12 bytes whatever the pointer width. Payloads
// therefore carry no alignment: keep bytes, packed records or memcpy'd
// copies in them.
#pragma once
#include <cstdint>
#include <cstdio>

#pragma pack(push, 1)
struct PoolBlock {
  int32_t size;  // whole block: header, payload and guard
  int32_t next;  // offset from gPoolBase, -1 none
  int32_t prev;
};
#pragma pack(pop)
static_assert(sizeof(PoolBlock) == 12);

constexpr int kPoolHeaderSize = 12;
constexpr int kPoolBlockOverhead = 13;
constexpr uint8_t kPoolGuardUsed = 'w';
constexpr uint8_t kPoolGuardFree = 'f';

// Asked for room when nothing fits; gets the request's failure counter to
// update and returns whether it made room.
using PoolOutOfMemoryHook = bool (*)(uint16_t* failures);

extern uint8_t gPoolReady;
extern uint8_t* gPoolBase;
extern int gPoolSize;
extern PoolBlock* gPoolFreeList;
extern PoolBlock* gPoolUsedList;
extern PoolOutOfMemoryHook gPoolOutOfMemoryHook;
extern int16_t gPoolRetryLimit;

bool PoolCreate(int bytes);
void PoolDestroy();
void* PoolAlloc(int bytes);
void* PoolAllocZeroed(int count, int size);
// Always returns none, so that a holder can be cleared with its result.
void* PoolFree(void* payload);
// How many blocks were freed since the program started: what a block held
// is still there as long as the count stands.
uint32_t PoolFrees();
int PoolBlockSize(const void* payload);
bool PoolBlockIntact(const void* payload);
int PoolCheck();
bool PoolCallOutOfMemoryHook(uint16_t* failures);

// The blocks of each list in list order (tests and diagnostics).
int PoolFreeBlockCount();
int PoolUsedBlockCount();

int FileSize(const char* path);
// Loads the whole file into buffer (which holds capacity bytes) or, when
// buffer is none, into a new pool block. A file larger than the buffer is
// refused with a message on the standard error; the buffer is then left
// untouched. None on any failure, and for a missing or empty file.
void* LoadFile(const char* path, void* buffer = nullptr, int capacity = 0);
void TruncateFile(const char* path);
void AppendToFile(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
