// The slot and briefing screens run headless in a throw-away game folder
// whose graphics are the generated sample data's.
#pragma once
#include <filesystem>
#include <string>

#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "tests/save/save_fixture.h"
#include "tests/support/screen_harness.h"

namespace savetest {

class ScreenFolderTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    std::filesystem::create_directories("game data");
    std::filesystem::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics",
                                              "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);  // the shape of another folder
    gScreenShapeName[0] = 0;
  }
  void TearDown() override {
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    SaveFolderTest::TearDown();
  }
  void WriteText(const std::string& path, const std::string& text) const {
    std::ofstream(folder_.path() / path, std::ios::binary) << text;
  }
  std::string ReadText(const std::string& path) const {
    return testenv::FileContents(folder_.path() / path);
  }
  screentest::ScreenHarness harness;
};

}  // namespace savetest
