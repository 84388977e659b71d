// The preferences and help screens run headless in a throw-away game folder
// that is also the current folder, with the generated sample data's
// graphics and the harness's font standing in for the game's fonts.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/oob_texts.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/scenario.h"

namespace optiontest {

constexpr int kGermany = 5;
constexpr int kRussia = 7;

class OptionScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::snprintf(keptGameFolder_, sizeof keptGameFolder_, "%s", gGameFolder);
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder_.path().c_str());
    std::filesystem::create_directories("game data/text");
    std::filesystem::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics",
                                              "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);  // the shape of another folder
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    buttons_ = LoadGraphicsFile("menubut1.shp");
    ASSERT_NE(buttons_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    keptFonts_ = {gTqFont1, gTqFont4, gFont1};
    gTqFont1 = gTqFont4 = gFont1 = harness.font();
    keptNames_ = {gIniNationNames[kGermany], gIniNationNames[kRussia]};
    gIniNationNames[kGermany] = "Germany";
    gIniNationNames[kRussia] = "Russia";
    keptNations_ = {gScenario.nation[0], gScenario.nation[1]};
    gScenario.nation[0] = kGermany;
    gScenario.nation[1] = kRussia;
    keptMap_ = {gMaxX, gMaxY};
    keptModes_ = {gGameMode, gEditorMode};
    gGameMode = 0;
    gEditorMode = 0;
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    std::memcpy(keptPrefs_, gPref, sizeof gPref);
    ClearHelpTexts();
  }
  void TearDown() override {
    gMenuButtonShapes[0] = keptButtons_;
    PoolFree(buttons_);
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gTqFont1 = keptFonts_[0];
    gTqFont4 = keptFonts_[1];
    gFont1 = keptFonts_[2];
    gIniNationNames[kGermany] = keptNames_[0];
    gIniNationNames[kRussia] = keptNames_[1];
    gScenario.nation[0] = keptNations_[0];
    gScenario.nation[1] = keptNations_[1];
    gMaxX = keptMap_[0];
    gMaxY = keptMap_[1];
    gGameMode = static_cast<uint16_t>(keptModes_[0]);
    gEditorMode = static_cast<uint8_t>(keptModes_[1]);
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    std::memcpy(gPref, keptPrefs_, sizeof gPref);
    ClearHelpTexts();
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", keptGameFolder_);
    std::filesystem::current_path(kept_);
  }

  // The preferences file with only these lines; every other key takes its
  // default when read.
  void WritePreferenceFile(const std::string& lines) const {
    std::ofstream(folder_.path() / "game data" / "Game Preferences.ini", std::ios::binary)
        << "[PREFERENCES]\n" << lines;
  }
  std::string PreferenceFileText() const {
    return testenv::FileContents(folder_.path() / "game data" / "Game Preferences.ini");
  }
  void WriteText(const std::string& path, const std::string& text) const {
    std::ofstream(folder_.path() / path, std::ios::binary) << text;
  }

  // A screen serves the window messages, which presents a frame, before it
  // first draws, and the help screen refreshes the hover line before it
  // makes its buttons: the script's first step waits for those frames.
  screentest::ScreenHarness& Script() { return harness.ThenMove(1, 1).ThenMove(1, 1); }

  // The help text the last drawing gave a button id; empty when none.
  static std::string HelpTextOf(int id) {
    for (int i = 0; i < gHelpTextsUsed; ++i)
      if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
    return "";
  }
  bool PrintedExactly(const std::string& text) const {
    for (const auto& p : harness.Printed())
      if (p.text == text) return true;
    return false;
  }
  int CountPrinted(const std::string& text) const {
    int n = 0;
    for (const auto& p : harness.Printed()) n += p.text == text ? 1 : 0;
    return n;
  }
  void ExpectRanToItsEnd() const {
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors().front();
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_EQ(gActiveMenus, nullptr);
  }
  // The same screen again on a 1024 x 768 display, centred.
  static void UseLargeScreen() {
    gRequestedWidth = 1024;
    gRequestedHeight = 768;
    LayoutScreenPanes(0);
    CreateScreenPanes();
  }

  testenv::TempDir folder_;
  screentest::ScreenHarness harness;

 private:
  std::filesystem::path kept_;
  char keptGameFolder_[260] = {};
  const void* keptButtons_ = nullptr;
  void* buttons_ = nullptr;
  std::array<const void*, 3> keptFonts_{};
  std::array<std::string, 2> keptNames_;
  std::array<uint8_t, 2> keptNations_{};
  std::array<int32_t, 2> keptMap_{};
  std::array<int, 2> keptModes_{};
  int16_t keptPrefs_[kPrefCount] = {};
};

}  // namespace optiontest
