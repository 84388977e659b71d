/*
 * These tests write game data/VOSKGAME.INI into a temporary folder, point gGameFolder at it and
 * call ReadIniSettings. They check the defaults when the file or the section is missing, that
 * section and key names ignore case, the range each key is held to, flags that count only when
 * exactly 1, and the turn-file keys. The keys take effect only when the text is well formed;
 * otherwise the read reports the problem and the built-in keys are used.
 */
#include "runtime/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "save/save_container.h"
#include "world/scenario.h"
#include "app/shell.h"
#include "platform/screen_sizes.h"
#include "tests/support/test_env.h"

namespace {

// Points the game folder at a temporary folder holding the given settings
// file (none when the text is null) and reads it.
class SettingsTest : public ::testing::Test {
 protected:
  // The same folder serves every call in a test, so a null call made after a file was written
  // still finds that file. strncpy leaves the last byte of gGameFolder untouched.
  void Read(const char* ini) {
    if (ini) dir_.Write("game data/VOSKGAME.INI", ini);
    std::strncpy(gGameFolder, dir_.path().c_str(), sizeof gGameFolder - 1);
    ReadIniSettings();
  }
  testenv::TempDir dir_;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
  // These start with non-default values, so the test shows that the read writes the defaults over
  // them.
  gScreenWidth = 1024;
  gFullScreen = 1;
  Read(nullptr);
  EXPECT_EQ(gScreenWidth, 640);
  EXPECT_EQ(gFullScreen, 0);
  EXPECT_EQ(gShowIntro, 0);
  EXPECT_EQ(gUnitMoveDelay, 50);
  EXPECT_EQ(gGraphDelay, 20);
  EXPECT_EQ(gShotSpeed, 30);
  EXPECT_EQ(gMgSpeed, 45);
  EXPECT_EQ(gMusicBaseVolume, -600);
  EXPECT_EQ(gScrollSensitivity, 12);
  EXPECT_EQ(gScrollWait, 500);
  EXPECT_EQ(gShotgunPercent, 50);
  EXPECT_EQ(gInterfaceClick, 1);
  EXPECT_EQ(gScenario.month, 5);
  EXPECT_EQ(gScenario.year, 70);
  EXPECT_EQ(gScenario.nation[0], 7);
  EXPECT_EQ(gScenario.nation[1], 11);
}

TEST_F(SettingsTest, MissingSectionGivesTheDefaults) {
  Read("[Other]\nScreenWidth=1024\n");
  EXPECT_EQ(gScreenWidth, 640);
  EXPECT_EQ(gUnitMoveDelay, 50);
}

TEST_F(SettingsTest, SectionsAndKeysMatchWithoutRegardToCase) {
  Read("[Screen]\nSCREENWIDTH=1024\nShowIntro=1\n[GAME]\ntqvplayer0=3\n");
  EXPECT_EQ(gScreenWidth, 1024);
  EXPECT_EQ(gShowIntro, 1);
  EXPECT_EQ(gScenario.nation[0], 3);
}

TEST_F(SettingsTest, AScreenWidthBeyondTheIntRangeGivesTheDefaultSize) {
  // The profile read keeps the low 32 bits: 2147483648 comes back as INT_MIN.
  Read("[screen]\nScreenWidth=2147483648\n");
  // The height and both extras start with values the call must overwrite, so the test shows all
  // four come back as the 640 by 480 default with no extra size.
  int width = gScreenWidth, height = 0, extraWidth = -1, extraHeight = -1;
  setScreenSizes(&width, &height, &extraWidth, &extraHeight);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(extraWidth, 0);
  EXPECT_EQ(extraHeight, 0);
}

struct ClampCase {
  const char* ini;
  int unitMoveDelay, month, year, aiAdjust, fullScreen;
};

TEST_F(SettingsTest, RulesOfEachKey) {
  // Each row gives a settings text and the values expected afterwards; keys the text leaves out
  // keep the defaults 50, 5, 70, 0, 0. UnitMoveDelay 3 is raised to 5, while −1 comes back as
  // 65535. A year of 130 drops to 120, and 10 or −5 rise to 46. A month of 0 or −3 becomes 1, and
  // 13 becomes 12. AIAdjustPercent −20 becomes 0, while 150 is kept. Only a LaunchInFullScreen of
  // exactly 1 turns full screen on.
  const ClampCase cases[] = {
      {"[graphics]\nUnitMoveDelay=3\n", 5, 5, 70, 0, 0},
      {"[graphics]\nUnitMoveDelay=-1\n", 65535, 5, 70, 0, 0},
      {"[graphics]\nUnitMoveDelay=5\n", 5, 5, 70, 0, 0},
      {"[game]\nTQVScenarioYear=130\nTQVScenarioMonth=0\n", 50, 1, 120, 0, 0},
      {"[game]\nTQVScenarioYear=10\nTQVScenarioMonth=13\n", 50, 12, 46, 0, 0},
      {"[game]\nTQVScenarioYear=-5\nTQVScenarioMonth=-3\n", 50, 1, 46, 0, 0},
      {"[game]\nAIAdjustPercent=-20\n", 50, 5, 70, 0, 0},
      {"[game]\nAIAdjustPercent=150\n", 50, 5, 70, 150, 0},
      {"[screen]\nLaunchInFullScreen=2\n", 50, 5, 70, 0, 0},
      {"[screen]\nLaunchInFullScreen=-1\n", 50, 5, 70, 0, 0},
      {"[screen]\nLaunchInFullScreen=1\n", 50, 5, 70, 0, 1},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.ini);
    // Each case gets a new folder, so no file from an earlier case is read.
    testenv::TempDir dir;
    dir.Write("game data/VOSKGAME.INI", c.ini);
    std::strncpy(gGameFolder, dir.path().c_str(), sizeof gGameFolder - 1);
    ReadIniSettings();
    EXPECT_EQ(gUnitMoveDelay, c.unitMoveDelay);
    EXPECT_EQ(gScenario.month, c.month);
    EXPECT_EQ(gScenario.year, c.year);
    EXPECT_EQ(gAiAdjustPercent, c.aiAdjust);
    EXPECT_EQ(gFullScreen, c.fullScreen);
  }
}

TEST_F(SettingsTest, GameSectionReturnsTheYearAsRead) {
  dir_.Write("game data/VOSKGAME.INI", "[game]\nTQVScenarioYear=130\nTQVPlayer1=300\n");
  std::strncpy(gGameFolder, dir_.path().c_str(), sizeof gGameFolder - 1);
  // The return value is the year as written (130), while gScenario.year holds the value after the
  // limit (120).
  EXPECT_EQ(ReadIniGameSection(), 130);
  EXPECT_EQ(gScenario.year, 120);
  // The header keeps the low 8 bits of a nation number.
  EXPECT_EQ(gScenario.nation[1], 300 & 0xFF);
}

TEST_F(SettingsTest, FlagsAreOnOnlyForExactlyOne) {
  Read(
      "[debug]\nFLAGBuildAllTer=1\nFLAGDebugFileOn=2\nFLAGCheatOn=1\n"
      "[game]\nShowBlastCircles=1\nTQVShowIDNos=3\n[graphics]\nUseWindowsCrossHairIcon=1\n");
  // A flag turns on only for a value of exactly 1; 2 and 3 leave it off.
  EXPECT_EQ(gBuildAllTerrain, 1);
  EXPECT_EQ(gDebugFileOn, 0);
  EXPECT_EQ(gDebugMode, 1);
  EXPECT_EQ(gShowBlastCircles, 1);
  EXPECT_EQ(gShowIdNumbers, 0);
  EXPECT_EQ(gUseSystemCross, 1);
}

// The turn-file scrambler's keys: built in unless the settings give 50
// hexadecimal digits; anything else is reported and the built-in keys stay.
TEST_F(SettingsTest, TurnFileKeysReplaceTheBuiltInOnesOnlyWhenWellFormed) {
  // With no file, the keys read are the built-in ones, kept here for comparison.
  Read(nullptr);
  const ScrambleKeys builtIn = gScrambleKeys;
  Read("[game]\nTurnFileKeys=000102030405060708090A0B0C0D0E0F101112131415161718\n");
  // Each pair of hexadecimal digits gives one key, from 00 up to 18, so key i holds i.
  for (int i = 0; i < kScrambleKeyCount; ++i) EXPECT_EQ(gScrambleKeys[i], i);
  for (const char* bad :
       {"[game]\nTurnFileKeys=0102\n",
        "[game]\nTurnFileKeys=0g0102030405060708090A0B0C0D0E0F1011121314151617\n"}) {
    // Good keys are loaded before each bad text, so the check shows that the bad text brings back
    // the built-in keys rather than keeping the last good ones.
    Read("[game]\nTurnFileKeys=000102030405060708090A0B0C0D0E0F101112131415161718\n");
    ::testing::internal::CaptureStderr();
    Read(bad);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("TurnFileKeys"), std::string::npos);
    EXPECT_EQ(gScrambleKeys, builtIn) << bad;
  }
  Read("[game]\nTurnFileKeys=000102030405060708090A0B0C0D0E0F101112131415161718\n");
  // A game section without TurnFileKeys also brings back the built-in keys.
  Read("[game]\n");
  EXPECT_EQ(gScrambleKeys, builtIn);
}

}  // namespace
