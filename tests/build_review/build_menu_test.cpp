// The build menu: minefields, dragon's teeth, wire and trenches bought with
// the side's build points on its own half of the map, and taken back for a
// refund.
#include "screens/build_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/build_review/review_fixture.h"
#include "mapgen/line_builders.h"
#include "world/hex_occupancy.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"

namespace buildtest {
namespace {

using battletest::ByValue;
using menutest::LastStepPicture;

// Key code fed as Enter: ChooseThen uses it to make the cursor hex the build hex, and the trench
// tests use it again to pick each end of a line.
constexpr int kEnter = 13;

// A copy of one map object's fields taken from gLoc; slot stays -1 and every other field 0 when no
// object of the searched range stands on the hex.
struct Mark {
  int slot = -1;
  int strength = 0, icon = 0, turretIcon = 0, facing = 0, hidden = 0, side = 0;
};

// SetUp copies gBlock, gRiver and gPaved once, and Prepare writes those copies back, so every case
// and every test starts from the same map whatever earlier builds changed.
class BuildMenuTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    // The deployment screen's button shape, which the menu draws its zoom
    // and quit buttons with.
    LoadScreenShape("newbut.shp");
    // These copies must be taken before Prepare runs, because Prepare restores the map from them.
    std::memcpy(keptBlock_, gBlock, sizeof keptBlock_);
    std::memcpy(keptRiver_, gRiver, sizeof keptRiver_);
    std::memcpy(keptPaved_, gPaved, sizeof keptPaved_);
    Prepare();
  }
  void TearDown() override {
    if (harness) {
      // The trenches, removed houses and paving changes a test makes are undone here, and the
      // build layers and unit counts are zeroed, so none of it reaches the next test.
      std::memcpy(gBlock, keptBlock_, sizeof keptBlock_);
      std::memcpy(gRiver, keptRiver_, sizeof keptRiver_);
      std::memcpy(gPaved, keptPaved_, sizeof keptPaved_);
      std::memset(gMine, 0, sizeof gMine);
      std::memset(gWire, 0, sizeof gWire);
      std::memset(gDragon, 0, sizeof gDragon);
      std::memset(gHexUnitCount, 0, sizeof gHexUnitCount);
      gScenario.homeEdge[0] = 0;
      gScenario.deployLine[0] = 0;
    }
    ScreenFixture::TearDown();
  }
  // The fixture's map with nothing built, side 0 building from the west
  // edge with 5 points; the build line is the middle column, 32.
  void Prepare() {
    // Resets everything the build cases change, so a loop of cases can call it before each one;
    // Prepare is also called mid-test to start a second scenario.
    std::memcpy(gBlock, keptBlock_, sizeof keptBlock_);
    std::memcpy(gRiver, keptRiver_, sizeof keptRiver_);
    std::memcpy(gPaved, keptPaved_, sizeof keptPaved_);
    std::memset(gMine, 0, sizeof gMine);
    std::memset(gWire, 0, sizeof gWire);
    std::memset(gDragon, 0, sizeof gDragon);
    std::memset(gHexUnitCount, 0, sizeof gHexUnitCount);
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    ClearMapObjects();
    gCurrentSide = 0;
    gScenario.homeEdge[0] = 0;
    gScenario.deployLine[0] = 0;
    gEditorMode = 0;
    gCampNum = 0;
    // Side 0 gets 5 build points and side 1 gets none, so costs and refunds show up only in
    // gMineBuy2[0].
    gMineBuy2[0] = 5;
    gMineBuy2[1] = 0;
    // Clears both sides' records of what they bought; the refund tests show that only works still
    // on these records give points back.
    ForgetBuildPurchases(0);
    ForgetBuildPurchases(1);
    SetZoomLevel(4);
  }
  // The cursor on (x, y), chosen as the build hex by Enter; then the keys.
  screentest::ScreenHarness& ChooseThen(int x, int y, const std::string& keys) {
    // Nothing runs here: the cursor is placed and Enter is queued, and the menu plays the queued
    // keys when Run calls BuildMenu.
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    // The view is centred on the hex so that the chosen hex is on screen.
    CentreViewOn(x, y, 0, 0);
    harness->ThenKey(kEnter);
    return Keys(keys);
  }
  screentest::ScreenHarness& Keys(const std::string& keys) {
    // Each character becomes one key event, in order; '8' and '6' move the cursor, and the other
    // letters pick tools.
    for (char c : keys) harness->ThenKey(c);
    return *harness;
  }
  // Leaves once what was asked before has been done.
  void Quit() {
    Pause();
    harness->ThenKey('q');
  }
  void Run() {
    // The quit key is queued after every step already scripted. BuildMenu then consumes the whole
    // queue, and the last line checks that the script was used up.
    Quit();
    BuildMenu();
    ExpectRanToItsEnd();
  }

  // The mark of that range standing on the hex.
  static Mark MarkOn(int first, int count, int x, int y) {
    Mark m;
    // Scans slots first to first+count-1 and stops at the first match, so the lowest matching slot
    // wins.
    for (int n = first; n < first + count; ++n) {
      const MapObject& o = gLoc[n];
      if (o.x != x || o.y != y) continue;
      m.slot = n;
      m.strength = o.strength;
      m.icon = o.icon;
      m.turretIcon = o.turretIcon;
      m.facing = o.facing;
      m.hidden = o.hidden;
      m.side = o.side;
      break;
    }
    return m;
  }
  // Minefields and wire both take slots in this range, which is why the wire test searches it too.
  static Mark MineMarkOn(int x, int y) { return MarkOn(LOC_MINE_MARKS, 1000, x, y); }
  static Mark WorksMarkOn(int x, int y) { return MarkOn(LOC_WORKS, 200, x, y); }
  static int TrenchHexes() {
    int n = 0;
    // Counts every trench hex on the map. The trench tests compare before and after counts, so
    // trenches already on the fixture map are not counted as laid.
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y) n += (gBlock[x][y].flags & HEX_TRENCH) ? 1 : 0;
    return n;
  }

  // The copies cover the full array size rather than only gMaxX by gMaxY, so the whole map is
  // restored.
  HexRecord keptBlock_[kMapColumns][kMapRows];
  int16_t keptRiver_[kMapColumns][kMapRows];
  int16_t keptPaved_[kMapColumns][kMapRows];
};

TEST_F(BuildMenuTest, AMinefieldGrowsByTenAPointAndGivesThePointsBack) {
  Mark full;
  int pointsWhenFull = -1;
  // Six presses against 5 points: each of the first five adds 10 strength for one point (5 × 10 =
  // 50), and the sixth is refused. The mouse is parked away from the scrolling edges before the
  // state is captured mid-run.
  ChooseThen(10, 20, "aaaaaa").ThenMove(RestX(), RestY()).ThenCall([&] {
    full = MineMarkOn(10, 20);
    pointsWhenFull = gMineBuy2[0];
  });
  // Two subtractions: 50 − 20 = 30 strength, and 0 + 2 = 2 points.
  Keys("ss");
  {
    LastStepPicture picture(harness.get(), "build_menu_640x480.png");
    Run();
    EXPECT_FALSE(picture.Saved().empty());
  }
  // Five points, five steps of the one mark; the sixth press found none left.
  EXPECT_EQ(pointsWhenFull, 0);
  EXPECT_EQ(full.strength, 50);
  EXPECT_EQ(full.icon, 1429) << "the icon stops at level 3";
  EXPECT_EQ(full.hidden, 1);
  EXPECT_EQ(full.facing, 5);
  EXPECT_EQ(full.side, 0);
  const Mark after = MineMarkOn(10, 20);
  EXPECT_EQ(after.slot, full.slot);
  EXPECT_EQ(after.strength, 30);
  EXPECT_EQ(after.icon, 1428);
  EXPECT_EQ(gMineBuy2[0], 2);
  EXPECT_EQ(gMine[10][20], 1);
  EXPECT_TRUE(harness->PrintedContains("BUILD"));
  EXPECT_TRUE(harness->PrintedContains("MOVE CURSOR TO BUILD HEX"));
  EXPECT_TRUE(harness->PrintedContains("Build Points 0"));

  // Taken back to nothing: the mark leaves the map, every point returns.
  Prepare();
  // Two steps bought (20 strength, 3 points left) and three taken back: the first two refund 2
  // points, and the third finds no strength left.
  ChooseThen(10, 20, "aasss");
  Run();
  EXPECT_EQ(MineMarkOn(10, 20).slot, -1);
  EXPECT_EQ(gMine[10][20], 0);
  EXPECT_EQ(gMineBuy2[0], 5) << "a subtraction from nothing gives nothing";
}

TEST_F(BuildMenuTest, DragonsTeethOnAHouseTakeTheHouseAway) {
  // The village east of the road: side 0 builds from the east edge here.
  gScenario.homeEdge[0] = 1;
  ASSERT_TRUE(gBlock[34][44].flags & HEX_WOODEN_BUILDING);
  Mark first;
  ChooseThen(34, 44, "d").ThenMove(RestX(), RestY()).ThenCall([&] { first = WorksMarkOn(34, 44); });
  Keys("d");
  Run();
  EXPECT_EQ(first.strength, 10);
  // Either of two icons is accepted at each strength.
  EXPECT_TRUE(first.icon == 1421 || first.icon == 1422) << first.icon;
  EXPECT_EQ(first.hidden, 0);
  EXPECT_EQ(first.turretIcon, -1);
  EXPECT_EQ(first.facing, 5);
  const Mark second = WorksMarkOn(34, 44);
  EXPECT_EQ(second.strength, 20);
  EXPECT_TRUE(second.icon == 1423 || second.icon == 1424) << second.icon;
  EXPECT_EQ(gDragon[34][44], 1);
  EXPECT_EQ(gPaved[34][44], -1);
  EXPECT_EQ(ByValue(gBlock[34][44].flags), 2u);
  // Two presses of 'd', one point each: 5 − 2 = 3.
  EXPECT_EQ(gMineBuy2[0], 3);

  // There is no Prepare call, so the second run starts from the teeth just built. Two 'x' presses
  // refund the two steps, and the third finds nothing.
  ChooseThen(34, 44, "xxx");
  Run();
  EXPECT_EQ(WorksMarkOn(34, 44).slot, -1);
  EXPECT_EQ(gDragon[34][44], 0);
  EXPECT_EQ(gMineBuy2[0], 5);
}

TEST_F(BuildMenuTest, WireIsLaidAndTakenUpForItsPoint) {
  Mark laid;
  // The capture happens after the first 'w'. The second 'w' lays nothing more, and 'r' takes the
  // wire up again.
  ChooseThen(12, 22, "w").ThenMove(RestX(), RestY()).ThenCall([&] { laid = MineMarkOn(12, 22); });
  Keys("wr");
  Run();
  EXPECT_EQ(laid.icon, 1491);
  EXPECT_TRUE(laid.strength == 1004 || laid.strength == 1005) << laid.strength;
  EXPECT_EQ(laid.hidden, 0);
  EXPECT_EQ(laid.side, 0);
  EXPECT_EQ(MineMarkOn(12, 22).slot, -1);
  // Taking the wire up frees the object's slot, so its icon reads -1.
  EXPECT_EQ(ByValue(gLoc[laid.slot].icon), -1);
  EXPECT_EQ(gWire[12][22], 0);
  EXPECT_EQ(gMineBuy2[0], 5) << "one point spent, one given back";
}

TEST_F(BuildMenuTest, WhatIsRefusedBuildsNothingAndCostsNothing) {
  struct Case {
    const char* what;
    int x, y;
    char key;  // a minefield, d dragon's teeth, w wire
    std::function<void()> setUp;
    bool built;
  };
  // A refused case checks only the mark and the points, not the layer, because some setUps fill
  // that layer themselves. The west-edge build line is column 32, so 32 is allowed and 33 is not.
  const std::vector<Case> cases = {
      {"minefield with no points", 10, 20, 'a', [] { gMineBuy2[0] = 0; }, false},
      {"teeth with no points", 10, 20, 'd', [] { gMineBuy2[0] = 0; }, false},
      {"wire with no points", 10, 20, 'w', [] { gMineBuy2[0] = 0; }, false},
      {"points below zero", 10, 20, 'a', [] { gMineBuy2[0] = -3; }, false},
      {"beyond the build line", 33, 20, 'a', [] {}, false},
      {"on the build line", 32, 20, 'a', [] {}, true},
      {"beyond the line in the scenario editor", 40, 20, 'd', [] { gEditorMode = 1; }, true},
      {"east edge: the west half", 31, 20, 'a', [] { gScenario.homeEdge[0] = 1; }, false},
      {"east edge: the east half", 40, 20, 'w', [] { gScenario.homeEdge[0] = 1; }, true},
      {"campaign line", 20, 20, 'a', [] { gCampNum = 3; gScenario.deployLine[0] = 12; }, false},
      {"inside the campaign line", 12, 20, 'a', [] { gCampNum = 3; gScenario.deployLine[0] = 12; }, true},
      {"a line held off the edge", 5, 20, 'a', [] { gCampNum = 3; gScenario.deployLine[0] = 2; }, true},
      {"a minefield on wire", 10, 20, 'a', [] { gWire[10][20] = 1; }, false},
      {"wire on a minefield", 10, 20, 'w', [] { gMine[10][20] = 1; }, false},
      {"a minefield on a trench", 10, 20, 'a', [] { gBlock[10][20].flags |= HEX_TRENCH; }, false},
      {"teeth on a trench", 10, 20, 'd', [] { gBlock[10][20].flags |= HEX_TRENCH; }, false},
      {"wire on a trench", 10, 20, 'w', [] { gBlock[10][20].flags |= HEX_TRENCH; }, false},
      {"wire under a unit", 10, 20, 'w', [] { gHexUnitCount[10][20] = 1; }, false},
      {"wire on a house", 34, 44, 'w', [] { gEditorMode = 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    c.setUp();
    const int points = gMineBuy2[0];
    ChooseThen(c.x, c.y, std::string(1, c.key));
    Run();
    // Picks gMine for 'a', gDragon for 'd', and gWire for anything else.
    const uint8_t* layer = c.key == 'a' ? &gMine[c.x][c.y] : (c.key == 'd' ? &gDragon[c.x][c.y] : &gWire[c.x][c.y]);
    // Dragon's teeth are searched in the works range; minefields and wire are searched in the
    // mine-mark range.
    const bool marked = (c.key == 'd' ? WorksMarkOn(c.x, c.y) : MineMarkOn(c.x, c.y)).slot >= 0;
    if (c.built) {
      EXPECT_EQ(*layer, 1);
      EXPECT_TRUE(marked);
      EXPECT_EQ(gMineBuy2[0], points - 1);
    } else {
      EXPECT_FALSE(marked);
      EXPECT_EQ(gMineBuy2[0], points);
    }
  }
  // Without a chosen hex there is nowhere to build.
  Prepare();
  // No ChooseThen, so no Enter is ever pressed, no build hex exists, and all 5 points stay.
  Keys("adw");
  Run();
  EXPECT_EQ(gMineBuy2[0], 5);
}

TEST_F(BuildMenuTest, WithNoPointsLeftWorksCanStillBeTakenBack) {
  // 20 strength is bought and 3 points are left.
  ChooseThen(10, 20, "aa");
  Run();
  // The first run has finished, so this value is what the second run starts with; the refund still
  // brings back one point.
  gMineBuy2[0] = 0;
  ChooseThen(10, 20, "s");
  Run();
  EXPECT_EQ(gMineBuy2[0], 1);
  EXPECT_EQ(MineMarkOn(10, 20).strength, 10);
}

TEST_F(BuildMenuTest, OnlyWorksBoughtInThisDeploymentAreRefunded) {
  struct Case {
    const char* what;
    int x, y;
    char key;  // s minefield, x dragon's teeth, r wire, y trench
    std::function<void()> setUp;
  };
  // Works standing on the build hex that this side never bought here.
  auto mark = [](int first, int16_t icon, int16_t strength, int side, int x, int y) {
    // Writes straight into the range's first slot (or the offset given) and places the object on
    // the hex, outside any purchase record.
    MapObject& o = gLoc[first];
    o.icon = icon;
    o.strength = strength;
    o.side = static_cast<int16_t>(side);
    o.hidden = 1;
    PlaceObject(static_cast<int16_t>(first), static_cast<int16_t>(x), static_cast<int16_t>(y));
  };
  const std::vector<Case> cases = {
      {"the enemy's hidden minefield", 10, 20, 's',
       [&] { mark(LOC_MINE_MARKS, 1427, 20, 1, 10, 20), gMine[10][20] = 1; }},
      {"a minefield of the scenario", 10, 20, 's',
       [&] { mark(LOC_MINE_MARKS, 1426, 10, 0, 10, 20), gMine[10][20] = 1; }},
      {"dragon's teeth of the scenario", 10, 20, 'x', [&] { mark(LOC_WORKS, 1421, 10, 0, 10, 20); }},
      {"wire of the scenario", 10, 20, 'r', [&] { mark(LOC_MINE_MARKS, 1491, 1004, 0, 10, 20), gWire[10][20] = 1; }},
      {"a trench of the map", 10, 20, 'y', [] { gBlock[10][20].flags |= HEX_TRENCH; }},
      {"a minefield bought in an earlier deployment", 10, 20, 's', [this] {
         ChooseThen(10, 20, "a");
         Run();
         ForgetBuildPurchases(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    c.setUp();
    // Read after setUp, so the earlier-deployment case compares against the 4 points left after
    // its own purchase.
    const int points = gMineBuy2[0];
    ChooseThen(c.x, c.y, std::string(1, c.key));
    Run();
    EXPECT_EQ(gMineBuy2[0], points) << "no refund";
  }
  // What was bought is still refunded, one step for each step bought.
  Prepare();
  // A scenario minefield of strength 10 is placed in slot +5. "asss" buys one step (strength 20, 4
  // points). The first 's' refunds it, and the other two refund nothing, leaving the scenario's
  // 10.
  mark(LOC_MINE_MARKS + 5, 1426, 10, 0, 10, 20);
  gMine[10][20] = 1;
  ChooseThen(10, 20, "asss");
  Run();
  EXPECT_EQ(gMineBuy2[0], 5);
  EXPECT_EQ(MineMarkOn(10, 20).strength, 10) << "the scenario's own step stays";
}

TEST_F(BuildMenuTest, ATrenchLineCostsAPointAHexAndComesUpOneHexAtATime) {
  // 20 points, so the line can never run short.
  gMineBuy2[0] = 20;
  const int before = TrenchHexes();
  // The first Enter chooses the build hex, 't' picks the trench tool, and the second Enter sets
  // the start at (10, 20). The cursor then moves to (10, 26), and the third Enter sets the end
  // there.
  ChooseThen(10, 20, "t").ThenKey(kEnter).ThenCall([] {
    gCursorX = 10;
    gCursorY = 26;
  });
  harness->ThenKey(kEnter);
  Run();
  const int laid = TrenchHexes() - before;
  EXPECT_TRUE(harness->PrintedContains("Laying Trenches - select start & end points"));
  EXPECT_TRUE(gBlock[10][20].flags & HEX_TRENCH);
  EXPECT_TRUE(gBlock[10][26].flags & HEX_TRENCH);
  EXPECT_GE(laid, 5);
  EXPECT_EQ(gMineBuy2[0], 20 - laid) << "one point for each new trench hex";
  // While the trench stands, gRiver at the end hex holds a value other than -1; once taken up it
  // reads -1.
  EXPECT_NE(gRiver[10][26], -1);

  // The build hex is the line's end: taking its trench up refunds a point.
  const int points = gMineBuy2[0];
  gCursorX = 10;
  gCursorY = 26;
  gMineBuy2[0] = points;
  // A fresh run: Enter makes (10, 26) the build hex, and 'y' takes up its trench.
  harness->ThenKey(kEnter).ThenKey('y');
  Run();
  EXPECT_FALSE(gBlock[10][26].flags & HEX_TRENCH);
  EXPECT_EQ(gRiver[10][26], -1);
  EXPECT_EQ(gMineBuy2[0], points + 1);
}

TEST_F(BuildMenuTest, ASecondChoiceOfTheStartHexLaysOnePiece) {
  // Start and end are the same hex, so one trench piece is laid for one point.
  ChooseThen(15, 15, "t").ThenKey(kEnter).ThenKey(kEnter);
  Run();
  EXPECT_TRUE(gBlock[15][15].flags & HEX_TRENCH);
  EXPECT_EQ(TrenchHexes(), 1);
  EXPECT_EQ(gMineBuy2[0], 4);
  // A line that used the last point leaves the tool armed: a piece chosen
  // then lays nothing, not even a trench tile.
  Prepare();
  // A trench beside it, so that the hex would have a piece to join.
  gEditorMode = 1;
  gCurrentSide = 0;
  LayTrenchLine(17, 16, 19, 16, -1);
  gEditorMode = 0;
  // Both values are read after the pre-laid line exists, so any change afterwards comes from the
  // menu.
  const int before = TrenchHexes();
  const int16_t tile = gRiver[16][16];
  // Points are zeroed after the tool is picked but before the start hex is chosen.
  ChooseThen(16, 16, "t").ThenCall([] { gMineBuy2[0] = 0; }).ThenKey(kEnter).ThenKey(kEnter);
  Run();
  EXPECT_EQ(TrenchHexes(), before);
  EXPECT_EQ(gRiver[16][16], tile);
  // Trenches are laid on the side's own half only.
  Prepare();
  // The build hex is (15, 15), but both Enters are pressed with the cursor in column 40, beyond
  // the build line at 32.
  ChooseThen(15, 15, "t").ThenCall([] { gCursorX = 40; }).ThenKey(kEnter).ThenKey(kEnter);
  Run();
  EXPECT_EQ(TrenchHexes(), 0);
  EXPECT_EQ(gMineBuy2[0], 5);
}

TEST_F(BuildMenuTest, EightAndTwoMoveTheCursorButNotTheBuildHex) {
  int cursorY = -1, movedX = -1, movedY = -1;
  // '8' moves the cursor from row 20 to row 19, yet the following 'a' still builds on (10, 20).
  ChooseThen(10, 20, "8").ThenMove(RestX(), RestY()).ThenCall([&] { cursorY = gCursorY; });
  Keys("a6").ThenMove(RestX(), RestY()).ThenCall([&] {
    movedX = gCursorX;
    movedY = gCursorY;
  });
  Keys("a");
  Run();
  EXPECT_EQ(cursorY, 19);
  EXPECT_EQ(gMine[10][20], 1) << "built on the build hex, not under the cursor";
  EXPECT_EQ(gMine[10][19], 0);
  EXPECT_FALSE(movedX == 10 && movedY == 19) << "6 moved the cursor";
  // Indexed with the position captured mid-run: the second 'a' built where '6' had moved the
  // cursor and the build hex together.
  EXPECT_EQ(gMine[movedX][movedY], 1) << "6 moved the build hex with the cursor";
  // Two minefield steps, one point each: 5 − 2 = 3.
  EXPECT_EQ(gMineBuy2[0], 3);
}

TEST_F(BuildMenuTest, TheMenuAtTheLargerSize) {
  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  // One minefield step costs a point. The trench tool is then picked, but no Enter follows, so no
  // trench is laid and 4 points remain.
  ChooseThen(10, 20, "at");
  LastStepPicture picture(harness.get(), "build_menu_1024x768.png");
  Run();
  EXPECT_FALSE(picture.Saved().empty());
  EXPECT_EQ(gMineBuy2[0], 4);
}

}  // namespace
}  // namespace buildtest
