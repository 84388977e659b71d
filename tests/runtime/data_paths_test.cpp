/*
 * Tests the data-file layer: case-insensitive lookup of game files, sizes, whole-file reads, the
 * cached screen shape, image checks by kind with their reasons, the size limit and printf-style
 * data file names. Each test runs in a fresh temporary folder made current, with a memory pool
 * made in SetUp and destroyed in TearDown. Loaded images live in that pool, so the tests count
 * used pool blocks to show that replaced or refused images give their memory back.
 */
#include "runtime/data_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/memory_pool.h"
#include "formats/shape.h"
#include "formats/winpath.h"
#include "tests/support/test_env.h"

namespace {

// Encodes one frame of width by 2 pixels, all of one colour (width 3 gives 6 pixels), and returns
// the file's bytes as a string for dir.Write.
std::string ShapeOf(int width, uint8_t colour) {
  ShapeFrame frame;
  frame.width = width;
  frame.height = 2;
  frame.pixels.assign(static_cast<size_t>(width) * 2, colour);
  std::vector<uint8_t> bytes = EncodeShapeFile({frame}, 255);
  return std::string(bytes.begin(), bytes.end());
}

// Runs with a fresh game folder as the current folder.
class DataPathsTest : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  // The folder that was current before SetUp, put back in TearDown so later tests do not run
  // inside the removed temporary folder.
  std::filesystem::path previous;
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // The pool is made after the folder switch; a failed pool stops the test here, since every
    // load below allocates from it.
    ASSERT_TRUE(PoolCreate(100000));
  }
  void TearDown() override {
    // The globals are cleared before PoolDestroy so no later test sees a shape pointer into a
    // destroyed pool.
    gScreenShape = nullptr;
    gScreenShapeName[0] = 0;
    PoolDestroy();
    std::filesystem::current_path(previous);
  }
};

TEST_F(DataPathsTest, GraphicsFilesAndSizesResolveWithoutRegardToCase) {
  const std::string shape = ShapeOf(3, 1);
  const int size = static_cast<int>(shape.size());
  // Written with mixed case and found through lower case and backslash paths below.
  dir.Write("Game Data/GRAPHICS/Mouse.SHP", shape);
  void* p = LoadGraphicsFile("mouse.shp");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(p), shape.size()), shape);
  EXPECT_EQ(DataFileSize("Game Data\\Graphics\\mouse.shp"), size);
  EXPECT_EQ(DataFileSize("Game Data\\Graphics\\none.shp"), -1);
  EXPECT_EQ(LoadGraphicsFile("none.shp"), nullptr);
  dir.Write("Game Data/GRAPHICS/text.shp", "not a shape");
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGraphicsFile("text.shp"), nullptr) << "graphics files are checked as shapes";
  testing::internal::GetCapturedStderr();
  std::vector<char> buffer(shape.size());
  EXPECT_EQ(LoadWholeFile("game data/graphics/MOUSE.shp", buffer.data(), size), buffer.data());
  // A buffer one byte short of the file gives nullptr, so the caller's size must cover the whole
  // file.
  EXPECT_EQ(LoadWholeFile("game data/graphics/MOUSE.shp", buffer.data(), size - 1), nullptr);
}

TEST_F(DataPathsTest, ScreenShapeIsReadOnlyWhenItChanges) {
  const std::string battle = ShapeOf(3, 1);
  dir.Write("game data/graphics/BATTLE.SHP", battle);
  dir.Write("game data/graphics/OTHER.SHP", ShapeOf(4, 2));
  ASSERT_TRUE(LoadScreenShape("BATTLE.SHP"));
  void* first = gScreenShape;
  const int used = PoolUsedBlockCount();
  dir.Write("game data/graphics/BATTLE.SHP", ShapeOf(5, 3));
  // The same name again returns the cached block without reading the rewritten file.
  EXPECT_TRUE(LoadScreenShape("BATTLE.SHP"));
  EXPECT_EQ(gScreenShape, first);
  EXPECT_EQ(std::string(static_cast<char*>(gScreenShape), battle.size()), battle) << "nothing read again";

  ASSERT_TRUE(LoadScreenShape("OTHER.SHP"));
  // Loading another name frees the previous shape first, so the block count is unchanged.
  EXPECT_EQ(PoolUsedBlockCount(), used) << "the previous shape was freed";
  EXPECT_STREQ(gScreenShapeName, "OTHER.SHP");

  EXPECT_FALSE(LoadScreenShape("MISSING.SHP"));
  EXPECT_EQ(gScreenShape, nullptr);
  // A failed load leaves no shape and no block, and its name is not remembered, so the next call
  // for it reads the file.
  EXPECT_EQ(PoolUsedBlockCount(), used - 1);
  dir.Write("game data/graphics/MISSING.SHP", ShapeOf(2, 4));
  EXPECT_TRUE(LoadScreenShape("MISSING.SHP")) << "a failed load is tried again";
}

TEST_F(DataPathsTest, MalformedImagesAreRefusedWithTheirFault) {
  std::string shape = ShapeOf(3, 1);
  dir.Write("game data/graphics/good.shp", shape);
  shape[4] = 50;  // frame count far beyond the directory
  dir.Write("game data/graphics/bad.shp", shape);
  dir.Write("game data/graphics/text.shp", "not a shape at all");
  std::string error;
  EXPECT_NE(LoadImageFile("game data/graphics/good.shp", ImageKind::Shape, &error), nullptr);
  const int used = PoolUsedBlockCount();
  for (const char* name : {"game data/graphics/bad.shp", "game data/graphics/text.shp"}) {
    error.clear();
    EXPECT_EQ(LoadImageFile(name, ImageKind::Shape, &error), nullptr) << name;
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error, "missing");
  }
  // A valid shape asked for as a font or picture is refused.
  EXPECT_EQ(LoadImageFile("game data/graphics/good.shp", ImageKind::Font, &error), nullptr);
  EXPECT_EQ(LoadImageFile("game data/graphics/good.shp", ImageKind::Picture, &error), nullptr);
  EXPECT_EQ(LoadImageFile("game data/graphics/none.shp", ImageKind::Shape, &error), nullptr);
  EXPECT_EQ(error, "missing");
  dir.Write("game data/graphics/empty.shp", "");
  EXPECT_EQ(LoadImageFile("game data/graphics/empty.shp", ImageKind::Shape, &error), nullptr);
  EXPECT_EQ(error, "empty");
  EXPECT_EQ(PoolUsedBlockCount(), used) << "refused images give their blocks back";

  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadShapeFile("game data/graphics/bad.shp"), nullptr);
  // LoadShapeFile reports faults on stderr but is silent about a missing file.
  EXPECT_EQ(LoadShapeFile("game data/graphics/none.shp"), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("bad.shp"), std::string::npos) << said;
  EXPECT_EQ(said.find("none.shp"), std::string::npos) << "a missing cache file is no fault";
}

// A picture, shape or font larger than any file of its kind (sparse: it
// takes no room) is refused for that reason alone, at 8 GB as at one byte
// over, and a shape so refused is named once with it.
TEST_F(DataPathsTest, AnImageRefusedForItsSizeIsSaidToBeTooLargeAndNothingElse) {
  const std::filesystem::path file = dir.Write("game data/graphics/huge.shp", ShapeOf(3, 1));
  // resize_file makes a sparse file, so both one byte over the limit and 8 GiB take no disk room.
  for (const uintmax_t size : {uintmax_t{kLargestDataFile} + 1, uintmax_t{8} << 30}) {
    std::filesystem::resize_file(file, size);
    for (const ImageKind kind : {ImageKind::Shape, ImageKind::Picture, ImageKind::Font}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, kind " + std::to_string(static_cast<int>(kind)));
      std::string error;
      testing::internal::CaptureStderr();
      EXPECT_EQ(LoadImageFile("game data/graphics/huge.shp", kind, &error), nullptr);
      // LoadImageFile only returns the reason; LoadShapeFile below prints it once with the path.
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      EXPECT_EQ(error, TooLargeReason(kLargestDataFile));
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadShapeFile("game data/graphics/huge.shp"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "game data/graphics/huge.shp: " + TooLargeReason(kLargestDataFile) + "\n");
  }
}

TEST_F(DataPathsTest, OpenDataFileFormatsThePath) {
  dir.Write("game data/names/LDR07.dat", "Smith\n");
  // The format is filled like printf: 7 gives ldr07.dat, which matches LDR07.dat whatever the
  // case; 8 gives ldr08.dat, which does not exist.
  std::FILE* f = OpenDataFile("game data\\names\\ldr%2.2d.dat", 7);
  ASSERT_NE(f, nullptr);
  char line[16] = {};
  EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "Smith\n");
  std::fclose(f);
  EXPECT_EQ(OpenDataFile("game data\\names\\ldr%2.2d.dat", 8), nullptr);
}

}  // namespace
