// Formation way-points: the rule that drops a reached way-point, and the
// screen on which a person lays a route.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/way_points.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "screens/way_point_screen.h"
#include "tests/support/battle_harness.h"
#include "tests/ui_map/map_fixture.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/engagement_ranges.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;

constexpr uint8_t kRifles = 1;
constexpr uint8_t kTank = 12;
constexpr uint8_t kTruck = 26;

void ClearRoute(int f) {
  for (int k = 0; k < kWayPointsPerFormation; ++k) gWay[f][k][0] = gWay[f][k][1] = -1;
}
void SetWay(int f, int k, int x, int y) {
  gWay[f][k][0] = static_cast<int16_t>(x);
  gWay[f][k][1] = static_cast<int16_t>(y);
}
bool WayIs(int f, int k, int x, int y) { return gWay[f][k][0] == x && gWay[f][k][1] == y; }

// --- Dropping a reached way-point ---

class AdvanceWayPointsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Prepare();
  }
  void Prepare() {
    battle->Reset(40, 24);
    gCurrentSide = 0;
    gGameMode = 0;
    f_ = battle->AddFormation(0);
    gFormCon[f_] = 1;
    ClearRoute(f_);
    SetWay(f_, 0, 20, 10);
    SetWay(f_, 1, 30, 10);
    SetWay(f_, 2, 35, 12);
  }
  int16_t Unit(uint8_t unitClass, int x, int y) {
    const int16_t u = battle->AddUnit(0, unitClass, x, y, f_);
    gUnit[u].speed = 10;
    return u;
  }
  // Column dx east of way-point 0 on its row.
  int16_t UnitAt(int dx, uint8_t unitClass = kTank) { return Unit(unitClass, 20 + dx, 10); }
  bool Dropped() const { return WayIs(f_, 0, 30, 10) && WayIs(f_, 1, 35, 12) && WayIs(f_, 2, -1, -1); }
  bool Kept() const { return WayIs(f_, 0, 20, 10) && WayIs(f_, 1, 30, 10); }

  int16_t f_ = -1;
};

TEST_F(AdvanceWayPointsTest, TheThresholdGrowsWithTheUnitsNearTheWayPoint) {
  struct Case {
    const char* what;
    int nearUnits;  // within 4 hexes
    int farColumn;  // columns east of the way-point for one more unit, 0 none
    bool drops;
  };
  const Case cases[] = {
      {"one unit at 4 hexes", 0, 4, true},
      {"one unit at 5 hexes", 0, 5, false},
      {"one near unit lets another be 8 away", 1, 8, true},
      {"but not 9", 1, 9, false},
      {"three near units: 16 hexes", 3, 16, true},
      {"three near units: not 17", 3, 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    for (int i = 0; i < c.nearUnits; ++i) UnitAt(i);
    if (c.farColumn) UnitAt(c.farColumn);
    AdvanceWayPoints(f_);
    EXPECT_EQ(Dropped(), c.drops);
    if (!c.drops) {
      EXPECT_TRUE(Kept());
    }
  }
}

// One unit stands at the way-point; another 12 hexes off (or off the map)
// holds the way-point only while it is in play on the map: the formation
// does not wait on a wreck, a crashed aircraft or a unit not yet arrived.
TEST_F(AdvanceWayPointsTest, WhichUnitsCount) {
  enum Where { kOnMap, kCarriedOffMap, kOffMapCorner, kPastTheLastColumn, kWaitingOnItsHex };
  struct Case {
    const char* what;
    uint8_t unitClass;
    uint8_t status;
    uint8_t speed;
    Where where;
    bool drops;
  };
  const Case cases[] = {
      {"a Ready tank far off", kTank, STATUS_READY, 10, kOnMap, false},
      {"a Retreating tank far off", kTank, STATUS_RETREATING, 10, kOnMap, false},
      {"a Routed squad far off", kRifles, STATUS_ROUTED, 10, kOnMap, false},
      {"an abandoned vehicle does not", kTank, STATUS_ABANDONED, 10, kOnMap, true},
      {"a Destroyed vehicle does not", kTank, STATUS_DESTROYED, 10, kOnMap, true},
      {"a burning vehicle does not", kTank, STATUS_BURNING, 10, kOnMap, true},
      {"a Destroyed squad does not", kRifles, STATUS_DESTROYED, 10, kOnMap, true},
      {"speed 5 does not", kTank, STATUS_READY, 5, kOnMap, true},
      {"a squad carried off the map does not", kRifles, STATUS_READY, 10, kCarriedOffMap, true},
      {"a crashed helicopter at -1,-1 does not", battletest::kClassHelicopter, STATUS_DESTROYED, 10,
       kOffMapCorner, true},
      {"a tank waiting at -1,-1 does not", kTank, STATUS_READY, 10, kOffMapCorner, true},
      {"a tank past the last column does not", kTank, STATUS_READY, 10, kPastTheLastColumn, true},
      // A reinforcement before its turn is taken off the map where it stands.
      {"a tank taken off to wait, still on its hex, does not", kTank, STATUS_READY, 10,
       kWaitingOnItsHex, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    UnitAt(0);
    const int16_t u = UnitAt(12, c.unitClass);
    gUnit[u].status = c.status;
    gUnit[u].speed = c.speed;
    if (c.where == kCarriedOffMap) {
      const int16_t truck = battle->AddUnit(1, kTruck, 5, 5);
      battle->Board(truck, u);
    } else if (c.where == kOffMapCorner) {
      gLoc[u].x = -1;
      gLoc[u].y = -1;
    } else if (c.where == kPastTheLastColumn) {
      gLoc[u].x = static_cast<int16_t>(gMaxX);
    } else if (c.where == kWaitingOnItsHex) {
      gUnit[u].offMap = 1;
      gUnit[u].reinforceTurn = 5;
    }
    AdvanceWayPoints(f_);
    EXPECT_EQ(Dropped(), c.drops);
  }
}

TEST_F(AdvanceWayPointsTest, OneWayPointPerCallAndNoneWhileTheFirstIsUnset) {
  SetWay(f_, 1, 24, 10);
  UnitAt(0);
  UnitAt(4);  // also at way-point 1
  AdvanceWayPoints(f_);
  EXPECT_TRUE(WayIs(f_, 0, 24, 10)) << "one call, one way-point";
  EXPECT_TRUE(WayIs(f_, 1, 35, 12));

  SetWay(f_, 0, -1, -1);
  SetWay(f_, 1, 30, 10);
  AdvanceWayPoints(f_);
  EXPECT_TRUE(WayIs(f_, 0, -1, -1));
  EXPECT_TRUE(WayIs(f_, 1, 30, 10)) << "untouched while way-point 0 is unset";
  SetWay(f_, 0, 0, 10);
  AdvanceWayPoints(f_);
  EXPECT_TRUE(WayIs(f_, 0, 0, 10)) << "a column of 0 is not set either";
}

TEST_F(AdvanceWayPointsTest, AUnitOnAFieldDropsTheWayPointWhereverTheOthersAre) {
  UnitAt(15);
  Unit(kTank, 5, 5);
  battle->AddFlags(5, 5, HEX_FIELD);
  AdvanceWayPoints(f_);
  EXPECT_TRUE(Dropped());
}

// A member still coming up holds the way-point while it comes nearer than
// it has come yet, but not for ever once it comes no nearer (stuck behind
// water, pinned far back, stepping back and forth): a few turns on, the
// others go on without it. A wait from an earlier battle on a route through
// the same hex holds nothing. The rule looks at every unit's decision too,
// several times a turn.
TEST_F(AdvanceWayPointsTest, AMemberThatComesNoNearerHoldsTheWayPointOnlyAFewTurns) {
  const struct {
    const char* what;
    int nearerEachTurn;  // columns
    bool backAndForth;   // a column nearer one turn, back the next
    bool earlierBattle;  // the formation waited here in the battle before
    int droppedOnTurn;   // 0: held all along
  } cases[] = {
      {"it stands where it is", 0, false, false, 14},
      {"it comes a column nearer every turn", 1, false, false, 0},
      {"it comes nearer every other turn", 2, false, false, 0},
      {"it steps back and forth", 0, true, false, 15},
      {"it stands where it is, as it stood in the battle before", 0, false, true, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    UnitAt(0);
    const int16_t far = UnitAt(19);
    if (c.earlierBattle) {
      for (int turn = 1; turn <= 3; ++turn) {
        gScenario.turn = static_cast<uint8_t>(turn);
        AdvanceWayPoints(f_);
      }
      ASSERT_TRUE(Kept());
      ResetEngagementRanges();  // the battle ends
    }
    int dropped = 0;
    for (int turn = 10; turn <= 20 && dropped == 0; ++turn) {
      gScenario.turn = static_cast<uint8_t>(turn);
      if (c.nearerEachTurn > 0 && (turn - 10) % c.nearerEachTurn == 0 && turn > 10)
        battle->Place(far, gLoc[far].x - 1, 10);
      if (c.backAndForth && turn > 10) battle->Place(far, 39 - (turn - 10) % 2, 10);
      for (int look = 0; look < 3 && dropped == 0; ++look) {
        AdvanceWayPoints(f_);
        if (!Kept()) dropped = turn;
      }
    }
    EXPECT_EQ(dropped, c.droppedOnTurn);
    if (c.droppedOnTurn != 0) {
      EXPECT_TRUE(Dropped());
    }
  }
}

TEST_F(AdvanceWayPointsTest, OnlyTheComputersOwnRoutesAdvance) {
  // No unit of the formation counts: with its guard off this would drop.
  gFormCon[f_] = 0;
  AdvanceWayPoints(f_);
  EXPECT_TRUE(Kept()) << "a route a person follows";
  gFormCon[f_] = 1;
  gCurrentSide = 1;
  AdvanceWayPoints(f_);
  EXPECT_TRUE(Kept()) << "the other side's turn";
  gCurrentSide = 0;
  AdvanceWayPoints(f_);
  EXPECT_TRUE(Dropped()) << "none of its units counts: the way-point goes";
}

// --- The way-point screen ---

class WayPointScreenTest : public maptest::MapFixture {
 protected:
  void SetUp() override {
    maptest::MapFixture::SetUp();
    if (IsSkipped()) return;
    keptFont_ = gTqFont4;
    keptPzbut_ = gPzbutShape;
    if (!gTqFont4) gTqFont4 = harness->font();
    pzbut_ = LoadGraphicsFile("pzbut.shp");
    gPzbutShape = pzbut_;
    std::memset(gForm, 0, sizeof gForm);
    std::memset(gWay, -1, sizeof gWay);
    std::memset(gFormCon, 0, sizeof gFormCon);
    gScenario.turn = 3;
    hq_ = AddUnit(0, maptest::kTankClass, 0, 20, 20);
    gUnit[hq_].formation = 0;
    gUnit[hq_].passenger = -1;
    gUnit[hq_].speed = 10;
    Formation(0, hq_);
    // Another formation of the side with a route, and one of the enemy's.
    const int other = AddUnit(0, maptest::kTankClass, 0, 14, 23);
    gUnit[other].formation = 1;
    Formation(1, other);
    SetWay(1, 0, 18, 25);
    SetWay(1, 1, 24, 26);
    const int enemy = AddUnit(1, maptest::kTankClass, 0, 50, 30);
    gUnit[enemy].formation = 200;
    Formation(200, enemy);
    gForm[200].side = 1;
    SetWay(200, 0, 44, 30);
    // The natural zoom: no scaled tiles to build while a script waits.
    ViewAt(4, 20, 20);
    harness->MoveMouse(gPaneRect[0][0] + 200, gPaneRect[0][1] + 200);
  }
  void TearDown() override {
    if (harness) {
      // The screen shape is a block of this test's pool: no later test may
      // find it cached by name.
      gScreenShape = PoolFree(gScreenShape);
      gScreenShapeName[0] = 0;
      PoolFree(pzbut_);
      gPzbutShape = keptPzbut_;
      gTqFont4 = keptFont_;
    }
    maptest::MapFixture::TearDown();
  }
  static void Formation(int f, int hq) {
    gForm[f].inUse = 1;
    gForm[f].side = 0;
    gForm[f].hqUnit = static_cast<int16_t>(hq);
  }
  // Where to click for hex (x, y) once the view is centred on (cx, cy), as
  // every redraw of the routes leaves it.
  static void PickPointCentredOn(int cx, int cy, int x, int y, int* sx, int* sy) {
    CentreViewOn(cx, cy, 0, 0);
    HexPickPoint(x, y, sx, sy);
  }
  bool Prompted(int number) const {
    char text[64];
    std::snprintf(text, sizeof text, "MOVE CURSOR TO WAY-POINT %d", number);
    return harness->PrintedContains(text);
  }

  int hq_ = -1;
  void* pzbut_ = nullptr;
  const void* keptFont_ = nullptr;
  const void* keptPzbut_ = nullptr;
};

TEST_F(WayPointScreenTest, KeysAndClicksLayARouteTheComputerThenFollows) {
  // The top border row leaves the view centred as far up as it goes.
  int sx, sy;
  PickPointCentredOn(33, 0, 35, 5, &sx, &sy);
  harness->ThenKey('6').ThenKey('6').ThenKey('6').ThenKey(13)  // way-point 0 three hexes east
      .ThenKey('k').ThenKey(13)                                 // ten columns on: way-point 1
      .ThenKey('i').ThenKey('i').ThenKey('i').ThenKey(13)       // the top border row: refused
      .ThenClick(sx, sy)                                        // a click: way-point 2
      .ThenKey('q');
  WayPointScreen(0);
  EXPECT_FALSE(harness->GaveUp());
  EXPECT_TRUE(harness->Errors().empty());
  EXPECT_TRUE(WayIs(0, 0, 23, 20));
  EXPECT_TRUE(WayIs(0, 1, 33, 20));
  EXPECT_TRUE(WayIs(0, 2, 35, 5));
  EXPECT_TRUE(WayIs(0, 3, -1, -1)) << "no way-point on the border ring";
  EXPECT_TRUE(Prompted(1));
  EXPECT_TRUE(Prompted(4));
  EXPECT_TRUE(WayIs(1, 0, 18, 25)) << "other routes are only drawn";
  EXPECT_FALSE(harness->SaveFrame("way_point_screen.png").empty());

  // The computer takes the formation over: its HQ stands within 4 hexes of
  // the first way-point, which counts as reached; the next one is the goal.
  gFormCon[0] = 1;
  gCurrentSide = 0;
  AdvanceWayPoints(0);
  EXPECT_TRUE(WayIs(0, 0, 33, 20));
  EXPECT_TRUE(WayIs(0, 1, 35, 5));
  EXPECT_TRUE(WayIs(0, 2, -1, -1));
  AdvanceWayPoints(0);
  EXPECT_TRUE(WayIs(0, 0, 33, 20)) << "13 hexes off: not reached";
}

TEST_F(WayPointScreenTest, RoutesOfTheSideAreDrawnTheChosenOneInItsOwnColour) {
  SetWay(0, 0, 26, 20);
  // The pixels the routes changed: the map drawn without them, then with.
  const auto changedColours = [this] {
    int16_t kept[kMaxFormations][kWayPointsPerFormation][2];
    std::memcpy(kept, gWay, sizeof kept);
    std::memset(gWay, -1, sizeof gWay);
    EXPECT_EQ(DrawWayPoints(20, 20, 0), 0);
    const std::vector<uint8_t> bare = MapPixels();
    std::memcpy(gWay, kept, sizeof kept);
    EXPECT_EQ(DrawWayPoints(20, 20, 0), 1);
    const std::vector<uint8_t> drawn = MapPixels();
    int counts[256] = {};
    for (size_t i = 0; i < drawn.size(); ++i)
      if (drawn[i] != bare[i]) ++counts[drawn[i]];
    return std::vector<int>(counts, counts + 256);
  };
  const std::vector<int> summer = changedColours();
  EXPECT_GT(summer[14], 0) << "the chosen formation's route";
  EXPECT_GT(summer[9], 0) << "the side's other routes in summer";
  EXPECT_EQ(summer[1], 0);
  gScenario.season = 2;
  const std::vector<int> winter = changedColours();
  EXPECT_GT(winter[14], 0);
  EXPECT_GT(winter[1], 0) << "the side's other routes in other seasons";
  EXPECT_EQ(winter[9], 0);
}

TEST_F(WayPointScreenTest, TheMessageBarShowsTheBattleHeader) {
  gScenario.visibility = 17;
  gScenario.gameLength = 21;
  harness->ThenKey('q');
  WayPointScreen(0);
  EXPECT_FALSE(harness->GaveUp());
  EXPECT_TRUE(Prompted(1));
  EXPECT_TRUE(harness->PrintedContains(" Turn 3 "));
  EXPECT_TRUE(harness->PrintedContains(" Visibility 17 "));
  EXPECT_TRUE(harness->PrintedContains(" Length 21 "));
}

TEST_F(WayPointScreenTest, ClearAllStartsTheRouteAgainFromTheHq) {
  SetWay(0, 0, 24, 22);
  SetWay(0, 1, 28, 24);
  harness->ThenKey('c').ThenKey(13).ThenKey('q');
  WayPointScreen(0);
  EXPECT_FALSE(harness->GaveUp());
  EXPECT_TRUE(WayIs(0, 0, 20, 20)) << "the next placement is way-point 0, on the HQ hex";
  EXPECT_TRUE(WayIs(0, 1, -1, -1));
}

TEST_F(WayPointScreenTest, AFullRouteKeepsReplacingItsLastWayPoint) {
  for (int k = 0; k < kWayPointsPerFormation - 1; ++k) SetWay(0, k, 10 + k % 40, 10 + k / 40);
  harness->ThenKey('6').ThenKey(13).ThenKey('6').ThenKey(13).ThenKey('q');
  WayPointScreen(0);
  EXPECT_FALSE(harness->GaveUp());
  const int last = kWayPointsPerFormation - 1;
  EXPECT_EQ(ByValue(gWay[0][last][0]), 10 + (last - 1) % 40 + 2);
  EXPECT_TRUE(Prompted(kWayPointsPerFormation)) << "still asks for way-point 125";
  EXPECT_FALSE(Prompted(kWayPointsPerFormation + 1));
}

TEST_F(WayPointScreenTest, ACarriedHqIsRepresentedByItsCarrier) {
  const int truck = AddUnit(0, kTruck, 0, 40, 12);
  gUnit[truck].passenger = static_cast<int16_t>(hq_);
  gUnit[truck].formation = 5;
  gUnit[hq_].carriedBy = static_cast<int16_t>(truck);
  RemoveObject(static_cast<int16_t>(hq_));
  harness->ThenKey(13).ThenKey('6').ThenKey('6').ThenKey('f').ThenKey('q');
  WayPointScreen(0);
  EXPECT_FALSE(harness->GaveUp());
  EXPECT_TRUE(WayIs(0, 0, 40, 12)) << "the screen opened on the carrier's hex";
  EXPECT_EQ(gCursorX, 40) << "Go to HQ goes to the carrier";
  EXPECT_EQ(gCursorY, 12);
}

}  // namespace
