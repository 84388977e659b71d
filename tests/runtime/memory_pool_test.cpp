/*
 * Exercises the pool allocator and its file helpers by reading the pool's raw bytes through
 * gPoolBase and walking its free list, so each expected number fixes the block layout. A 100-byte
 * request gets a 113-byte block whose payload starts 12 bytes in. A guard byte follows the payload
 * and reads 'w' while the block is in use and 'f' once it is freed. PoolTest builds a fresh
 * 1000-byte pool for every test, and its TearDown also clears the out-of-memory hook and the retry
 * limit, so a hook set in one test never runs in the next. FileLoadTest adds a temporary folder on
 * top of the same pool.
 */
#include "runtime/memory_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/pool_cache.h"
#include "tests/support/test_env.h"

namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PoolCreate(1000)); }
  void TearDown() override {
    PoolDestroy();
    gPoolOutOfMemoryHook = nullptr;
    gPoolRetryLimit = 1;
  }
  // Byte distance from the pool's start; an int holds it for pools of this size.
  static int Offset(const void* p) { return static_cast<int>(static_cast<const uint8_t*>(p) - gPoolBase); }
};

TEST_F(PoolTest, FirstAllocationSplitsTheFreshPool) {
  void* p = PoolAlloc(100);
  ASSERT_NE(p, nullptr);
  // Trace: 12 header bytes plus 100 payload bytes put the guard at offset 112. The block ends at
  // 113, and the remaining 1000 - 113 = 887 bytes form the single free block starting at offset
  // 113.
  EXPECT_EQ(Offset(p), 12);
  EXPECT_EQ(PoolBlockSize(p), 113);
  EXPECT_TRUE(PoolBlockIntact(p));
  EXPECT_EQ(gPoolBase[112], 'w');
  ASSERT_EQ(PoolFreeBlockCount(), 1);
  EXPECT_EQ(int{gPoolFreeList->size}, 887);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(gPoolFreeList) - gPoolBase, 113);
  EXPECT_EQ(PoolCheck(), 1);
}

// Spare is what a hole holds beyond the 113 bytes a 100-byte request needs. With 12 spare, the
// rest splits off as a free block of its own. With 11 or 0, the whole hole is handed out; for
// example, spare 11 gives a 124-byte block.
TEST_F(PoolTest, SplitsOnlyWithTwelveBytesToSpare) {
  struct Case {
    int spare;
    bool split;
  };
  for (Case c : {Case{11, false}, Case{12, true}, Case{0, false}}) {
    PoolDestroy();
    ASSERT_TRUE(PoolCreate(1000));
    // Carve a free hole of exactly (need + spare) bytes between two used blocks.
    const int hole = 100 + 13 + c.spare;
    // Asking for hole - 13 bytes makes a's block exactly hole bytes long.
    void* a = PoolAlloc(hole - 13);
    // The 50-byte block, 63 bytes with overhead, keeps the freed hole apart from the pool's free
    // tail, so best fit sees two separate holes.
    void* guard = PoolAlloc(50);
    ASSERT_TRUE(a && guard);
    PoolFree(a);
    void* p = PoolAlloc(100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Offset(p), 12) << "best fit picks the hole, spare " << c.spare;
    EXPECT_EQ(PoolBlockSize(p), c.split ? 113 : hole) << "spare " << c.spare;
    PoolFree(p);
    EXPECT_EQ(PoolBlockSize(guard), 63);
    PoolFree(guard);
    // Freeing p and the guard must merge everything, including any 12-byte remnant, back into one
    // 1000-byte block.
    EXPECT_EQ(PoolFreeBlockCount(), 1) << "spare " << c.spare;
    EXPECT_EQ(int{gPoolFreeList->size}, 1000);
  }
}

// The freed holes are 213, 113 and 113 bytes. A 90-byte request needs 103, so best fit skips the
// 213-byte hole. Its 10 spare bytes are too few to split, so p receives the whole of c.
TEST_F(PoolTest, BestFitPrefersSmallestThenFirstMet) {
  void* a = PoolAlloc(200);
  void* s1 = PoolAlloc(10);
  void* b = PoolAlloc(100);
  void* s2 = PoolAlloc(10);
  void* c = PoolAlloc(100);
  void* s3 = PoolAlloc(10);
  ASSERT_TRUE(a && b && c && s1 && s2 && s3);
  PoolFree(a);
  PoolFree(b);
  PoolFree(c);
  // Free list head is c, then b, then a: the first 113-byte hole met is c.
  void* p = PoolAlloc(90);
  EXPECT_EQ(p, c);
  // The second 90-byte request takes the other 113-byte hole, b, and leaves the 213-byte hole a
  // untouched.
  void* q = PoolAlloc(90);
  EXPECT_EQ(q, b);
  EXPECT_EQ(PoolCheck(), 1);
}

// next_permutation walks all six orders of freeing three neighbouring blocks. Each round rebuilds
// the pool, so no order sees state left by another.
TEST_F(PoolTest, FreeingAdjacentBlocksInAnyOrderMergesThem) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    PoolDestroy();
    ASSERT_TRUE(PoolCreate(1000));
    void* blocks[3] = {PoolAlloc(100), PoolAlloc(200), PoolAlloc(50)};
    void* tail = PoolAlloc(400);
    ASSERT_TRUE(blocks[0] && blocks[1] && blocks[2] && tail);
    for (int i : order) PoolFree(blocks[i]);
    ASSERT_EQ(PoolFreeBlockCount(), 2);
    // Sorted so the comparison does not depend on the order of the free list.
    std::vector<int> sizes = testenv::FreeBlockSizes();
    std::sort(sizes.begin(), sizes.end());
    // 113 + 213 + 63 merged; the pool's end beyond the 400-byte block stays apart.
    EXPECT_EQ(sizes, (std::vector<int>{1000 - 389 - 413, 389}));
    PoolFree(tail);
    EXPECT_EQ(PoolFreeBlockCount(), 1);
    EXPECT_EQ(int{gPoolFreeList->size}, 1000);
    EXPECT_EQ(PoolCheck(), 1);
  } while (std::next_permutation(order.begin(), order.end()));
}

// Freeing writes 'f' over the guard byte, which PoolBlockIntact then rejects. The second PoolFree
// of a must leave the free-block count as it was.
TEST_F(PoolTest, DoubleFreeAndForeignPointersAreIgnored) {
  void* a = PoolAlloc(100);
  void* b = PoolAlloc(100);
  PoolFree(a);
  EXPECT_EQ(gPoolBase[112], 'f');
  EXPECT_FALSE(PoolBlockIntact(a));
  const int freeBlocks = PoolFreeBlockCount();
  PoolFree(a);
  EXPECT_EQ(PoolFreeBlockCount(), freeBlocks);
  int local = 0;
  // PoolFree returns null both for a pointer outside the pool and for null itself, and
  // PoolBlockSize of null is 0.
  EXPECT_EQ(PoolFree(&local), nullptr);
  EXPECT_EQ(PoolFree(nullptr), nullptr);
  EXPECT_EQ(PoolBlockSize(nullptr), 0);
  EXPECT_TRUE(PoolBlockIntact(b));
  EXPECT_EQ(PoolCheck(), 1);
}

// Overwriting the guard makes PoolCheck report 0. From then on, even a 50-byte request is refused
// while free room remains, and neither call changes the used-block count.
TEST_F(PoolTest, OverwrittenGuardFailsTheCheckAndLeavesNoStrayBlock) {
  void* a = PoolAlloc(100);
  static_cast<uint8_t*>(a)[100] = 0;  // one byte past the payload: the guard
  EXPECT_EQ(PoolCheck(), 0);
  const int used = PoolUsedBlockCount();
  EXPECT_EQ(PoolAlloc(50), nullptr);
  EXPECT_EQ(PoolUsedBlockCount(), used);
  PoolFree(a);  // guard is not 'w': left alone
  EXPECT_EQ(PoolUsedBlockCount(), used);
}

// Sizes of zero and below are refused before the hook is consulted. A 1000-byte request needs 1013
// bytes, which a 1000-byte pool cannot hold, so the hook runs once and ends the attempt by
// returning false.
TEST_F(PoolTest, RefusedRequestsDoNotCallTheHook) {
  // Static so that the captureless lambda, which has to convert to the hook's function type, can
  // reach it.
  static int calls;
  calls = 0;
  gPoolOutOfMemoryHook = [](uint16_t* failures) {
    ++calls;
    ++*failures;
    return false;
  };
  EXPECT_EQ(PoolAlloc(0), nullptr);
  EXPECT_EQ(PoolAlloc(-5), nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(PoolAlloc(1000), nullptr);  // 1013 bytes never fit in 1000
  EXPECT_EQ(calls, 1);
}

// Four 213-byte blocks leave 148 free bytes at the end. Each hook call frees the oldest held block
// and returns true, so the request is tried again.
TEST_F(PoolTest, HookThatMakesRoomIsCalledUntilTheRequestFits) {
  static std::vector<void*> held;
  held.clear();
  for (int i = 0; i < 4; ++i) held.push_back(PoolAlloc(200));
  ASSERT_EQ(PoolAlloc(300), nullptr);  // no hook: 1000 - 4*213 = 148 free
  gPoolOutOfMemoryHook = [](uint16_t* failures) {
    if (held.empty()) {
      ++*failures;
      return false;
    }
    PoolFree(held.front());
    held.erase(held.begin());
    return true;
  };
  void* p = PoolAlloc(300);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(held.size(), 2u) << "two neighbours freed make 426 bytes, enough for 313";
  // 5000 bytes never fit: the hook frees the last two held blocks, then finds nothing left, bumps
  // the failure count and returns false.
  EXPECT_EQ(PoolAlloc(5000), nullptr);
  EXPECT_TRUE(held.empty());
}

// The freed 64-byte block is dirtied first, so an 8-by-8-byte zeroed allocation that reuses it
// must clear it.
TEST_F(PoolTest, ZeroedAllocationAndAbsentPool) {
  void* a = PoolAlloc(64);
  std::memset(a, 0xAB, 64);
  PoolFree(a);
  auto* z = static_cast<uint8_t*>(PoolAllocZeroed(8, 8));
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(std::all_of(z, z + 64, [](uint8_t v) { return v == 0; }));
  EXPECT_EQ(PoolAllocZeroed(1 << 20, 1 << 20), nullptr);
  // With no pool, allocation gives null and PoolCheck reports 1. A second PoolCreate returns true
  // but keeps the 500-byte pool.
  PoolDestroy();
  EXPECT_EQ(PoolAlloc(10), nullptr);
  EXPECT_EQ(PoolCheck(), 1);
  EXPECT_TRUE(PoolCreate(500));
  EXPECT_TRUE(PoolCreate(900)) << "an existing pool is kept";
  EXPECT_EQ(gPoolSize, 500);
}

class FileLoadTest : public PoolTest {
 protected:
  testenv::TempDir dir;
  std::string PathOf(const std::string& name) { return (dir.path() / name).string(); }
};

TEST_F(FileLoadTest, LoadsWholeFilesIntoPoolBlocks) {
  dir.Write("Game Data/data.bin", std::string("\x01\x02\x03\x00\x05", 5));
  // A different letter case and a backslash separator still reach the file. Its 5 bytes take an
  // 18-byte block, 5 plus the 13 bytes of overhead.
  const std::string path = (dir.path() / "game data\\DATA.BIN").string();
  EXPECT_EQ(FileSize(path.c_str()), 5);
  auto* p = static_cast<uint8_t*>(LoadFile(path.c_str()));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PoolBlockSize(p), 18);
  EXPECT_EQ(std::memcmp(p, "\x01\x02\x03\x00\x05", 5), 0);
}

TEST_F(FileLoadTest, MissingAndEmptyFilesGiveNoneAndTakeNoBlock) {
  dir.Write("empty.dat", "");
  EXPECT_EQ(FileSize(PathOf("missing.dat").c_str()), -1);
  EXPECT_EQ(FileSize(PathOf("empty.dat").c_str()), 0);
  EXPECT_EQ(LoadFile(PathOf("missing.dat").c_str()), nullptr);
  EXPECT_EQ(LoadFile(PathOf("empty.dat").c_str()), nullptr);
  EXPECT_EQ(PoolUsedBlockCount(), 0);
}

// The buffer form reads into the caller's memory and takes no pool block. A 9-byte file overflows
// the 8-byte buffer, is reported on stderr and leaves the buffer unchanged.
TEST_F(FileLoadTest, CallerBufferTakesFilesUpToItsCapacity) {
  dir.Write("eight.dat", "12345678");
  char buffer[8];
  std::memset(buffer, '.', sizeof buffer);
  EXPECT_EQ(LoadFile(PathOf("eight.dat").c_str(), buffer, 8), buffer);
  EXPECT_EQ(std::string(buffer, 8), "12345678");
  EXPECT_EQ(PoolUsedBlockCount(), 0);

  dir.Write("nine.dat", "abcdefghi");
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadFile(PathOf("nine.dat").c_str(), buffer, 8), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("nine.dat is 9 bytes; the buffer holds 8"), std::string::npos) << err;
  EXPECT_EQ(std::string(buffer, 8), "12345678");
  EXPECT_EQ(LoadFile(PathOf("nine.dat").c_str(), buffer, 0), nullptr) << "a buffer without capacity takes nothing";
}

// A 2000-byte file cannot fit a 1000-byte pool. The failed load leaves the pool consistent and
// holds no block.
TEST_F(FileLoadTest, FileLargerThanThePoolGivesNone) {
  dir.Write("big.dat", std::string(2000, 'x'));
  EXPECT_EQ(LoadFile(PathOf("big.dat").c_str()), nullptr);
  EXPECT_EQ(PoolCheck(), 1);
  EXPECT_EQ(PoolUsedBlockCount(), 0);
}

TEST_F(FileLoadTest, TruncateAndAppendText) {
  const std::string path = PathOf("report.txt");
  dir.Write("report.txt", "old contents\n");
  TruncateFile(path.c_str());
  EXPECT_EQ(FileSize(path.c_str()), 0);
  AppendToFile(path.c_str(), "turn %d\n", 3);
  AppendToFile(path.c_str(), "%s", std::string(300, 'y').c_str());
  // After "turn 3\n" only 119 of the 300 letters reach the file, so the file holds 126 bytes in
  // all.
  EXPECT_EQ(testenv::FileContents(path), "turn 3\n" + std::string(119, 'y'));
  AppendToFile(PathOf("no/such/folder/x.txt").c_str(), "lost");  // nothing written, no crash
}

}  // namespace
