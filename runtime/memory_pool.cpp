/*
 * Runs a fixed-size memory pool inside one calloc'd region. Each block starts with a header
 * holding its size and its list neighbours as byte offsets from gPoolBase (-1 for none), and ends
 * in a guard byte marking it used or free. PoolCreate must run first; before that every allocation
 * fails and PoolFree does nothing. PoolAlloc takes the best-fitting free block, splits off any
 * usable tail and moves the block to the used list; PoolFree moves it back and merges it with free
 * neighbours. After either change the two lists' sizes are summed and must equal the pool's size.
 */
#include "runtime/memory_pool.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "formats/replace_file.h"
#include "formats/winpath.h"

uint8_t gPoolReady;
uint8_t* gPoolBase;
int gPoolSize;
PoolBlock* gPoolFreeList;
// Used blocks are found only through this list; ListsConsistent walks it to check every used
// guard.
PoolBlock* gPoolUsedList;
PoolOutOfMemoryHook gPoolOutOfMemoryHook;
// The hook is asked only while the failure counter it is handed is below this limit.
int16_t gPoolRetryLimit = 1;

namespace {

int gPoolFreeTotal;
int gPoolUsedTotal;

// Offsets rather than pointers link the lists; -1 is the end of a list.
PoolBlock* BlockAt(int32_t offset) {
  return offset < 0 ? nullptr : reinterpret_cast<PoolBlock*>(gPoolBase + offset);
}

int32_t OffsetOf(const PoolBlock* block) {
  return block ? static_cast<int32_t>(reinterpret_cast<const uint8_t*>(block) - gPoolBase) : -1;
}

// The guard is the block's last byte, so it lies just past the payload a caller was given.
uint8_t& Guard(PoolBlock* block) { return reinterpret_cast<uint8_t*>(block)[block->size - 1]; }

void Unlink(PoolBlock** head, PoolBlock* block) {
  PoolBlock* prev = BlockAt(block->prev);
  PoolBlock* next = BlockAt(block->next);
  if (prev)
    prev->next = block->next;
  else
    *head = next;
  if (next) next->prev = block->prev;
  block->next = block->prev = -1;
}

void PushFront(PoolBlock** head, PoolBlock* block) {
  block->prev = -1;
  block->next = OffsetOf(*head);
  if (*head) (*head)->prev = OffsetOf(block);
  *head = block;
}

int ListTotal(const PoolBlock* head) {
  int total = 0;
  for (const PoolBlock* b = head; b; b = BlockAt(b->next)) total += b->size;
  return total;
}

int ListCount(const PoolBlock* head) {
  int count = 0;
  for (const PoolBlock* b = head; b; b = BlockAt(b->next)) ++count;
  return count;
}

// Recomputes both totals from scratch, so they hold only after a call to this.
bool ListsConsistent() {
  gPoolFreeTotal = ListTotal(gPoolFreeList);
  gPoolUsedTotal = 0;
  bool guardsIntact = true;
  for (PoolBlock* b = gPoolUsedList; b; b = BlockAt(b->next)) {
    gPoolUsedTotal += b->size;
    if (Guard(b) != kPoolGuardUsed) guardsIntact = false;
  }
  return guardsIntact && gPoolFreeTotal + gPoolUsedTotal == gPoolSize;
}

// A pointer that does not lie inside the pool cannot be one of its blocks;
// reading a guard through it would read outside the pool.
PoolBlock* BlockOfPayload(const void* payload) {
  if (!gPoolReady || !payload) return nullptr;
  const uint8_t* p = static_cast<const uint8_t*>(payload);
  if (p < gPoolBase + kPoolHeaderSize || p >= gPoolBase + gPoolSize) return nullptr;
  PoolBlock* block = reinterpret_cast<PoolBlock*>(const_cast<uint8_t*>(p) - kPoolHeaderSize);
  // A header whose size is below the overhead or runs past the pool's end cannot belong to a real
  // block.
  if (block->size < kPoolBlockOverhead || block->size > gPoolSize - OffsetOf(block)) return nullptr;
  return block;
}

// Blocks freed, the whole pool counting as one.
uint32_t gFrees = 0;

}  // namespace

bool PoolCreate(int bytes) {
  if (gPoolReady) return true;
  // The single free block must at least hold a header and a guard.
  if (bytes < kPoolBlockOverhead) return false;
  gPoolBase = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes) + 4, 1));
  if (!gPoolBase) return false;
  gPoolSize = bytes;
  gPoolFreeList = reinterpret_cast<PoolBlock*>(gPoolBase);
  gPoolFreeList->size = bytes;
  gPoolFreeList->next = gPoolFreeList->prev = -1;
  gPoolUsedList = nullptr;
  gPoolFreeTotal = bytes;
  gPoolUsedTotal = 0;
  gPoolReady = 1;
  return true;
}

void PoolDestroy() {
  ++gFrees;
  std::free(gPoolBase);
  gPoolBase = nullptr;
  gPoolSize = 0;
  gPoolFreeList = gPoolUsedList = nullptr;
  gPoolFreeTotal = gPoolUsedTotal = 0;
  gPoolReady = 0;
}

bool PoolCallOutOfMemoryHook(uint16_t* failures) {
  if (!gPoolOutOfMemoryHook || *failures >= static_cast<uint16_t>(gPoolRetryLimit)) return false;
  return gPoolOutOfMemoryHook(failures);
}

void* PoolAlloc(int bytes) {
  // The upper limit keeps bytes + overhead + 12 from overflowing an int.
  if (!gPoolReady || bytes <= 0 || bytes > INT_MAX - kPoolBlockOverhead - 12) return nullptr;
  const int need = bytes + kPoolBlockOverhead;
  uint16_t failures = 0;
  for (;;) {
    // A full pool has no free list at all; the hook is asked then too, so
    // cached files make room before the request is refused.
    PoolBlock* best = nullptr;
    // Starting above gPoolSize lets any large enough block become the first candidate; each later
    // hit must be strictly smaller. For example, with need 120 and free blocks of 200 and 150, the
    // 150 wins.
    int64_t bound = static_cast<int64_t>(gPoolSize) + 1;
    for (PoolBlock* b = gPoolFreeList; b; b = BlockAt(b->next)) {
      if (b->size >= need && b->size < bound) {
        best = b;
        bound = b->size;
      }
    }
    if (!best) {
      if (PoolCallOutOfMemoryHook(&failures)) continue;
      return nullptr;
    }
    Unlink(&gPoolFreeList, best);
    // A tail shorter than 12 bytes stays inside the block, which is then larger than asked; in the
    // example 150 - 120 = 30, so a 30-byte free block splits off.
    if (need + 12 <= best->size) {
      PoolBlock* tail = reinterpret_cast<PoolBlock*>(reinterpret_cast<uint8_t*>(best) + need);
      tail->size = best->size - need;
      PushFront(&gPoolFreeList, tail);
      best->size = need;
    }
    Guard(best) = kPoolGuardUsed;
    PushFront(&gPoolUsedList, best);
    void* payload = reinterpret_cast<uint8_t*>(best) + kPoolHeaderSize;
    if (!ListsConsistent()) {
      // The pool is damaged elsewhere; the block would otherwise stay on the
      // used list with nobody holding it.
      PoolFree(payload);
      return nullptr;
    }
    return payload;
  }
}

void* PoolAllocZeroed(int count, int size) {
  if (count <= 0 || size <= 0) return nullptr;
  const int64_t total = static_cast<int64_t>(count) * size;
  if (total > INT_MAX) return nullptr;
  void* p = PoolAlloc(static_cast<int>(total));
  if (p) std::memset(p, 0, static_cast<size_t>(total));
  return p;
}

// Always returns nullptr, so callers can write p = PoolFree(p) to drop their pointer in the same
// step.
void* PoolFree(void* payload) {
  PoolBlock* freed = BlockOfPayload(payload);
  // A block already freed carries the free guard, so freeing it twice does nothing.
  if (!freed || Guard(freed) != kPoolGuardUsed) return nullptr;
  ++gFrees;
  Guard(freed) = kPoolGuardFree;
  Unlink(&gPoolUsedList, freed);
  PushFront(&gPoolFreeList, freed);
  bool merged = true;
  // Each pass merges one neighbour and then rescans. For example, a freed block at offset 100 of
  // size 50 first takes in a free block at 150 of size 30, becoming 80 bytes, and then can itself
  // be taken in by a free block that ends at 100.
  while (merged) {
    merged = false;
    for (PoolBlock* b = gPoolFreeList; b; b = BlockAt(b->next)) {
      if (b == freed) continue;
      uint8_t* bStart = reinterpret_cast<uint8_t*>(b);
      uint8_t* fStart = reinterpret_cast<uint8_t*>(freed);
      if (bStart + b->size == fStart) {
        // The block before absorbs the freed one, which then stands for the merged block.
        Unlink(&gPoolFreeList, freed);
        b->size += freed->size;
        freed = b;
        merged = true;
        break;
      }
      if (fStart + freed->size == bStart) {
        Unlink(&gPoolFreeList, b);
        freed->size += b->size;
        merged = true;
        break;
      }
    }
  }
  ListsConsistent();
  return nullptr;
}

uint32_t PoolFrees() { return gFrees; }

int PoolBlockSize(const void* payload) {
  PoolBlock* block = BlockOfPayload(payload);
  return block ? block->size : 0;
}

bool PoolBlockIntact(const void* payload) {
  PoolBlock* block = BlockOfPayload(payload);
  return block && Guard(block) == kPoolGuardUsed;
}

int PoolCheck() {
  if (!gPoolReady) return 1;
  return ListsConsistent() ? 1 : 0;
}

int PoolFreeBlockCount() { return gPoolReady ? ListCount(gPoolFreeList) : 0; }
int PoolUsedBlockCount() { return gPoolReady ? ListCount(gPoolUsedList) : 0; }

// -1 when the file cannot be opened; a size past INT_MAX is reported as INT_MAX.
int FileSize(const char* path) {
  std::FILE* f = OpenResolved(path, "rb");
  if (!f) return -1;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::fclose(f);
  if (size > INT_MAX) return INT_MAX;
  return static_cast<int>(size);
}

void* LoadFile(const char* path, void* buffer, int capacity) {
  const int size = FileSize(path);
  // An empty or unopenable file loads nothing, so a null result alone does not tell which case it
  // was.
  if (size <= 0) return nullptr;
  // Read as a damaged file is: a file larger than any the game loads whole.
  if (static_cast<size_t>(size) > kLargestDataFile) {
    std::fprintf(stderr, "%s\n", TooLargeLine(ResolvePath(path), kLargestDataFile).c_str());
    return nullptr;
  }
  // A caller's buffer too small for the file is refused before any read.
  if (buffer && size > capacity) {
    std::fprintf(stderr, "%s is %d bytes; the buffer holds %d\n", path, size, capacity);
    return nullptr;
  }
  void* target = buffer ? buffer : PoolAlloc(size);
  if (!target) return nullptr;
  std::FILE* f = OpenResolved(path, "rb");
  bool ok = false;
  if (f) {
    // Read into the caller's buffer only when the whole file arrives, so a
    // failed load leaves it as it was.
    if (buffer) {
      void* scratch = std::malloc(static_cast<size_t>(size));
      if (scratch) {
        ok = std::fread(scratch, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
        if (ok) std::memcpy(buffer, scratch, static_cast<size_t>(size));
        std::free(scratch);
      }
    } else {
      ok = std::fread(target, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    }
    std::fclose(f);
  }
  if (ok) return target;
  // Only a block this call took is released; a caller's buffer stays the caller's.
  if (!buffer) PoolFree(target);
  return nullptr;
}

// A log the program keeps of its own accord is written only as a plain
// file in its place: what stands there else is told and left.
void TellRefusedWrite(const char* path) {
  const std::string line = RefusedWriteLine(ResolvePath(path));
  if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

void TruncateFile(const char* path) {
  std::FILE* f = OpenResolved(path, "w");
  if (f) {
    std::fclose(f);
  } else {
    TellRefusedWrite(path);
  }
}

void AppendToFile(const char* path, const char* format, ...) {
  char text[120];
  va_list args;
  va_start(args, format);
  // The formatted text is cut to 119 characters.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The file is opened and closed on each call, so every line reaches it at once.
  std::FILE* f = OpenResolved(path, "a");
  if (!f) {
    TellRefusedWrite(path);
    return;
  }
  std::fputs(text, f);
  std::fclose(f);
}
