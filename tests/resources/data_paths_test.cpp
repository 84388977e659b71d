/*
 * Tests the data path helpers in three areas: graphics files and file sizes found whatever their
 * letter case, a screen shape that is read again only when its name changes, and data files opened
 * through a printf-style path. Each test runs with a fresh temporary folder as the current folder
 * and a memory pool of 100000 created first. TearDown clears the screen shape globals before
 * destroying the pool, and then goes back to the previous folder.
 */
#include "core/data_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/memory_pool.h"
#include "tests/support/test_env.h"

namespace {

// Runs with a fresh game folder as the current folder.
class DataPathsTest : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  std::filesystem::path previous;
  void SetUp() override {
    // The folder in use is saved so that TearDown can return to it. Without this, later tests
    // would run inside this test's temporary folder.
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(PoolCreate(100000));
  }
  void TearDown() override {
    // Both globals are cleared before PoolDestroy. A matching name makes LoadScreenShape skip
    // reading the file, so a stale name would let the next test keep a pointer into the destroyed
    // pool.
    gScreenShape = nullptr;
    gScreenShapeName[0] = 0;
    PoolDestroy();
    std::filesystem::current_path(previous);
  }
};

TEST_F(DataPathsTest, GraphicsFilesAndSizesResolveWithoutRegardToCase) {
  dir.Write("Game Data/GRAPHICS/Mouse.SHP", "shape");
  void* p = LoadGraphicsFile("mouse.shp");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(p), 5), "shape");
  EXPECT_EQ(DataFileSize("Game Data\\Graphics\\mouse.shp"), 5);
  EXPECT_EQ(DataFileSize("Game Data\\Graphics\\none.shp"), -1);
  EXPECT_EQ(LoadGraphicsFile("none.shp"), nullptr);
  char buffer[5];
  // A buffer of 5 bytes equals the file's length, so the load returns the buffer itself. With 4
  // bytes, one short, the next call returns null.
  EXPECT_EQ(LoadWholeFile("game data/graphics/MOUSE.shp", buffer, 5), buffer);
  EXPECT_EQ(LoadWholeFile("game data/graphics/MOUSE.shp", buffer, 4), nullptr);
}

TEST_F(DataPathsTest, ScreenShapeIsReadOnlyWhenItChanges) {
  dir.Write("game data/graphics/BATTLE.SHP", "battle");
  dir.Write("game data/graphics/OTHER.SHP", "other");
  ASSERT_TRUE(LoadScreenShape("BATTLE.SHP"));
  void* first = gScreenShape;
  // This is the block count with one shape loaded. Changing to OTHER must free BATTLE, so the
  // count stays the same. A failed load frees the old shape and keeps nothing, which leaves the
  // count one lower.
  const int used = PoolUsedBlockCount();
  dir.Write("game data/graphics/BATTLE.SHP", "changed");
  EXPECT_TRUE(LoadScreenShape("BATTLE.SHP"));
  EXPECT_EQ(gScreenShape, first);
  EXPECT_EQ(std::string(static_cast<char*>(gScreenShape), 6), "battle") << "nothing read again";

  ASSERT_TRUE(LoadScreenShape("OTHER.SHP"));
  EXPECT_EQ(PoolUsedBlockCount(), used) << "the previous shape was freed";
  EXPECT_STREQ(gScreenShapeName, "OTHER.SHP");

  EXPECT_FALSE(LoadScreenShape("MISSING.SHP"));
  EXPECT_EQ(gScreenShape, nullptr);
  EXPECT_EQ(PoolUsedBlockCount(), used - 1);
  dir.Write("game data/graphics/MISSING.SHP", "now here");
  EXPECT_TRUE(LoadScreenShape("MISSING.SHP")) << "a failed load is tried again";
}

TEST_F(DataPathsTest, OpenDataFileFormatsThePath) {
  dir.Write("game data/names/LDR07.dat", "Smith\n");
  std::FILE* f = OpenDataFile("game data\\names\\ldr%2.2d.dat", 7);
  ASSERT_NE(f, nullptr);
  char line[16] = {};
  EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "Smith\n");
  std::fclose(f);
  EXPECT_EQ(OpenDataFile("game data\\names\\ldr%2.2d.dat", 8), nullptr);
}

}  // namespace
