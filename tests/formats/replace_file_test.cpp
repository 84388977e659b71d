#include "formats/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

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

// A failure names the file that failed: the temporary beside the file when
// it cannot be written, never the file in its place.
TEST(ReplaceFile, AFailureNamesTheFileThatFailed) {
  const struct {
    const char* name;
    const char* blocked;  // a folder in the way
    bool temporaryNamed;
  } cases[] = {
      {"the temporary's name is a folder", "a.obf.tmp", true},
      {"the file's name is a folder", "a.obf", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::TempDir dir;
    dir.Write(std::string(c.blocked) + "/inside", "x");
    const std::string file = (dir.path() / "a.obf").string();
    std::string why;
    EXPECT_FALSE(ReplaceFileContents(file, "abc", 3, &why));
    const std::string reason = std::strerror(EISDIR);
    EXPECT_EQ(why, c.temporaryNamed ? file + ".tmp: " + reason : reason);
  }
}

// A file made read-only is kept as it is, whoever runs the program (a
// privileged user could write it, but its owner asked for it to be kept).
TEST(ReplaceFile, AReadOnlyFileIsRefusedAndKept) {
  testenv::TempDir dir;
  const fs::path file = dir.Write("keep.obf", "original");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string why;
  EXPECT_FALSE(ReplaceFileContents(file.string(), "new", 3, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(testenv::FileContents(file), "original");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// A name that is a link keeps being a link: the bytes go to the file it
// points at, through a chain of links and relative ones alike, and a
// private file stays private.
TEST(ReplaceFile, LinksAreWrittenThroughAndTheTargetKeepsItsPermissions) {
  testenv::TempDir dir;
  const fs::path target = dir.Write("real/obat001.obf", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(dir.path() / "links");
  const fs::path relative = dir.path() / "links/relative.obf";
  fs::create_symlink("../real/obat001.obf", relative);
  const fs::path chained = dir.path() / "chained.obf";
  fs::create_symlink(relative, chained);

  for (const fs::path& name : {relative, chained}) {
    const std::string fresh = "new through " + name.filename().string();
    std::string why;
    ASSERT_TRUE(ReplaceFileContents(name.string(), fresh.data(), fresh.size(), &why)) << why;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name))) << name;
    EXPECT_EQ(testenv::FileContents(target), fresh);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "links/relative.obf.tmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "real/obat001.obf.tmp"));

  // A link to a file not made yet is refused: no file is made where it
  // points, directly or at the end of a chain, nor in a folder not there.
  for (const char* pointsAt : {"real/later.ini", "chained-later.ini", "nowhere/later.ini"}) {
    SCOPED_TRACE(pointsAt);
    const fs::path dangling = dir.path() / "later.ini";
    fs::remove(dangling);
    fs::create_symlink(pointsAt, dangling);
    if (std::string(pointsAt) == "chained-later.ini" && !fs::is_symlink(fs::symlink_status(dir.path() / pointsAt)))
      fs::create_symlink("real/later.ini", dir.path() / pointsAt);
    std::string why;
    EXPECT_FALSE(ReplaceFileContents(dangling.string(), "x", 1, &why));
    EXPECT_EQ(why, kLinkToNothing);
    EXPECT_FALSE(fs::exists(dir.path() / "real/later.ini"));
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
    EXPECT_FALSE(fs::exists(dir.path() / "real/later.ini.tmp"));
  }

  // A loop of links is refused with the system's reason.
  fs::create_symlink("loop-b", dir.path() / "loop-a");
  fs::create_symlink("loop-a", dir.path() / "loop-b");
  std::string why;
  EXPECT_FALSE(ReplaceFileContents((dir.path() / "loop-a").string(), "x", 1, &why));
  EXPECT_FALSE(why.empty());
}

// A link left under the temporary name must not carry the bytes elsewhere.
TEST(ReplaceFile, ALinkUnderTheTemporaryNameIsNotFollowed) {
  testenv::TempDir dir;
  const fs::path file = dir.Write("a.ini", "old");
  const fs::path other = dir.Write("other.txt", "untouched");
  fs::create_symlink(other, dir.path() / "a.ini.tmp");
  ASSERT_TRUE(ReplaceFileContents(file.string(), "new", 3, nullptr));
  EXPECT_EQ(testenv::FileContents(file), "new");
  EXPECT_EQ(testenv::FileContents(other), "untouched");
}

// Whatever is not a plain file is never written or renamed over, reached
// directly or through links; a write the program makes of its own accord
// refuses a link even to a plain file. Each keeps what stood there.
TEST(ReplaceFile, OnlyAPlainFileIsWrittenAndAWriteOfItsOwnNeverFollowsALink) {
  testenv::TempDir dir;
  const fs::path outside = dir.Write("outside/settings.txt", "the user's own");
  ASSERT_EQ(::mkfifo((dir.path() / "outside/pipe").c_str(), 0644), 0);
  fs::create_directories(dir.path() / "game");
  const struct {
    const char* name;
    const char* pointsAt;  // in "outside"
    AtALink links;
    bool written;
  } cases[] = {
      {"a link to a plain file, saved by the user", "settings.txt", AtALink::kWriteItsFile, true},
      {"a link to a plain file, written of its own accord", "settings.txt", AtALink::kRefuse, false},
      {"a link to a pipe", "pipe", AtALink::kWriteItsFile, false},
      {"a link to a folder", ".", AtALink::kWriteItsFile, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("outside/settings.txt", "the user's own");
    const fs::path name = dir.path() / "game" / "Game Preferences.ini";
    fs::remove(name);
    fs::create_symlink(dir.path() / "outside" / c.pointsAt, name);
    std::string why;
    EXPECT_EQ(ReplaceFileContents(name.string(), "new", 3, &why, c.links), c.written) << why;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name)));
    EXPECT_EQ(testenv::FileContents(outside), c.written ? "new" : "the user's own");
    EXPECT_TRUE(fs::is_fifo(dir.path() / "outside/pipe"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "outside"));
    if (!c.written) {
      EXPECT_FALSE(why.empty());
    }
  }
  // A pipe under the name itself is refused as a link to one is.
  ASSERT_EQ(::mkfifo((dir.path() / "game/pipe.ini").c_str(), 0644), 0);
  std::string why;
  EXPECT_FALSE(ReplaceFileContents((dir.path() / "game/pipe.ini").string(), "x", 1, &why));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "game/pipe.ini"));
  EXPECT_FALSE(fs::exists(dir.path() / "game/pipe.ini.tmp"));
  EXPECT_EQ(RefusedWriteLine((dir.path() / "game/pipe.ini").string()),
            (dir.path() / "game/pipe.ini").string() + " is a pipe, not a plain file: it was not written.");
  EXPECT_EQ(RefusedWriteLine(outside.string()), "");
}

}  // namespace
