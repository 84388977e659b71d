// Home edges chosen from the two nations, the line-up of both sides at
// their edges, and the undo record of a unit's last move.
#include "screens/line_up.h"

#include <gtest/gtest.h>

#include "tests/support/battle_harness.h"
#include "ui/map_view.h"
#include "world/battle_state.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;
using battletest::HexSpec;
using battletest::kClassRifles;
using battletest::kClassTank;

class LineUpTest : public BattleTest {};

TEST_F(LineUpTest, HomeEdgesFollowTheFirstRuleThatNamesANation) {
  struct Case {
    int nation0, nation1;
    int startEdge0;  // side 0's edge before the call
    int edge0, edge1;
  };
  const Case kCases[] = {
      {44, 11, 1, 0, 1},                    // West Germany against Russia: west
      {11, 44, 0, 1, 0}, {44, 6, 0, 1, 0},  // against France: east
      {11, 12, 0, 1, 0},                    // the Russia rule comes before the U.S. one
      {13, 4, 0, 1, 0},                     // the U.S.M.C. rule before the Israel one
      {2, 39, 1, 0, 1},                     // Poland west, Romania east
      {39, 41, 1, 0, 1},                    // Romania west against anyone
      {2, 2, 0, 1, 0},                      // the same key nation: side 0 takes its edge
      {17, 10, 1, 0, 1},                    // Iraq against Iran
      {66, 65, 1, 0, 1},                    // Sweden against Finland
      {5, 3, 0, 1, 0},                      // Japan east against anyone
      {3, 9, 1, 1, 0},                      // no rule: side 0 keeps its edge
      {3, 9, 0, 0, 1},
  };
  for (const Case& c : kCases) {
    gScenario.nation[0] = static_cast<uint8_t>(c.nation0);
    gScenario.nation[1] = static_cast<uint8_t>(c.nation1);
    gScenario.homeEdge[0] = static_cast<uint8_t>(c.startEdge0);
    gScenario.homeEdge[1] = static_cast<uint8_t>(1 - c.startEdge0);
    AssignHomeEdges();
    EXPECT_EQ(int{gScenario.homeEdge[0]}, c.edge0) << c.nation0 << " v " << c.nation1;
    EXPECT_EQ(int{gScenario.homeEdge[1]}, c.edge1) << c.nation0 << " v " << c.nation1;
  }
}

TEST_F(LineUpTest, RandomPairsTakeBothEdgesAndLockedSidesStay) {
  gScenario.nation[0] = 7;  // GB against the PLO: a random edge
  gScenario.nation[1] = 8;
  int east = 0;
  for (int i = 0; i < 200; ++i) {
    AssignHomeEdges();
    EXPECT_NE(gScenario.homeEdge[0], gScenario.homeEdge[1]);
    east += gScenario.homeEdge[0];
  }
  EXPECT_GT(east, 60);
  EXPECT_LT(east, 140);

  gMapSidesLocked = 1;
  gScenario.nation[0] = 44;
  gScenario.nation[1] = 6;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 0;
  AssignHomeEdges();
  EXPECT_EQ(int{gScenario.homeEdge[0]}, 0);
  EXPECT_EQ(int{gScenario.homeEdge[1]}, 0);
}

TEST_F(LineUpTest, SidesLineUpInOneColumnAtTheirEdgesFacingTheEnemy) {
  for (int e = 0; e < 2; ++e) {
    Fresh();
    gScenario.scenarioBattle = 0;
    gScenario.homeEdge[0] = static_cast<uint8_t>(e);
    gScenario.homeEdge[1] = static_cast<uint8_t>(1 - e);
    gScenario.mission[0] = 1;  // side 0 advances: side 1 does not dig in
    gScenario.mission[1] = 2;
    int16_t u0[3], u1[3];
    for (int i = 0; i < 3; ++i) {
      u0[i] = battle->AddUnit(0, kClassRifles, -1, -1);
      u1[i] = battle->AddUnit(1, kClassTank, -1, -1);
    }
    const int16_t late = battle->AddUnit(0, kClassRifles, -1, -1);
    battle->Unit(late).reinforceTurn = 5;
    gWay[3][7][0] = 12;
    LineUpSides(-1);
    const int col0 = e == 0 ? 1 : battle->Width() - 2;
    const int col1 = e == 0 ? battle->Width() - 2 : 1;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ByValue(gLoc[u0[i]].x), col0);
      EXPECT_EQ(ByValue(gLoc[u0[i]].y), 1 + i);
      EXPECT_EQ(ByValue(gLoc[u0[i]].facing), 3 * e);
      EXPECT_EQ(ByValue(gLoc[u1[i]].x), col1);
      EXPECT_EQ(ByValue(gLoc[u1[i]].y), 1 + i);
      EXPECT_EQ(ByValue(gLoc[u1[i]].facing), 3 * (1 - e));
      EXPECT_EQ(ByValue(gUnit[u1[i]].hullBearing), e == 0 ? 180 : 0);
      EXPECT_EQ(int{gLoc[u0[i]].hidden}, 1);
      EXPECT_EQ(int{gUnit[u0[i]].contact}, 2);
      EXPECT_EQ(int{gUnit[u1[i]].dugIn}, 0);
    }
    EXPECT_EQ(ByValue(gLoc[late].x), -1) << "a scheduled reinforcement waits off the map";
    EXPECT_EQ(ByValue(gWay[3][7][0]), -1) << "way points are cleared";
  }
}

TEST_F(LineUpTest, RowsWrapOnATallMapAndRiverHexesSendUnitsToDryLand) {
  battle->Reset(30, 200);
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gScenario.mission[0] = 0;  // side 0 assaults: side 1 digs in
  gScenario.mission[1] = 3;
  std::vector<int16_t> units;
  for (int i = 0; i < 199; ++i) units.push_back(battle->AddUnit(0, kClassRifles, -1, -1));
  const int16_t defender = battle->AddUnit(1, kClassRifles, -1, -1);
  // A river across rows 1 to 3 of side 1's column.
  battle->FillHexes(28, 1, 28, 3, HexSpec{HEX_WATER, -2, 40, 0});
  LineUpSides(-1);
  EXPECT_EQ(ByValue(gLoc[units[197]].y), 198) << "the 198th unit stands on row 198";
  EXPECT_EQ(ByValue(gLoc[units[198]].y), 1) << "the 199th starts again at row 1";
  EXPECT_EQ(ByValue(gLoc[defender].x), 28);
  EXPECT_EQ(ByValue(gLoc[defender].y), 4) << "off the river to the first dry row";
  EXPECT_EQ(int{gUnit[defender].dugIn}, 1) << "a defender against an assault digs in";
}

TEST_F(LineUpTest, UserCampaignSideKeepsFixedAuxiliariesAndLosses) {
  gCampNum = 3;
  gScenario.homeEdge[0] = 1;
  gScenario.homeEdge[1] = 0;
  gScenario.mission[1] = 1;
  const int16_t plain = battle->AddUnit(0, kClassRifles, -1, -1);
  const int16_t fixed = battle->AddUnit(0, kClassRifles, -1, -1);
  // Units worth more than their damage line up.
  battle->Unit(plain).cost = 50;
  battle->Unit(fixed).cost = 50;
  battle->Unit(fixed).auxiliary = 2;
  battle->Unit(fixed).arrivalX = 10;
  battle->Unit(fixed).arrivalY = 12;
  const int16_t lost = battle->AddUnit(0, kClassRifles, -1, -1);
  battle->Unit(lost).coreUnit = 1;
  battle->Unit(lost).status = STATUS_DESTROYED;
  LineUpUserCampaignSides(0);
  EXPECT_EQ(ByValue(gLoc[plain].x), battle->Width() - 2);
  EXPECT_EQ(ByValue(gLoc[plain].y), 1);
  EXPECT_EQ(ByValue(gLoc[plain].facing), 3);
  EXPECT_EQ(ByValue(gLoc[fixed].x), 10);
  EXPECT_EQ(ByValue(gLoc[fixed].y), 12);
  EXPECT_EQ(int{gUnit[lost].offMap}, 1);
  EXPECT_EQ(ByValue(gLoc[lost].x), -1);
  gCampNum = 0;
}

// A fixed auxiliary whose stored hex lies off this map (an older file's
// 255,255, or a hex of a larger map) lines up on its home edge rather than
// nowhere.
TEST_F(LineUpTest, UserCampaignFixedAuxiliaryWithAHexOffTheMapTakesTheHomeEdge) {
  gCampNum = 3;
  gScenario.homeEdge[0] = 1;
  gScenario.homeEdge[1] = 0;
  gScenario.mission[1] = 1;
  struct Case {
    const char* what;
    uint8_t x, y;
    int expectedX, expectedY;
  };
  const Case cases[] = {
      {"older file", 255, 255, battle->Width() - 2, battle->Height() / 2},
      {"a larger map's hex", static_cast<uint8_t>(battle->Width() + 10), 3, battle->Width() - 2,
       battle->Height() / 2},
      {"a hex of this map", 10, 12, 10, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset();
    gScenario.homeEdge[0] = 1;
    const int16_t fixed = battle->AddUnit(0, kClassRifles, -1, -1);
    battle->Unit(fixed).cost = 50;
    battle->Unit(fixed).auxiliary = 2;
    battle->Unit(fixed).arrivalX = c.x;
    battle->Unit(fixed).arrivalY = c.y;
    LineUpUserCampaignSides(0);
    EXPECT_EQ(ByValue(gLoc[fixed].x), c.expectedX);
    EXPECT_EQ(ByValue(gLoc[fixed].y), c.expectedY);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  gCampNum = 0;
}

TEST_F(LineUpTest, UndoPutsTheUnitBackWithItsMovesButNotItsIconFacing) {
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 5);
  gUnit[u].movesUsed = 2;
  gUnit[u].hullBearing = 63;
  gLoc[u].facing = 1;
  RememberUndoState(u);
  battle->Place(u, 8, 6);
  gUnit[u].movesUsed = 9;
  gUnit[u].hexesMoved = 3;
  gUnit[u].hullBearing = 180;
  gLoc[u].facing = 3;
  UndoLastMove();
  EXPECT_EQ(ByValue(gLoc[u].x), 5);
  EXPECT_EQ(ByValue(gLoc[u].y), 5);
  EXPECT_EQ(int{gUnit[u].movesUsed}, 2);
  EXPECT_EQ(int{gUnit[u].hexesMoved}, 0);
  EXPECT_EQ(ByValue(gUnit[u].hullBearing), 63);
  EXPECT_EQ(ByValue(gLoc[u].facing), 3) << "the icon keeps its facing";
  EXPECT_EQ(ByValue(gCursorX), 5);
  EXPECT_EQ(ByValue(gCursorY), 5);
  EXPECT_BATTLE_INVARIANTS(*battle);

  // A unit number past the unit count is not recorded.
  RememberUndoState(900);
  EXPECT_EQ(ByValue(gUndoRecord[0]), u);
}

}  // namespace
