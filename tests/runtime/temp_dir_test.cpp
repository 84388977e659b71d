// The tests' throw-away folders: a death test's child that ends through
// exit() must not take the parent's folders with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/test_env.h"

namespace {

TEST(TempDirTest, AChildEndingThroughExitLeavesTheParentsFoldersAlone) {
  testenv::TempDir parent;
  const std::filesystem::path kept = parent.Write("kept.txt", "still here");
  EXPECT_EXIT(
      {
        testenv::TempDir own;
        own.Write("scratch.txt", "x");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::exists(kept));
}

}  // namespace
