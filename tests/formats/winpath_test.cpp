#include "formats/winpath.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"

TEST(WinPath, ResolvesComponentsWithoutRegardToCase) {
  testenv::TempDir dir;
  dir.Write("Game Data/Fonts/FONT1.dat", "x");
  const std::string base = dir.path().string();
  EXPECT_EQ(ResolvePath(base + "\\game data\\fonts\\font1.dat"), base + "/Game Data/Fonts/FONT1.dat");
  EXPECT_EQ(ResolvePath(base + "/GAME DATA/fonts/Font1.DAT"), base + "/Game Data/Fonts/FONT1.dat");
  EXPECT_TRUE(ResolvedFileExists(base + "\\game data\\fonts\\font1.dat"));
}

TEST(WinPath, NewComponentsKeepTheirCase) {
  testenv::TempDir dir;
  dir.Write("Saves/old.sav", "x");
  const std::string base = dir.path().string();
  EXPECT_EQ(ResolvePath(base + "\\saves\\NewGame\\Slot1.SAV"), base + "/Saves/NewGame/Slot1.SAV");
  EXPECT_FALSE(ResolvedFileExists(base + "\\saves\\missing.sav"));
}

TEST(WinPath, Join) {
  EXPECT_EQ(JoinWinPath("a", "b"), "a\\b");
  EXPECT_EQ(JoinWinPath("a\\", "\\b"), "a\\b");
  EXPECT_EQ(JoinWinPath("a", "\\b"), "a\\b");
  EXPECT_EQ(JoinWinPath("", "b"), "b");
}
