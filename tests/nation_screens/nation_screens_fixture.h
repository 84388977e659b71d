// The ally screen, the nation picker and the change unit menu run headless
// in a throw-away game folder (the current folder) that sees the sample
// interface shapes and holds an order of battle written by the test.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "platform/display.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/shell_state.h"
#include "screens/hover_help.h"
#include "tests/support/battle_state.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "tests/world/oob_fixture.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"
#include "world/units.h"

namespace nationtest {

constexpr int kGermany = 5;   // flag frame in the sample shape
constexpr int kRussia = 11;

// Sends a screen that only its own buttons leave to the given button once
// the harness has given up on it, so a failing script ends the test.
class LeaveWhenStuck : public DisplayBackend {
 public:
  LeaveWhenStuck(screentest::ScreenHarness* harness, int16_t id) : harness_(harness), id_(id) {}
  void SetMode(int width, int height, bool windowed) override { harness_->SetMode(width, height, windowed); }
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    harness_->Present(pixels, width, height, palette);
    if (harness_->GaveUp()) gChosenId = id_;
  }
  void SetLeaveId(int16_t id) { id_ = id; }

 private:
  screentest::ScreenHarness* harness_;
  int16_t id_;
};

// A unit type of the test's order of battle.
struct TypeSpec {
  std::string name;
  int unitClass = 12;
  int nation = kGermany;
  int cost = 50;
  int fromMonth = 1, fromYear = 50, toMonth = 12, toYear = 120;
  int crew = 4, speed = 10, size = 2;
};

class NationScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    const std::filesystem::path sample = testenv::SampleDataDir() / "game data";
    std::filesystem::create_directories("game data/oobs");
    std::filesystem::create_directory_symlink(sample / "graphics", "game data/graphics");
    std::filesystem::create_directory_symlink(sample / "pictures", "game data/pictures");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    keptNames_ = gIniNationNames;
    for (int n = 1; n < 100; ++n) gIniNationNames[n] = "Nation " + std::to_string(n);
    gIniNationNames[kGermany] = "Japan";
    gIniNationNames[kRussia] = "Russia";
    gIniNationNames[12] = "U.S. Army";
    gIniNationNames[28] = "Netherlands";
    gIniNationNames[44] = "West Germany";
    gIniNationNames[65] = "Finland";
    battletest::ResetBattleGlobals();
    battletest::ClearForceTables();
    battletest::QuietDefaultPreferences();
    keptScenario_ = gScenario;
    gScenario.nation[0] = kGermany;
    gScenario.nation[1] = kRussia;
    gScenario.month = 5;
    gScenario.year = 85;
    gCapturedMode = 0;
    gHomeNation[0] = kGermany;
    gHomeNation[1] = kRussia;
    gEditorMode = 0;
    gCamp = 1;
    gMoney = 1000;
    gSpent = 0;
    ClearHelpTexts();
    SetDisplayBackend(&guard_);
  }
  void TearDown() override {
    if (GetDisplayBackend() == &guard_) SetDisplayBackend(&harness);
    ClearActiveMenus();
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gIniNationNames = keptNames_;
    gScenario = keptScenario_;
    gCapturedMode = 0;
    gEditorMode = 0;
    gCamp = 0;
    gMoney = 0;
    gSpent = 0;
    gHoverPictures = gHoverUnitPage = 0;
    ClearHelpTexts();
    battletest::ClearForceTables();
    if (gRequestedWidth != 640) UseScreen(640, 480);
    std::filesystem::current_path(kept_);
  }

  static void UseScreen(int width, int height) {
    gRequestedWidth = width;
    gRequestedHeight = height;
    LayoutScreenPanes(0);
    CreateScreenPanes();
  }

  // A screen draws its buttons after its first frames.
  screentest::ScreenHarness& Pause() {
    for (int i = 0; i < 3; ++i) harness.ThenMove(1, 1);
    return harness;
  }
  // The sample interface shape gives every flag a wide placeholder frame,
  // so neighbouring flags overlap: a flag is chosen by its id, once the
  // screen shows it, as a click on it would.
  // Waits for the screen to redraw afterwards.
  screentest::ScreenHarness& ThenChoose(int16_t id) {
    ThenLeave(id);
    return Pause();
  }
  // For the button that ends the screen.
  screentest::ScreenHarness& ThenLeave(int16_t id) {
    harness.ThenCall([this, id] {
      if (!Shown(id)) {
        missing_ += std::to_string(id) + " ";
        return;
      }
      gChosenId = id;
    });
    return harness;
  }
  static bool Shown(int16_t id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      if (FindButton(m, id)) return true;
    return false;
  }
  static std::string HelpOf(int id) {
    for (int i = 0; i < gHelpTextsUsed; ++i)
      if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
    return "";
  }
  void ExpectRanToItsEnd() const {
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors().front();
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_TRUE(missing_.empty()) << "not shown: " << missing_;
  }
  void ResetHarness() {
    harness.Reset();
    missing_.clear();
    SetDisplayBackend(&guard_);
  }

  static void Put(OobImage& image, int entry, const TypeSpec& t) {
    image.Name(kOobUnitName, entry, t.name);
    image.Byte(kOobUnitClass, entry, static_cast<uint8_t>(t.unitClass));
    image.Byte(kOobUnitNation, entry, static_cast<uint8_t>(t.nation));
    image.Word(kOobUnitCost, entry, static_cast<uint16_t>(t.cost));
    image.Byte(kOobUnitFirstMonth, entry, static_cast<uint8_t>(t.fromMonth));
    image.Byte(kOobUnitFirstYear, entry, static_cast<uint8_t>(t.fromYear));
    image.Byte(kOobUnitLastMonth, entry, static_cast<uint8_t>(t.toMonth));
    image.Byte(kOobUnitLastYear, entry, static_cast<uint8_t>(t.toYear));
    image.Byte(kOobUnitCrew, entry, static_cast<uint8_t>(t.crew));
    image.Byte(kOobUnitSpeed, entry, static_cast<uint8_t>(t.speed));
    image.Byte(kOobUnitSize, entry, static_cast<uint8_t>(t.size));
  }
  void WriteOob(int nation, const OobImage& image) const {
    folder_.Write("game data/oobs/" + OobFileName(nation), image.Bytes());
    gOobBufferNation = -1;
  }

  testenv::TempDir folder_;
  screentest::ScreenHarness harness;
  LeaveWhenStuck guard_{&harness, 199};
  std::string missing_;

 private:
  std::filesystem::path kept_;
  std::array<std::string, 100> keptNames_;
  ScenarioHeader keptScenario_{};
};

}  // namespace nationtest
