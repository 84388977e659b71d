// The end of a battle on the small test battlefield, run in a throw-away game
// folder whose graphics are the generated sample data's, with the button and
// badge shapes the report and the message boxes draw.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/oob_texts.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "world/scenario.h"

namespace reporttest {

constexpr int kGermany = 5;
constexpr int kRussia = 7;

class ReportTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::filesystem::create_directories("game data");
    std::filesystem::create_directories("scenarios");
    std::filesystem::create_directories("campaigns");
    std::filesystem::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics",
                                              "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    keptBadges_ = gActionMenuShape;
    buttons_ = LoadGraphicsFile("menubut1.shp");
    badges_ = LoadGraphicsFile("actmenu.shp");
    ASSERT_NE(buttons_, nullptr);
    ASSERT_NE(badges_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    gActionMenuShape = badges_;
    keptNames_[0] = gIniNationNames[kGermany];
    keptNames_[1] = gIniNationNames[kRussia];
    gIniNationNames[kGermany] = "Germany";
    gIniNationNames[kRussia] = "Russia";
    keptDebug_ = gDebugMode;
    Prepare();
  }
  // The next case of a table starts from the same battle and flags; the
  // folder and shapes stay.
  void NextCase() {
    Fresh();
    Prepare();
  }
  // What every case starts from: the two nations, the flags of a finished
  // battle, no help texts, no passwords.
  virtual void Prepare() {
    gScenario.nation[0] = kGermany;
    gScenario.nation[1] = kRussia;
    StartFlags();
    ClearHelpTexts();
    std::memset(gEmail.password, 0, sizeof gEmail.password);
  }
  void TearDown() override {
    gMenuButtonShapes[0] = keptButtons_;
    gActionMenuShape = keptBadges_;
    PoolFree(buttons_);
    PoolFree(badges_);
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gIniNationNames[kGermany] = keptNames_[0];
    gIniNationNames[kRussia] = keptNames_[1];
    gDebugMode = keptDebug_;
    StartFlags();
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    ClearHelpTexts();
    std::filesystem::current_path(kept_);
    BattleTest::TearDown();
  }
  // The flow flags of a single battle between two people that ran to its
  // last turn.
  static void StartFlags() {
    gQuitToMenu = 0;
    gBattleAbandoned = 0;
    gForcedResult = 0;
    gDebugMode = 0;
    gCampNum = 0;
    gCamp = 0;
    gGameMode = 2;
  }
  void WriteText(const std::string& path, const std::string& text) const {
    std::ofstream(folder_.path() / path, std::ios::binary) << text;
  }
  screentest::ScreenHarness& Screen() { return battle->Screen(); }
  bool PrintedExactly(const std::string& text) {
    for (const auto& p : Screen().Printed())
      if (p.text == text) return true;
    return false;
  }
  int CountPrinted(const std::string& text) {
    int n = 0;
    for (const auto& p : Screen().Printed()) n += p.text == text ? 1 : 0;
    return n;
  }

  testenv::TempDir folder_;
  std::filesystem::path kept_;

 private:
  void* buttons_ = nullptr;
  void* badges_ = nullptr;
  const void* keptButtons_ = nullptr;
  const void* keptBadges_ = nullptr;
  std::string keptNames_[2];
  uint8_t keptDebug_ = 0;
};

}  // namespace reporttest
