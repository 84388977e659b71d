#include "formats/winpath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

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

// A search over many names lists their folder once and finds each name as
// ResolvePath finds it: the exact name first, else the name in another
// case, else the name as given; a folder, or a link to nothing, stands at
// its name as a file does.
TEST(WinPath, AFolderListedOnceAnswersAsTheResolverDoes) {
  namespace fs = std::filesystem;
  testenv::TempDir dir;
  dir.Write("Saved Games/TqSv001.dat", "x");
  dir.Write("Saved Games/TQSV002.CMT", "x");
  dir.Write("Saved Games/tqsv003.dat", "exact");
  dir.Write("Saved Games/TQSV003.DAT", "other case");
  fs::create_directory(dir.path() / "Saved Games" / "tqsv004.dat");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "Saved Games" / "TqSv005.dat");
  const std::string folder = (dir.path() / "saved games").string();
  const FolderNames names(folder);
  struct Case {
    const char* name;
    bool taken;
  } const cases[] = {
      {"TqSv001.dat", true}, {"tqsv001.DAT", true}, {"tqsv002.cmt", true}, {"tqsv003.dat", true},
      {"TqSv003.Dat", true}, {"TQSV004.DAT", true}, {"tqsv005.dat", true}, {"TqSv006.dat", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names.Has(c.name), c.taken) << c.name;
    EXPECT_EQ(names.Resolve(c.name), ResolvePath(folder + "\\" + c.name)) << c.name;
  }
  EXPECT_EQ(testenv::FileContents(names.Resolve("tqsv003.dat")), "exact");

  // A folder that is not there holds nothing, and keeps the names as given.
  const FolderNames none((dir.path() / "missing").string());
  EXPECT_FALSE(none.Has("TqSv001.dat"));
  EXPECT_EQ(none.Resolve("TqSv001.dat"), (dir.path() / "missing" / "TqSv001.dat").string());

  const int before = FolderListings();
  const FolderNames counted((dir.path() / "Saved Games").string());
  for (const Case& c : cases) counted.Has(c.name);
  EXPECT_EQ(FolderListings() - before, 1) << "the names are looked up in the one listing";
}

// A file opened to be written ("w" or "a") is a plain file under its own
// name or nothing at all: a link, even to a plain file, a pipe and a folder
// are refused at once and keep what they hold; "w" empties only a plain file.
TEST(WinPath, AFileOpenedToBeWrittenIsNeverALinkOrAnythingButAPlainFile) {
  namespace fs = std::filesystem;
  testenv::TempDir dir;
  const fs::path outside = dir.Write("outside.txt", "the user's own");
  fs::create_symlink(outside, dir.path() / "PBEMPaths.txt");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.txt").c_str(), 0644), 0);
  fs::create_directories(dir.path() / "folder.txt");
  const struct {
    const char* name;
    int error;
  } refused[] = {{"PBEMPaths.txt", ELOOP}, {"pipe.txt", ENXIO}, {"folder.txt", EISDIR}};
  for (const auto& r : refused)
    for (const char* mode : {"w", "a", "wb"}) {
      SCOPED_TRACE(std::string(r.name) + " opened \"" + mode + "\"");
      errno = 0;
      EXPECT_EQ(OpenFileNoWait((dir.path() / r.name).string(), mode), nullptr);
      EXPECT_EQ(errno, r.error);
    }
  EXPECT_EQ(testenv::FileContents(outside), "the user's own");
  EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe.txt"));

  // A plain file is emptied or added to, and a new one made, as before.
  const fs::path plain = dir.Write("debug.txt", "old lines");
  for (const char* mode : {"a", "w"}) {
    std::FILE* f = OpenFileNoWait(plain.string(), mode);
    ASSERT_NE(f, nullptr) << mode;
    std::fputs("new", f);
    std::fclose(f);
  }
  EXPECT_EQ(testenv::FileContents(plain), "new");
  std::FILE* made = OpenFileNoWait((dir.path() / "made.txt").string(), "w");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "made.txt"));
}
