#include "formats/ini_profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "formats/winpath.h"
#include "tests/support/sanitizer.h"
#include "tests/support/test_env.h"

namespace {

// Windows line ends, blanks, a comment, an empty and a quoted value.
constexpr const char* kIniText =
    "; launcher settings\r\n"
    "[Screen]\r\n"
    "ScreenWidth=1024\r\n"
    "  LaunchInFullScreen = 1  \r\n"
    "\r\n"
    "[graphics]\r\n"
    "UnitMoveDelay=-1\r\n"
    "Graphdelay=12abc\r\n"
    "Defaultspeed=fast\r\n"
    "BattleSoundsLevel=-600\r\n"
    "Empty=\r\n"
    "Quoted=\"  two words \"\r\n"
    "; a comment in the section\r\n"
    "\r\n"
    "[game]\r\n"
    "TQVPlayer0=7\r\n";

class IniProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.Write("game data/VOSKGAME.INI", kIniText);
  }
  std::string Path() const { return path_.string(); }

  testenv::TempDir dir_;
  std::filesystem::path path_;
};

TEST_F(IniProfileTest, IntegerReadsFollowWindowsRules) {
  struct Case {
    const char* section;
    const char* key;
    int defaultValue;
    int expected;
  } cases[] = {
      {"screen", "screenwidth", 640, 1024},        // names match without regard to case
      {"SCREEN", "LAUNCHINFULLSCREEN", 0, 1},      // blanks round key and value
      {"graphics", "UnitMoveDelay", 50, -1},       // negative stays negative
      {"graphics", "Graphdelay", 20, 12},          // leading number only
      {"graphics", "Defaultspeed", 30, 0},         // not a number reads as 0
      {"graphics", "BattleSoundsLevel", 0, -600},
      {"graphics", "Empty", 33, 33},               // an empty value gives the default
      {"graphics", "Missing", 77, 77},             // missing key
      {"nosuch", "ScreenWidth", 640, 640},         // missing section
      {"game", "ScreenWidth", 640, 640},           // a key of another section
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniGetInt(c.section, c.key, c.defaultValue, Path().c_str()), c.expected)
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(IniGetInt("screen", "ScreenWidth", 640, (dir_.path() / "none.ini").string().c_str()), 640);
}

TEST_F(IniProfileTest, StringReadsTrimAndTruncate) {
  EXPECT_EQ(IniGetString("GRAPHICS", "quoted", "", Path().c_str()), "  two words ");
  EXPECT_EQ(IniGetString("graphics", "Missing", "fallback", Path().c_str()), "fallback");
  EXPECT_EQ(IniGetString("graphics", "Missing", nullptr, Path().c_str()), "");

  char small[5];
  EXPECT_EQ(IniGetString("screen", "ScreenWidth", "", small, sizeof small, Path().c_str()), 4);
  EXPECT_STREQ(small, "1024");
  char tiny[3];
  EXPECT_EQ(IniGetString("screen", "ScreenWidth", "", tiny, sizeof tiny, Path().c_str()), 2);
  EXPECT_STREQ(tiny, "10");
}

TEST_F(IniProfileTest, PathsResolveWithoutRegardToCase) {
  const std::string windowsPath = (dir_.path() / "GAME DATA\\voskgame.ini").string();
  EXPECT_EQ(IniGetInt("screen", "ScreenWidth", 640, windowsPath.c_str()), 1024);
  ASSERT_TRUE(IniWriteString("screen", "ScreenWidth", "800", windowsPath.c_str()));
  EXPECT_EQ(IniGetInt("screen", "ScreenWidth", 640, Path().c_str()), 800);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "GAME DATA"));
}

TEST_F(IniProfileTest, WriteChangesOneKeyInPlaceAndKeepsTheRest) {
  ASSERT_TRUE(IniWriteString("SCREEN", "screenwidth", "1280", Path().c_str()));
  // Byte for byte the file as it was, but for the one value.
  std::string expected = kIniText;
  const std::string before = "ScreenWidth=1024\r\n";
  expected.replace(expected.find(before), before.size(), "ScreenWidth=1280\r\n");
  EXPECT_EQ(testenv::FileContents(path_), expected);
}

TEST_F(IniProfileTest, WriteAddsKeysAndSectionsAndDeletes) {
  ASSERT_TRUE(IniWriteString("screen", "ShowIntro", "1", Path().c_str()));
  ASSERT_TRUE(IniWriteString("Debug", "FLAGCheatOn", "1", Path().c_str()));
  ASSERT_TRUE(IniWriteString("graphics", "Graphdelay", nullptr, Path().c_str()));
  ASSERT_TRUE(IniWriteString("graphics", "NotThere", nullptr, Path().c_str()));
  const std::string text = testenv::FileContents(path_);
  // The new key joins its section right after the section's last line.
  EXPECT_NE(text.find("  LaunchInFullScreen = 1  \r\nShowIntro=1\r\n\r\n[graphics]"), std::string::npos)
      << text;
  EXPECT_NE(text.find("TQVPlayer0=7\r\n\r\n[Debug]\r\nFLAGCheatOn=1\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Graphdelay"), std::string::npos);
  EXPECT_EQ(IniGetInt("debug", "flagcheaton", 0, Path().c_str()), 1);
  EXPECT_EQ(IniGetInt("graphics", "Graphdelay", 20, Path().c_str()), 20);
  EXPECT_EQ(IniGetInt("graphics", "UnitMoveDelay", 50, Path().c_str()), -1);
}

TEST_F(IniProfileTest, WriteCreatesAFileAndKeepsUnixLineEnds) {
  const std::filesystem::path fresh = dir_.path() / "game data" / "Game Preferences.ini";
  ASSERT_TRUE(IniWriteString("Prefs", "Sound", "1", fresh.string().c_str()));
  ASSERT_TRUE(IniWriteString("Prefs", "Music", "0", fresh.string().c_str()));
  EXPECT_EQ(testenv::FileContents(fresh), "[Prefs]\r\nSound=1\r\nMusic=0\r\n");

  const auto unix = dir_.Write("unix.ini", "[a]\nx=1\n");
  ASSERT_TRUE(IniWriteString("a", "x", "2", unix.string().c_str()));
  EXPECT_EQ(testenv::FileContents(unix), "[a]\nx=2\n");

  // No folder to put it in: the write fails and says so.
  EXPECT_FALSE(IniWriteString("a", "x", "1", (dir_.path() / "no folder" / "x.ini").string().c_str()));
}

// A start asks for hundreds of keys; the file is read once, and again
// after any change to it, whoever makes it: in place within the same tick
// of the file system's clock and to the same length (times and size as
// before), replaced, removed, a link turned to another file, or a write of
// our own.
TEST_F(IniProfileTest, AFileIsReadOnceAndAgainAfterEveryChange) {
  namespace fs = std::filesystem;
  const auto overwrite = [](const fs::path& p, long at, const char* bytes) {
    std::FILE* f = std::fopen(p.string().c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, at, SEEK_SET);
    std::fputs(bytes, f);
    std::fclose(f);
  };
  const long widthAt = static_cast<long>(std::string(kIniText).find("1024"));
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    int expected;
    bool readAgain;
  } const cases[] = {
      {"in place, same length", [&](const fs::path& p) { overwrite(p, widthAt, "1280"); }, 1280, true},
      {"in place, shorter",
       [&](const fs::path& p) { dir_.Write(fs::relative(p, dir_.path()).string(), "[screen]\nScreenWidth=9\n"); },
       9, true},
      {"replaced",
       [&](const fs::path& p) {
         const fs::path next = dir_.Write("next.ini", "[Screen]\r\nScreenWidth=1600\r\n");
         fs::rename(next, p);
       },
       1600, true},
      {"written by us",
       [](const fs::path& p) { ASSERT_TRUE(IniWriteString("screen", "ScreenWidth", "800", p.string().c_str())); },
       800, true},
      {"removed", [](const fs::path& p) { fs::remove(p); }, 640, false},
      // A pipe in its place is no settings file, and no reader waits on it.
      {"a pipe in its place",
       [](const fs::path& p) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
       },
       640, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir_.Write("game data/VOSKGAME.INI", kIniText);
    const int before = IniFileReads();
    for (int i = 0; i < 300; ++i) ASSERT_EQ(IniGetInt("Screen", "ScreenWidth", 640, Path().c_str()), 1024);
    EXPECT_EQ(IniGetInt("graphics", "BattleSoundsLevel", 0, Path().c_str()), -600);
    EXPECT_EQ(IniFileReads() - before, 1);
    c.change(file);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IniGetInt("Screen", "ScreenWidth", 640, Path().c_str()), c.expected);
    EXPECT_EQ(IniFileReads() - before, c.readAgain ? 2 : 1);
  }

  // A link read through follows its target, and the file it names.
  const fs::path first = dir_.Write("first.ini", "[a]\nx=1\n");
  const fs::path second = dir_.Write("second.ini", "[a]\nx=2\n");
  const fs::path link = dir_.path() / "link.ini";
  fs::create_symlink(first, link);
  EXPECT_EQ(IniGetInt("a", "x", 0, link.string().c_str()), 1);
  overwrite(first, 6, "3");
  EXPECT_EQ(IniGetInt("a", "x", 0, link.string().c_str()), 3);
  fs::remove(link);
  fs::create_symlink(second, link);
  EXPECT_EQ(IniGetInt("a", "x", 0, link.string().c_str()), 2);
}

// A settings file, or any file read whole, far larger than any real one
// (sparse: it takes no room on the disk) is refused at once, within an
// address space smaller than it: read as no file, as a damaged one is,
// and named on the standard error.
TEST(IniProfile, AFileLargerThanAnySettingsFileIsReadAsNoneWithinALimit) {
  if (testenv::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs more address space";
  testenv::TempDir dir;
  const std::filesystem::path huge = dir.Write("VOSKGAME.INI", "[Game]\nMaxUnits=7\n");
  std::filesystem::resize_file(huge, 8ull << 30);
  const std::filesystem::path fits = dir.Write("small.ini", "[Game]\nMaxUnits=7\n");
  std::filesystem::resize_file(fits, kLargestSettingsFile);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a child under a limit of 1 GB of address space.
  auto readUnderALimit = [&] {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1ull << 30;
    ::setrlimit(RLIMIT_AS, &limit);
    const int big = IniGetInt("Game", "MaxUnits", -1, huge.c_str());
    const int again = IniGetInt("Game", "MaxUnits", -1, huge.c_str());
    const int small = IniGetInt("Game", "MaxUnits", -1, fits.c_str());
    std::string bytes;
    const bool read = ReadFileNoWait(huge.string(), &bytes);
    return big == -1 && again == -1 && small == 7 && !read && errno == EFBIG && bytes.empty();
  };
  EXPECT_EXIT(_exit(readUnderALimit() ? 0 : 1), testing::ExitedWithCode(0),
              "VOSKGAME.INI is larger than any file of its kind");
}

// A write changes one key and keeps the rest; of a file too large to be
// read the rest is unknown, so the file is left as it stands, not replaced
// by that one key. One within the bound is read and written as any other.
TEST(IniProfile, AFileThatWasNotReadIsNotWrittenOver) {
  testenv::TempDir dir;
  const struct {
    const char* what;
    uintmax_t size;
    bool written;
  } cases[] = {
      {"one byte over the bound", kLargestSettingsFile + 1, false},
      {"within the bound, with room for the key", kLargestSettingsFile - 64, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = dir.Write("Game Preferences.ini", "[PREFERENCES]\nPREF_MUSIC=0\n");
    std::filesystem::resize_file(file, c.size);
    std::string why;
    EXPECT_EQ(IniWriteString("PREFERENCES", "PREF_SOUND", "1", file.c_str(), AtALink::kRefuse, &why), c.written);
    EXPECT_EQ(why, c.written ? "" : TooLargeReason(kLargestSettingsFile)) << "the refusal says why";
    EXPECT_EQ(std::filesystem::file_size(file) == c.size, !c.written);
    EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_MUSIC", 7, file.c_str()), c.written ? 0 : 7);
    EXPECT_EQ(IniGetInt("PREFERENCES", "PREF_SOUND", 7, file.c_str()), c.written ? 1 : 7);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  }
}

}  // namespace
