// The AIRBORNE and SPOTTERS pages, headless with the sample data's button
// shapes: which aircraft are listed, paging past 21 rows, the state of a
// planned mission, the time to arrival, and the air zone buttons. A small
// loop stands in for the support-mission screen: it rebuilds the page after
// each click the way that screen does, and saves each page as a picture.
#include "battle/air_planning.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/data_paths.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "runtime/resources.h"
#include "ui/toolkit.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"

namespace {

using battletest::BattleTest;
using battletest::kClassGlider;
using battletest::kClassLightAircraft;

// Class number shared by the transport rows in the first test and the 25 transports in the paging
// test.
constexpr uint8_t kParatroopTransport = 60;
// Left edge of pane 1 in SetUp: written into gLayoutRect[1] and passed to DefinePane so both
// agree.
constexpr int kPanelLeft = 300;

std::vector<uint8_t> ReadShape(const char* name) {
  return testenv::FileBytes(testenv::SampleDataDir() / "game data" / "graphics" / name);
}

// Linear search over the first gHelpTextsUsed entries that returns the first text with a matching
// id, or "" when the page registered none for it.
const char* HelpFor(int id) {
  for (int i = 0; i < gHelpTextsUsed; ++i)
    if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
  return "";
}

class AirPlanningTest : public BattleTest {
 protected:
  // Every global overwritten here is first copied into a kept_ member, and TearDown writes each
  // one back. The pointers installed reference the byte vectors this fixture owns.
  void SetUp() override {
    BattleTest::SetUp();
    rows_ = ReadShape("menubut1.shp");
    arrows_ = ReadShape("menubut3.shp");
    screen_ = ReadShape("newbut.shp");
    ASSERT_FALSE(rows_.empty());
    ASSERT_FALSE(arrows_.empty());
    ASSERT_FALSE(screen_.empty());
    // All three shape slots are saved, but only slots 0 and 2 are replaced; slot 1 keeps whatever
    // it held.
    std::memcpy(keptShapes_, gMenuButtonShapes, sizeof keptShapes_);
    keptScreen_ = gScreenShape;
    gMenuButtonShapes[0] = rows_.data();
    gMenuButtonShapes[2] = arrows_.data();
    gScreenShape = screen_.data();
    // The support-mission screen's right panel with the mini-map in its
    // lower part.
    std::memcpy(keptPanel_, gLayoutRect[1], sizeof keptPanel_);
    std::memcpy(keptMiniMap_, gMiniMapRect, sizeof keptMiniMap_);
    gLayoutRect[1][0] = kPanelLeft;
    DefinePane(1, kPanelLeft, 0, 640, 480);
    const int miniMap[4] = {460, 340, 600, 460};
    std::memcpy(gMiniMapRect, miniMap, sizeof miniMap);
    // Entry 2 and exit 6 are the zones the first page must show pressed and label "Current air
    // entry/exit zone".
    gAirEntryZone = 2;
    gAirExitZone = 6;
    // Starts empty so HelpFor finds only texts added by the page under test.
    ClearHelpTexts();
  }
  // Closes the menu while the borrowed shapes are still installed, then restores the saved globals
  // and redefines pane 1 from the restored rectangle.
  void TearDown() override {
    CloseMenu(&gSupportMenu);
    ClearActiveMenus();
    std::memcpy(gMenuButtonShapes, keptShapes_, sizeof keptShapes_);
    gScreenShape = keptScreen_;
    std::memcpy(gLayoutRect[1], keptPanel_, sizeof keptPanel_);
    std::memcpy(gMiniMapRect, keptMiniMap_, sizeof keptMiniMap_);
    DefinePane(1, gLayoutRect[1][0], gLayoutRect[1][1], gLayoutRect[1][2], gLayoutRect[1][3]);
    BattleTest::TearDown();
  }

  // Lays out the page the way the screen rebuilds it.
  int16_t Build(bool landing, int planner, int skip) {
    // Each build starts from nothing: old menu closed, help texts dropped, pane wiped, then a
    // fresh menu is opened on pane 1. The Plan call adds its buttons and returns the number of
    // unit rows. skip is how many eligible units earlier pages already showed.
    CloseMenu(&gSupportMenu);
    ClearHelpTexts();
    if (gPane[1]) VfxWipePane(gPane[1], 0);
    gCurrentPane = 1;
    OpenMenu(&gSupportMenu, 0, 0, -1, "");
    ActivateMenu(&gSupportMenu);
    return landing ? PlanLandingZone(planner, 1, -1, skip)
                   : PlanObservationArea(planner, 1, -1, skip);
  }

  bool Has(int id) { return FindButton(&gSupportMenu, id) != nullptr; }
  // -1 when the page has no such button, so a missing button never matches a real state.
  int32_t State(int id) {
    const Button* b = FindButton(&gSupportMenu, id);
    return b ? b->state : -1;
  }

  // Own the shape bytes that gMenuButtonShapes and gScreenShape point to during a test.
  std::vector<uint8_t> rows_, arrows_, screen_;
  const void* keptShapes_[3] = {};
  void* keptScreen_ = nullptr;
  int keptPanel_[4] = {};
  int keptMiniMap_[4] = {};
};

TEST_F(AirPlanningTest, AirbornePageListsReadyUndamagedTransportsOfThePlannersSide) {
  const int16_t planner = battle->AddUnit(0, battletest::kClassRifles, 5, 5);
  struct Case {
    const char* what;
    uint8_t unitClass;
    int side;
    int status;
    int damage;
    int reinforce;
    bool listed;
  } cases[] = {
      {"glider", kClassGlider, 0, STATUS_READY, 0, 0, true},
      {"pinned transport", kParatroopTransport, 0, STATUS_PINNED, 0, 0, true},
      {"transport aircraft", 61, 0, STATUS_READY, 0, 0, true},
      {"damaged", kParatroopTransport, 0, STATUS_READY, 1, 0, false},
      {"reinforcement", kParatroopTransport, 0, STATUS_READY, 0, 3, false},
      {"retreating", kParatroopTransport, 0, STATUS_RETREATING, 0, 0, false},
      {"enemy", kParatroopTransport, 1, STATUS_READY, 0, 0, false},
      {"spotter plane", kClassLightAircraft, 0, STATUS_READY, 0, 0, false},
  };
  std::vector<int16_t> units;
  for (const Case& c : cases) {
    // Placed at -1,-1, off the map, as aircraft waiting for a mission are.
    const int16_t u = battle->AddUnit(c.side, c.unitClass, -1, -1);
    battle->Unit(u).status = static_cast<uint8_t>(c.status);
    battle->Unit(u).damage = static_cast<int16_t>(c.damage);
    battle->Unit(u).reinforceTurn = static_cast<uint8_t>(c.reinforce);
    units.push_back(u);
  }
  const int16_t rows = Build(true, planner, 0);
  EXPECT_EQ(rows, 3);
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(Has(kPlanRowId + units[i]), cases[i].listed);
    // The page marks each listed unit in gCanBombard, so both checks must agree case by case.
    EXPECT_EQ(gCanBombard[units[i]], cases[i].listed ? 1 : 0);
  }
  // Three rows fit on one page, so neither paging button appears.
  EXPECT_FALSE(Has(kPlanNextPageId));
  EXPECT_FALSE(Has(kPlanFirstPageId));
}

TEST_F(AirPlanningTest, SpottersPageLeavesOutCarriedPlanes) {
  const int16_t planner = battle->AddUnit(0, battletest::kClassRifles, 5, 5);
  const int16_t free = battle->AddUnit(0, kClassLightAircraft, -1, -1);
  const int16_t carried = battle->AddUnit(0, kClassLightAircraft, -1, -1);
  const int16_t ship = battle->AddUnit(0, 61, -1, -1);
  // Carrier and plane are linked both ways, as a loaded pair is.
  battle->Unit(ship).passenger = carried;
  battle->Unit(carried).carriedBy = ship;
  EXPECT_EQ(Build(false, planner, 0), 1);
  EXPECT_TRUE(Has(kPlanRowId + free));
  EXPECT_FALSE(Has(kPlanRowId + carried));
  // Help text is the formation letter, "1> Unit ", the unit number and the mission wording.
  EXPECT_STREQ(HelpFor(kPlanPickId + free),
               (std::string(FormationLetter(gUnit[free].formation)) + "1> Unit " +
                std::to_string(free) + " pick an area to Observe")
                   .c_str());
  EXPECT_STREQ(HelpFor(kPlanCancelId + free),
               (std::string(FormationLetter(gUnit[free].formation)) + "1> Unit " +
                std::to_string(free) + " Cancel this Observation Pass")
                   .c_str());
}

TEST_F(AirPlanningTest, PagesOf21RowsAndZonesChosenByScriptedClicks) {
  const int16_t planner = battle->AddUnit(0, battletest::kClassRifles, 5, 5);
  std::vector<int16_t> transports;
  for (int i = 0; i < 25; ++i)
    transports.push_back(battle->AddUnit(0, kParatroopTransport, -1, -1));
  // One already has its drop zone and arrives in one turn and three sixths.
  const int16_t planned = transports[3];
  battle->Unit(planned).order = ORDER_BOMBARD;
  // 9 is one whole turn of 6 plus 3, which the page prints as "1.3".
  battle->Unit(planned).missionCountdown = 9;

  screentest::ScreenHarness& screen = battle->Screen();
  // Clicks are consumed in order, one per WaitForButton; key 27 ends the loop through kEscapeId.
  screen.ThenClickButton(kPlanNextPageId)
      .ThenClickButton(kPlanEntryZoneId + 3)
      .ThenClickButton(kPlanExitZoneId + 5)
      .ThenClickButton(kPlanFirstPageId)
      .ThenKey(27);

  int skip = 0;
  std::vector<int16_t> pageRows;
  // Ten is only a bound. The script yields five builds: page one, then page two after Next, page
  // two after the entry click, page two after the exit click, and page one after First, where
  // Escape breaks.
  for (int page = 0; page < 10; ++page) {
    pageRows.push_back(Build(true, planner, skip));
    if (page == 0) {
      EXPECT_EQ(State(kPlanPickId + planned), kButtonPressed);
      // Already planned, the unit shows a pressed pick button and is not offered for a new pick.
      EXPECT_EQ(gCanBombard[planned], 0) << "no new pick until the page is rebuilt";
      EXPECT_TRUE(screen.PrintedContains("1.3"));
      EXPECT_TRUE(Has(kPlanNextPageId));
      EXPECT_FALSE(Has(kPlanFirstPageId));
      EXPECT_TRUE(Has(kPlanRowId + transports[20]));
      EXPECT_FALSE(Has(kPlanRowId + transports[21]));
      for (int z = 0; z < 8; ++z) {
        SCOPED_TRACE(z);
        // Zones 0 and 4 are never offered, either as entry or as exit.
        const bool offered = z != 0 && z != 4;
        EXPECT_EQ(Has(kPlanEntryZoneId + z), offered);
        EXPECT_EQ(Has(kPlanExitZoneId + z), offered);
      }
      EXPECT_EQ(State(kPlanEntryZoneId + 2), kButtonPressed);
      EXPECT_STREQ(HelpFor(kPlanEntryZoneId + 2), "Current air entry zone");
      EXPECT_STREQ(HelpFor(kPlanExitZoneId + 6), "Current air exit zone");
      EXPECT_STREQ(HelpFor(kPlanEntryZoneId + 3), "Choose this to be the air entry zone");
      screen.SaveFrame("air_planning_first_page.png");
    }
    PumpAndPresent();
    // Returns the next scripted click; the loop then applies it the way the screen would before
    // rebuilding.
    const int16_t id = WaitForButton();
    if (id == kEscapeId) break;
    // With 25 transports, skip 21 leaves 4 for the second page.
    if (id == kPlanNextPageId) skip += kPlanningRows;
    if (id == kPlanFirstPageId) skip = 0;
    // Only the eight zone ids in each range change a zone; other ids fall through untouched.
    if (id >= kPlanEntryZoneId && id < kPlanEntryZoneId + 8)
      gAirEntryZone = static_cast<int16_t>(id - kPlanEntryZoneId);
    if (id >= kPlanExitZoneId && id < kPlanExitZoneId + 8)
      gAirExitZone = static_cast<int16_t>(id - kPlanExitZoneId);
    // Saved after the third rebuild, which is page two drawn with the new entry zone.
    if (page == 3) screen.SaveFrame("air_planning_second_page_zones.png");
  }
  // The harness reports whether every scripted step matched a button.
  EXPECT_TRUE(screen.Errors().empty());
  EXPECT_FALSE(screen.GaveUp());
  // First page, second page (4 rows), the same after each zone, first page.
  ASSERT_EQ(pageRows.size(), 5u);
  EXPECT_EQ(pageRows[0], 21);
  EXPECT_EQ(pageRows[1], 4);
  EXPECT_EQ(pageRows[4], 21);
  EXPECT_EQ(gAirEntryZone, 3);
  EXPECT_EQ(gAirExitZone, 5);
  // The rebuilt page shows the chosen zones pressed.
  EXPECT_EQ(State(kPlanEntryZoneId + 3), kButtonPressed);
  EXPECT_EQ(State(kPlanExitZoneId + 5), kButtonPressed);
  EXPECT_EQ(State(kPlanEntryZoneId + 2), kButtonNormal);
}

}  // namespace
