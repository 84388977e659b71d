// The purchase screen and the formation screen played by a script over a
// small order of battle of their own: thirty rifle sections (two pages of
// INFANTRY), tank platoons with two interchangeable tank types, a platoon
// whose only type is out of service, and an ally with its own rifles.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "flow/battle_flow.h"
#include "flow/formation_buy_screen.h"
#include "flow/nation_flags.h"
#include "flow/purchase_screen.h"
#include "formats/oob.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "screens/armour_panels.h"
#include "screens/deploy_screen.h"
#include "screens/hover_help.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "tests/world/oob_fixture.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/preferences.h"
#include "world/purchase.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHome = 7;
constexpr int kAlly = 11;
// The ally screen's buttons.
constexpr int kSetCaptured = 200;
constexpr int kAllyContinue = 199;
constexpr int kRifles = 1, kTankA = 2, kTankB = 3, kOldTank = 4, kAllyRifles = 5, kGuards = 6;
constexpr int kRifleSections = 30;
constexpr int kTankPlatoon = 31, kOldPlatoon = 32, kGuardPlatoon = 33, kAllyPlatoon = 40;
constexpr int kTransportTypes = 100, kColumn = 34;
constexpr uint8_t kTransportClasses[3] = {26, 27, 56};
constexpr uint16_t kRifleCost = 10, kTankCost = 100, kGuardCost = 999;

enum : int16_t {
  kBuy = 2, kExitFormation = 4, kFirstAlternative = 101,
  kMission = 101, kMaxPoints = 103, kDone = 999, kArmour = 1001, kInfantry = 1003,
  kMines = 2001, kAllies = 7000, kNextPage = 8001, kExit = 9999,
};

void Unit(OobImage& img, int k, const char* name, uint8_t cls, uint8_t nation, uint8_t from, uint8_t to,
          uint16_t cost) {
  img.Name(kOobUnitName, k, name);
  img.Byte(kOobUnitClass, k, cls);
  img.Byte(kOobUnitNation, k, nation);
  img.Byte(kOobUnitFirstYear, k, from);
  img.Byte(kOobUnitLastYear, k, to);
  img.Byte(kOobUnitFirstMonth, k, 1);
  img.Byte(kOobUnitLastMonth, k, 12);
  img.Word(kOobUnitCost, k, cost);
  img.Byte(kOobUnitCrew, k, 3);
  img.Byte(kOobUnitSpeed, k, 10);
}

void Formation(OobImage& img, int f, const std::string& name, uint8_t nation, uint8_t page, uint8_t type,
               int unit, int members = 1) {
  img.Name(kOobFormationName, f, name);
  img.Byte(kOobFormationNation, f, nation);
  img.Byte(kOobFormationFromYear, f, 10);
  img.Byte(kOobFormationToYear, f, 120);
  img.Byte(kOobFormationFromMonth, f, 1);
  img.Byte(kOobFormationToMonth, f, 12);
  img.Byte(kOobFormationPurchasePage, f, page);
  img.Byte(kOobFormationType, f, type);
  for (int m = 0; m < members; ++m) {  // 16-bit slots
    img.Byte(kOobFormationSlotsColumn, f, static_cast<uint8_t>(unit & 0xFF), 2 * m);
    img.Byte(kOobFormationSlotsColumn, f, static_cast<uint8_t>(unit >> 8), 2 * m + 1);
  }
}

OobImage HomeOob() {
  OobImage img;
  Unit(img, kRifles, "Rifle Squad", 1, kHome, 10, 120, kRifleCost);
  Unit(img, kTankA, "Tank A", 12, kHome, 10, 120, kTankCost);
  Unit(img, kTankB, "Tank B", 12, kHome, 10, 120, kTankCost + 50);
  Unit(img, kOldTank, "Old Gun", 9, kHome, 10, 20, kTankCost);
  for (int f = 1; f <= kRifleSections; ++f) Formation(img, f, "Rifles " + std::to_string(f), kHome, 3, 0, kRifles);
  Formation(img, kTankPlatoon, "Tank Platoon", kHome, 1, 0, kTankA);
  Formation(img, kOldPlatoon, "Old Guns", kHome, 2, 0, kOldTank);
  // Ten dear squads, listed after the thirty rifle sections.
  Unit(img, kGuards, "Guard Squad", 2, kHome, 10, 120, kGuardCost);
  Formation(img, kGuardPlatoon, "Guard Platoon", kHome, 3, 1, kGuards, 10);
  // A column of three transport classes with twelve types each: more
  // alternatives than one screen holds.
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 12; ++i) {
      const int k = kTransportTypes + 12 * c + i;
      Unit(img, k, ("Lorry " + std::to_string(c) + "-" + std::to_string(i)).c_str(), kTransportClasses[c], kHome,
           10, 120, static_cast<uint16_t>(5 + i));
    }
  }
  Formation(img, kColumn, "Column", kHome, 4, 0, kTransportTypes);
  for (int c = 1; c < 3; ++c) {
    const int k = kTransportTypes + 12 * c;
    img.Byte(kOobFormationSlotsColumn, kColumn, static_cast<uint8_t>(k), 2 * c);
  }
  return img;
}

OobImage AllyOob() {
  OobImage img;
  Unit(img, kAllyRifles, "Ally Squad", 1, kAlly, 10, 120, kRifleCost);
  Formation(img, kAllyPlatoon, "Ally Rifles", kAlly, 3, 0, kAllyRifles);
  return img;
}

class PurchaseScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testenv::SampleDataDir() / "game data" / "graphics" / "batbut.shp"))
      GTEST_SKIP() << "sample data not generated";
    battle_ = std::make_unique<battletest::BattleHarness>(24, 24, 4242);
    if (!gPoolReady) PoolCreate(64 * 1000 * 1000);
    kept_ = fs::current_path();
    folder_.Write("game data/oobs/" + OobFileName(kHome), HomeOob().Bytes());
    folder_.Write("game data/oobs/" + OobFileName(kAlly), AllyOob().Bytes());
    fs::current_path(folder_.path());
    fs::create_directory_symlink(testenv::SampleDataDir() / "game data" / "graphics", "game data/graphics");
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gOobBufferNation = -1;
    // The pages and the hover line switch fonts: all of them the harness's.
    keptFonts_ = {gTqFont1, gTqFont4, gFont1, gDefaultFont};
    gTqFont1 = gTqFont4 = gFont1 = gDefaultFont = Screen().font();
    gScenario.nation[0] = kHome;
    gScenario.nation[1] = kAlly;
    gScenario.month = 6;
    gScenario.year = 80;
    gScenario.turn = 0;
    gScenario.mission[0] = 3;  // Defend: mines are offered
    gScenario.mission[1] = 0;
    gScenario.battlesFought = 0;
    gCamp = 0;
    gCampNum = 0;
    gEditorMode = 0;
    gBeach = gWideRiver = 0;
    gAllowed = 1000;
    gSpent = 0;
    gMineBuy = 0;
    gAirControl[0] = gAirControl[1] = 0;
    gCapturedMode = 0;
    gRebuildPurchase = gHidePurchaseExit = 0;
    gCurrentSide = 0;
  }
  void TearDown() override {
    if (!battle_) return;
    gTqFont1 = keptFonts_[0];
    gTqFont4 = keptFonts_[1];
    gFont1 = keptFonts_[2];
    gDefaultFont = keptFonts_[3];
    ClearActiveMenus();
    gScreenShape = PoolFree(gScreenShape);
    gScreenShapeName[0] = 0;
    gOobBufferNation = -1;
    fs::current_path(kept_);
    battle_.reset();
  }

  screentest::ScreenHarness& Screen() { return battle_->Screen(); }
  // The script of a screen about to open: its first frame comes with the
  // palette put back, before the screen is drawn, and is let pass.
  screentest::ScreenHarness& Script() { return Screen().ThenCall([] {}); }

  static int UnitsOfSide(int side) {
    int n = 0;
    for (const UnitRecord& u : gUnit) n += (u.inUse && u.side == side) ? 1 : 0;
    return n;
  }
  static bool ButtonCaption(int16_t id, const std::string& caption) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id == id) return caption == b->caption;
    return false;
  }
  static bool Shown(int16_t id) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id == id) return true;
    return false;
  }
  void ExpectScriptRan() {
    EXPECT_TRUE(Screen().ScriptDone());
    EXPECT_FALSE(Screen().GaveUp());
    for (const std::string& e : Screen().Errors()) ADD_FAILURE() << e;
  }
  int Price(uint16_t cost) { return PurchaseCost(cost, 0, 0, 0); }

  std::unique_ptr<battletest::BattleHarness> battle_;
  std::array<const void*, 4> keptFonts_{};
  testenv::TempDir folder_;
  fs::path kept_;
};

TEST_F(PurchaseScreenTest, ASideBuysInEachCategoryPagesTheListTakesMinesAndSwapsATankType) {
  bool twoPages = false, secondPage = false, pressedArmour = false, swappedCost = false;
  int afterTwoBuys = 0;
  auto& s = Screen();
  Script().ThenClickButton(kInfantry)
      .ThenCall([&] {
        twoPages = s.PrintedContains("Page 1 of 2") && ButtonCaption(2, "Rifles 1");
        s.ClearPrinted();
      })
      .ThenClickButton(kNextPage)
      .ThenCall([&] { secondPage = s.PrintedContains("Page 2 of 2") && ButtonCaption(2, "Rifles 26"); })
      // Rifles 26: bought twice with the repeated BUY.
      .ThenClickButton(2)
      .ThenClickButton(kBuy)
      .ThenClickButton(kBuy)
      .ThenCall([&] { afterTwoBuys = UnitsOfSide(0); })
      .ThenClickButton(kExitFormation)
      .ThenClickButton(kArmour)
      .ThenCall([&] { pressedArmour = ButtonCaption(2, "Tank Platoon"); })
      .ThenClickButton(2)
      .ThenCall([&] { s.ClearPrinted(); })
      // The second tank type of the class: the cost line follows.
      .ThenClickButton(kFirstAlternative + 1)
      .ThenCall([&] {
        char line[64];
        std::snprintf(line, sizeof line, "Cost: %d ", Price(kTankCost + 50));
        swappedCost = s.PrintedContains(line);
      })
      .ThenClickButton(kBuy)
      .ThenClickButton(kExitFormation)
      .ThenClickButton(kMines)
      .ThenCall([&] { s.SaveFrame("purchase_screen_640x480.png"); })
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  EXPECT_TRUE(twoPages) << "thirty sections make two pages of 25";
  EXPECT_TRUE(secondPage);
  EXPECT_EQ(afterTwoBuys, 2) << "BUY pressed twice buys the same formation twice";
  EXPECT_TRUE(pressedArmour);
  EXPECT_TRUE(swappedCost);
  EXPECT_EQ(UnitsOfSide(0), 3);
  bool tankB = false;
  for (const UnitRecord& u : gUnit)
    if (u.inUse && u.side == 0 && u.oobEntry == kTankB) tankB = true;
  EXPECT_TRUE(tankB) << "the swapped type was bought";
  EXPECT_EQ(gMineBuy, 5);
  EXPECT_EQ(gSpent, 2 * Price(kRifleCost) + Price(kTankCost + 50) + 10) << "mines cost 10 per five";
  EXPECT_EQ(gScenario.nation[0], kHome);
}

// In a campaign the UNIT LIST marks the core units carried over from the
// earlier battles with "c" and the support bought for this battle with "s";
// a core unit bought in this purchase is new and has no mark.
TEST_F(PurchaseScreenTest, TheUnitListMarksCarriedOverCoreAndSupportInEveryCampaignPurchase) {
  gScenario.battlesFought = 2;
  const int16_t carried = battle_->AddUnit(0, battletest::kClassRifles, 3, 3);
  gUnit[carried].coreUnit = 1;
  std::snprintf(gUnit[carried].name, sizeof gUnit[carried].name, "%s", "Old Guard");
  std::string newLine, supportLine;
  int carriedMarked = 0;
  const auto captionOf = [](int16_t unit) {
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id == 5000 + unit) return std::string(b->caption);
    return std::string();
  };
  int16_t bought = -1, support = -1;
  // The opening of more core (gCamp 1): a core unit bought now.
  gCamp = 1;
  Script()
      .ThenCall([&] {
        bought = battle_->AddUnit(0, battletest::kClassRifles, 4, 4, battle_->AddFormation(0));
        gUnit[bought].coreUnit = 1;
        std::snprintf(gUnit[bought].name, sizeof gUnit[bought].name, "%s", "Recruits");
      })
      .ThenCall([&] { Screen().ClearPrinted(); })
      .ThenClickButton(kArmour)
      .ThenCall([&] {
        // The command formation's units are listed as lines, not buttons.
        carriedMarked += Screen().PrintedContains("c>  Old Guard") ? 1 : 0;
        newLine = captionOf(bought);
      })
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  // The support purchase of a campaign battle (gCamp 2).
  gCamp = 2;
  Script()
      .ThenCall([&] {
        support = battle_->AddUnit(0, battletest::kClassRifles, 5, 5, battle_->AddFormation(0));
        std::snprintf(gUnit[support].name, sizeof gUnit[support].name, "%s", "Hired Help");
      })
      .ThenCall([&] { Screen().ClearPrinted(); })
      .ThenClickButton(kArmour)
      .ThenCall([&] {
        supportLine = captionOf(support);
        carriedMarked += Screen().PrintedContains("c>  Old Guard") ? 1 : 0;
      })
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  EXPECT_EQ(carriedMarked, 2) << "carried-over core marked in both purchases";
  EXPECT_NE(newLine.find(">  Recruits"), std::string::npos) << newLine;
  EXPECT_EQ(newLine.find("c>"), std::string::npos) << newLine;
  EXPECT_NE(supportLine.find("s> Hired Help"), std::string::npos) << supportLine;
}

TEST_F(PurchaseScreenTest, MaxPointsOnlyBeforeBuyingAndAPurchaseBeyondThePointsIsRefused) {
  struct Case {
    uint8_t mission;
    uint16_t expected;
  } cases[] = {{3, 26000}, {1, 65000}};
  for (const Case& c : cases) {
    gScenario.mission[0] = c.mission;
    gAllowed = 1000;
    bool offeredAfter = true;
    Script().ThenClickButton(kMaxPoints).ThenCall([&] { offeredAfter = Shown(kMaxPoints); }).ThenClickButton(kDone);
    EXPECT_TRUE(PurchaseScreen(0));
    ExpectScriptRan();
    EXPECT_EQ(gAllowed, c.expected);
    EXPECT_FALSE(offeredAfter);
  }
  // Points for one tank only: the second BUY buys nothing and the points
  // stay as they were; Max Points is gone once something was bought.
  gAllowed = static_cast<uint16_t>(Price(kTankCost) + 20);
  int unitsAfterSecond = -1, formationsAfterSecond = -1;
  bool maxOffered = true;
  Script()
      .ThenClickButton(kArmour)
      .ThenClickButton(2)
      .ThenClickButton(kBuy)
      .ThenClickButton(kBuy)
      .ThenCall([&] {
        unitsAfterSecond = UnitsOfSide(0);
        formationsAfterSecond = CountFormationsOfSide(0);
      })
      .ThenClickButton(kExitFormation)
      .ThenCall([&] { maxOffered = Shown(kMaxPoints); })
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  EXPECT_EQ(unitsAfterSecond, 1);
  EXPECT_EQ(formationsAfterSecond, 1) << "a purchase with nothing bought takes no formation record";
  EXPECT_EQ(gSpent, Price(kTankCost));
  EXPECT_FALSE(maxOffered);
}

TEST_F(PurchaseScreenTest, WithMaxPointsSideZeroSpendsPast32767AndSideOnesAllowanceHoldsAtTheTop) {
  gScenario.mission[0] = 1;
  gScenario.mission[1] = 0;  // side 1 assaults: two and a half times what side 0 spent
  gAllowed = 1000;
  bool guards = false;
  auto& s = Script().ThenClickButton(kMaxPoints).ThenClickButton(kInfantry).ThenClickButton(kNextPage);
  s.ThenCall([&] { guards = ButtonCaption(7, "Guard Platoon"); }).ThenClickButton(7);
  for (int i = 0; i < 4; ++i) s.ThenClickButton(kBuy);
  s.ThenClickButton(kExitFormation).ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  EXPECT_TRUE(guards);
  EXPECT_EQ(UnitsOfSide(0), 40);
  EXPECT_EQ(gSpent, 40 * Price(kGuardCost));
  EXPECT_GT(gSpent, 32767);
  gPref[PREF_POINT1] = 0;
  EXPECT_EQ(Side1Allowance(gSpent), 65535) << "not the wrapped remainder";
}

TEST_F(PurchaseScreenTest, AlternativesPageByClassAndTheUnitListDeletesAFormation) {
  bool nextOnly = false, firstShown = false, backAtFirst = false;
  int bought = 0, afterDelete = -1;
  bool clicked = false;
  auto& s = Script().ThenClickButton(1004).ThenClickButton(2);
  s.ThenCall([&] {
     nextOnly = Shown(1001) && !Shown(1000) && Shown(kFirstAlternative + 11) && !Shown(kFirstAlternative + 12);
   })
      .ThenClickButton(1001)
      .ThenCall([&] { firstShown = Shown(1000) && ButtonCaption(kFirstAlternative, "  Lorry 1-0\n"); })
      .ThenClickButton(1000)
      .ThenCall([&] { backAtFirst = ButtonCaption(kFirstAlternative, "  Lorry 0-0\n") && !Shown(1000); })
      .ThenClickButton(kBuy)
      .ThenClickButton(kBuy)
      .ThenCall([&] { bought = UnitsOfSide(0); })
      .ThenCall([&] {
        // The second column's first unit: the first column holds the side's
        // first unit, which is never deleted.
        int16_t u = FirstUnitOfSide(0);
        while (gUnit[u].formation == gUnit[FirstUnitOfSide(0)].formation) u = NextUnitOfSide(0, u, false);
        clicked = Screen().ClickButton(static_cast<int16_t>(5000 + u));
      })
      .ThenCall([] {})
      .ThenCall([&] { afterDelete = UnitsOfSide(0); })
      .ThenClickButton(kExitFormation)
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  EXPECT_TRUE(nextOnly) << "one class of twelve fits, the next waits for Next";
  EXPECT_TRUE(firstShown);
  EXPECT_TRUE(backAtFirst);
  EXPECT_EQ(bought, 6);
  EXPECT_TRUE(clicked) << "the unit is a button of the list";
  EXPECT_EQ(afterDelete, 3) << "the whole formation of the clicked unit goes";
  EXPECT_EQ(CountFormationsOfSide(0), 1);
}

TEST_F(PurchaseScreenTest, AlliedAndCapturedTypesAndExitPutTheNationBack) {
  for (uint8_t captured : {0, 1}) {
    std::memset(gUnit, 0, sizeof gUnit);
    RecountUnits(-1);
    gSpent = 0;
    bool allyListed = false;
    // The ally screen: the ally's flag, captured or allied, CONTINUE. The
    // sample flags overlap, so the flag is chosen by its id as a click on
    // it would choose it.
    auto& script = Script().ThenClickButton(kAllies).ThenMove(1, 1).ThenMove(1, 1).ThenCall(
        [] { gChosenId = static_cast<int16_t>(NationFlagId(kAlly)); });
    script.ThenMove(1, 1).ThenMove(1, 1);
    if (captured) script.ThenClickButton(kSetCaptured);
    script.ThenClickButton(kAllyContinue)
        .ThenMove(300, 200)  // the purchase screen draws itself again
        .ThenMove(300, 200)
        .ThenMove(300, 200)
        .ThenClickButton(kInfantry)
        .ThenCall([&] { allyListed = ButtonCaption(2, "Ally Rifles") && Screen().PrintedContains("POINTS"); })
        .ThenClickButton(2)
        .ThenClickButton(kBuy)
        .ThenClickButton(kExitFormation)
        .ThenClickButton(kDone);
    EXPECT_TRUE(PurchaseScreen(0));
    ExpectScriptRan();
    EXPECT_TRUE(allyListed);
    EXPECT_EQ(gScenario.nation[0], kHome);
    EXPECT_EQ(gCapturedMode, 0);
    int bought = -1;
    for (int u = 0; u < kMaxUnits; ++u)
      if (gUnit[u].inUse && gUnit[u].side == 0) bought = u;
    ASSERT_GE(bought, 0);
    EXPECT_EQ(static_cast<int>(gUnit[bought].oobEntry), kAllyRifles);  // a packed field, by value
    EXPECT_EQ(gUnit[bought].flagNation, captured ? kHome : kAlly) << "captured types fly the home flag";
  }
  // EXIT abandons the purchase.
  gCamp = 0;
  Script().ThenClickButton(kExit);
  EXPECT_FALSE(PurchaseScreen(0));
  ExpectScriptRan();
}

TEST_F(PurchaseScreenTest, AFormationWithNothingInServiceShowsTheNoticeAndBuysNothing) {
  // A key ends the notice before its two seconds.
  Script().ThenClickButton(1002).ThenClickButton(2).ThenKey(' ').ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  EXPECT_TRUE(Screen().PrintedContains("No units are available for this formation at this date!"));
  EXPECT_EQ(UnitsOfSide(0), 0);
  EXPECT_EQ(gSpent, 0);
}

// The map's view shows the map to no side in particular; back on the
// purchase screen the list is the side's own again, and its counters stand
// clear of their labels.
TEST_F(PurchaseScreenTest, TheUnitListComesBackAfterViewingTheMap) {
  constexpr int16_t kViewMap = 104;
  bool listedBefore = false, listedAfter = false, counterOverLabel = false;
  auto listed = [] {
    for (int u = 0; u < kMaxUnits; ++u)
      if (gUnit[u].inUse && gUnit[u].side == 0 && Shown(static_cast<int16_t>(5000 + u))) return true;
    return false;
  };
  Script()
      .ThenClickButton(kInfantry)
      .ThenClickButton(2)
      .ThenClickButton(kBuy)
      .ThenClickButton(kBuy)  // the second one: the first formation's units are not buttons
      .ThenClickButton(kExitFormation)
      .ThenMove(300, 200)
      .ThenCall([&] { listedBefore = listed(); })
      .ThenClickButton(kViewMap)
      .ThenMove(300, 200)
      .ThenMove(300, 200)
      .ThenKey('q')
      .ThenMove(300, 200)
      .ThenMove(300, 200)
      .ThenCall([&] {
        listedAfter = listed();
        // Each counter's number starts after the widest label's end.
        for (const auto& p : Screen().Printed()) {
          if (p.text != "Remaining Air Strikes") continue;
          int end = p.x;
          for (const char c : p.text)
            end += c == 'i' || c == '.' ? screentest::ScreenHarness::kNarrowWidth
                                        : screentest::ScreenHarness::kGlyphWidth;
          for (const auto& v : Screen().Printed())
            if (v.y == p.y && v.x > p.x && v.x < end) counterOverLabel = true;
        }
      })
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  EXPECT_TRUE(listedBefore);
  EXPECT_TRUE(listedAfter) << "the unit list is not blank after the map";
  EXPECT_EQ(gCurrentSide, 0);
  EXPECT_FALSE(counterOverLabel) << "a counter written over its label";
}

TEST_F(PurchaseScreenTest, TheHoveredFormationsPictureStaysInThePanelAtBothSizes) {
  // Every formation's unit has picture 1 of the sample data; the picture the
  // hover line shows lies inside the screen's centred 640 x 480 panel.
  OobImage img = HomeOob();
  for (int k : {kRifles, kTankA, kTankB, kGuards}) img.Word(kOobUnitPicture, k, 1);
  folder_.Write("game data/oobs/" + OobFileName(kHome), img.Bytes());
  fs::create_directory_symlink(testenv::SampleDataDir() / "game data" / "pictures", "game data/pictures");
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    screentest::UseScreenSize(width);
    int dx = 0, dy = 0;
    CentringOffsets(&dx, &dy);
    std::array<int, 4> box{};
    int pictureInk = 0;
    Script()
        .ThenClickButton(kArmour)
        .ThenMove(1, 1)
        .ThenMoveToButton(2)
        .ThenCall([] {})
        .ThenCall([] {})
        .ThenCall([&] {
          for (int i = 0; i < 4; ++i) box[static_cast<size_t>(i)] = gPaneRect[6][i];
          for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x) pictureInk += Screen().PixelAt(x, y) != 0 ? 1 : 0;
        })
        .ThenCall([] {})
        .ThenCall([&] {
          if (width == 1024) Screen().SaveFrame("purchase_screen_hover_picture_1024x768.png");
        })
        .ThenClickButton(kDone);
    EXPECT_TRUE(PurchaseScreen(0));
    ExpectScriptRan();
    EXPECT_GE(box[0], dx);
    EXPECT_GE(box[1], dy + 20) << "below the title bar";
    EXPECT_LE(box[2], dx + 640);
    EXPECT_LE(box[3], dy + 480);
    EXPECT_GT(pictureInk, 100) << "the picture was drawn there";
  }
  screentest::UseScreenSize(640);
}

// The map's view opened from the purchase screen is the map's alone: the
// purchase list's formation pictures do not come up when one of the view's
// buttons is hovered, and once the view is left nothing of it remains
// around the purchase screen's centred panel.
TEST_F(PurchaseScreenTest, TheMapsViewLeavesNothingBehindAndShowsNoFormationPicture) {
  constexpr int16_t kViewMap = 104, kViewZoomIn = 9;
  OobImage img = HomeOob();
  for (int k : {kRifles, kTankA, kTankB, kGuards}) img.Word(kOobUnitPicture, k, 1);
  folder_.Write("game data/oobs/" + OobFileName(kHome), img.Bytes());
  fs::create_directory_symlink(testenv::SampleDataDir() / "game data" / "pictures", "game data/pictures");
  // The screens put back the game's palette as they leave the map: here the
  // harness's stands for it, so that the pictures show what was drawn.
  std::array<uint8_t, 768> keptPalette{};
  std::memcpy(keptPalette.data(), gPalette, sizeof gPalette);
  std::memcpy(gPalette, VfxPalette(), sizeof gPalette);
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    screentest::UseScreenSize(width);
    int dx = 0, dy = 0;
    CentringOffsets(&dx, &dy);
    // Pixels outside the centred panel, and those of the box where the
    // purchase screen shows a hovered formation's picture (160 x 80 at
    // 240, 40 in the panel).
    const auto outside = [&] {
      std::vector<int> pixels;
      for (int y = 0; y < gScreenHeight; ++y)
        for (int x = 0; x < gScreenWidth; ++x)
          if (x < dx || x >= dx + 640 || y < dy || y >= dy + 480) pixels.push_back(Screen().PixelAt(x, y));
      return pixels;
    };
    const auto pictureBox = [&] {
      std::vector<int> pixels;
      for (int y = dy + 40; y < dy + 120; ++y)
        for (int x = dx + 240; x < dx + 400; ++x) pixels.push_back(Screen().PixelAt(x, y));
      return pixels;
    };
    std::vector<int> outsideBefore, outsideAfter, boxResting, boxHovering;
    const int restX = dx + 150, restY = dy + 200;
    auto settle = [&] {
      for (int i = 0; i < 3; ++i) Screen().ThenCall([] {});
    };
    Script().ThenClickButton(kInfantry).ThenMove(dx + 300, dy + 200);
    settle();
    Screen().ThenCall([&] { outsideBefore = outside(); }).ThenClickButton(kViewMap).ThenMove(restX, restY);
    settle();
    Screen().ThenCall([&] { boxResting = pictureBox(); }).ThenMoveToButton(kViewZoomIn);
    settle();
    Screen()
        .ThenCall([&] {
          boxHovering = pictureBox();
          Screen().SaveFrame("purchase_view_map_hover_" + std::to_string(width) + ".png");
        })
        .ThenKey('q')
        .ThenMove(dx + 300, dy + 200);
    settle();
    Screen()
        .ThenCall([&] {
          outsideAfter = outside();
          Screen().SaveFrame("purchase_after_view_map_" + std::to_string(width) + ".png");
        })
        .ThenClickButton(kDone);
    EXPECT_TRUE(PurchaseScreen(0));
    ExpectScriptRan();
    ASSERT_FALSE(boxResting.empty());
    EXPECT_TRUE(boxHovering == boxResting) << "a formation's picture over the map";
    EXPECT_EQ(outsideBefore.empty(), width == 640);
    EXPECT_TRUE(outsideAfter == outsideBefore) << "the map's view left around the panel";
  }
  std::memcpy(gPalette, keptPalette.data(), sizeof gPalette);
  screentest::UseScreenSize(640);
}

TEST_F(PurchaseScreenTest, TheScreensAtBothSizes) {
  Script()
      .ThenClickButton(kArmour)
      .ThenClickButton(2)
      .ThenCall([&] { Screen().SaveFrame("formation_buy_screen_640x480.png"); })
      .ThenClickButton(kExitFormation)
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  fs::path saved[2];
  Script()
      .ThenClickButton(kInfantry)
      .ThenCall([&] { saved[0] = Screen().SaveFrame("purchase_screen_1024x768.png"); })
      .ThenClickButton(2)
      .ThenCall([&] { saved[1] = Screen().SaveFrame("formation_buy_screen_1024x768.png"); })
      .ThenClickButton(kExitFormation)
      .ThenClickButton(kDone);
  EXPECT_TRUE(PurchaseScreen(0));
  ExpectScriptRan();
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  EXPECT_FALSE(saved[0].empty());
  EXPECT_FALSE(saved[1].empty());
}

}  // namespace

namespace {

// The unit's picture never lies under its page: the page starts 10 pixels
// below the list at x 260 and runs to about y 400.
TEST(FormationPortrait, NeverUnderTheUnitsPage) {
  constexpr int kPageX = 260, kPortraitWidth = 160, kPortraitHeight = 80;
  for (const int listEnd : {94, 124, 170, 174, 200, 239, 300}) {
    for (const int alternativesEnd : {71, 130, 250, 336, 400}) {
      SCOPED_TRACE(std::to_string(listEnd) + " " + std::to_string(alternativesEnd));
      int x = -1, y = -1;
      if (!FormationPortraitPlace(listEnd, alternativesEnd, &x, &y)) continue;
      const bool pageShown = listEnd < 240;
      if (pageShown) {
        EXPECT_LE(x + kPortraitWidth, kPageX) << "beside the page, not under it";
        EXPECT_GE(y, alternativesEnd) << "below the alternatives";
        EXPECT_LE(y + kPortraitHeight, 428) << "above the Next button";
      }
    }
  }
  int x = 0, y = 0;
  EXPECT_TRUE(FormationPortraitPlace(124, 130, &x, &y)) << "room under short alternatives";
}

}  // namespace
