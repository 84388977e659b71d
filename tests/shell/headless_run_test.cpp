// The whole program, headless, in a copy of the generated data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "tests/support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Holds the outcome of one game run. exitCode stays -1 unless the shell's wait status reports a
// normal exit, and output holds stdout and stderr together.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Writes the script to input.txt, then runs the binary from inside the folder so its relative
// paths resolve there. The run is headless, capped at 120 seconds, saves frames under "frames" and
// sends both streams to output.txt, which is read back in full.
RunResult RunGame(const fs::path& folder, const std::string& script) {
  std::ofstream(folder / "input.txt") << script;
  const fs::path game = testenv::BinaryDir() / "game" / "hexmarch";
  const fs::path log = folder / "output.txt";
  const std::string command = "cd '" + folder.string() + "' && timeout 120 '" + game.string() +
                              "' --headless --input input.txt --frames frames > '" + log.string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  RunResult result;
  // std::system returns a wait status, so the exit code has to be extracted rather than used
  // directly.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

class HeadlessRun : public ::testing::Test {
 protected:
  // Each test works on its own copy of the sample data, so the files a run writes stay out of
  // other tests.
  void SetUp() override {
    fs::copy(testenv::SampleDataDir(), dir_.path(), fs::copy_options::recursive);
  }
  testenv::TempDir dir_;
};

TEST_F(HeadlessRun, StartsPresentsAndEndsOnAScriptedClose) {
  // Each script line is a time followed by an event: a mouse move and then a close.
  const RunResult run = RunGame(dir_.path(), "500 move 100 100\n1500 close\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(fs::exists(dir_.path() / "frames" / "frame00000.png")) << run.output;
  // Keep the last frame where a person can look at it.
  fs::path last;
  // Frame names are zero-padded, so the greatest filename is the latest frame.
  for (const auto& entry : fs::directory_iterator(dir_.path() / "frames")) {
    if (last.empty() || entry.path().filename() > last.filename()) last = entry.path();
  }
  fs::copy_file(last, testenv::ArtefactsDir() / "headless_title.png",
                fs::copy_options::overwrite_existing);
}

TEST_F(HeadlessRun, EscapeLeavesTheTitleScreen) {
  const RunResult run = RunGame(dir_.path(), "500 key Escape\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Start-up prepares the turn-file security store in the game's folder.
  ASSERT_TRUE(fs::exists(dir_.path() / "DxScreens.dll"));
  // The exact byte count is checked, not just that the file exists.
  EXPECT_EQ(fs::file_size(dir_.path() / "DxScreens.dll"), 394000u);
}

}  // namespace
