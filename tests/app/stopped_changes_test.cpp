// The start shared by the game and the map editor puts right a change of
// files stopped in the game folder before any screen reads it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell.h"
#include "tests/support/stopped_change.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

TEST(ShellStart, PutsRightAChangeStoppedInTheGameFolderAndSaysWhich) {
  testenv::TempDir game;
  const fs::path previous = fs::current_path();
  stopped::ExpectStartPutsStoppedChangesRight(game.path(), [&] {
    fs::current_path(game.path());
    StartShell();
    fs::current_path(previous);
    return StoppedChangesFound();
  });
  // A program started where the game folder has neither folder touches
  // nothing and says nothing.
  fs::current_path(game.path() / "scenarios");
  StartShell();
  fs::current_path(previous);
  EXPECT_EQ(StoppedChangesFound(), "");
}

}  // namespace
