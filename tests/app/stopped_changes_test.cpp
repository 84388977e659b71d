// The start shared by the game and the map editor puts right a change of
// files stopped in the game folder before any screen reads it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell.h"
#include "tests/support/stopped_change.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The start in `folder`, as the program started there: what it found.
std::string StartIn(const fs::path& folder) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  StartShell();
  fs::current_path(previous);
  return StoppedChangesFound();
}

TEST(ShellStart, PutsRightAChangeStoppedInTheGameFolderAndSaysWhich) {
  testenv::TempDir game;
  stopped::ExpectStartPutsStoppedChangesRight(game.path(), [&] { return StartIn(game.path()); });
  // A program started where the game folder has neither folder touches
  // nothing and says nothing.
  EXPECT_EQ(StartIn(game.path() / "scenarios"), "");
}

// Whatever a stranger left in any of the three folders (under the
// journal's or the lock's name, or a pipe under a slot's), the start ends
// at once, acts on nothing damaged and says what it found in a few short
// lines: the game prints them on its standard error, the map editor on its
// menu.
TEST(ShellStart, EndsAndTellsWhateverAStrangerLeftInTheGameFolder) {
  testenv::TempDir game;
  stopped::ExpectStartSurvivesHostileFiles(game.path(), [&] { return StartIn(game.path()); });
}

}  // namespace
