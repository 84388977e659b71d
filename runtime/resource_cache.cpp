#include "runtime/resource_cache.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/winpath.h"

AdhSlot* gAdhSlots;
int gAdhSlotCount;
uint32_t gAdhUseCounter;
char gAdhPath[kAdhPathSize];

namespace {

AdhAllocFn gAllocate;
AdhFreeFn gRelease;
AdhFileSizeFn gFileSize;
AdhFileNameFn gFileName;
AdhLoadFn gLoad;
// Slots whose file is not there to be had (missing, empty, refused for its
// size or as no file of its kind): a screen asks for a tile at every draw,
// and such a file is looked for, and its fault told, once, not thousands
// of times a battle. A fetch that failed for want of memory is tried again.
// A slot the client filled itself (a built terrain shape) is looked for
// again once it was evicted: its file may have been written since.
std::vector<bool> gNotFound;

AdhSlot* SlotAt(int group, int index) {
  const long slot = static_cast<long>(group) + index;
  if (!gAdhSlots || slot < 0 || slot >= gAdhSlotCount) return nullptr;
  return &gAdhSlots[slot];
}

bool Loaded(const AdhSlot& s) { return s.cell && *s.cell; }

void Touch(AdhSlot& s) { s.stamp = gAdhUseCounter++; }

bool ReadIntoNewBlock(AdhSlot& s) {
  int size = s.fileSize > 0 ? s.fileSize : gFileSize(gAdhPath);
  if (size <= 0) return false;
  void* block = gAllocate(size);
  if (!block) return false;
  *s.cell = block;
  std::FILE* f = OpenResolved(gAdhPath, "rb");
  const bool ok = f && std::fread(block, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
  if (f) std::fclose(f);
  if (!ok) *s.cell = gRelease(block);
  return ok;
}

}  // namespace

int AdhInit(int count, AdhAllocFn allocate, AdhFreeFn release, AdhFileSizeFn fileSize,
            AdhFileNameFn fileName, AdhLoadFn load) {
  if (!allocate || !release || !fileSize || !fileName || gAdhSlots || count <= 0) return -1;
  auto* table = static_cast<AdhSlot*>(allocate(count * static_cast<int>(sizeof(AdhSlot))));
  if (!table) return -1;
  std::memset(static_cast<void*>(table), 0, count * sizeof(AdhSlot));
  gAllocate = allocate;
  gRelease = release;
  gFileSize = fileSize;
  gFileName = fileName;
  gLoad = load;
  gAdhSlots = table;
  gAdhSlotCount = count;
  gNotFound.assign(static_cast<size_t>(count), false);
  return count;
}

void AdhShutdown() {
  // The blocks go with the pool that holds them; the clients' cells are
  // emptied so that none is left pointing into it.
  for (int i = 0; gAdhSlots && i < gAdhSlotCount; ++i) {
    void** cell = gAdhSlots[i].cell;
    if (gAdhSlots[i].inUse && cell) *cell = nullptr;
  }
  if (gAdhSlots && gRelease) gRelease(gAdhSlots);
  gAdhSlots = nullptr;
  gAdhSlotCount = 0;
  gNotFound.clear();
}

int AdhReserve(int count, int fileSize, void** cells, int32_t flags) {
  if (count <= 0 || fileSize == 0 || !cells || !gAdhSlots) return -1;
  for (int first = 0; first + count <= gAdhSlotCount; ++first) {
    int j = 0;
    while (j < count && !gAdhSlots[first + j].inUse) ++j;
    if (j < count) {
      first += j;  // the run cannot start before the slot in use
      continue;
    }
    for (j = 0; j < count; ++j) {
      AdhSlot& s = gAdhSlots[first + j];
      s.runStart = first;
      s.runLength = count;
      s.fileSize = fileSize;
      s.cell = &cells[j];
      s.stamp = 0;
      s.dirty = 0;
      s.flags = flags;
      s.inUse = 1;
      s.locked = 0;
    }
    return first;
  }
  return -1;
}

void AdhMakePath(int group, int index) { gFileName(gAdhPath, group, index); }

bool AdhFetch(int group, int index) {
  AdhSlot* s = SlotAt(group, index);
  if (!s || !s->inUse) return false;
  const uint8_t wasLocked = s->locked;
  s->locked = 1;
  bool ok = false;
  const size_t at = static_cast<size_t>(s - gAdhSlots);
  if (Loaded(*s)) {
    Touch(*s);
    ok = true;
  } else if (at < gNotFound.size() && gNotFound[at]) {
    ok = false;
  } else {
    AdhMakePath(group, index);
    if (gLoad) {
      void* block = gLoad(gAdhPath, nullptr, 0);
      if (block) {
        *s->cell = block;
        ok = true;
      }
    } else {
      ok = ReadIntoNewBlock(*s);
    }
    if (ok) {
      s->dirty = 0;
      Touch(*s);
    } else if (at < gNotFound.size()) {
      const int size = gFileSize(gAdhPath);
      bool fileAtFault = size <= 0 || static_cast<size_t>(size) > kLargestDataFile;
      // Room for it now: the file itself was refused.
      if (!fileAtFault) {
        if (void* room = gAllocate(size)) {
          gRelease(room);
          fileAtFault = true;
        }
      }
      gNotFound[at] = fileAtFault;
    }
  }
  s->locked = wasLocked;
  // Stamps taken before the wrap would all look newer than those after it.
  if (ok && gAdhUseCounter == 0) {
    for (int i = 0; i < gAdhSlotCount; ++i) gAdhSlots[i].stamp = 0;
  }
  return ok;
}

void AdhLock(int group, int index) {
  if (AdhSlot* s = SlotAt(group, index)) s->locked = 1;
}

void AdhUnlock(int group, int index) {
  if (AdhSlot* s = SlotAt(group, index)) s->locked = 0;
}

bool AdhEvictOldest(int except) {
  if (!gAdhSlots) return false;
  uint32_t bound = gAdhUseCounter;
  int chosen = -1;
  for (int i = 0; i < gAdhSlotCount; ++i) {
    const AdhSlot& s = gAdhSlots[i];
    if (!s.inUse || !Loaded(s) || s.locked || i == except) continue;
    if (s.stamp <= bound) {  // equal stamps: the later slot wins
      bound = s.stamp;
      chosen = i;
    }
  }
  if (chosen < 0) return false;
  AdhSlot& s = gAdhSlots[chosen];
  AdhWriteBack(chosen, 0, false);
  *s.cell = gRelease(*s.cell);
  if (static_cast<size_t>(chosen) < gNotFound.size()) gNotFound[chosen] = false;
  return true;
}

bool AdhWriteBack(int group, int index, bool force) {
  AdhSlot* s = SlotAt(group, index);
  if (!s || (!s->dirty && !force) || !s->inUse || !Loaded(*s) || !(s->flags & kAdhWritable)) return true;
  if (s->fileSize < 1) return false;
  const uint8_t wasLocked = s->locked;
  s->locked = 1;
  AdhMakePath(group, index);
  std::FILE* f = OpenResolved(gAdhPath, "wb");
  bool ok = false;
  if (f) {
    ok = std::fwrite(*s->cell, 1, static_cast<size_t>(s->fileSize), f) == static_cast<size_t>(s->fileSize);
    std::fclose(f);
    s->dirty = 0;
  }
  s->locked = wasLocked;
  return ok;
}

bool PoolEvictForSpace(uint16_t* failures) {
  if (AdhEvictOldest(-1)) return true;
  ++*failures;
  return false;
}
