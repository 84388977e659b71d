#include "formats/known_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/outside_save.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// What stands at a file this program wrote, and whether a save over it
// must ask first.
TEST(KnownFiles, AFileIsChangedOnlyWhenWhatStandsThereIsNotWhatWasNoted) {
  testenv::TempDir dir;
  const fs::path file = dir.path() / "obat011.obf";
  const std::string noted = "the bytes as written here";
  const struct {
    const char* what;
    std::function<void()> meanwhile;
    bool changed;
  } cases[] = {
      {"nothing", [] {}, false},
      {"the same bytes again", [&] { testenv::SaveAsAnotherProgram(file, noted); }, false},
      {"one byte, same size and time", [&] { testenv::ChangeOneByteAsAnotherProgram(file, 4); }, true},
      {"a byte more", [&] { testenv::SaveAsAnotherProgram(file, noted + "!"); }, true},
      {"a byte less", [&] { testenv::SaveAsAnotherProgram(file, noted.substr(1)); }, true},
      {"the file removed", [&] { fs::remove(file); }, false},
      // Left to the write, which refuses or fails there with its reason.
      {"a folder in its place", [&] { fs::remove(file); fs::create_directory(file); }, false},
      {"a pipe in its place", [&] { fs::remove(file); ::mkfifo(file.c_str(), 0600); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    dir.Write("obat011.obf", noted);
    NoteFileBytes(file.string(), noted.data(), noted.size());
    c.meanwhile();
    EXPECT_EQ(ChangedSinceNoted(file.string()), c.changed);
    // Known again from what stands there now, it is no longer changed.
    if (fs::is_regular_file(file)) {
      ASSERT_TRUE(NoteFileAsItStands(file.string()));
      EXPECT_FALSE(ChangedSinceNoted(file.string()));
    }
  }
  // A file never read or written here is nobody's work this program would
  // put back.
  dir.Write("other.obf", "x");
  EXPECT_FALSE(ChangedSinceNoted((dir.path() / "other.obf").string()));
  // Another spelling of the same path is the same file.
  fs::remove_all(file);
  dir.Write("obat011.obf", "b");
  NoteFileBytes(file.string(), "b", 1);
  const std::string otherSpelling = (dir.path() / "." / "obat011.obf").string();
  EXPECT_FALSE(ChangedSinceNoted(otherSpelling));
  testenv::SaveAsAnotherProgram(file, "c");
  EXPECT_TRUE(ChangedSinceNoted(otherSpelling));
}

// A file loaded through one spelling of its folder and saved through
// another (a linked folder, a step out and back in) is still the file
// that was loaded.
TEST(KnownFiles, AFileIsKnownThroughEveryPathThatReachesIt) {
  testenv::TempDir dir;
  fs::create_directories(dir.path() / "game" / "oobs");
  fs::create_directory_symlink(dir.path() / "game", dir.path() / "linked");
  const fs::path real = dir.path() / "game" / "oobs" / "obat011.obf";
  dir.Write("game/oobs/obat011.obf", "as loaded");
  NoteFileBytes(real.string(), "as loaded", 9);
  testenv::SaveAsAnotherProgram(real, "as saved by another");
  const fs::path spellings[] = {
      dir.path() / "linked" / "oobs" / "obat011.obf",
      dir.path() / "linked" / "oobs" / ".." / "oobs" / "obat011.obf",
  };
  for (const fs::path& spelling : spellings) {
    SCOPED_TRACE(spelling.string());
    EXPECT_TRUE(ChangedSinceNoted(spelling.string()));
  }
  // And noted through the link, it is known by its own path.
  NoteFileAsItStands(spellings[0].string());
  EXPECT_FALSE(ChangedSinceNoted(real.string()));
}

}  // namespace
