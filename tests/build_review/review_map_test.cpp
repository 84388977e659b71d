// The review of the end-of-battle map: stepping through the units of both
// sides, clicks on the map, leaving; and the two end-of-battle routines.
#include "screens/review_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/build_review/review_fixture.h"
#include "ui/map_view.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/units.h"

namespace buildtest {
namespace {

using battletest::ByValue;
using menutest::LastStepPicture;

constexpr int kCrew = 54;
constexpr int kTank = maptest::kTankClass;

class ReviewMapTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    ClearMapObjects();
    std::memset(gForm, 0, sizeof gForm);
    // Escape does not leave the review: a screen still running after its
    // script is fed its exit key instead.
    harness->SetGiveUpKeys("q");
  }
  // The first pass draws the screen before it reads a key: the script
  // starts once it has.
  screentest::ScreenHarness& Script() { return harness->ThenMove(1, 1).ThenMove(1, 1); }
  // Two units of each side, each in a formation of its own.
  void TwoSides() {
    a0_ = Unit(0, kTank, 20, 20, 0, 0);
    a1_ = Unit(0, kTank, 22, 24, 1, 0);
    b0_ = Unit(1, kTank, 40, 30, 200, 0);
    b1_ = Unit(1, kTank, 44, 34, 201, 0);
    Formation(0, 0, a0_);
    Formation(1, 0, a1_);
    Formation(200, 1, b0_);
    Formation(201, 1, b1_);
  }
  int a0_ = -1, a1_ = -1, b0_ = -1, b1_ = -1;
};

TEST_F(ReviewMapTest, NextUnitStepsThroughBothSidesAndWraps) {
  TwoSides();
  gCurrentSide = 0;
  std::vector<int> formations;
  auto record = [&formations] { formations.push_back(gSelectedFormation); };
  // Each state is read once the pass that took the key has acted on it.
  screentest::ScreenHarness& script = Script();
  for (int i = 0; i < 5; ++i) script.ThenKey('n').ThenMove(1, 1).ThenCall(record);
  script.ThenKey('q');
  LastStepPicture picture(harness.get(), "review_map_640x480.png");
  ReviewMapScreen();
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
  // From unit 0 of side 0 through side 1 and back to the lowest unit.
  EXPECT_EQ(formations, (std::vector<int>{1, 200, 201, 0, 1}));
  EXPECT_EQ(gCurrentSide, 0) << "the map is drawn in the view of the last unit's side";
  EXPECT_TRUE(harness->PrintedContains("REVIEW"));
  EXPECT_EQ(gActiveMenus, nullptr);
}

TEST_F(ReviewMapTest, StepsToTheOtherSideShowItsView) {
  TwoSides();
  // The previous unit keeps to the current unit's side.
  harness->ThenKey('n').ThenKey('n').ThenKey('p').ThenKey('q');
  ReviewMapScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(gCurrentSide, 1);
  EXPECT_EQ(gSelectedFormation, 201) << "previous from the first side-1 unit wraps within side 1";
}

TEST_F(ReviewMapTest, EverythingHiddenIsShownWhileItRunsAndCoveredAgainAfter) {
  TwoSides();
  gLoc[b0_].hidden = 1;
  gLoc[LOC_DUG_IN + 3].hidden = 1;
  gLoc[LOC_MINE_MARKS + 7].hidden = 1;
  gLoc[LOC_MINE_MARKS + 8].hidden = 0;
  gEditorMode = 1;
  bool uncovered = false;
  Script().ThenCall([&] {
    uncovered = gEditorMode == 0 && gLoc[b0_].hidden == 0 && gLoc[LOC_DUG_IN + 3].hidden == 0 &&
                gLoc[LOC_MINE_MARKS + 7].hidden == 0;
  });
  harness->ThenKey('q');
  ReviewMapScreen();
  ExpectRanToItsEnd();
  EXPECT_TRUE(uncovered);
  EXPECT_EQ(gEditorMode, 1);
  EXPECT_EQ(ByValue(gLoc[b0_].hidden), 1);
  EXPECT_EQ(ByValue(gLoc[a0_].hidden), 0);
  EXPECT_EQ(ByValue(gLoc[LOC_DUG_IN + 3].hidden), 1);
  EXPECT_EQ(ByValue(gLoc[LOC_MINE_MARKS + 7].hidden), 1);
  EXPECT_EQ(ByValue(gLoc[LOC_MINE_MARKS + 8].hidden), 0);
}

TEST_F(ReviewMapTest, WithoutUnitsOrWithoutSideZeroTheButtonsStillWork) {
  // No unit at all: find, next, previous, the view and the detail key do
  // nothing and the screen still leaves.
  harness->ThenKey('f').ThenKey('n').ThenKey('p').ThenKey('v').ThenKey(' ').ThenKey('q');
  ReviewMapScreen();
  ExpectRanToItsEnd();

  // Only side 1 left: the review opens on its first unit, in its view.
  harness->Reset();
  harness->SetGiveUpKeys("q");
  const int u = Unit(1, kTank, 40, 30, 200, 0);
  Formation(200, 1, u);
  gCurrentSide = 0;
  harness->ThenKey('f').ThenKey('q');
  ReviewMapScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(gCurrentSide, 1);
  EXPECT_EQ(gSelectedFormation, 200);
}

TEST_F(ReviewMapTest, ALeftClickChoosesAUnitARightClickElsewhereOnlyMovesTheCursor) {
  TwoSides();
  PlaceObject(static_cast<int16_t>(b1_), 25, 21);  // in view of the first unit
  // The review opens centred on the first unit; the map reads a click where
  // the mouse is, so it stays there a frame.
  CentreViewOn(20, 20, 0, 0);
  int ex, ey, ux, uy;
  PickPoint(23, 21, &ex, &ey);  // an empty hex
  PickPoint(25, 21, &ux, &uy);
  gSelectedUnit = 3;
  int clickedOn = -2, cursorX = -1;
  Script().ThenRightClick(ex, ey).ThenMove(ex, ey).ThenMove(ex, ey).ThenMove(ex, ey).ThenMove(ex, ey).ThenCall([&] {
    clickedOn = gSelectedUnit;
    cursorX = gCursorX;
  });
  harness->ThenClick(ux, uy).ThenMove(ux, uy).ThenMove(ux, uy).ThenKey('q');
  ReviewMapScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(clickedOn, -1);
  EXPECT_EQ(cursorX, 23) << "the right click moved the cursor";
  EXPECT_EQ(gCursorX, 25);
  EXPECT_EQ(gSelectedFormation, 201) << "the clicked enemy became the current unit";
  EXPECT_EQ(gCurrentSide, 1);
}

TEST_F(ReviewMapTest, TheReviewDrawsTheSameNumbersEachTime) {
  // A scripted game looked over twice from the same point goes on alike.
  TwoSides();
  uint32_t after[2] = {};
  for (uint32_t& state : after) {
    RandomSeed(99);
    Script().ThenKey('n').ThenKey('q');
    ReviewMapScreen();
    ExpectRanToItsEnd();
    state = gRandomState;
  }
  EXPECT_EQ(after[0], after[1]);
}

TEST_F(ReviewMapTest, TheScreenAtTheLargerSize) {
  TwoSides();
  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  harness->ThenKey('+').ThenKey('q');
  LastStepPicture picture(harness.get(), "review_map_1024x768.png");
  ReviewMapScreen();
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
}

// The review comes after the battle, whose turn counter has passed its
// length: the header names no turn beyond it.
TEST_F(ReviewMapTest, TheHeaderShowsNoTurnBeyondTheBattlesLength) {
  TwoSides();
  struct Case {
    int turn, length;
    const char* shown;
  };
  const Case cases[] = {
      {16, 15, " Turn 15 "}, {99, 15, " Turn 15 "}, {7, 15, " Turn 7 "}, {31, 0, " Turn 31 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    gScenario.turn = static_cast<uint8_t>(c.turn);
    gScenario.gameLength = static_cast<uint8_t>(c.length);
    harness->ClearPrinted();
    Script().ThenKey('q');
    ReviewMapScreen();
    ExpectRanToItsEnd();
    EXPECT_TRUE(harness->PrintedContains(c.shown));
    EXPECT_EQ(gScenario.turn, c.turn) << "the counter itself is left as it is";
  }
}

// At the smallest zoom a map smaller than the pane is drawn from the pane's
// top-left corner, at both screen sizes.
TEST_F(ReviewMapTest, AtTheSmallestZoomASmallMapStartsInThePanesCorner) {
  TwoSides();
  const int keptMaxX = gMaxX, keptMaxY = gMaxY;
  gMaxX = 46;
  gMaxY = 50;
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    if (width == 1024) LargeScreen();
    ViewAt(4, 20, 20);
    int left = -99, top = -99;
    Script().ThenKey('-').ThenKey('-').ThenKey('-').ThenKey('-').ThenCall([&] {
      left = gViewLeft;
      top = gViewTop;
    });
    harness->ThenKey('q');
    LastStepPicture picture(harness.get(),
                            "review_map_smallest_zoom_" + std::to_string(width) + ".png");
    ReviewMapScreen();
    ExpectRanToItsEnd();
    EXPECT_FALSE(picture.Saved().empty());
    ASSERT_EQ(gZoom, 0);
    ASSERT_GT(gViewCols, gMaxX) << "the map is narrower than the view";
    ASSERT_GT(gViewRows, gMaxY) << "and shorter";
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
  }
  gMaxX = keptMaxX;
  gMaxY = keptMaxY;
}

// ---- End-of-battle routines ------------------------------------------------

class EndOfBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(gUnit, 0, sizeof gUnit);
    ClearMapObjects();
    gUnitCount = 0;
  }
  void TearDown() override {
    std::memset(gUnit, 0, sizeof gUnit);
    ClearMapObjects();
    gUnitCount = 0;
  }
  static int Add(int side, int unitClass, int status, bool inUse = true) {
    const int u = gUnitCount++;
    UnitRecord& r = gUnit[u];
    r.inUse = inUse ? 1 : 0;
    r.side = static_cast<uint8_t>(side);
    r.unitClass = static_cast<uint8_t>(unitClass);
    r.status = static_cast<uint8_t>(status);
    r.order = 7;
    r.targetX = 9;
    r.targetY = 9;
    r.passenger = 5;
    r.carriedBy = 6;
    r.reinforceTurn = 4;
    r.dugIn = 1;
    r.suppression = 30;
    PlaceObject(static_cast<int16_t>(u), static_cast<int16_t>(10 + u), 10);
    return u;
  }
};

TEST_F(EndOfBattleTest, ClearCrewsAndLossesTakesOnlyTheSidesCrewsAndLossesOffTheMap) {
  const struct {
    const char* what;
    int side, unitClass, status;
    bool inUse;
    bool cleared;
    int statusAfter;
  } cases[] = {
      {"pinned crew", 0, kCrew, STATUS_PINNED, true, true, STATUS_READY},
      {"routed crew", 0, kCrew, STATUS_ROUTED, true, true, STATUS_READY},
      {"abandoned crew", 0, kCrew, STATUS_ABANDONED, true, true, STATUS_ABANDONED},
      {"destroyed tank", 0, kTank, STATUS_DESTROYED, true, true, STATUS_DESTROYED},
      {"burning tank", 0, kTank, STATUS_BURNING, true, true, STATUS_BURNING},
      {"abandoned tank", 0, kTank, STATUS_ABANDONED, true, false, STATUS_ABANDONED},
      {"ready tank", 0, kTank, STATUS_READY, true, false, STATUS_READY},
      {"enemy crew", 1, kCrew, STATUS_PINNED, true, false, STATUS_PINNED},
      {"crew not in use", 0, kCrew, STATUS_PINNED, false, false, STATUS_PINNED},
  };
  for (const auto& c : cases) Add(c.side, c.unitClass, c.status, c.inUse);
  ClearCrewsAndLosses(0);
  for (int u = 0; u < static_cast<int>(sizeof cases / sizeof cases[0]); ++u) {
    const auto& c = cases[u];
    SCOPED_TRACE(c.what);
    const UnitRecord& r = gUnit[u];
    EXPECT_EQ(ByValue(r.status), c.statusAfter);
    if (c.cleared) {
      EXPECT_EQ(ByValue(gLoc[u].x), -1);
      EXPECT_EQ(ByValue(gLoc[u].y), -1);
      EXPECT_EQ(ByValue(r.offMap), 1);
      EXPECT_EQ(ByValue(r.order), ORDER_NONE);
      EXPECT_EQ(ByValue(r.passenger), -1);
      EXPECT_EQ(ByValue(r.carriedBy), -1);
      EXPECT_EQ(r.targetX + r.targetY + r.reinforceTurn + r.dugIn + r.suppression, 0);
    } else {
      EXPECT_EQ(ByValue(gLoc[u].x), 10 + u);
      EXPECT_EQ(ByValue(r.offMap), 0);
      EXPECT_EQ(ByValue(r.order), 7);
      EXPECT_EQ(ByValue(r.suppression), 30);
    }
  }
}

TEST_F(EndOfBattleTest, ClearCrewsAndLossesUndoesBothEndsOfEveryLink) {
  // A destroyed carrier with two riders, and a live truck carrying a crew
  // ahead of a rifle squad.
  const int carrier = Add(0, kTank, STATUS_DESTROYED);
  const int first = Add(0, kTank, STATUS_READY);
  const int second = Add(0, kTank, STATUS_READY);
  const int truck = Add(0, kTank, STATUS_READY);
  const int crew = Add(0, kCrew, STATUS_READY);
  const int squad = Add(0, kTank, STATUS_READY);
  auto link = [](int up, int down) {
    gUnit[up].passenger = static_cast<int16_t>(down);
    gUnit[down].carriedBy = static_cast<int16_t>(up);
  };
  for (int u : {carrier, first, second, truck, crew, squad}) {
    gUnit[u].passenger = -1;
    gUnit[u].carriedBy = -1;
  }
  link(carrier, first);
  link(first, second);
  link(truck, crew);
  link(crew, squad);
  for (int u : {first, second, crew, squad}) RemoveObject(static_cast<int16_t>(u));
  ClearCrewsAndLosses(0);
  // The riders of the lost carrier are set down where it stood.
  for (int u : {first, second}) {
    SCOPED_TRACE(u);
    EXPECT_EQ(ByValue(gUnit[u].carriedBy), -1);
    EXPECT_EQ(ByValue(gUnit[u].passenger), -1);
    EXPECT_EQ(ByValue(gLoc[u].x), 10 + carrier);
    EXPECT_EQ(ByValue(gUnit[u].offMap), 0);
  }
  // The truck carries the squad that rode behind the crew.
  EXPECT_EQ(ByValue(gUnit[truck].passenger), squad);
  EXPECT_EQ(ByValue(gUnit[squad].carriedBy), truck);
  EXPECT_EQ(ByValue(gLoc[squad].x), -1) << "still riding";
}

TEST_F(EndOfBattleTest, NextUnitInUse) {
  const struct {
    std::vector<int> inUse;  // of units 0..5
    int16_t unit;
    uint8_t wrap;
    int16_t expected;
  } cases[] = {
      {{1, 3, 4}, 1, 0, 3},
      {{1, 3, 4}, 3, 1, 4},
      {{1, 3, 4}, 4, 0, -1},  // the highest unit without wrap
      {{1, 3, 4}, 4, 1, 1},   // ... with wrap: the lowest in use
      {{1, 3, 4}, 5, 1, 1},   // a start not in use
      {{1, 3, 4}, -1, 0, 1},  // before the first unit
      {{1, 3, 4}, -7, 1, 1},
      {{1, 3, 4}, 999, 1, 1},   // a start past the units
      {{1, 3, 4}, 999, 0, -1},
      {{2}, 2, 1, 2},   // the only unit: back to itself
      {{2}, 2, 0, -1},
      {{}, 0, 1, -1},   // none in use: the turn round ends
      {{}, -1, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.unit) + " wrap " + std::to_string(c.wrap));
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 6;
    for (int u : c.inUse) gUnit[u].inUse = 1;
    EXPECT_EQ(NextUnitInUse(c.unit, c.wrap), c.expected);
  }
}

}  // namespace
}  // namespace buildtest
