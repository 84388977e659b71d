// The encyclopaedia, its unit pages and the unit information screen run
// headless in a throw-away game folder (also the current folder) holding
// order-of-battle files written by the test, or the generated sample
// forces; the harness's font stands in for the game's fonts.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/oob.h"
#include "platform/display.h"
#include "formats/oob_texts.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "screens/armour_panels.h"
#include "screens/encyclopaedia.h"
#include "screens/encyclopaedia_pages.h"
#include "screens/hover_help.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "tests/world/oob_fixture.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/scenario.h"
#include "world/units.h"

namespace encyctest {

constexpr int kGermany = 5;
constexpr int kRussia = 7;

// One text draw with the ink it was drawn in.
struct Inked {
  std::string text;
  int ink;
  int x, y;
};

// A unit type of a test file: the values the pages print. Weapons are the
// file's weapon numbers; rounds HE, AP per slot.
struct TypeSpec {
  std::string name;
  int unitClass = 12;
  int nation = kGermany;
  std::array<int, 4> weapons{};
  std::array<int, 8> rounds{};
  int sabot = 0, heat = 0, speed = 0, swim = 0, carry = 0, crew = 0, fireControl = 0, vision = 0, ew = 0;
  int size = 0, cost = 0, picture = 0, rangeFinder = 0, survivability = 0, weight = 0, smoke = 0;
  int rateOfFire = 0, stabiliser = 0;
  int fromMonth = 1, fromYear = 50, toMonth = 12, toYear = 120;
  std::array<int, 7> steel{}, heatArmour{}, era{};
};

// Stands between the graphics library and the harness: a screen that only
// its EXIT button leaves is sent there once the harness has given up on it,
// so that a failing script ends the test instead of hanging it.
class ExitWhenStuck : public DisplayBackend {
 public:
  explicit ExitWhenStuck(screentest::ScreenHarness* harness) : harness_(harness) {}
  void SetMode(int width, int height, bool windowed) override { harness_->SetMode(width, height, windowed); }
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    harness_->Present(pixels, width, height, palette);
    if (harness_->GaveUp()) harness_->ClickButton(199);
  }

 private:
  screentest::ScreenHarness* harness_;
};

class EncyclopaediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::snprintf(keptGameFolder_, sizeof keptGameFolder_, "%s", gGameFolder);
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder_.path().c_str());
    const std::filesystem::path sample = testenv::SampleDataDir() / "game data";
    std::filesystem::create_directories("game data");
    std::filesystem::create_directory_symlink(sample / "graphics", "game data/graphics");
    std::filesystem::create_directory_symlink(sample / "pictures", "game data/pictures");
    gScreenShape = PoolFree(gScreenShape);  // the shape of another folder
    gScreenShapeName[0] = 0;
    keptButtons_ = gMenuButtonShapes[0];
    buttons_ = LoadGraphicsFile("menubut1.shp");
    ASSERT_NE(buttons_, nullptr);
    gMenuButtonShapes[0] = buttons_;
    keptFonts_ = {gTqFont1, gTqFont4, gFont1, gDefaultFont};
    gTqFont1 = gTqFont4 = gFont1 = gDefaultFont = harness.font();
    keptNames_ = {gIniNationNames[kGermany], gIniNationNames[kRussia]};
    gIniNationNames[kGermany] = "Germany";
    gIniNationNames[kRussia] = "Russia";
    keptClassNames_ = gUnitClassNames;
    for (auto& n : gUnitClassNames) n.clear();
    gUnitClassNames[0] = "Fortifications";
    gUnitClassNames[1] = "Rifle Squad";
    gUnitClassNames[12] = "Medium Tank";
    gUnitClassNames[44] = "Fighter-Bomber";
    gUnitClassNames[62] = "Level Bomber";
    gUnitClassNames[63] = "Forward Observer";
    keptScenario_ = {gScenario.nation[0], gScenario.nation[1], gScenario.month, gScenario.year};
    gScenario.nation[0] = kGermany;
    gScenario.nation[1] = kRussia;
    gScenario.month = 6;
    gScenario.year = 85;
    keptIds_ = gShowIdNumbers;
    gShowIdNumbers = 0;
    gOobBufferNation = -1;
    gEncSortType = 0;
    gEncDateFilter = 0;
    gPickNationScreen = nullptr;
    ClearHelpTexts();
    WatchInks();
    SetDisplayBackend(&guard_);
  }
  void TearDown() override {
    if (GetDisplayBackend() == &guard_) SetDisplayBackend(&harness);
    gTextHook = chained_;
    gMenuButtonShapes[0] = keptButtons_;
    PoolFree(buttons_);
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gTqFont1 = keptFonts_[0];
    gTqFont4 = keptFonts_[1];
    gFont1 = keptFonts_[2];
    gDefaultFont = keptFonts_[3];
    gIniNationNames[kGermany] = keptNames_[0];
    gIniNationNames[kRussia] = keptNames_[1];
    gUnitClassNames = keptClassNames_;
    gScenario.nation[0] = static_cast<uint8_t>(keptScenario_[0]);
    gScenario.nation[1] = static_cast<uint8_t>(keptScenario_[1]);
    gScenario.month = static_cast<uint8_t>(keptScenario_[2]);
    gScenario.year = static_cast<uint8_t>(keptScenario_[3]);
    gShowIdNumbers = keptIds_;
    gOobBufferNation = -1;  // the buffer holds this test's file
    gEncSortType = 0;
    gEncDateFilter = 0;
    gPickNationScreen = nullptr;
    gEncyclopaediaMode = 0;
    gHoverShowsPicture = gHoverShowsPage = 0;
    std::memset(gButtonPicture, 0, sizeof gButtonPicture);
    std::memset(gButtonUnitRow, 0, sizeof gButtonUnitRow);
    ClearHelpTexts();
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", keptGameFolder_);
    std::filesystem::current_path(kept_);
    gInked = nullptr;
  }

  // The harness captures text through the text hook; this one also keeps
  // each draw's ink (glyph 9 of its colour table) and passes it on.
  void WatchInks() {
    chained_ = gTextHook;
    gInked = &inked_;
    gChained = chained_;
    gTextHook = &InkHook;
  }
  void ResetHarness() {
    gTextHook = chained_;
    harness.Reset();
    inked_.clear();
    WatchInks();
    SetDisplayBackend(&guard_);
  }

  static void Put(OobImage& image, int entry, const TypeSpec& t) {
    image.Name(kOobUnitName, entry, t.name);
    image.Byte(kOobUnitClass, entry, static_cast<uint8_t>(t.unitClass));
    image.Byte(kOobUnitNation, entry, static_cast<uint8_t>(t.nation));
    for (int i = 0; i < 4; ++i) image.Byte(kOobUnitWeapons, entry, static_cast<uint8_t>(t.weapons[i]), i);
    for (int i = 0; i < 8; ++i) image.Byte(kOobUnitRounds, entry, static_cast<uint8_t>(t.rounds[i]), i);
    for (int i = 0; i < 7; ++i) {
      image.Byte(kOobUnitArmour, entry, static_cast<uint8_t>(t.steel[i]), i);
      image.Byte(kOobUnitArmour, entry, static_cast<uint8_t>(t.heatArmour[i]), 7 + i);
      image.Byte(kOobUnitEra, entry, static_cast<uint8_t>(t.era[i]), i);
    }
    const std::pair<size_t, int> bytes[] = {
        {kOobUnitSabotRounds, t.sabot},     {kOobUnitHeatRounds, t.heat},      {kOobUnitSpeed, t.speed},
        {kOobUnitSwimSpeed, t.swim},        {kOobUnitCarry, t.carry},          {kOobUnitCrew, t.crew},
        {kOobUnitFireControl, t.fireControl}, {kOobUnitVision, t.vision},      {kOobUnitEw, t.ew},
        {kOobUnitSize, t.size},             {kOobUnitRangeFinder, t.rangeFinder},
        {kOobUnitSurvivability, t.survivability}, {kOobUnitWeight, t.weight},
        {kOobUnitSmokeDischargers, t.smoke}, {kOobUnitRateOfFire, t.rateOfFire},
        {kOobUnitStabiliser, t.stabiliser}, {kOobUnitFirstMonth, t.fromMonth}, {kOobUnitFirstYear, t.fromYear},
        {kOobUnitLastMonth, t.toMonth},     {kOobUnitLastYear, t.toYear},
    };
    for (const auto& [column, value] : bytes) image.Byte(column, entry, static_cast<uint8_t>(value));
    image.Word(kOobUnitCost, entry, static_cast<uint16_t>(t.cost));
    image.Word(kOobUnitPicture, entry, static_cast<uint16_t>(t.picture));
  }
  struct WeaponSpec {
    std::string name;
    int weaponClass = 1, accuracy = 0, heKill = 0, apKill = 0, hePen = 0, apPen = 0, heat = 0, sabot = 0;
    int range = 0, sabotRange = 0, warhead = 0;
  };
  static void PutWeapon(OobImage& image, int w, const WeaponSpec& s) {
    image.Name(kOobWeaponName, w, s.name);
    image.Byte(kOobWeaponClass, w, static_cast<uint8_t>(s.weaponClass));
    image.Byte(kOobWeaponAccuracy, w, static_cast<uint8_t>(s.accuracy));
    image.Byte(kOobWeaponKill, w, static_cast<uint8_t>(s.heKill), 0);
    image.Byte(kOobWeaponKill, w, static_cast<uint8_t>(s.apKill), 1);
    image.Byte(kOobWeaponPenetration, w, static_cast<uint8_t>(s.hePen), 0);
    image.Byte(kOobWeaponPenetration, w, static_cast<uint8_t>(s.apPen), 1);
    image.Byte(kOobWeaponHeatPenetration, w, static_cast<uint8_t>(s.heat));
    image.Byte(kOobWeaponSabotPenetration, w, static_cast<uint8_t>(s.sabot));
    image.Byte(kOobWeaponRange, w, static_cast<uint8_t>(s.range));
    image.Byte(kOobWeaponSabotRange, w, static_cast<uint8_t>(s.sabotRange));
    image.Byte(kOobWeaponWarhead, w, static_cast<uint8_t>(s.warhead));
  }
  void WriteOob(int nation, const OobImage& image, const std::string& comment = "") const {
    OobImage copy = image;
    for (size_t i = 0; i < comment.size() && i < kOobCommentLength; ++i)
      copy.Byte(kOobComment, 0, static_cast<uint8_t>(comment[i]), static_cast<int>(i));
    folder_.Write("game data/oobs/" + OobFileName(nation), copy.Bytes());
  }
  void WriteText(const std::string& path, const std::string& text) const { folder_.Write(path, text); }
  // The generated forces and their unit texts in place of files of the test.
  static void UseSampleForces() {
    const std::filesystem::path sample = testenv::SampleDataDir() / "game data";
    std::filesystem::create_directory_symlink(sample / "oobs", "game data/oobs");
    std::filesystem::create_directory_symlink(sample / "text", "game data/text");
  }

  // A screen serves the window messages, which presents a frame, before it
  // draws: a pause lets a screen just opened draw its buttons.
  // Coming back from another screen takes a few frames more before the
  // screen has drawn again.
  screentest::ScreenHarness& Pause() {
    for (int i = 0; i < 5; ++i) harness.ThenMove(1, 1);
    return harness;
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
  // The ink of the last draw of that text; -1 when it was not drawn.
  int InkOf(const std::string& text) const {
    int ink = -1;
    for (const Inked& i : inked_)
      if (i.text == text) ink = i.ink;
    return ink;
  }
  static std::string HelpTextOf(int id) {
    for (int i = 0; i < gHelpTextsUsed; ++i)
      if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
    return "";
  }
  void ExpectRanToItsEnd() const {
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors().front();
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_TRUE(harness.ScriptDone());
  }
  static void UseLargeScreen() {
    gRequestedWidth = 1024;
    gRequestedHeight = 768;
    LayoutScreenPanes(0);
    CreateScreenPanes();
  }

  testenv::TempDir folder_;
  screentest::ScreenHarness harness;
  std::vector<Inked> inked_;
  ExitWhenStuck guard_{&harness};

 private:
  static void InkHook(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text) {
    if (gInked && text) gInked->push_back({text, table ? table[kMessageInkGlyph] : -1, x, y});
    if (gChained) gChained(pane, x, y, table, text);
  }
  static inline std::vector<Inked>* gInked = nullptr;
  static inline TextHook gChained = nullptr;

  TextHook chained_ = nullptr;
  std::filesystem::path kept_;
  char keptGameFolder_[260] = {};
  const void* keptButtons_ = nullptr;
  void* buttons_ = nullptr;
  std::array<const void*, 4> keptFonts_{};
  std::array<std::string, 2> keptNames_;
  UnitClassArray keptClassNames_;
  std::array<int, 4> keptScenario_{};
  int16_t keptIds_ = 0;
};

}  // namespace encyctest
