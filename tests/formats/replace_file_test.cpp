#include "formats/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, NewContentsTakeTheFilesPlaceAndNothingIsLeftBeside) {
  testenv::TempDir dir;
  const fs::path file = dir.Write("a.ini", "old and longer\r\n");
  const std::string fresh = "new";
  std::string why = "stale";
  ASSERT_TRUE(ReplaceFileContents(file.string(), fresh.data(), fresh.size(), &why));
  EXPECT_EQ(testenv::FileContents(file), "new");
  EXPECT_EQ(why, "");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// The reason must be the failing step's own, not that of the clean-up after it.
TEST(ReplaceFile, FailuresKeepTheFileAndGiveTheSystemsReason) {
  testenv::TempDir dir;
  const fs::path folder = dir.Write("taken/inside.txt", "x").parent_path();
  std::string why;
  EXPECT_FALSE(ReplaceFileContents(folder.string(), "abc", 3, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(why.find("Success"), std::string::npos) << why;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(folder.string() + ".tmp"));

  const fs::path missing = dir.path() / "no such folder" / "a.ini";
  EXPECT_FALSE(ReplaceFileContents(missing.string(), "abc", 3, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(fs::exists(missing.parent_path()));
}

}  // namespace
