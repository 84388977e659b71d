/*
 * Checks the slot cache that ties numbered slots to files. AdhInit takes callbacks for pool
 * allocation and freeing, file size and path naming, plus an optional load callback. AdhReserve
 * hands a client a run of consecutive slots bound to its own array of cell pointers. AdhFetch
 * fills a cell from its slot's file and stamps it from gAdhUseCounter, and AdhEvictOldest frees
 * the cell with the lowest stamp that is neither locked nor excepted. Slot files live in a
 * temporary folder, named by group and index. Each test builds a 300000-byte pool, and TearDown
 * shuts the cache down before the pool because the slot table is itself a pool block.
 */
#include "runtime/resource_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/winpath.h"
#include "runtime/memory_pool.h"
#include "tests/support/test_env.h"

namespace {

// Kept global because the naming callback is a plain function with no context argument. SetUp
// points it at the test's temporary folder.
std::string gFolder;

// Group is the first slot of a reservation; for example, group 0 and index 2 name
// <folder>/g0_2.dat.
void NameInFolder(char* path, int group, int index) {
  std::snprintf(path, kAdhPathSize, "%s/g%d_%d.dat", gFolder.c_str(), group, index);
}

// Adapts FileSize to the cache's size callback.
int SizeOf(const char* path) { return FileSize(path); }

class CacheTest : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  // Client cells for one reservation. The cache stores loaded block pointers here and nulls them
  // on eviction.
  void* cells[8] = {};

  void SetUp() override {
    gFolder = dir.path().string();
    ASSERT_TRUE(PoolCreate(300000));
    gAdhUseCounter = 0;
  }
  void TearDown() override {
    AdhShutdown();
    PoolDestroy();
    gPoolOutOfMemoryHook = nullptr;
    gAdhUseCounter = 0;
  }
  // AdhInit returns the slot count on success. The load callback defaults to the pool's LoadFile.
  void Init(int count, AdhLoadFn load = LoadFile) {
    ASSERT_EQ(AdhInit(count, PoolAlloc, PoolFree, SizeOf, NameInFolder, load), count);
  }
  // Writes the file of slot group + index with the given size.
  void WriteFile(int group, int index, size_t size, char fill = 'x') {
    char path[kAdhPathSize];
    NameInFolder(path, group, index);
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next call.
    std::ofstream(path, std::ios::binary) << std::string(size, fill);
  }
};

// Each of the first four callbacks is required. A second AdhInit while a table exists is refused.
// After AdhShutdown the table's block is back in the pool, and a table of 1 << 20 slots is still
// refused.
TEST_F(CacheTest, InitRefusesMissingCallbacksAndASecondTable) {
  EXPECT_EQ(AdhInit(10, nullptr, PoolFree, SizeOf, NameInFolder, LoadFile), -1);
  EXPECT_EQ(AdhInit(10, PoolAlloc, nullptr, SizeOf, NameInFolder, LoadFile), -1);
  EXPECT_EQ(AdhInit(10, PoolAlloc, PoolFree, nullptr, NameInFolder, LoadFile), -1);
  EXPECT_EQ(AdhInit(10, PoolAlloc, PoolFree, SizeOf, nullptr, LoadFile), -1);
  EXPECT_EQ(AdhInit(10, PoolAlloc, PoolFree, SizeOf, NameInFolder, nullptr), 10) << "load may be missing";
  EXPECT_EQ(AdhInit(10, PoolAlloc, PoolFree, SizeOf, NameInFolder, LoadFile), -1);
  AdhShutdown();
  EXPECT_EQ(gAdhSlotCount, 0);
  EXPECT_EQ(PoolUsedBlockCount(), 0) << "the table went back to the pool";
  EXPECT_EQ(AdhInit(1 << 20, PoolAlloc, PoolFree, SizeOf, NameInFolder, LoadFile), -1) << "table does not fit";
}

// Reservations are packed from slot 0. The 300 icons take slots 0 to 299, and six 700-slot terrain
// runs start at 300, 1000 and so on up to 3800, ending at 4499. That leaves 50 of the 4550 slots.
TEST_F(CacheTest, ReserveTakesTheFirstRunThatFits) {
  Init(4550);
  static void* icons[300];
  static void* terrain[6][700];
  EXPECT_EQ(AdhReserve(300, -1, icons, 1), 0);
  EXPECT_EQ(AdhReserve(700, -1, terrain[0], 1), 300);
  for (int z = 1; z < 6; ++z) EXPECT_EQ(AdhReserve(700, -1, terrain[z], 1), 300 + 700 * z);
  // Every slot records its run's start and length and the address of its own cell, here the sixth
  // cell of terrain[1].
  EXPECT_EQ(+gAdhSlots[1000].runStart, 1000);
  EXPECT_EQ(+gAdhSlots[1000].runLength, 700);
  EXPECT_EQ(+gAdhSlots[1005].cell, &terrain[1][5]);
  EXPECT_EQ(AdhReserve(51, -1, cells, 1), -1) << "50 slots are left at the end";
  EXPECT_EQ(AdhReserve(50, -1, icons, 1), 4500);
  struct Bad {
    int count, size;
    void** cells;
  };
  // A count of zero or below, a size of 0 and a null cell array are each refused.
  for (Bad b : {Bad{0, -1, cells}, Bad{-3, -1, cells}, Bad{1, 0, cells}, Bad{1, -1, nullptr}})
    EXPECT_EQ(AdhReserve(b.count, b.size, b.cells, 1), -1);
}

// The first fetch takes stamp 0 and moves the counter to 1. The second only restamps the slot with
// 1, so the counter ends at 2 and the cell keeps its first contents.
TEST_F(CacheTest, FetchLoadsOnceAndThenOnlyRenewsTheStamp) {
  Init(16);
  const int g = AdhReserve(4, -1, cells, 1);
  WriteFile(g, 2, 40, 'a');
  EXPECT_TRUE(AdhFetch(g, 2));
  ASSERT_NE(cells[2], nullptr);
  EXPECT_EQ(static_cast<char*>(cells[2])[39], 'a');
  EXPECT_EQ(+gAdhSlots[g + 2].stamp, 0u);
  void* block = cells[2];
  WriteFile(g, 2, 80, 'b');
  EXPECT_TRUE(AdhFetch(g, 2));
  EXPECT_EQ(cells[2], block);
  EXPECT_EQ(static_cast<char*>(cells[2])[0], 'a') << "the loaded block is not read again";
  EXPECT_EQ(+gAdhSlots[g + 2].stamp, 1u);
  EXPECT_EQ(gAdhUseCounter, 2u);
  EXPECT_EQ(+gAdhSlots[g + 2].locked, 0) << "the fetch's own lock is released";

  // Fetch fails for a missing file, for slot 12 that no reservation covers, for a slot past the
  // 16-slot table and for a negative group.
  EXPECT_FALSE(AdhFetch(g, 3)) << "missing file";
  EXPECT_EQ(cells[3], nullptr);
  EXPECT_FALSE(AdhFetch(g, 12)) << "slot not reserved";
  EXPECT_FALSE(AdhFetch(g, 16)) << "outside the table";
  EXPECT_FALSE(AdhFetch(-1, 0));
}

// A file that is not there, is empty, is too large or is refused by the
// loader (no file of its kind) is looked for once (each look costs a
// search of its folder, and the game asks at every draw); a block the
// client filled itself and the cache evicted is looked for again, its file
// written since; so is one a full pool refused.
TEST_F(CacheTest, AFileNotThereIsLookedForOnceUntilItsSlotWasFilledAndEvicted) {
  // Static so the captureless lambda can count loader calls while converting to the load callback
  // type.
  static int looks = 0;
  looks = 0;
  Init(16, [](const char* path, void* buffer, int capacity) -> void* {
    ++looks;
    if (std::string(path).ends_with("_4.dat")) return nullptr;  // no file of its kind
    return LoadFile(path, buffer, capacity);
  });
  const int g = AdhReserve(5, -1, cells, 1);
  // Slot 4 has a file the loader refuses and slot 1 an empty file. Slot 2 is one byte past
  // kLargestDataFile; resize_file makes it without writing the bytes. Slot 0 has no file at all.
  WriteFile(g, 4, 20);
  WriteFile(g, 1, 0);
  char path[kAdhPathSize];
  NameInFolder(path, g, 2);
  std::ofstream(path, std::ios::binary) << "x";
  std::filesystem::resize_file(path, kLargestDataFile + 1);  // sparse
  testing::internal::CaptureStderr();
  for (int draw = 0; draw < 3; ++draw)
    for (int index : {0, 1, 2, 4}) EXPECT_FALSE(AdhFetch(g, index)) << index;
  // Twelve fetches over three draws reach the loader four times in all.
  EXPECT_EQ(looks, 4) << "once each";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, TooLargeLine(path, kLargestDataFile) + "\n") << "told once";

  // The client fills slot 0 (a shape it built) and writes its file; once
  // evicted, the slot is read from that file.
  WriteFile(g, 0, 30, 'b');
  // Setting the stamp makes the client-filled slot the eviction target. Afterwards the fetch reads
  // the file written above.
  cells[0] = PoolAlloc(30);
  gAdhSlots[g].stamp = 0;
  ASSERT_TRUE(AdhEvictOldest(-1));
  ASSERT_EQ(cells[0], nullptr);
  EXPECT_TRUE(AdhFetch(g, 0));
  EXPECT_EQ(static_cast<char*>(cells[0])[0], 'b');

  // A fetch the pool could not hold is tried again.
  WriteFile(g, 3, 250000, 'c');
  void* hog = PoolAlloc(200000);
  ASSERT_NE(hog, nullptr);
  EXPECT_FALSE(AdhFetch(g, 3));
  PoolFree(hog);
  EXPECT_TRUE(AdhFetch(g, 3));
}

// Without a load callback the block takes the file's size, 25 bytes plus 13 of overhead. A missing
// file takes no block.
TEST_F(CacheTest, FetchWithoutLoadCallbackReadsByFileSize) {
  Init(8, nullptr);
  const int g = AdhReserve(3, -1, cells, 1);
  WriteFile(g, 0, 25, 'q');
  EXPECT_TRUE(AdhFetch(g, 0));
  EXPECT_EQ(PoolBlockSize(cells[0]), 25 + 13);
  const int used = PoolUsedBlockCount();
  EXPECT_FALSE(AdhFetch(g, 1));
  EXPECT_EQ(PoolUsedBlockCount(), used);

  // A slot whose recorded size is larger than its file: the short read
  // gives the block back.
  void* more[2] = {};
  // This reservation gives the size 1000 outright, so the 10-byte file falls short. The fetch
  // fails, the cell stays null and the block count returns to what it was.
  const int h = AdhReserve(2, 1000, more, 1);
  WriteFile(h, 0, 10);
  EXPECT_FALSE(AdhFetch(h, 0));
  EXPECT_EQ(more[0], nullptr);
  EXPECT_EQ(PoolUsedBlockCount(), used);
}

TEST_F(CacheTest, EvictionTakesTheLeastRecentlyUsedAndSkipsLockedAndExcepted) {
  Init(8);
  const int g = AdhReserve(5, -1, cells, 1);
  for (int i = 0; i < 5; ++i) WriteFile(g, i, 10);
  // The fetch order 3, 0, 1, 4, 2, 0 hands out stamps 0 to 5; slot 0 is restamped by its second
  // fetch.
  for (int i : {3, 0, 1, 4, 2, 0}) ASSERT_TRUE(AdhFetch(g, i));
  // Stamps: 3->0, 1->2, 4->3, 2->4, 0->5.
  AdhLock(g, 1);
  // Returns the index whose cell was emptied, -1 when eviction is refused, and -2 when eviction
  // succeeds without emptying any of these five cells.
  auto evict = [&](int except) {
    bool before[5];
    for (int i = 0; i < 5; ++i) before[i] = cells[i] != nullptr;
    if (!AdhEvictOldest(except)) return -1;
    for (int i = 0; i < 5; ++i)
      if (before[i] && !cells[i]) return i;
    return -2;
  };
  EXPECT_EQ(evict(-1), 3);
  // Slot 1 (stamp 2) is locked and slot 4 (stamp 3) is excepted, so slot 2, with stamp 4, is the
  // oldest candidate.
  EXPECT_EQ(evict(g + 4), 2) << "slot 4 excepted, slot 1 locked";
  EXPECT_EQ(evict(-1), 4);
  EXPECT_EQ(evict(-1), 0);
  EXPECT_EQ(evict(-1), -1) << "only the locked slot is left";
  EXPECT_NE(cells[1], nullptr);
  AdhUnlock(g, 1);
  EXPECT_EQ(evict(-1), 1);
  // Once every cell has been evicted, only the slot table's own block is in use.
  EXPECT_EQ(PoolUsedBlockCount(), 1) << "only the slot table stays";
  AdhLock(g, 40);  // outside the table: ignored
}

// All three slots get stamp 1, and eviction takes them from the highest slot down: 2, 1, 0.
TEST_F(CacheTest, EqualStampsEvictTheLaterSlotFirst) {
  Init(8);
  const int g = AdhReserve(3, -1, cells, 1);
  for (int i = 0; i < 3; ++i) {
    WriteFile(g, i, 10);
    ASSERT_TRUE(AdhFetch(g, i));
    gAdhSlots[g + i].stamp = 1;
  }
  for (int expected : {2, 1, 0}) {
    ASSERT_TRUE(AdhEvictOldest(-1));
    EXPECT_EQ(cells[expected], nullptr);
  }
}

TEST_F(CacheTest, CounterWrapResetsAllStamps) {
  Init(8);
  const int g = AdhReserve(2, -1, cells, 1);
  WriteFile(g, 0, 10);
  WriteFile(g, 1, 10);
  gAdhUseCounter = 0xFFFFFFFEu;
  ASSERT_TRUE(AdhFetch(g, 1));  // stamp FFFFFFFE
  ASSERT_TRUE(AdhFetch(g, 0));  // stamp FFFFFFFF; the counter wraps to 0
  // Once the counter passes 0xFFFFFFFF it returns to 0, and every stamp is reset to 0 with it.
  EXPECT_EQ(gAdhUseCounter, 0u);
  EXPECT_EQ(+gAdhSlots[g].stamp, 0u);
  EXPECT_EQ(+gAdhSlots[g + 1].stamp, 0u);
  // Old stamps above the counter would make every slot unevictable.
  ASSERT_TRUE(AdhEvictOldest(-1));
  EXPECT_EQ(cells[1], nullptr) << "equal stamps: the later slot goes";
  // The refetch gives slot 1 stamp 0, equal to slot 0's, so the later slot 1 is evicted again.
  ASSERT_TRUE(AdhFetch(g, 1));  // stamp 0, counter 1
  ASSERT_TRUE(AdhEvictOldest(-1));
  EXPECT_EQ(cells[1], nullptr);
  EXPECT_NE(cells[0], nullptr);
}

// Each 400-byte file takes a 413-byte block of the 2000-byte pool, which also holds the slot
// table. With PoolEvictForSpace as the out-of-memory hook, cached slots are evicted until a
// request fits.
TEST_F(CacheTest, PoolShortageEvictsCachedFilesOldestFirst) {
  PoolDestroy();
  ASSERT_TRUE(PoolCreate(2000));
  gPoolOutOfMemoryHook = PoolEvictForSpace;
  Init(6);
  const int g = AdhReserve(6, -1, cells, 1);
  for (int i = 0; i < 6; ++i) WriteFile(g, i, 400);
  for (int i : {0, 1, 2, 3}) ASSERT_TRUE(AdhFetch(g, i));
  AdhLock(g, 0);
  ASSERT_TRUE(AdhFetch(g, 4)) << "slot 1, the oldest unlocked, made room";
  EXPECT_NE(cells[0], nullptr);
  EXPECT_EQ(cells[1], nullptr);
  EXPECT_NE(cells[2], nullptr);
  // For 1500 bytes the hook evicts slots 2, 3 and 4 in turn, yet the locked slot 0 and the table
  // still leave too little room, so the request fails.
  void* big = PoolAlloc(1500);
  EXPECT_EQ(big, nullptr) << "the locked slot keeps too much for 1500 bytes";
  EXPECT_EQ(cells[2], nullptr);
  EXPECT_EQ(cells[3], nullptr);
  EXPECT_EQ(cells[4], nullptr);
  EXPECT_NE(cells[0], nullptr);
  EXPECT_EQ(PoolCheck(), 1);
}

TEST_F(CacheTest, AFullPoolEvictsACachedFileBeforeRefusing) {
  PoolDestroy();
  ASSERT_TRUE(PoolCreate(2000));
  gPoolOutOfMemoryHook = PoolEvictForSpace;
  Init(2);
  const int g = AdhReserve(2, -1, cells, 1);
  WriteFile(g, 0, 400);
  ASSERT_TRUE(AdhFetch(g, 0));
  // After the table and one cached file, a single free block remains. Taking all of it minus the
  // overhead empties the free list.
  ASSERT_EQ(PoolFreeBlockCount(), 1);
  const int rest = gPoolFreeList->size;
  ASSERT_NE(PoolAlloc(rest - kPoolBlockOverhead), nullptr);
  ASSERT_EQ(gPoolFreeList, nullptr) << "every byte of the pool is in use";
  // The first 300-byte request evicts slot 0's 413-byte block and leaves 100 bytes. The second
  // 300-byte request then finds no cached file left and fails.
  EXPECT_NE(PoolAlloc(300), nullptr) << "the cached file made room";
  EXPECT_EQ(cells[0], nullptr);
  EXPECT_EQ(PoolAlloc(300), nullptr) << "nothing is left to evict";
  EXPECT_EQ(PoolCheck(), 1);
}

// Both slots are changed and marked dirty, but eviction writes back to its file only the slot
// reserved with kAdhWritable.
TEST_F(CacheTest, WriteBackOnlyForWritableSlots) {
  Init(8);
  void* writable[1] = {};
  const int ro = AdhReserve(1, -1, cells, 1);
  const int rw = AdhReserve(1, 6, writable, kAdhWritable);
  WriteFile(ro, 0, 6, 'o');
  WriteFile(rw, 0, 6, 'o');
  ASSERT_TRUE(AdhFetch(ro, 0));
  ASSERT_TRUE(AdhFetch(rw, 0));
  static_cast<char*>(cells[0])[0] = 'N';
  static_cast<char*>(writable[0])[0] = 'N';
  gAdhSlots[ro].dirty = gAdhSlots[rw].dirty = 1;
  EXPECT_TRUE(AdhEvictOldest(-1));
  EXPECT_TRUE(AdhEvictOldest(-1));
  auto contents = [&](int group) {
    char path[kAdhPathSize];
    NameInFolder(path, group, 0);
    return testenv::FileContents(path);
  };
  EXPECT_EQ(contents(ro), "oooooo");
  EXPECT_EQ(contents(rw), "Nooooo");
  // A slot past the table returns true.
  EXPECT_TRUE(AdhWriteBack(99, 0, true)) << "outside the table";
}

}  // namespace

namespace {

TEST_F(CacheTest, ShutdownEmptiesTheClientsCells) {
  Init(4);
  // The only reservation lands at slot 0, so group 0 names its file.
  ASSERT_EQ(AdhReserve(2, -1, cells, 1), 0);
  WriteFile(0, 0, 10);
  ASSERT_TRUE(AdhFetch(0, 0));
  ASSERT_NE(cells[0], nullptr);
  AdhShutdown();
  EXPECT_EQ(cells[0], nullptr) << "no cell may point into the pool that goes next";
}

}  // namespace
