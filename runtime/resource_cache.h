// The resource cache: numbered files (unit icon shapes, terrain shapes of
// each zoom level) kept in memory on demand. A client reserves a group of
// consecutive slots and hands over an array of cells; a fetch loads the
// slot's file whole and stores the block's address in the client's cell.
// When the pool runs short it evicts the least recently used unlocked slot.
// The cache knows memory and files only through the callbacks given to
// AdhInit.
#pragma once
#include <cstdint>

// The table lives in a pool block, and pool payloads have no alignment to
// speak of, so the record is packed.
#pragma pack(push, 1)
struct AdhSlot {
  void** cell;        // the client's cell; *cell is none while not loaded
  int32_t runStart;   // first slot of the group
  uint32_t stamp;     // gAdhUseCounter at the last fetch
  int32_t runLength;  // slots in the group
  int32_t fileSize;   // 0 or less: ask the file-size callback
  uint8_t dirty;
  int32_t flags;      // kAdhWritable: the block may be written back
  uint8_t inUse;
  uint8_t locked;
};
#pragma pack(pop)

constexpr int32_t kAdhWritable = 2;

using AdhAllocFn = void* (*)(int bytes);
using AdhFreeFn = void* (*)(void* block);  // returns the holder's new value
using AdhFileSizeFn = int (*)(const char* path);
using AdhFileNameFn = void (*)(char* path, int group, int index);
using AdhLoadFn = void* (*)(const char* path, void* buffer, int capacity);

constexpr int kAdhPathSize = 200;

extern AdhSlot* gAdhSlots;
extern int gAdhSlotCount;
extern uint32_t gAdhUseCounter;
extern char gAdhPath[kAdhPathSize];

int AdhInit(int count, AdhAllocFn allocate, AdhFreeFn release, AdhFileSizeFn fileSize,
            AdhFileNameFn fileName, AdhLoadFn load);
void AdhShutdown();
int AdhReserve(int count, int fileSize, void** cells, int32_t flags);
// A slot whose file could not be had is not looked for again (it fails at
// once) until it was evicted after its client filled it, or the cache is
// made anew.
bool AdhFetch(int group, int index);
void AdhLock(int group, int index);
void AdhUnlock(int group, int index);
bool AdhEvictOldest(int except);
bool AdhWriteBack(int group, int index, bool force);
void AdhMakePath(int group, int index);

// The pool's out-of-memory hook: evicts one cached file, or counts a
// failure when nothing can go.
bool PoolEvictForSpace(uint16_t* failures);
