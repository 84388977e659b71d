// Mapwright's shell: its reader of the settings file, its window procedure,
// its start-up reset, and the program itself run headless on the
// generated data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "mapgen/editor_tools.h"
#include "mapgen/line_builders.h"
#include "mapwright/shell.h"
#include "platform/sal.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "tests/support/test_env.h"
#include "ui/toolkit.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace fs = std::filesystem;

namespace {

class EditorSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memcpy(keptFolder_, gGameFolder, sizeof keptFolder_); }
  void TearDown() override { std::memcpy(gGameFolder, keptFolder_, sizeof keptFolder_); }
  // Reads the settings file with the given text (none when null).
  void Read(const char* ini) {
    if (ini) dir_.Write("game data/VOSKGAME.INI", ini);
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", dir_.path().c_str());
    EditorIniSettings();
  }
  testenv::TempDir dir_;
  char keptFolder_[sizeof gGameFolder] = {};
};

TEST_F(EditorSettingsTest, MissingFileGivesTheEditorsOwnDefaults) {
  Read(nullptr);
  EXPECT_EQ(gScrollSensitivity, 10);
  EXPECT_EQ(gScrollWait, 100);
  EXPECT_EQ(gShellExpDelayMulti, 35);
  EXPECT_EQ(gShotSpeed, 20);
  EXPECT_EQ(gShotDelay, 20);
  EXPECT_EQ(gMissileSpeed, 20);
  EXPECT_EQ(gMgSpeed, 12);
  EXPECT_EQ(gMgShotDelay, 15);
  EXPECT_EQ(gMusicBaseVolume, -500);
  EXPECT_EQ(gScreenWidth, 1024);
  EXPECT_EQ(gScenario.nation[0], 7);
  EXPECT_EQ(gScenario.nation[1], 11);
  EXPECT_EQ(gScenario.month, 5);
  EXPECT_EQ(gScenario.year, 70);
}

TEST_F(EditorSettingsTest, ClampsAndKeysOfTheEditorsReader) {
  struct Case {
    const char* ini;
    int year, month, width, moveDelay, scrollWait, fullScreen, showIntro;
  } const cases[] = {
      {"[game]\nTQVScenarioYear=45\n", 49, 5, 1024, 50, 100, 0, 0},
      {"[game]\nTQVScenarioYear=121\n", 120, 5, 1024, 50, 100, 0, 0},
      {"[game]\nTQVScenarioYear=49\nTQVScenarioMonth=0\n", 49, 1, 1024, 50, 100, 0, 0},
      {"[game]\nTQVScenarioMonth=13\n", 70, 12, 1024, 50, 100, 0, 0},
      {"[screen]\nScreenWidth=800\n", 70, 5, 1024, 50, 100, 0, 0},
      {"[screen]\nScreenWidth=1280\nLaunchInFullScreen=2\nShowIntro=1\n", 70, 5, 1280, 50, 100, 0, 0},
      {"[screen]\nLaunchInFullScreen=1\n", 70, 5, 1024, 50, 100, 1, 0},
      {"[graphics]\nUnitMoveDelay=3\n", 70, 5, 1024, 5, 100, 0, 0},
      // The game's key for the scroll speed is not the editor's.
      {"[game]\nScrollSpeed=700\n", 70, 5, 1024, 50, 100, 0, 0},
      {"[game]\ngScrollSpeed=700\n", 70, 5, 1024, 50, 700, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Read(c.ini);
    EXPECT_EQ(gScenario.year, c.year);
    EXPECT_EQ(gScenario.month, c.month);
    EXPECT_EQ(gScreenWidth, c.width);
    EXPECT_EQ(gUnitMoveDelay, c.moveDelay);
    EXPECT_EQ(gScrollWait, c.scrollWait);
    EXPECT_EQ(gFullScreen, c.fullScreen);
    EXPECT_EQ(gShowIntro, c.showIntro);
  }
}

TEST(EditorWindowProc, ArrowKeysAskForOneScrollStepHoweverOftenPressed) {
  const struct {
    int key, request;
  } cases[] = {{VK_RIGHT, 0}, {VK_LEFT, 1}, {VK_UP, 2}, {VK_DOWN, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    for (int& k : gScrollKeys) k = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(EditorWindowProc(1, WM_KEYDOWN, c.key, 0), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gScrollKeys[i], i == c.request ? 1 : 0);
    EXPECT_EQ(gPendingKey, c.key);
  }
  // A request already above one (the game's counting) is left alone.
  gScrollKeys[1] = 4;
  EditorWindowProc(1, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(gScrollKeys[1], 4);
  for (int& k : gScrollKeys) k = 0;
}

TEST(EditorWindowProc, StoresCharactersAndTheMouse) {
  gPendingKey = 0;
  EXPECT_EQ(EditorWindowProc(1, WM_CHAR, 0x161, 0), 0);
  EXPECT_EQ(gPendingKey, 0x61) << "the low byte";
  EditorWindowProc(1, WM_MOUSEMOVE, 0, (300 << 16) | 65000);
  EXPECT_EQ(gMouseX, 65000);
  EXPECT_EQ(gMouseY, 300);
  gMouseLeft = gMouseRight = 0;
  EditorWindowProc(1, WM_RBUTTONDOWN, 0, (40 << 16) | 30);
  EXPECT_EQ(gMouseX, 30);
  EXPECT_EQ(gMouseY, 40);
  EXPECT_EQ(gMouseRight, 1);
  // Every sound channel's notification is taken, the last one included;
  // with no sound playing it changes nothing.
  for (uint32_t message = 1034; message <= 1054; ++message) EditorWindowProc(1, message, 0, 0);
  ResetToolkitForTests();
}

// The start-up reset runs in a child process: it starts the game's
// resources as the program does, which a shared test process must not keep.
class EditorStartupTest : public ::testing::Test {
 protected:
  void SetUp() override { testenv::ShareSampleGameData(dir_.path() / "game data"); }
  // The program's own start-up, headless on the virtual clock, in folder.
  static void StartEditorIn(const fs::path& folder) {
    fs::current_path(folder);
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder.c_str());
    SalConfig config;
    config.headless = true;
    config.virtualClock = true;
    SalConfigure(config);
    EditorIniSettings();
    SalStartup(nullptr, kEditorTitle, 0, nullptr);
    EditorStartupReset();
  }
  testenv::TempDir dir_;
};

TEST_F(EditorStartupTest, ResetTakesTheMapSizeAndTheSettingsDate) {
  {
    std::ofstream ini(dir_.path() / "game data" / "VOSKGAME.INI");
    ini << "[game]\nTQVScenarioYear=45\nTQVScenarioMonth=11\nTQVPlayer0=3\nTQVPlayer1=9\n"
           "[debug]\nFLAGDebugFileOn=1\n";
  }
  std::ofstream(dir_.path() / "debug.txt") << "left from the last run";
  const fs::path folder = dir_.path();
  EXPECT_EXIT(
      {
        StartEditorIn(folder);
        std::fprintf(stderr, "map %dx%d nations %d %d date %d/%d season %d debug %d\n", gMaxX, gMaxY,
                     gScenario.nation[0], gScenario.nation[1], gScenario.month, gScenario.year,
                     gScenario.season, static_cast<int>(fs::file_size("debug.txt")));
        std::fflush(stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "map 100x80 nations 3 9 date 11/49 season 1 debug 0");
}

// The map editor starts with no battle and no fortification points; its
// trench tool and trench line lay trenches all the same, as the scenario
// editor's do.
TEST_F(EditorStartupTest, TheTrenchToolLaysTrenchesAfterTheEditorsOwnStartUp) {
  const fs::path folder = dir_.path();
  EXPECT_EXIT(
      {
        StartEditorIn(folder);
        const int points = gMineBuy2[0] + gMineBuy2[1];
        ApplyEditorTool(10, 10, kTrenchTool);
        const int16_t end = LayTrenchLine(20, 12, 28, 12, -1);
        int trenches = 0;
        for (int x = 0; x < gMaxX; ++x)
          for (int y = 0; y < gMaxY; ++y)
            if (gBlock[x][y].flags & HEX_TRENCH) ++trenches;
        std::fprintf(stderr, "editor mode %d points %d piece %d line %s trenches %s\n", gEditorMode, points,
                     (gBlock[10][10].flags & HEX_TRENCH) ? 1 : 0, end == -1 ? "stopped" : "laid",
                     trenches >= 10 ? "ten or more" : "too few");
        std::fflush(stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "editor mode 0 points 0 piece 1 line laid trenches ten or more");
}

// The installed program, headless, in a copy of the generated data folder.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult RunMapwright(const fs::path& folder, const std::string& script) {
  std::ofstream(folder / "input.txt") << script;
  const fs::path program = testenv::BinaryDir() / "mapwright" / "mapwright";
  const fs::path log = folder / "output.txt";
  const std::string command = "cd '" + folder.string() + "' && timeout 30 '" + program.string() +
                              "' --headless --fast --input input.txt --frames frames > '" + log.string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  RunResult run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = testenv::FileContents(log);
  return run;
}

class MapwrightRun : public ::testing::Test {
 protected:
  void SetUp() override { testenv::ShareSampleGameData(dir_.path() / "game data"); }
  testenv::TempDir dir_;
};

TEST_F(MapwrightRun, StartsOnTheGeneratedDataAndEndsWithExit) {
  // A key takes the battle location's note away; Escape leaves the menu up;
  // EXIT, centred on the 1024 x 768 screen, ends the program.
  const RunResult run = RunMapwright(dir_.path(),
                               "2000 key Space\n3000 key Escape\n4000 move 511 484\n4500 click 511 484\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(fs::exists(dir_.path() / "frames" / "frame00000.png")) << run.output;
  fs::path last;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "frames"))
    if (last.empty() || entry.path().filename() > last.filename()) last = entry.path();
  fs::copy_file(last, testenv::ArtefactsDir() / "mapwright_headless_last.png",
                fs::copy_options::overwrite_existing);
}

TEST_F(MapwrightRun, AWaitTheScriptCanNoLongerAnswerEndsTheEditorNamingTheScreen) {
  // The note taken away, the main menu waits for a click nobody will make.
  const RunResult run = RunMapwright(dir_.path(), "2000 key Space\n");
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("The input script has ended while "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" waits for input"), std::string::npos) << run.output;
}

TEST_F(MapwrightRun, ABadInputScriptEndsWithItsReasonAndAFailureCode) {
  const RunResult run = RunMapwright(dir_.path(), "500 move 100 100\n700 fly 3\n");
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("input.txt, line 2"), std::string::npos) << run.output;
}

}  // namespace
