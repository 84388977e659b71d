// The movement step on a 16 x 16 fixture: costs and refusals, detours,
// bogging, objective capture, boats at the river, and what is seen after
// each step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "battle/blast.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "world/hexgeom.h"
#include "battle/move_cost.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleHarness;
using battletest::HexSpec;
using battletest::kClassRifles;
using battletest::kClassTank;
using battletest::kClassTruck;

// Drives MoveUnitStep, the one-hex movement step, through a BattleHarness fixture and checks where
// the unit ends up and what the step changes around it: sight lists, points, objectives, bogging
// messages, launched boats, rubble, flattened wire, dust and turret bearings. The step reads and
// writes shared globals (gUnit, gLoc, gBlock, gScenario, gPref, gMoveUndo), so each table-driven
// test calls TearDown then SetUp per case to start from a fresh harness. Tests whose outcome rests
// on random draws seed the harness first. Where they predict that outcome, they replay the same
// draws with RandomBelow after reseeding, then run the step on the same seed. The Invariants
// helper is checked after steps to catch any unit left off the playable map.
constexpr int kSize = 16;
constexpr int kBargeCarrier = 48;
// Ground specs for the cost table, whose case names quote swamp at 6 points and stream at 18.
constexpr HexSpec kSwamp{HEX_SWAMP, 0, 0, 0};
constexpr HexSpec kStream{HEX_STREAM, -2, 0, 0};
// River hexes, filled in whole columns by the boat tests.
constexpr HexSpec kRiver{HEX_WATER, -2, 40, 0};

class MoveStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own 16 x 16 harness; the table-driven tests rebuild it per case through
    // TearDown and SetUp.
    battle = std::make_unique<BattleHarness>(kSize, kSize);
    // Breakdowns are off unless a test turns them on; the bogging tests set PREF_BREAK to 1
    // themselves.
    gPref[PREF_BREAK] = 0;
  }
  void TearDown() override { battle.reset(); }

  // Every unit on the map stands on the playable map; the harness's own
  // invariants hold.
  std::string Invariants() const {
    // Starts from the harness's own report, so an empty string means every check passed.
    std::string out = battle->InvariantReport();
    for (int u = 0; u < gUnitCount; ++u) {
      const MapObject& o = gLoc[u];
      // Skips unused records and units parked at (-1, -1), which is where a unit aboard a carrier
      // or boat is kept.
      if (!gUnit[u].inUse || (o.x == -1 && o.y == -1)) continue;
      if (IsOffMap(o.x, o.y))
        out += "unit " + std::to_string(u) + " at " + std::to_string(o.x) + "," +
               std::to_string(o.y) + " off the playable map\n";
    }
    return out;
  }

  // Steps the unit towards the hex until the step says stop (at most 30
  // calls); the number of calls that returned 1.
  int Walk(int unit, int x, int y, int tries = 2) {
    int steps = 0;
    // The cap of 30 calls keeps a unit that steps without ever arriving from looping forever.
    for (int i = 0; i < 30; ++i) {
      // A unit already on the destination takes no step, so Walk returns 0 for it.
      if (gLoc[unit].x == x && gLoc[unit].y == y) break;
      // A 0 from the step ends the walk and is not counted.
      if (!MoveUnitStep(x, y, unit, tries, 1, 1, 0)) break;
      ++steps;
      EXPECT_EQ(Invariants(), "") << "after step " << steps;
    }
    return steps;
  }

  // A barge carrier on the west bank of a river at x = 6, a squad aboard.
  std::pair<int, int> BargeCarrierWithRider() {
    // Column 6 from row 1 to 14 becomes river, so the carrier at (5, 8) stands on the bank just
    // west of it.
    battle->FillHexes(6, 1, 6, 14, kRiver);
    const int carrier = battle->AddUnit(0, kBargeCarrier, 5, 8);
    // The rider is created off the map because it starts aboard.
    const int rider = battle->AddUnit(0, kClassRifles, -1, -1);
    // Both links are set, passenger on the carrier and carriedBy on the rider; the launch tests
    // check that both are cleared together or both kept.
    gUnit[carrier].boatCarried = 1;
    gUnit[carrier].men = 4;
    gUnit[carrier].passenger = static_cast<int16_t>(rider);
    gUnit[rider].carriedBy = static_cast<int16_t>(carrier);
    return {carrier, rider};
  }

  std::unique_ptr<BattleHarness> battle;
};

TEST_F(MoveStepTest, ATankCrossesTheMapAroundTeethAndIsSeenAfterEachStep) {
  const int tank = battle->AddUnit(0, kClassTank, 2, 8);
  // A speed of 60 leaves enough points for the whole crossing with its detours.
  gUnit[tank].speed = 60;
  const int watcher = battle->AddUnit(1, kClassRifles, 8, 13);
  gUnit[watcher].hullBearing = 270;  // looking north at the tank's path
  // The tank starts hidden, so the final check shows that the steps themselves clear the flag once
  // it is seen.
  gLoc[tank].hidden = 1;
  // Teeth on row 8 at x 5 and x 9 block the straight path twice.
  battle->SetDragonsTeeth(5, 8);
  battle->SetDragonsTeeth(9, 8);

  int steps = 0;
  // Stops on arriving at (13, 8), on a refused step, or after 30 calls.
  for (int i = 0; i < 30 && !(gLoc[tank].x == 13 && gLoc[tank].y == 8); ++i) {
    const int fromX = gLoc[tank].x, fromY = gLoc[tank].y;
    if (!MoveUnitStep(13, 8, tank, 2, 1, 1, 0)) break;
    ++steps;
    // Every accepted step, detours included, must move exactly one hex.
    ASSERT_EQ(HexDistance(static_cast<int16_t>(fromX), static_cast<int16_t>(fromY), +gLoc[tank].x,
                          gLoc[tank].y),
              1)
        << "one hex a step";
    EXPECT_EQ(gDragon[gLoc[tank].x][gLoc[tank].y], 0) << "never on dragon's teeth";
    // After each step the watcher's sight entry must agree with the line-of-sight range: 1 when
    // LosRange is below 999, else 0.
    EXPECT_EQ(gLosList[watcher][tank], LosRange(watcher, tank) < 999 ? 1 : 0) << "step " << steps;
    EXPECT_EQ(gLosList[tank][watcher], 1) << "the tank sees the riflemen in the open";
    EXPECT_EQ(Invariants(), "");
  }
  EXPECT_EQ(+gLoc[tank].x, 13);
  EXPECT_EQ(+gLoc[tank].y, 8);
  // hexesMoved must count each accepted step once.
  EXPECT_EQ(+gUnit[tank].hexesMoved, steps);
  // From x 2 to x 13 along one row is 11 steps in a straight line, so more than 11 shows that
  // detours were taken.
  EXPECT_GT(steps, 11) << "two detours around the teeth";
  EXPECT_EQ(+gLoc[tank].hidden, 0) << "seen in the open";
}

TEST_F(MoveStepTest, CostsRefuseOrAdmitTheNextHex) {
  struct Case {
    const char* what;
    HexSpec ahead;      // the hex east of the unit, and its two neighbours beside it
    bool destination;   // the hex east is the destination
    int tries;
    uint8_t movesUsed, hexesMoved;
    bool entersAhead;
    uint8_t expectedResult;
  };
  // A tracked unit with speed 10 at (4, 8) heading east.
  const Case cases[] = {
      {"swamp (6) on the way, tries 1: refused three times, then taken", kSwamp, false, 1, 0, 0, true, 1},
      {"stream (18) on the way: never", kStream, false, 2, 0, 0, false, 0},
      {"stream (18) as the destination, not moved yet: beyond the allowance", kStream, true, 2, 0, 0, true, 1},
      {"swamp (6) as the destination after moving: would overrun", kSwamp, true, 2, 6, 1, false, 0},
      {"swamp (6) as the destination after moving, points left", kSwamp, true, 2, 2, 1, true, 1},
  };
  // Each case rebuilds the fixture, so one case's terrain and points cannot leak into the next.
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const int u = battle->AddUnit(0, kClassTank, 4, 8);
    // The hex ahead and the two that a detour would try (south-east and
    // north-east of the unit).
    for (int d : {DIR_EAST, DIR_SOUTH_EAST, DIR_NORTH_EAST}) {
      int16_t x, y;
      // StepHex gives the hex one step from (4, 8) in direction d, which is then set to the case's
      // ground.
      StepHex(d, 1, 4, 8, &x, &y);
      battle->SetHex(x, y, c.ahead);
    }
    // With speed 10, movesUsed 6 plus a swamp cost of 6 makes 12 and is refused, while 2 plus 6
    // makes 8 and fits. The stream's 18 is over 10, but it is taken when it is the destination and
    // the unit has moved no hexes yet.
    gUnit[u].movesUsed = c.movesUsed;
    gUnit[u].hexesMoved = c.hexesMoved;
    // A destination at (5, 8) makes the hex ahead the destination; (8, 8) leaves it on the way.
    const int destX = c.destination ? 5 : 8;
    EXPECT_EQ(MoveUnitStep(destX, 8, u, c.tries, 1, 1, 0), c.expectedResult) << c.what;
    const bool ahead = gLoc[u].x == 5 && gLoc[u].y == 8;
    EXPECT_EQ(ahead, c.entersAhead) << c.what;
    // A refused step must leave both the position and the points spent unchanged.
    if (!c.entersAhead) {
      EXPECT_EQ(+gLoc[u].x, 4) << c.what;
      EXPECT_EQ(+gUnit[u].movesUsed, c.movesUsed) << c.what;
    }
    EXPECT_EQ(Invariants(), "") << c.what;
  }
}

TEST_F(MoveStepTest, UnitsThatMayNotMove) {
  struct Case {
    const char* what;
    // Puts the record into the state that must stop the move.
    void (*set)(UnitRecord&);
  };
  const Case cases[] = {
      {"pinned foot", [](UnitRecord& u) {
         u.status = STATUS_PINNED;
         u.suppression = 10;
       }},
      {"abandoned", [](UnitRecord& u) { u.status = STATUS_ABANDONED; }},
      {"held by the computer", [](UnitRecord& u) { u.stayThisTurn = 1; }},
      {"no allowance", [](UnitRecord& u) { u.speed = 0; }},
      {"no points left", [](UnitRecord& u) { u.movesUsed = 10; }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    gGameMode = 0;  // the hold counts while the computer plays one side
    const int u = battle->AddUnit(0, kClassRifles, 4, 8);
    c.set(gUnit[u]);
    // Every listed state makes the step return 0 before it moves anything.
    EXPECT_EQ(MoveUnitStep(7, 8, u, 2, 1, 0, 0), 0) << c.what;
    EXPECT_EQ(+gLoc[u].x, 4) << c.what;
  }
}

TEST_F(MoveStepTest, AStepStraightBackIsRefusedUnlessItIsTheDestination) {
  const int u = battle->AddUnit(0, kClassRifles, 6, 8);
  // The last move was east, so a step west would go straight back.
  gUnit[u].lastMoveDir = DIR_EAST;
  gUnit[u].speed = 20;
  // The destination three hexes west would make the straight step a reversal; the step still
  // succeeds but must take another hex.
  ASSERT_EQ(MoveUnitStep(6 - 3, 8, u, 2, 1, 1, 0), 1);
  EXPECT_FALSE(gLoc[u].x == 5 && gLoc[u].y == 8) << "not straight back west";
  // The unit is put back and its heading restored before the second half.
  battle->Place(static_cast<int16_t>(u), 6, 8);
  gUnit[u].lastMoveDir = DIR_EAST;
  // With the destination itself one hex west, going straight back is allowed.
  ASSERT_EQ(MoveUnitStep(5, 8, u, 2, 1, 1, 0), 1);
  EXPECT_EQ(+gLoc[u].x, 5) << "back to the destination";
}

TEST_F(MoveStepTest, BadUnitNumbersChangeNothing) {
  const int u = battle->AddUnit(0, kClassRifles, 4, 8);
  // The record after the last unit: not a unit of the battle.
  UnitRecord& spare = gUnit[u + 1];
  // Marker values on the record after the last unit; they must survive the calls with bad numbers.
  spare.order = ORDER_BOMBARD;
  spare.targetX = 9;
  // Negative numbers, the record just past the units, kMaxUnits and a far larger number must all
  // return 0.
  for (int bad : {-1, u + 1, kMaxUnits, 5000}) EXPECT_EQ(MoveUnitStep(7, 8, bad, 2, 1, 1, 0), 0) << bad;
  EXPECT_EQ(+spare.order, ORDER_BOMBARD);
  EXPECT_EQ(+spare.targetX, 9);
}

TEST_F(MoveStepTest, NoStepLeavesThePlayableMap) {
  struct Case {
    int x, y, destX, destY;
  };
  // Destinations outside the map, from hexes at its edges and corners.
  const Case cases[] = {{1, 8, 0, 8},   {14, 8, 15, 8},  {14, 8, 40, 8}, {8, 1, 8, 0},
                        {8, 14, 8, 15}, {1, 1, -5, -5}, {14, 14, 60, 60}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const int u = battle->AddUnit(0, kClassTank, c.x, c.y);
    // A speed of 100 leaves points to reach the edge, so only the map boundary can stop the walk.
    gUnit[u].speed = 100;
    Walk(u, c.destX, c.destY);
    // Whatever the walk did, the unit must end on the playable map.
    EXPECT_FALSE(IsOffMap(gLoc[u].x, gLoc[u].y)) << c.x << "," << c.y << " -> " << c.destX << "," << c.destY;
  }
}

TEST_F(MoveStepTest, DetoursTurnBothWaysFromEveryHeading) {
  // Teeth on the straight hex in each direction: the unit still steps to one
  // of the two hexes beside it, whichever way it first turns.
  for (int d = 0; d < 6; ++d) {
    // Four seeds per heading, so the random choice of which way to turn first is exercised both
    // ways.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
      TearDown();
      SetUp();
      battle->Seed(seed);
      const int u = battle->AddUnit(0, kClassTank, 8, 8);
      int16_t bx, by, dx, dy;
      // The blocked hex is one step out and the destination three steps out along the same
      // direction.
      StepHex(d, 1, 8, 8, &bx, &by);
      StepHex(d, 3, 8, 8, &dx, &dy);
      battle->SetDragonsTeeth(bx, by);
      ASSERT_EQ(MoveUnitStep(dx, dy, u, 2, 1, 1, 0), 1) << "direction " << d << " seed " << seed;
      int16_t lx, ly, rx, ry;
      // The two hexes beside the straight one lie in directions d + 1 and d - 1, passed through
      // WrapDirection so that d - 1 at d = 0 still names a direction.
      StepHex(WrapDirection(static_cast<int16_t>(d + 1)), 1, 8, 8, &rx, &ry);
      StepHex(WrapDirection(static_cast<int16_t>(d - 1)), 1, 8, 8, &lx, &ly);
      const bool beside = (gLoc[u].x == rx && gLoc[u].y == ry) || (gLoc[u].x == lx && gLoc[u].y == ly);
      EXPECT_TRUE(beside) << "direction " << d << " seed " << seed;
    }
  }
}

TEST_F(MoveStepTest, ATruckBogsDownInMudWithAFixedSeed) {
  // Breakdowns are on, which makes bogging possible.
  gPref[PREF_BREAK] = 1;
  const int truck = battle->AddUnit(0, kClassTruck, 4, 8);
  battle->SetHex(5, 8, HexSpec{HEX_MUD, 0, 0, 0});
  // This test relies on seed 7 making the roll bog the truck on its first step into mud.
  battle->Seed(7);
  gUnit[truck].speed = 20;
  ASSERT_EQ(MoveUnitStep(5, 8, truck, 2, 1, 1, 0), 1);
  EXPECT_EQ(+gLoc[truck].x, 5);
  // A speed of 0 is how a bogged vehicle is marked, and the points spent are reset to 0.
  EXPECT_EQ(+gUnit[truck].speed, 0) << "stuck";
  EXPECT_EQ(+gUnit[truck].movesUsed, 0);
  EXPECT_TRUE(battle->MessagesContain(">>> Stuck in the mud <<<"));
  // With speed 0, the next step refuses at once.
  EXPECT_EQ(MoveUnitStep(6, 8, truck, 2, 1, 1, 0), 0) << "the next call stops at once";
}

TEST_F(MoveStepTest, EachGroundNamesHowTheVehicleIsStuck) {
  struct Case {
    HexSpec ground;
    const char* message;
  };
  const Case cases[] = {
      {HexSpec{HEX_SWAMP | HEX_MUD, 0, 0, 0}, ">>> Stuck in swamp <<<"},
      {HexSpec{HEX_MUD, 0, 0, 0}, ">>> Stuck in the mud <<<"},
      {HexSpec{HEX_TRENCH, 0, 0, 0}, ">>> Stuck in ditch <<<"},
      {HexSpec{HEX_SNOWDRIFTS, 0, 0, 0}, ">>> Stuck in snowdrift <<<"},
      {HexSpec{HEX_HEDGEROW, 0, 0, 0}, ">>> Stuck in hedgerow <<<"},
      {HexSpec{HEX_VOLCANIC_SAND, 0, 0, 0}, ">>> Stuck in volcanic sand <<<"},
      {HexSpec{0, 0, 235, 0}, ">>> Stuck in Paddy Field <<<"},
      {HexSpec{HEX_ROUGH | HEX_SLOPE, 0, 0, 0}, ">>> Disabled on rough slope <<<"},
  };
  for (const Case& c : cases) {
    bool bogged = false;
    // Tries seeds 1 to 30 on a fresh fixture each time, stopping at the first that bogs the truck.
    for (uint32_t seed = 1; seed <= 30 && !bogged; ++seed) {
      TearDown();
      SetUp();
      gPref[PREF_BREAK] = 1;
      battle->Seed(seed);
      const int truck = battle->AddUnit(0, kClassTruck, 4, 8);
      gUnit[truck].speed = 120;
      gUnit[truck].size = 6;
      gUnit[truck].experience = 0;
      gUnit[truck].hexesMoved = 5;  // a rough slope needs 3
      battle->SetHex(5, 8, c.ground);
      ASSERT_EQ(MoveUnitStep(5, 8, truck, 2, 1, 1, 0), 1) << c.message;
      // Bogging is detected by the speed dropping to 0.
      bogged = gUnit[truck].speed == 0;
      if (bogged) {
        EXPECT_TRUE(battle->MessagesContain(c.message)) << c.message;
        // The truck is unit 0 in a fresh harness, hence the number in the immobilised line.
        EXPECT_TRUE(battle->MessagesContain("Unit 0 IMMOBILISED ")) << c.message;
      }
    }
    EXPECT_TRUE(bogged) << c.message << ": some seed bogs a heavy truck";
  }
}

TEST_F(MoveStepTest, NoBoggingWithBreakdownsOffOrOnAFrozenStream) {
  struct Case {
    const char* what;
    int breakdowns, season, month;
    HexSpec ground;
  };
  const Case cases[] = {
      {"breakdowns off", 0, 1, 6, HexSpec{HEX_MUD, 0, 0, 0}},
      {"a frozen stream in January", 1, 2, 1, HexSpec{HEX_STREAM, -1, 0, 0}},
      {"a frozen stream in February", 1, 2, 2, HexSpec{HEX_STREAM, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      TearDown();
      SetUp();
      gPref[PREF_BREAK] = static_cast<int16_t>(c.breakdowns);
      // Season 2 with month 1 or 2 is the frozen case; breakdowns are on there, so only the frozen
      // stream can spare the unit.
      gScenario.season = static_cast<uint8_t>(c.season);
      gScenario.month = static_cast<uint8_t>(c.month);
      battle->Seed(seed);
      // The unit is a tank class, whatever the variable's name.
      const int truck = battle->AddUnit(0, kClassTank, 4, 8);
      gUnit[truck].speed = 40;
      battle->SetHex(5, 8, c.ground);
      // The return value is not checked; arrival on (5, 8) and an unchanged speed are what count.
      MoveUnitStep(5, 8, truck, 2, 1, 1, 0);
      EXPECT_EQ(+gLoc[truck].x, 5) << c.what;
      // The speed must stay 40 for every one of the 20 seeds.
      EXPECT_EQ(+gUnit[truck].speed, 40) << c.what << ", seed " << seed;
    }
  }
}

TEST_F(MoveStepTest, ACapturedObjectiveChangesHandsAndShowsItsFlag) {
  // Two objectives share hex (6, 8): number 3 is held by side 1 and number 4 by side 0, the moving
  // unit's side.
  gScenario.objectiveX[3] = 6;
  gScenario.objectiveY[3] = 8;
  gScenario.objectiveOwner[3] = 1;
  gScenario.objectiveX[4] = 6;
  gScenario.objectiveY[4] = 8;
  gScenario.objectiveOwner[4] = 0;
  const int u = battle->AddUnit(0, kClassRifles, 4, 8);
  // The undo record names the mover, so the test can show that a capture clears it.
  gMoveUndo.unit = static_cast<int16_t>(u);
  // From x 4 to x 6 on one row takes exactly two steps.
  EXPECT_EQ(Walk(u, 6, 8), 2);
  EXPECT_EQ(+gScenario.objectiveOwner[3], 0);
  EXPECT_EQ(+gScenario.objectiveOwner[4], 0);
  EXPECT_EQ(+gLoc[LOC_OBJECTIVES + 3].x, 6);
  EXPECT_EQ(+gLoc[LOC_OBJECTIVES + 3].y, 8);
  EXPECT_EQ(+gLoc[LOC_OBJECTIVES + 3].side, 2);
  EXPECT_EQ(+gLoc[LOC_OBJECTIVES + 3].hidden, 0);
  // Objective 4 already belonged to side 0, so its marker stays at x -1.
  EXPECT_EQ(+gLoc[LOC_OBJECTIVES + 4].x, -1) << "its own objective is not redrawn";
  EXPECT_EQ(gMoveUndo.unit, -1) << "a capture cannot be taken back";

  // A retreating unit takes nothing.
  gScenario.objectiveX[5] = 8;
  gScenario.objectiveY[5] = 8;
  gScenario.objectiveOwner[5] = 1;
  // A retreating state is set up, with fresh points, before the walk onto objective 5.
  gUnit[u].status = STATUS_RETREATING;
  gUnit[u].suppression = 25;
  gUnit[u].morale = 60;
  gUnit[u].movesUsed = 0;
  gUnit[u].lastMoveDir = 9;
  Walk(u, 8, 8);
  // Side 1 still holds objective 5 after the retreating unit's walk.
  EXPECT_EQ(+gScenario.objectiveOwner[5], 1);
}

TEST_F(MoveStepTest, ABargeCarrierLaunchesItsBargeAtTheRiver) {
  const auto [carrier, rider] = BargeCarrierWithRider();
  gMoveUndo.unit = static_cast<int16_t>(carrier);

  // The step returns 0 even though the launch happened, since the launch ends the move.
  EXPECT_EQ(MoveUnitStep(8, 8, carrier, 2, 1, 1, 0), 0) << "the launch ends the move";
  // The test expects the new barge in the record right after the rider.
  const int barge = rider + 1;
  ASSERT_TRUE(gUnit[barge].inUse);
  EXPECT_EQ(+gUnit[barge].oobEntry, 247);
  EXPECT_EQ(+gLoc[barge].x, 6);
  EXPECT_EQ(+gLoc[barge].y, 8);
  EXPECT_EQ(+gUnit[barge].movesUsed, 3);
  // The barge's member number is the carrier's plus 50, and it shares the carrier's formation.
  EXPECT_EQ(+gUnit[barge].member, gUnit[carrier].member + 50);
  EXPECT_EQ(+gUnit[barge].formation, +gUnit[carrier].formation);
  EXPECT_EQ(+gUnit[carrier].boatCarried, 0);
  EXPECT_EQ(+gUnit[carrier].passenger, -1);
  EXPECT_EQ(+gUnit[rider].carriedBy, -1) << "its load went ashore";
  EXPECT_EQ(+gLoc[rider].x, 5);
  EXPECT_EQ(+gLoc[carrier].x, 5) << "the carrier stays on the bank";
  EXPECT_EQ(gMoveUndo.unit, -1);
  EXPECT_EQ(Invariants(), "");
}

TEST_F(MoveStepTest, WithTheUnitTableFullTheBargeCarrierKeepsEverything) {
  const auto [carrier, rider] = BargeCarrierWithRider();
  // Adds riflemen until AddUnit fails or side 0 reaches kMaxUnitsPerSide, so that no slot is left
  // for a barge.
  while (battle->AddUnit(0, kClassRifles, -1, -1) >= 0 && RecountUnits(0) < kMaxUnitsPerSide) {
  }
  ASSERT_EQ(AllocUnitSlot(0), -1);
  // The unit count is kept to show that the refused launch creates nothing.
  const int count = gUnitCount;

  EXPECT_EQ(MoveUnitStep(8, 8, carrier, 2, 1, 1, 0), 0);
  // Without a slot, the carrier, its load and both links stay exactly as before.
  EXPECT_EQ(+gUnit[carrier].boatCarried, 1);
  EXPECT_EQ(+gUnit[carrier].passenger, rider);
  EXPECT_EQ(+gUnit[rider].carriedBy, carrier);
  EXPECT_EQ(+gLoc[carrier].x, 5);
  EXPECT_EQ(gUnitCount, count);
  EXPECT_EQ(battle->InvariantReport(), "");
}

TEST_F(MoveStepTest, InfantryTakesABoatAcrossTheRiverAndTheBoatMovesOn) {
  // Columns 6 and 7 are river, so the bank at x 5 and the destination at x 9 lie on opposite
  // sides.
  battle->FillHexes(6, 1, 7, 14, kRiver);
  const int16_t rifle = battle->AddWeapon("Rifle", 1);
  const int16_t mg = battle->AddWeapon("MG", 2);
  const int rifles = battle->AddUnit(0, kClassRifles, 5, 8);
  // The MG goes in slot 0 and the rifle in slot 1, so the boat's pick of the rifle shows it skips
  // the MG.
  battle->GiveWeapon(static_cast<int16_t>(rifles), 0, mg);
  battle->GiveWeapon(static_cast<int16_t>(rifles), 1, rifle);
  gUnit[rifles].boatCarried = 1;

  EXPECT_EQ(MoveUnitStep(9, 8, rifles, 2, 1, 1, 0), 0);
  // The new boat is expected in the record after the rifles.
  const int boat = rifles + 1;
  ASSERT_TRUE(gUnit[boat].inUse);
  EXPECT_EQ(+gUnit[boat].oobEntry, 246);
  EXPECT_EQ(+gUnit[boat].men, 3);
  EXPECT_EQ(+gUnit[boat].weaponSlot[0], rifle) << "the first primary infantry weapon";
  EXPECT_EQ(+gUnit[boat].ammo[0][AMMO_HE], 40);
  EXPECT_EQ(+gLoc[boat].x, 6);
  EXPECT_EQ(+gUnit[rifles].carriedBy, boat) << "aboard";
  // Once aboard, the riflemen are taken off the map to (-1, -1).
  EXPECT_EQ(+gLoc[rifles].x, -1);
  EXPECT_EQ(+gUnit[rifles].boatCarried, 0);
  EXPECT_EQ(Invariants(), "");
}

TEST_F(MoveStepTest, AnAssaultBoatLandsItsLoadOnTheFarBank) {
  // Columns 5 to 7 are river, so the boat at x 7 is one step from the east bank at x 8.
  battle->FillHexes(5, 1, 7, 14, kRiver);
  const int boat = battle->AddUnit(0, battletest::kClassAssaultBoat, 7, 8);
  const int rider = battle->AddUnit(0, kClassRifles, -1, -1);
  gUnit[boat].passenger = static_cast<int16_t>(rider);
  gUnit[rider].carriedBy = static_cast<int16_t>(boat);
  gUnit[boat].swim = 10;
  EXPECT_EQ(MoveUnitStep(8, 8, boat, 2, 1, 1, 0), 0);
  EXPECT_EQ(+gLoc[boat].x, 8) << "beached";
  EXPECT_EQ(+gLoc[rider].x, 8);
  EXPECT_EQ(+gUnit[rider].carriedBy, -1);
  EXPECT_EQ(Invariants(), "");
}

// --- What a vehicle does to the ground ---

TEST_F(MoveStepTest, AVehicleBringsDownABuildingWithoutARoad) {
  // Runs with breakdowns off and on, over three seeds each.
  for (int breakdowns : {0, 1}) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      // The fixture is built twice per case: once to predict the outcome and once to run the step.
      const auto fixture = [&] {
        TearDown();
        SetUp();
        gPref[PREF_BREAK] = static_cast<int16_t>(breakdowns);
        const int unit = battle->AddUnit(0, kClassTank, 4, 8);
        gUnit[unit].speed = 30;
        battle->SetHex(5, 8, HexSpec{HEX_WOODEN_BUILDING, 0, 0, 6});
        // A marker value in gPaved; the check on gRoad shows that the rubble takes this tile.
        gPaved[5][8] = 777;
        return unit;
      };
      // The breakdown roll follows the rubble's own draws.
      int tank = fixture();
      // The entry cost is read while the hex is still a building; the breakdown roll is compared
      // against it.
      const int cost = MoveCost(5, 8, static_cast<int16_t>(tank), 1);
      battle->Seed(seed);
      // DamageHex at 99 makes the same draws the collapse will, so the next RandomBelow gives the
      // breakdown roll the step will see.
      DamageHex(5, 8, 99);
      // The tank is stuck only with breakdowns on and a draw below 20 that falls under the cost.
      const bool stuck = breakdowns && RandomBelow(20) < cost;
      // A fresh fixture with the same seed makes the step repeat exactly the predicted draws.
      tank = fixture();
      battle->Seed(seed);
      ASSERT_EQ(MoveUnitStep(5, 8, tank, 2, 1, 1, 0), 1);
      const std::string what = "breakdowns " + std::to_string(breakdowns) + ", seed " + std::to_string(seed);
      EXPECT_EQ(+gLoc[tank].x, 5) << what;
      EXPECT_EQ(gBlock[5][8].flags & (HEX_WOODEN_BUILDING | HEX_STONE_BUILDING), 0u) << what;
      EXPECT_NE(gBlock[5][8].flags & HEX_ROUGH, 0u) << what;
      EXPECT_EQ(gRoad[5][8], 777) << "the rubble takes the paved tile; " << what;
      EXPECT_EQ(gUnit[tank].speed == 0, stuck) << what;
      if (stuck) {
        // Stuck and free runs print different banners; a stuck tank also gets a wreck marker at x
        // 5 and one point of damage.
        EXPECT_TRUE(battle->MessagesContain(">>>> Structure Collapses <<<<<")) << what;
        EXPECT_EQ(+gLoc[LOC_WRECKS + tank].x, 5) << "the disabled marker; " << what;
        EXPECT_EQ(+gUnit[tank].damage, 1) << what;
      } else {
        EXPECT_TRUE(battle->MessagesContain("**** Structure Collapses ****")) << what;
      }
    }
  }
}

TEST_F(MoveStepTest, AVehicleFlattensWire) {
  struct Case {
    int16_t strength;  // 1000 + strands
    uint32_t seed;
  };
  // Strength 1001 is one strand and 1010 is ten, each tried under several seeds.
  const Case cases[] = {{1001, 1}, {1001, 5}, {1010, 1}, {1010, 2}, {1010, 3}, {1010, 9}};
  int wiresGone = 0, severalStrands = 0;
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const int tank = battle->AddUnit(0, kClassTank, 4, 8);
    gUnit[tank].speed = 40;
    gUnit[tank].loadCost = 30;  // chance 45
    battle->SetWire(5, 8);
    // This mark on the wire's hex holds its strength, which the step reduces strand by strand.
    MapObject& mark = gLoc[LOC_MINE_MARKS + 2];
    mark.x = 5;
    mark.y = 8;
    mark.strength = c.strength;
    battle->Seed(c.seed);
    int strands = 0;
    // Replays the step's draws: a draw below 45 flattens one strand, and each of two further draws
    // below 30 adds one more, giving up to three.
    if (RandomBelow(99) < 45) {
      strands = 1;
      if (RandomBelow(99) < 30) ++strands;
      if (RandomBelow(99) < 30) ++strands;
    }
    battle->Seed(c.seed);
    ASSERT_EQ(MoveUnitStep(5, 8, tank, 2, 1, 1, 0), 1);
    ASSERT_EQ(+gLoc[tank].x, 5);
    const std::string what = std::to_string(c.strength) + ", seed " + std::to_string(c.seed);
    // The wire goes once the strands bring strength down to 1000 or less; 1001 with one strand
    // reaches 1000 and goes, while 1010 with three strands leaves 1007.
    const bool gone = strands > 0 && c.strength - strands <= 1000;
    EXPECT_EQ(gWire[5][8] == 0, gone) << what;
    if (gone) {
      ++wiresGone;
      EXPECT_TRUE(battle->MessagesContain("Unit 0 FLATTENS THE WIRE")) << what;
      EXPECT_EQ(+mark.x, -1) << what;
    } else {
      // Wire that stays keeps its mark, with strength lowered by the strands flattened.
      EXPECT_EQ(+mark.strength, c.strength - strands) << what;
      if (strands == 1) {
        EXPECT_TRUE(battle->MessagesContain("Unit 0 FLATTENS 1 STRAND OF WIRE")) << what;
      } else if (strands > 1) {
        EXPECT_TRUE(battle->MessagesContain("Unit 0 FLATTENS " + std::to_string(strands) + " STRAND OF WIRE"))
            << what;
        ++severalStrands;
      }
    }
    // Flattening wire clears the undo record whatever happens to the wire.
    EXPECT_EQ(gMoveUndo.unit, -1);
  }
  // These guard that the seed table still covers both outcomes.
  EXPECT_GT(wiresGone, 0) << "the seeds cover wire that goes";
  EXPECT_GT(severalStrands, 0) << "the seeds cover more than one strand";
}

TEST_F(MoveStepTest, FastVehiclesRaiseDustOnDryGround) {
  struct Case {
    const char* what;
    uint8_t ground, month, visibility, movedBefore;
    bool road;
    uint8_t dust;
  };
  const Case cases[] = {
      {"desert", 0, 6, 70, 3, false, 24},
      {"desert road", 0, 6, 70, 3, true, 34},
      {"desert, slow so far", 0, 6, 70, 2, false, 0},
      {"desert in haze", 0, 6, 60, 3, false, 0},
      {"temperate summer", 2, 7, 72, 3, false, 20},
      {"temperate spring road", 2, 4, 85, 3, true, 16},
      {"temperate spring off the road", 2, 4, 85, 3, false, 0},
      {"temperate winter", 2, 1, 90, 3, true, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    gScenario.groundType = c.ground;
    gScenario.month = c.month;
    gScenario.visibility = c.visibility;
    const int truck = battle->AddUnit(0, kClassTruck, 4, 8);
    gUnit[truck].speed = 40;
    // hexesMoved of 3 before the step raises dust where 2 does not, as the desert cases show.
    gUnit[truck].hexesMoved = c.movedBefore;
    // The road goes on the starting hex, the one the dust is left on.
    if (c.road) battle->AddFlags(4, 8, HEX_ROAD);
    ASSERT_EQ(MoveUnitStep(5, 8, truck, 2, 1, 1, 0), 1) << c.what;
    // Dust is held in the smoke field of the hex left behind: for example 24 in desert, 34 on a
    // desert road, and none at visibility 60.
    EXPECT_EQ(+gBlock[4][8].smoke, c.dust) << c.what;
  }
}

// --- Turrets ---

TEST_F(MoveStepTest, AimTurretTakesEveryUnitAsATargetAndNoHexOrder) {
  struct Case {
    const char* what;
    int order;
    bool atTarget;
  };
  const Case cases[] = {
      {"unit 0", 0, true},
      {"the last unit", 2, true},
      {"an order of 1000 is no unit", 1000, false},
      {"a bombardment", ORDER_BOMBARD, false},
      {"no order", ORDER_NONE, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    gGameMode = 0;
    // Added in this order, the units are numbers 0, 1 and 2, so an order of 0 or 2 names an enemy
    // tank.
    const int enemy0 = battle->AddUnit(1, kClassTank, 8, 4);
    const int tank = battle->AddUnit(0, kClassTank, 8, 8);
    const int enemy2 = battle->AddUnit(1, kClassTank, 8, 12);
    (void)enemy0;
    (void)enemy2;
    gLoc[tank].turretIcon = 5;
    gLoc[tank].facing = DIR_EAST;
    // The stabiliser is set for every case, so only the order decides where the turret points.
    gUnit[tank].stabiliser = 1;
    gUnit[tank].order = static_cast<int16_t>(c.order);
    AimTurret(tank, tank);
    if (c.atTarget) {
      // The order is used directly as a unit number to find the target's hex.
      const MapObject& t = gLoc[c.order];
      EXPECT_EQ(+gUnit[tank].turretBearing, HexBearing(+gLoc[tank].x, +gLoc[tank].y, +t.x, +t.y)) << c.what;
    } else {
      // Without a unit order, the turret is brought to the hull's own facing, east.
      EXPECT_EQ(+gLoc[tank].turretFacing, DIR_EAST) << c.what;
      EXPECT_EQ(+gUnit[tank].turretBearing, DirectionBearing(DIR_EAST)) << c.what;
    }
  }
}

TEST_F(MoveStepTest, OnlyComputerTurretsAreAimed) {
  gGameMode = 2;  // two people
  const int tank = battle->AddUnit(0, kClassTank, 8, 8);
  gLoc[tank].turretIcon = 5;
  // The hull faces west and the turret east; with two people the turret keeps its east facing.
  gLoc[tank].facing = DIR_WEST;
  gLoc[tank].turretFacing = DIR_EAST;
  AimTurret(tank, tank);
  EXPECT_EQ(+gLoc[tank].turretFacing, DIR_EAST);
}

}  // namespace
