// The whole program, headless, in a copy of the generated data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/support/sanitizer.h"
#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// `limits` goes before the game on the shell's line ("ulimit -v ...;").
RunResult RunGame(const fs::path& folder, const std::string& script, const std::string& limits = "") {
  std::ofstream(folder / "input.txt") << script;
  const fs::path game = testenv::BinaryDir() / "game" / "hexmarch";
  const fs::path log = folder / "output.txt";
  const std::string command = "cd '" + folder.string() + "' && " + limits + " timeout 120 '" + game.string() +
                              "' --headless --fast --input input.txt --frames frames > '" + log.string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = testenv::FileContents(log);
  return result;
}

// EXIT, at the bottom right of the title menu. The game runs on its
// virtual clock (--fast), so the click comes at the same point of start-up
// however loaded the machine is.
constexpr const char* kClickExit = "500 click 500 424\n";

class HeadlessRun : public ::testing::Test {
 protected:
  // The game folder without the installed programs (the test runs the built
  // game) and with the sample "game data" shared.
  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(testenv::SampleDataDir())) {
      const std::string name = entry.path().filename().string();
      const fs::path to = dir_.path() / name;
      if (name == "game data" || name == "frames" || name == "rosterwright") continue;
      if (entry.is_directory())
        fs::copy(entry.path(), to, fs::copy_options::recursive);
      else if (fs::file_size(entry.path()) < 1000000)
        fs::copy_file(entry.path(), to);
    }
    testenv::ShareSampleGameData(dir_.path() / "game data");
  }
  // The order-of-battle folder as the test's own copy instead of a link, for
  // a test that changes a file there: a write through the link would change
  // the sample data every other test reads. Only such a test pays for the
  // copy, tens of megabytes.
  void OwnOrderOfBattleFiles() const {
    const fs::path oobs = dir_.path() / "game data" / "oobs";
    fs::remove(oobs);
    fs::copy(testenv::SampleDataDir() / "game data" / "oobs", oobs, fs::copy_options::recursive);
  }
  testenv::TempDir dir_;
};

TEST_F(HeadlessRun, StartsPresentsAndEndsOnAScriptedClose) {
  const RunResult run = RunGame(dir_.path(), "500 move 100 100\n1500 close\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(fs::exists(dir_.path() / "frames" / "frame00000.png")) << run.output;
  // Keep the last frame where a person can look at it.
  fs::path last;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "frames")) {
    if (last.empty() || entry.path().filename() > last.filename()) last = entry.path();
  }
  fs::copy_file(last, testenv::ArtefactsDir() / "headless_title.png",
                fs::copy_options::overwrite_existing);
}

TEST_F(HeadlessRun, ExitLeavesTheTitleMenu) {
  const RunResult run = RunGame(dir_.path(), kClickExit);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Start-up prepares the turn-file security store in the game's folder.
  ASSERT_TRUE(fs::exists(dir_.path() / "DxScreens.dll"));
  EXPECT_EQ(fs::file_size(dir_.path() / "DxScreens.dll"), 394000u);
}

// The files the start writes of its own accord (its log, its preferences,
// its security store) are written only as plain files in the game folder:
// a link there, even to a plain file of the user's, and a pipe reached
// through one are left as they are, and the start names each and goes on.
// The preferences kept as a link to the user's own file are his choice and
// lose nothing (each read fills in what the file lacks; the preferences
// screen writes through the link): the start leaves them without a word,
// and only a link to nothing is told.
TEST_F(HeadlessRun, TheStartWritesNothingThroughALinkAndNamesWhatItLeft) {
  testenv::TempDir outside;
  const fs::path notes = outside.Write("notes.txt", "the user's notes");
  const fs::path settings = outside.Write("settings.ini", "[Mine]\nkey=1\n");
  ASSERT_EQ(::mkfifo((outside.path() / "pipe").c_str(), 0644), 0);
  const fs::file_time_type stamp = fs::last_write_time(notes);
  for (const bool settingsThere : {true, false}) {
    SCOPED_TRACE(settingsThere ? "the preferences lead to the user's file" : "they lead to nothing");
    const struct {
      const char* name;  // in the game folder
      fs::path target;
      bool told;
    } links[] = {
        {"PBEMPaths.txt", notes, true},
        {"game data/Game Preferences.ini", settingsThere ? settings : outside.path() / "none.ini", !settingsThere},
        {"DxScreens.dll", outside.path() / "pipe", true},
    };
    for (const auto& l : links) {
      fs::remove(dir_.path() / l.name);
      fs::create_symlink(l.target, dir_.path() / l.name);
    }
    const RunResult run = RunGame(dir_.path(), kClickExit);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(testenv::FileContents(notes), "the user's notes");
    EXPECT_EQ(fs::last_write_time(notes), stamp);
    EXPECT_EQ(testenv::FileContents(settings), "[Mine]\nkey=1\n");
    EXPECT_FALSE(fs::exists(outside.path() / "none.ini"));
    EXPECT_TRUE(fs::is_fifo(outside.path() / "pipe"));
    for (const auto& l : links) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_.path() / l.name))) << l.name;
      const std::string name = fs::path(l.name).filename().string();
      EXPECT_EQ(run.output.find(name + " is a link, not a plain file: it was not written.") != std::string::npos,
                l.told)
          << name << "\n" << run.output;
    }
  }
}

// A settings file or a picture far larger than any real one (sparse: it
// takes no room on the disk) is refused with a line naming it, and the
// start goes on as for a damaged one, within an address space no larger
// than such a file.
TEST_F(HeadlessRun, AFileLargerThanAnyOfItsKindIsRefusedAndTheStartGoesOn) {
  if (testenv::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs more address space";
  constexpr uintmax_t kHuge = 8ull << 30;
  for (const char* name : {"game data/VOSKGAME.INI", "game data/Game Preferences.ini", "game data/opfire.INI"}) {
    fs::remove(dir_.path() / name);
    std::ofstream(dir_.path() / name) << "[Game]\n";
    fs::resize_file(dir_.path() / name, kHuge);
  }
  const RunResult run = RunGame(dir_.path(), kClickExit, "ulimit -v 3000000;");
  EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 3000);
  for (const char* name : {"VOSKGAME.INI", "Game Preferences.ini"})
    EXPECT_NE(run.output.find(std::string(name) + " is larger than any file of its kind"), std::string::npos)
        << name << "\n" << run.output.substr(0, 3000);
  for (const char* name : {"game data/VOSKGAME.INI", "game data/Game Preferences.ini"})
    EXPECT_EQ(fs::file_size(dir_.path() / name), kHuge) << name << ": refused, not written";
}

TEST_F(HeadlessRun, ABadInputScriptEndsStartUpWithItsReasonAndAFailureCode) {
  struct Case {
    const char* script;
    const char* reason;
  } cases[] = {
      {"garbage\n", "input.txt, line 1"},
      {"500 move 100 100\n700 fly 3\n", "input.txt, line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult run = RunGame(dir_.path(), c.script);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  }
}

TEST_F(HeadlessRun, AStartUpOrderOfBattleOfTheWrongSizeIsReportedWithItsSize) {
  OwnOrderOfBattleFiles();
  const fs::path oob = dir_.path() / "game data" / "oobs" / "obat012.obf";
  ASSERT_TRUE(fs::exists(oob));
  struct Case {
    uintmax_t size;
    const char* reason;
  } cases[] = {
      {1000, "obat012.obf is 1000 bytes; expected 191080 bytes"},
      {0, "obat012.obf is empty; expected 191080 bytes"},
      {8ull << 30, "obat012.obf is 8589934592 bytes; expected 191080 bytes"},  // sparse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    fs::resize_file(oob, c.size);
    const RunResult run = RunGame(dir_.path(), kClickExit);
    EXPECT_EQ(run.exitCode, 0) << "start-up goes on without it";
    EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  }
}

}  // namespace

namespace {

// What ./run does with no display, through the same script: a fresh folder
// written from the sample data, the sample input script, the same
// arguments but for the frames. The time-out turns a hang (a screen waiting for input the
// script never gives, a wait that spins) into a failure.
RunResult PlayHeadlessBattle(const fs::path& folder) {
  const fs::path script = testenv::SourceDir() / "scripts" / "headless_battle";
  const fs::path log = folder.string() + ".log";
  const std::string command = "timeout 240 '" + script.string() + "' '" +
                              testenv::BinaryDir().string() + "' '" + folder.string() +
                              "' --no-frames > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = testenv::FileContents(log);
  fs::remove(log);
  return result;
}

// The result lines the game prints at the end of a headless battle.
std::string ResultLines(const std::string& output) {
  const size_t at = output.find("Battle over after ");
  if (at == std::string::npos) return {};
  const size_t score = output.find("Score: ", at);
  if (score == std::string::npos) return {};
  return output.substr(at, output.find('\n', score) - at);
}

TEST(HeadlessBattle, PlaysTheSampleBattleToItsEndAndTheSameEveryTime) {
  // Without frames: writing some 3,300 pictures would be most of the cost,
  // and HeadlessRun's tests already check the frames a headless run writes.
  testenv::TempDir dir;
  const RunResult first = PlayHeadlessBattle(dir.path() / "run");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string lines = ResultLines(first.output);
  ASSERT_FALSE(lines.empty()) << first.output;
  // The run's folder keeps the battle's own preferences; nothing toggled
  // them on the way.
  EXPECT_NE(testenv::FileContents(dir.path() / "run" / "game data" / "Game Preferences.ini")
                .find("PREF_ANIMATION=0"),
            std::string::npos);

  // A second run in the same folder plays the same battle.
  const RunResult second = PlayHeadlessBattle(dir.path() / "run");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(ResultLines(second.output), lines);
}

TEST_F(HeadlessRun, AWaitTheScriptCanNoLongerAnswerEndsTheGameNamingTheScreen) {
  // The script moves the mouse and ends; the title menu then waits for a
  // click nobody will make.
  const RunResult run = RunGame(dir_.path(), "500 move 100 100\n");
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("The input script has ended while MainMenu waits for input"),
            std::string::npos)
      << run.output;
}

}  // namespace
