// The computer's movement decision for one unit: the gates that keep a unit
// still, holding and engineer behaviour, crews, formation routes laid and
// walked, the goals of helicopters and boats on a narrow map, and how the
// path is turned into a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/move_decision.h"
#include "ai/path_finder.h"
#include "ai/way_points.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "battle/weapon_choice.h"
#include "tests/support/battle_harness.h"
#include "world/battle_state.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/opfire_table.h"
#include "world/random.h"
#include "world/scenario.h"

namespace battletest {
namespace {

constexpr uint8_t kMachinegun = 4;
constexpr uint8_t kEngineer = 20;
constexpr uint8_t kHeadquarters = 55;
constexpr uint8_t kScout = 58;
constexpr uint8_t kCrewClass = 54;

// Open water a boat sails on and a tank cannot enter.
const HexSpec kDeepWater{HEX_WATER, -3, 40, 0};

struct Hex {
  int x;
  int y;
};

Hex At(int16_t unit) { return {gLoc[unit].x, gLoc[unit].y}; }

int Distance(Hex a, Hex b) {
  return HexDistance(static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(b.x),
                     static_cast<int16_t>(b.y));
}

class MoveDecisionTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Prepare();
  }
  // Side 0 at home on the west edge, side 1 on the east, both attacking in
  // turn 10 of 20; no objectives, no way-points, the computer plays both.
  void Prepare() {
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveValue[i] = 0;
      gScenario.objectiveOwner[i] = 2;
    }
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.mission[0] = gScenario.mission[1] = 0;
    gScenario.turn = 10;
    gScenario.gameLength = 20;
    gWideRiver = 0;
    gBeach = 0;
    gGameMode = 3;
    gCurrentSide = 0;
    std::memset(gWay, 0xff, sizeof gWay);  // every way-point -1
  }
  // A fresh 40 x 24 map with side 0's tank at (4, 12), far from the east.
  int16_t TankWestOnAWideMap() {
    battle->Reset(40, 24);
    Prepare();
    return battle->AddUnit(0, kClassTank, 4, 12);
  }
  void SetObjective(int i, int x, int y, int owner = 1) {
    gScenario.objectiveX[i] = static_cast<uint8_t>(x);
    gScenario.objectiveY[i] = static_cast<uint8_t>(y);
    gScenario.objectiveValue[i] = 50;
    gScenario.objectiveOwner[i] = static_cast<uint8_t>(owner);
  }
  // Deep water on the six hexes around (x, y): no path reaches it.
  void RingWithDeepWater(int x, int y) {
    for (int dir = 0; dir < 6; ++dir) {
      int16_t nx = 0, ny = 0;
      StepHex(dir, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
      battle->SetHex(nx, ny, kDeepWater);
    }
  }
  // Deep water on each of the three steps a straight move from (x, y) in
  // direction `dir` tries: the way round starts behind the unit.
  void BlockStraightSteps(int x, int y, int dir) {
    for (const int turn : {-1, 0, 1}) {
      int16_t nx = 0, ny = 0;
      StepHex(WrapDirection(static_cast<int16_t>(dir + turn)), 1, static_cast<int16_t>(x),
              static_cast<int16_t>(y), &nx, &ny);
      battle->SetHex(nx, ny, kDeepWater);
    }
  }
  // The unit's hex after each of `decisions` decisions, each from a fresh
  // turn's movement points; every one of them is to move it.
  std::vector<Hex> DecideAgainAndAgain(int16_t unit, int decisions) {
    std::vector<Hex> hexes;
    Hex last = At(unit);
    for (int decision = 0; decision < decisions; ++decision) {
      battle->Unit(unit).movesUsed = 0;
      battle->Unit(unit).hexesMoved = 0;
      battle->Unit(unit).lastMoveDir = 9;
      EXPECT_EQ(UnitMoveDecision(unit), 1) << "decision " << decision;
      EXPECT_TRUE(At(unit).x != last.x || At(unit).y != last.y) << "decision " << decision;
      last = At(unit);
      hexes.push_back(last);
    }
    return hexes;
  }
  // A fresh turn's movement points for the unit, no hold.
  void StartTurn(int16_t unit) {
    UnitRecord& r = battle->Unit(unit);
    r.movesUsed = 0;
    r.hexesMoved = 0;
    r.lastMoveDir = 9;
    r.stayThisTurn = 0;
  }
  // The unit's hex at the end of each of `turns` turns, each from a fresh
  // turn's movement points, the decision repeated while the unit steps.
  std::vector<Hex> PlayTurns(int16_t unit, int turns) {
    std::vector<Hex> hexes;
    for (int turn = 0; turn < turns; ++turn) {
      StartTurn(unit);
      for (int decision = 0; decision < 30 && UnitMoveDecision(unit); ++decision) {
      }
      hexes.push_back(At(unit));
    }
    return hexes;
  }
  // How often out of `trials` the unit decides to stay, each trial from
  // the same saved units and its own seed.
  int CountStays(int16_t unit, int trials) {
    battle->SaveUnits();
    // A step spots what it passes; each trial starts from the same sight.
    uint8_t seen[kMaxUnits];
    std::memcpy(seen, gLosList[unit], sizeof seen);
    int stays = 0;
    for (int i = 0; i < trials; ++i) {
      battle->RestoreUnits();
      std::memcpy(gLosList[unit], seen, sizeof seen);
      battle->Seed(1000 + i);
      UnitMoveDecision(unit);
      stays += battle->Unit(unit).stayThisTurn;
    }
    battle->RestoreUnits();
    return stays;
  }
};

// --- Gates -----------------------------------------------------------------

TEST_F(MoveDecisionTest, GatesKeepTheUnitWhereItIs) {
  struct Case {
    const char* name;
    uint8_t speed;
    uint8_t swim;
    int16_t order;
  };
  const Case cases[] = {
      {"cannot move and cannot swim", 0, 0, ORDER_NONE},
      {"cannot move on dry land", 0, 5, ORDER_NONE},
      {"fire mission", 10, 0, ORDER_BOMBARD},
      {"cluster mission", 10, 0, ORDER_CLUSTER_MISSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Prepare();
    const int16_t u = battle->AddUnit(0, kClassTank, 5, 12);
    battle->Unit(u).speed = c.speed;
    battle->Unit(u).swim = c.swim;
    battle->Unit(u).order = c.order;
    EXPECT_EQ(UnitMoveDecision(u), 0);
    EXPECT_EQ(At(u).x, 5);
    EXPECT_EQ(At(u).y, 12);
    EXPECT_EQ(ByValue(battle->Unit(u).order), c.order);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(MoveDecisionTest, TargetOfOwnSideIsDroppedAndTheUnitGoesOn) {
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 12);
  const int16_t friendUnit = battle->AddUnit(0, kClassTank, 5, 18);
  battle->Unit(u).order = friendUnit;
  EXPECT_EQ(UnitMoveDecision(u), 1);
  EXPECT_EQ(ByValue(battle->Unit(u).order), ORDER_NONE);
  EXPECT_EQ(At(u).x, 6);  // towards the far side
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(MoveDecisionTest, ExpiredAiGoalIsCleared) {
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 12);
  battle->Unit(u).aiGoalX = 9;
  battle->Unit(u).aiGoalY = 9;
  battle->Unit(u).aiGoalTurn = 10;  // the current turn
  UnitMoveDecision(u);
  EXPECT_EQ(ByValue(battle->Unit(u).aiGoalX), 0);
  EXPECT_EQ(ByValue(battle->Unit(u).aiGoalTurn), 0);
}

// --- Holding ---------------------------------------------------------------

TEST_F(MoveDecisionTest, MachinegunHoldsUntilLateInTheBattleThenByEvenChance) {
  const int16_t mg = battle->AddUnit(0, kMachinegun, 5, 12);
  battle->AddUnit(1, kClassRifles, 10, 12);  // in sight, 5 hexes away
  gScenario.turn = 16;                       // 0.8 of 20: still holding
  EXPECT_EQ(CountStays(mg, 40), 40);
  gScenario.turn = 17;
  const int stays = CountStays(mg, 300);
  EXPECT_GT(stays, 120);  // 51 % expected
  EXPECT_LT(stays, 185);
}

TEST_F(MoveDecisionTest, ScoutHoldsWhenItSpotsAnEnemyElseMostlyWhenOneIsAdjacent) {
  const int16_t scout = battle->AddUnit(0, kScout, 5, 12);
  const int16_t enemy = battle->AddUnit(1, kClassRifles, 9, 12);
  gLosList[scout][enemy] = 1;
  EXPECT_EQ(CountStays(scout, 40), 40);

  gLosList[scout][enemy] = 0;
  battle->Place(enemy, 6, 12);
  const int stays = CountStays(scout, 300);
  // 79 % from the scout rule alone; the rule for units of little fire adds
  // to it when the scout has no weapon, so only a floor is sure.
  EXPECT_GT(stays, 210);

  battle->Place(enemy, 9, 12);  // 4 hexes, unseen in the spotting table
  gLosList[scout][enemy] = 0;
  EXPECT_EQ(CountStays(scout, 40), 0);
}

// --- Engineers -------------------------------------------------------------

TEST_F(MoveDecisionTest, EngineerOnAnObstacleStays) {
  const int16_t e = battle->AddUnit(0, kEngineer, 8, 12);
  battle->SetWire(8, 12);
  EXPECT_EQ(UnitMoveDecision(e), 0);
  EXPECT_EQ(ByValue(battle->Unit(e).stayThisTurn), 1);
  EXPECT_EQ(At(e).x, 8);
}

TEST_F(MoveDecisionTest, EngineerBesideDetectedMinefieldTurnsToItAndMostlyStays) {
  const int16_t e = battle->AddUnit(0, kEngineer, 8, 12);
  int16_t mx = 0;
  int16_t my = 0;
  StepHex(DIR_SOUTH_WEST, 1, 8, 12, &mx, &my);
  battle->SetMines(mx, my, 5, true);
  gLoc[e].facing = DIR_EAST;

  battle->SaveUnits();
  int stays = 0;
  const int trials = 300;
  for (int i = 0; i < trials; ++i) {
    battle->RestoreUnits();
    battle->Seed(2000 + i);
    const uint8_t moved = UnitMoveDecision(e);
    if (battle->Unit(e).stayThisTurn) {
      ++stays;
      EXPECT_EQ(moved, 0);
      EXPECT_EQ(At(e).x, 8);
      EXPECT_EQ(ByValue(gLoc[e].facing), DIR_SOUTH_WEST);
      EXPECT_EQ(ByValue(battle->Unit(e).hullBearing), HexBearing(8, 12, mx, my));
      EXPECT_EQ(ByValue(battle->Unit(e).turretBearing), HexBearing(8, 12, mx, my));
    }
  }
  EXPECT_GT(stays, 255);  // 91 % of 300 expected
  EXPECT_LT(stays, 292);

  // A minefield nobody has found is not seen.
  battle->RestoreUnits();
  battle->SetMines(mx, my, 5, false);
  gLoc[e].facing = DIR_EAST;
  UnitMoveDecision(e);
  EXPECT_EQ(ByValue(battle->Unit(e).stayThisTurn), 0);
}

// --- Hidden headquarters ---------------------------------------------------

TEST_F(MoveDecisionTest, HiddenHeadquartersNearTheEnemyStays) {
  const int16_t hq = battle->AddUnit(0, kHeadquarters, 5, 12);
  battle->AddUnit(1, kClassRifles, 20, 12);  // 15 hexes
  gLoc[hq].hidden = 1;
  EXPECT_EQ(UnitMoveDecision(hq), 0);
  EXPECT_EQ(ByValue(battle->Unit(hq).stayThisTurn), 1);
}

// --- Close fire ------------------------------------------------------------

TEST_F(MoveDecisionTest, AfterCloseFireOnlyABeatenNearestTargetIsClosedOn) {
  // Infantry fires at infantry two hexes off, then closes in only when the
  // target cannot fire back in good order and is the nearest enemy it sees.
  struct Case {
    const char* name;
    bool targetArmed;
    uint8_t targetSuppression;
    bool nearerEnemySeen;
    bool goesOn;
  };
  const Case cases[] = {
      {"unarmed nearest target", false, 0, false, true},
      {"armed target in good order", true, 0, false, false},
      {"armed but shaken target", true, 12, false, true},
      {"a nearer enemy is in sight", false, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Prepare();
    gScenario.turn = 15;  // late enough that no random hold applies
    const int16_t rifle = battle->AddWeapon("Rifle", 1);
    // A weapon that fires but never harms, so the target's state after the
    // fire is the state the case sets.
    battle->Weapon(rifle).range = 10;
    const int16_t u = battle->AddUnit(0, kClassRifles, 8, 12);
    battle->GiveWeapon(u, 0, rifle);
    battle->Unit(u).rateOfFire = 8;
    battle->Unit(u).speed = 20;
    const int16_t t = battle->AddUnit(1, kClassRifles, 10, 12);
    if (c.targetArmed) {
      // Its fire reaches only the next hex: it cannot answer u from two.
      const int16_t pistol = battle->AddWeapon("Pistol", 1);
      battle->Weapon(pistol).range = 1;
      battle->GiveWeapon(t, 0, pistol);
      battle->Unit(t).rateOfFire = 8;
    }
    battle->Unit(t).suppression = c.targetSuppression;
    battle->Unit(t).status =
        static_cast<uint8_t>(ExpectedStatus(battle->Unit(t).morale, c.targetSuppression));
    battle->Unit(t).men = 200;  // survives the fire whatever it rolls
    gLosList[u][t] = 1;
    if (c.nearerEnemySeen) {
      // Next to u, behind it.
      const int16_t near = battle->AddUnit(1, kClassRifles, 7, 12);
      battle->Unit(near).men = 200;
      gLosList[u][near] = 1;
    }
    battle->Unit(u).order = t;
    ASSERT_GE(ShotsAvailable(u, 0, 0), 2);
    ASSERT_EQ(ShotsAvailable(t, 0, 0) > 0, c.targetArmed);
    const uint8_t moved = UnitMoveDecision(u);
    EXPECT_EQ(moved != 0, c.goesOn);
    if (!c.goesOn) {
      EXPECT_EQ(At(u).x, 8);
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A vehicle weighs its shot at an enemy tank by the armour of the face that
// tank turns to it: its hull rear when it looks away.
TEST_F(MoveDecisionTest, ATankFiresAtAnotherWhoseRearItCanPierce) {
  struct Case {
    const char* name;
    uint8_t rear, side;
    bool fires;
  };
  const Case cases[] = {
      {"thin rear, thick sides", 0, 200, true},
      {"thick rear, thin sides", 200, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Prepare();
    gScenario.turn = 15;
    const int16_t gun = battle->AddWeapon("Gun", 6);
    battle->Weapon(gun).range = 20;
    battle->Weapon(gun).warhead = 3;
    battle->Weapon(gun).penetration[AMMO_AP] = 20;
    const int16_t u = battle->AddUnit(0, kClassTank, 8, 12);
    battle->GiveWeapon(u, 0, gun, 20, 20);
    battle->Unit(u).rateOfFire = 8;
    // Six hexes east of u and facing further east: its rear looks at u.
    const int16_t t = battle->AddUnit(1, kClassTank, 14, 12);
    gLoc[t].facing = 0;
    for (int face = 0; face < 9; ++face) battle->Unit(t).armour[face][AMMO_AP] = 200;
    battle->Unit(t).armour[1][AMMO_AP] = c.side;
    battle->Unit(t).armour[2][AMMO_AP] = c.side;
    battle->Unit(t).armour[3][AMMO_AP] = c.rear;
    gLosList[u][t] = 1;
    battle->Unit(u).order = t;
    int fired = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      battle->Seed(seed);
      battle->Unit(u).stayThisTurn = 0;
      battle->Unit(u).shotsFired = 0;
      battle->Unit(u).order = t;
      UnitMoveDecision(u);
      fired += battle->Unit(u).shotsFired > 0;
    }
    if (c.fires)
      EXPECT_EQ(fired, 10);
    else
      EXPECT_EQ(fired, 0);
  }
}

// An attack helicopter with no AI goal hex and no objective to make for
// flies at its target; without a target, towards the far side.
TEST_F(MoveDecisionTest, AnAttackHelicopterWithoutAGoalFliesAtItsTarget) {
  for (const bool target : {true, false}) {
    SCOPED_TRACE(target ? "with a target" : "without a target");
    Fresh();
    Prepare();
    // Side 1 is at home in the east; its far side is the west.
    const int16_t helicopter = battle->AddUnit(1, 203, 8, 10);
    battle->Unit(helicopter).speed = 40;
    const int16_t enemy = battle->AddUnit(0, kClassTank, 20, 10);
    gLosList[helicopter][enemy] = 1;
    if (target) battle->Unit(helicopter).order = enemy;
    EXPECT_EQ(UnitMoveDecision(helicopter), 1);
    EXPECT_EQ(ByValue(battle->Unit(helicopter).aiGoalX), 0);
    if (target)
      EXPECT_GT(At(helicopter).x, 8);
    else
      EXPECT_LT(At(helicopter).x, 8);
  }
}

// --- Crews -----------------------------------------------------------------

TEST_F(MoveDecisionTest, CrewWalksBackToItsAbandonedVehicleOnly) {
  struct Case {
    const char* name;
    int vehicle;  // 0: a vehicle record added by the test, else this number
    uint8_t vehicleStatus;
    bool walks;
  };
  const Case cases[] = {
      {"abandoned vehicle", 0, STATUS_ABANDONED, true},
      {"vehicle destroyed", 0, STATUS_DESTROYED, false},
      {"no vehicle", -1, 0, false},
      {"vehicle number outside the table", 30000, 0, false},
      {"vehicle number of no unit", 900, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Prepare();
    const int16_t crewUnit = battle->AddUnit(0, kCrewClass, 5, 12);
    int16_t vehicle = static_cast<int16_t>(c.vehicle);
    if (c.vehicle == 0) {
      vehicle = battle->AddUnit(0, kClassTank, 5, 18);
      battle->Unit(vehicle).status = c.vehicleStatus;
      battle->Unit(vehicle).men = 0;
    }
    battle->Unit(crewUnit).oobEntry = 249;
    battle->Unit(crewUnit).crewVehicle = vehicle;
    const Hex before = At(crewUnit);
    const uint8_t moved = UnitMoveDecision(crewUnit);
    if (c.walks) {
      EXPECT_EQ(moved, 1);
      EXPECT_EQ(Distance(At(crewUnit), {5, 18}), 5);
      EXPECT_EQ(ByValue(battle->Unit(crewUnit).suppression), 0);
    } else {
      EXPECT_EQ(moved, 0);
      EXPECT_EQ(At(crewUnit).x, before.x);
      EXPECT_EQ(At(crewUnit).y, before.y);
      EXPECT_GT(ByValue(battle->Unit(crewUnit).suppression), 0);
    }
  }
}

// --- Way-points ------------------------------------------------------------

TEST_F(MoveDecisionTest, UnitWalksItsFormationRouteSeveralSteps) {
  for (const int turn : {10, 11}) {  // odd turns take long strides
    SCOPED_TRACE(turn);
    Fresh();
    Prepare();
    const int16_t f = battle->AddFormation(0);
    const int16_t u = battle->AddUnit(0, kClassTank, 3, 12, f);
    battle->Unit(u).speed = 30;
    gWay[f][0][0] = 18;
    gWay[f][0][1] = 12;
    gOpFireFilter[u].on = 1;
    gScenario.turn = static_cast<uint8_t>(turn);
    EXPECT_EQ(UnitMoveDecision(u), 1);
    EXPECT_GT(At(u).x, 4);  // more than one step in one decision
    EXPECT_EQ(At(u).y, 12);
    EXPECT_EQ(ByValue(gOpFireFilter[u].on), 0);  // a unit on the move drops its reaction-fire filter
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(MoveDecisionTest, UnitNearItsWayPointTurnsToTheNextAndDropsIt) {
  const int16_t f = battle->AddFormation(0);
  const int16_t u = battle->AddUnit(0, kClassTank, 14, 12, f);
  gWay[f][0][0] = 16;
  gWay[f][0][1] = 12;
  gWay[f][1][0] = 16;
  gWay[f][1][1] = 20;
  // Only the routes of formations the computer plays in the side's turn
  // are advanced.
  gCurrentSide = 0;
  gFormCon[f] = 1;
  EXPECT_EQ(UnitMoveDecision(u), 0);
  EXPECT_EQ(At(u).x, 14);
  EXPECT_EQ(ByValue(gLoc[u].facing), HexDirection(14, 12, 16, 20));
  EXPECT_EQ(ByValue(gWay[f][0][0]), 16);
  EXPECT_EQ(ByValue(gWay[f][0][1]), 20);
  EXPECT_EQ(ByValue(gWay[f][1][0]), -1);
}

// A tank of the formation knocked out 23 hexes back, or a helicopter of it
// crashed (its record off the map at -1,-1), does not hold the way-point:
// the tank at it turns to the next one and drives there on its next
// decision, with no enemy anywhere near.
TEST_F(MoveDecisionTest, AFormationDoesNotWaitAtItsWayPointForALostMember) {
  const struct {
    const char* what;
    uint8_t unitClass;
    Hex at;
  } cases[] = {
      {"a tank knocked out 23 hexes back", kClassTank, {7, 12}},
      {"a helicopter crashed off the map", kClassHelicopter, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset(60, 30);
    Prepare();
    gCurrentSide = 0;
    const int16_t f = battle->AddFormation(0);
    gFormCon[f] = 1;
    const int16_t u = battle->AddUnit(0, kClassTank, 28, 12, f);
    battle->Unit(u).speed = 30;
    const int16_t lost = battle->AddUnit(0, c.unitClass, 7, 12, f);
    UnitRecord& l = battle->Unit(lost);
    l.speed = 30;
    l.menLost = l.men;
    l.men = 0;
    l.status = STATUS_DESTROYED;
    gLoc[lost].x = static_cast<int16_t>(c.at.x);
    gLoc[lost].y = static_cast<int16_t>(c.at.y);
    gWay[f][0][0] = 30;
    gWay[f][0][1] = 12;
    gWay[f][1][0] = 50;
    gWay[f][1][1] = 12;
    EXPECT_EQ(UnitMoveDecision(u), 0) << "at the way-point: it turns to the next";
    EXPECT_EQ(ByValue(gWay[f][0][0]), 50) << "the way-point is dropped";
    battle->Unit(u).movesUsed = 0;
    battle->Unit(u).hexesMoved = 0;
    EXPECT_EQ(UnitMoveDecision(u), 1);
    EXPECT_GT(At(u).x, 28);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// No way to the formation's way-point may be found: it lies too far for the
// search (an attack helicopter 92 hexes off on a large map), or out in
// water (a tank). The unit then steps straight at it, and where that step
// is blocked too it makes for a nearer hex on the way, instead of standing
// where it is turn after turn.
TEST_F(MoveDecisionTest, AUnitThatFindsNoWayToItsWayPointStillMakesForIt) {
  constexpr uint8_t kAttackHelicopter = 203;
  const struct {
    const char* what;
    uint8_t unitClass;
    bool largeMap;  // 160 x 200, else 40 x 24
    Hex from, wayPoint;
    bool ringed;        // the way-point stands in deep water
    bool blockedAhead;  // deep water on the straight steps too
  } cases[] = {
      {"a helicopter 92 hexes off", kAttackHelicopter, true, {1, 104}, {93, 114}, false, false},
      {"a tank whose way-point stands in water", kClassTank, false, {3, 12}, {18, 12}, true, false},
      {"the same tank, blocked ahead", kClassTank, false, {3, 12}, {18, 12}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.largeMap)
      battle->Reset(160, 200);
    else
      battle->Reset(40, 24);
    Prepare();
    const int16_t f = battle->AddFormation(0);
    const int16_t u = battle->AddUnit(0, c.unitClass, c.from.x, c.from.y, f);
    battle->Unit(u).speed = 30;
    gWay[f][0][0] = static_cast<int16_t>(c.wayPoint.x);
    gWay[f][0][1] = static_cast<int16_t>(c.wayPoint.y);
    if (c.ringed) {
      battle->SetHex(c.wayPoint.x, c.wayPoint.y, kDeepWater);
      RingWithDeepWater(c.wayPoint.x, c.wayPoint.y);
    }
    if (c.blockedAhead)
      BlockStraightSteps(c.from.x, c.from.y,
                         HexDirection(c.from.x, c.from.y, c.wayPoint.x, c.wayPoint.y));
    ASSERT_EQ(FindPath(u, kPathBudget, c.from.x, c.from.y, c.wayPoint.x, c.wayPoint.y), -1);

    DecideAgainAndAgain(u, 5);
    EXPECT_LT(Distance(At(u), c.wayPoint), Distance(c.from, c.wayPoint))
        << "it got on towards the way-point";
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// Where every hex on the way to the way-point lies in water, there is no
// nearer hex to make for: the decision ends with the unit where it stands,
// whichever way the way-point lies and on whichever row the unit stands.
TEST_F(MoveDecisionTest, AUnitWithNoNearerHexToMakeForEndsItsDecision) {
  for (const int row : {11, 12}) {
    for (const int dx : {-8, 8}) {
      for (const int dy : {-6, 6}) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", way-point " << dx << "," << dy);
        battle->Reset(40, 24);
        Prepare();
        const Hex from{20, row};
        const Hex wayPoint{from.x + dx, from.y + dy};
        const int16_t f = battle->AddFormation(0);
        const int16_t u = battle->AddUnit(0, kClassTank, from.x, from.y, f);
        battle->Unit(u).speed = 30;
        gWay[f][0][0] = static_cast<int16_t>(wayPoint.x);
        gWay[f][0][1] = static_cast<int16_t>(wayPoint.y);
        // Deep water over the box between the unit and the way-point, and
        // on the straight steps; the hexes behind the unit stay dry.
        for (int x = std::min(from.x, wayPoint.x); x <= std::max(from.x, wayPoint.x); ++x)
          for (int y = std::min(from.y, wayPoint.y); y <= std::max(from.y, wayPoint.y); ++y)
            if (x != from.x || y != from.y) battle->SetHex(x, y, kDeepWater);
        BlockStraightSteps(from.x, from.y, HexDirection(from.x, from.y, wayPoint.x, wayPoint.y));
        ASSERT_EQ(FindPath(u, kPathBudget, from.x, from.y, wayPoint.x, wayPoint.y), -1);

        EXPECT_EQ(UnitMoveDecision(u), 0);
        EXPECT_EQ(At(u).x, from.x);
        EXPECT_EQ(At(u).y, from.y);
        EXPECT_BATTLE_INVARIANTS(*battle);
      }
    }
  }
}

// --- Headquarters laying the route ------------------------------------------

class HeadquartersRouteTest : public MoveDecisionTest {
 protected:
  // An HQ in row 1 whose objective lies 20 rows south in its own column:
  // close enough in columns to be taken whole, 20 hexes of path.
  void Build() {
    gScenario.mission[0] = 3;  // a defender makes for objectives from the start
    f = battle->AddFormation(0);
    hq = battle->AddUnit(0, kHeadquarters, 10, 1, f);
    gForm[f].hqUnit = hq;
    SetObjective(0, 10, 21);
  }
  int16_t f = -1;
  int16_t hq = -1;
};

TEST_F(HeadquartersRouteTest, TwentyHexPathSetsOnlyTheFirstWayPoint) {
  Build();
  ASSERT_EQ(FindPath(hq, kPathBudget, 10, 1, 10, 21), 20);
  gWay[f][1][0] = 7;  // an older route is replaced
  gWay[f][1][1] = 7;
  gScenario.turn = 4;
  EXPECT_EQ(UnitMoveDecision(hq), 1);
  EXPECT_EQ(Distance({ByValue(gWay[f][0][0]), ByValue(gWay[f][0][1])}, {10, 1}), 15);
  EXPECT_EQ(Distance({ByValue(gWay[f][0][0]), ByValue(gWay[f][0][1])}, {10, 21}), 5);
  EXPECT_EQ(ByValue(gWay[f][1][0]), -1);
  EXPECT_EQ(ByValue(gWay[f][1][1]), -1);
  EXPECT_EQ(Distance(At(hq), {10, 1}), 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(HeadquartersRouteTest, OnTurnsThreeAndFiveTheHeadquartersOnlyLaysTheRoute) {
  for (const int turn : {3, 5}) {
    SCOPED_TRACE(turn);
    Fresh();
    Prepare();
    Build();
    gScenario.turn = static_cast<uint8_t>(turn);
    EXPECT_EQ(UnitMoveDecision(hq), 0);
    EXPECT_EQ(At(hq).x, 10);
    EXPECT_EQ(At(hq).y, 1);
    EXPECT_GT(ByValue(gWay[f][0][0]), 0);
  }
}

// A headquarters of slow foot teams finds a way of 16 to 25 hexes to its
// objective and lays it as its formation's route, then steps straight at the
// objective. Where deep water blocks that step, it walks its way instead:
// the straight step went nowhere, the way-point it laid was dropped at the
// end of the turn (its members are too slow to be waited for), and the same
// happened every turn. Where the straight step is free, it takes it as
// before.
TEST_F(HeadquartersRouteTest, AHeadquartersWhoseStraightStepIsBlockedWalksItsWay) {
  const struct {
    const char* what;
    Hex goal;
    bool blocked;
    int way;  // its length in hexes
  } cases[] = {
      {"a way of 16 hexes, the straight step blocked", {12, 23}, true, 16},
      {"a way of 25 hexes, the straight step blocked", {12, 32}, true, 25},
      {"a way of 16 hexes, the straight step free", {12, 24}, false, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset(40, 40);
    Prepare();
    gCurrentSide = 0;
    gScenario.mission[0] = 3;
    const Hex from{10, 8};
    f = battle->AddFormation(0);
    gFormCon[f] = 1;
    hq = battle->AddUnit(0, kClassRifles, from.x, from.y, f);
    gForm[f].hqUnit = hq;
    for (const int x : {6, 7}) battle->AddUnit(0, kClassRifles, x, 4, f);
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].formation == f) battle->Unit(u).speed = 4;
    SetObjective(0, c.goal.x, c.goal.y);
    const int ahead = HexDirection(from.x, from.y, c.goal.x, c.goal.y);
    if (c.blocked) BlockStraightSteps(from.x, from.y, ahead);
    const int m = FindPath(hq, kPathBudget, from.x, from.y, c.goal.x, c.goal.y);
    ASSERT_EQ(m, c.way);
    int16_t aheadHex[2] = {};
    StepHex(ahead, 1, static_cast<int16_t>(from.x), static_cast<int16_t>(from.y), &aheadHex[0],
            &aheadHex[1]);

    // Each turn as the computer plays it: the decisions while the unit
    // steps, then the formation's way-point dropped or kept.
    Hex firstStep{-1, -1};
    std::vector<Hex> hexes;
    for (int turn = 0; turn < 3; ++turn) {
      StartTurn(hq);
      for (int decision = 0; decision < 30 && UnitMoveDecision(hq); ++decision)
        if (firstStep.x < 0) firstStep = At(hq);
      hexes.push_back(At(hq));
      AdvanceWayPoints(f);
    }
    if (!c.blocked) {
      EXPECT_EQ(firstStep.x, aheadHex[0]);
      EXPECT_EQ(firstStep.y, aheadHex[1]);
    }
    EXPECT_LT(Distance(hexes[0], c.goal), Distance(from, c.goal)) << "it got on on its first turn";
    EXPECT_LT(Distance(hexes[2], c.goal), Distance(hexes[0], c.goal)) << "and went on";
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// --- From path to step ------------------------------------------------------

TEST_F(MoveDecisionTest, FriendOnTheFirstPathHexMakesTheUnitAimAtTheSecond) {
  // The way west bends at its first hex: south-west onto (7,13), then west
  // to (6,13). The hex straight west, (7,12), is thick ice: dearer for the
  // path finder even with a friend crowding (7,13), but a tank still enters
  // it when it steps past the friend towards the second hex.
  struct Case {
    const char* name;
    bool friendOnFirst;
    Hex expect;
  };
  const Case cases[] = {
      {"first hex free", false, {7, 13}},
      {"friend on the first hex", true, {7, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Prepare();
    battle->SetHex(7, 12, HexSpec{0, 0, 431, 0});
    const int16_t u = battle->AddUnit(0, kClassTank, 8, 12);
    if (c.friendOnFirst) battle->AddUnit(0, kClassRifles, 7, 13);
    // Within five columns: the unit does not head straight along its row.
    SetObjective(0, 4, 13);
    const int m = FindPath(u, kPathBudget, 8, 12, 4, 13);
    ASSERT_GE(m, 2);
    ASSERT_EQ(gPath[m - 1].x, 7);
    ASSERT_EQ(gPath[m - 1].y, 13);
    ASSERT_EQ(gPath[m - 2].x, 6);
    ASSERT_EQ(gPath[m - 2].y, 13);
    EXPECT_EQ(UnitMoveDecision(u), 1);
    EXPECT_EQ(At(u).x, c.expect.x);
    EXPECT_EQ(At(u).y, c.expect.y);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A corridor of dry ground in deep water: the unit's way leads north-east
// onto a rough hex a friend holds, then east along row 11. The hex east of
// the unit, beside both it and the way's second hex, is rougher still; the
// hex north-west of it, beside the friend's, is open. A step aimed at the
// second hex is refused the friend's dear hex on its first tries and turns
// aside to a side the generator draws; refused the rough hex too, it took
// the open one behind, two hexes from the second, whichever side it drew
// first, and from there its way led back. It takes the hex beside both,
// under either draw.
TEST_F(MoveDecisionTest, AStepPastAFriendOnTheWayTakesTheSideNearerItsAim) {
  const Hex from{10, 12}, first{10, 11}, second{11, 11}, beside{11, 12}, behind{9, 11};
  const Hex goal{14, 11};
  const HexSpec kRough{HEX_TREES, 0, 0, 0};
  const HexSpec kRougher{HEX_TREES | HEX_SLOPE | HEX_HOLE, 0, 0, 0};
  int draws[2] = {0, 0};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    battle->Reset(30, 24);
    Prepare();
    battle->FillHexes(1, 1, 28, 22, kDeepWater);
    for (const Hex h : {from, behind, second, Hex{12, 11}, Hex{13, 11}, goal})
      battle->SetHex(h.x, h.y, HexSpec{});
    battle->SetHex(first.x, first.y, kRough);
    battle->SetHex(beside.x, beside.y, kRougher);
    battle->AddUnit(0, kClassRifles, first.x, first.y);
    const int16_t u = battle->AddUnit(0, kClassTank, from.x, from.y);
    SetObjective(0, goal.x, goal.y);
    ASSERT_EQ(MoveCost(first.x, first.y, u, 1), 4) << "refused on the first tries";
    ASSERT_GE(MoveCost(beside.x, beside.y, u, 1), 5);
    ASSERT_LT(MoveCost(beside.x, beside.y, u, 1), kEnteredOnlyAsDestination);
    ASSERT_EQ(HexDirection(from.x, from.y, second.x, second.y), DIR_NORTH_EAST);
    const int m = FindPath(u, kPathBudget, from.x, from.y, goal.x, goal.y);
    ASSERT_GE(m, 2);
    ASSERT_EQ(gPath[m - 1].x, first.x);
    ASSERT_EQ(gPath[m - 1].y, first.y);
    ASSERT_EQ(gPath[m - 2].x, second.x);
    ASSERT_EQ(gPath[m - 2].y, second.y);

    // The decision draws nothing before the step's side.
    battle->Seed(seed);
    ++draws[RandomBelow(2)];
    battle->Seed(seed);
    EXPECT_EQ(UnitMoveDecision(u), 1);
    EXPECT_EQ(At(u).x, beside.x);
    EXPECT_EQ(At(u).y, beside.y);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  EXPECT_GT(draws[0], 0);
  EXPECT_GT(draws[1], 0);
}

// The only way on from the unit's hex leads through one ford, the rest of
// its neighbours deep water. A friend stands in the ford, so the unit aims
// at the way's second hex (or, on a formation's route on an odd turn,
// strides for it); but a step aimed past the ford looks only towards that
// hex and will not wade through crowded water on the way, while a step
// onto the ford itself does. The unit then takes that first step, turn
// after turn, instead of standing where it is: a loaded truck in a ford of
// its own, a tank on the bank, a tank on its formation's route. Where the
// ford is free, or on an even turn, the unit stepped on as before.
TEST_F(MoveDecisionTest, AUnitWhoseWaysFirstHexIsHeldStillTakesItsFirstStep) {
  const HexSpec kFord{HEX_WATER, -1, 40, 0};
  const struct {
    const char* what;
    uint8_t unitClass;
    bool loadedInAFord;  // else on dry ground
    bool friendInTheFord;
    bool route;  // walks its formation's route, else makes for an objective
    uint8_t turn;
  } cases[] = {
      {"a loaded truck in a ford, a friend in the next", kClassTruck, true, true, false, 10},
      {"a loaded truck in a ford, the next ford free", kClassTruck, true, false, false, 10},
      {"a tank on the bank, a friend in the ford", kClassTank, false, true, false, 10},
      {"a tank on the bank, the ford free", kClassTank, false, false, false, 10},
      {"on its route, an odd turn, a friend in the ford", kClassTank, false, true, true, 11},
      {"on its route, an even turn, a friend in the ford", kClassTank, false, true, true, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset(40, 24);
    Prepare();
    gScenario.turn = c.turn;
    const Hex from{10, 12};
    const Hex goal{30, 12};
    const int16_t f = battle->AddFormation(0);
    const int16_t u = battle->AddUnit(0, c.unitClass, from.x, from.y, f);
    if (c.loadedInAFord) {
      battle->SetHex(from.x, from.y, kFord);
      battle->Board(u, battle->AddUnit(0, kClassRifles, -1, -1, f));
    }
    const int east = HexDirection(from.x, from.y, goal.x, goal.y);
    Hex ford{};
    for (int dir = 0; dir < 6; ++dir) {
      int16_t nx = 0, ny = 0;
      StepHex(dir, 1, static_cast<int16_t>(from.x), static_cast<int16_t>(from.y), &nx, &ny);
      battle->SetHex(nx, ny, dir == east ? kFord : kDeepWater);
      if (dir == east) ford = {nx, ny};
    }
    if (c.friendInTheFord) battle->AddUnit(0, kClassRifles, ford.x, ford.y);
    if (c.route) {
      gWay[f][0][0] = static_cast<int16_t>(goal.x);
      gWay[f][0][1] = static_cast<int16_t>(goal.y);
    } else {
      SetObjective(0, goal.x, goal.y);
    }
    const int m = FindPath(u, kPathBudget, from.x, from.y, goal.x, goal.y);
    ASSERT_GE(m, 2);
    ASSERT_EQ(gPath[m - 1].x, ford.x);
    ASSERT_EQ(gPath[m - 1].y, ford.y);

    const std::vector<Hex> hexes = DecideAgainAndAgain(u, 2);
    ASSERT_EQ(hexes.size(), 2u);
    EXPECT_LT(Distance(hexes[0], goal), Distance(from, goal)) << "it got on towards its goal";
    EXPECT_LT(Distance(hexes[1], goal), Distance(hexes[0], goal));
    if (c.loadedInAFord) {
      EXPECT_EQ(ByValue(gUnit[battle->Unit(u).passenger].carriedBy), u);
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A river of deep water two columns wide, crossed by two fords side by
// side; friends stand in the near ford. The goal lies beyond the river and
// well to the south, so that a straight step from the near ford at it meets
// deep water ahead and turns aside onto the bank. A unit that cannot swim
// stands in water only in a ford or on a bridge, and there finds its way as
// on land: on through the far ford. Stepping straight, it went back onto
// the bank each turn and into the ford again the next, for ever.
TEST_F(MoveDecisionTest, AUnitThatCannotSwimGoesOnFromAFordAlongItsWay) {
  const HexSpec kFord{HEX_WATER, -1, 40, 0};
  const struct {
    const char* what;
    uint8_t unitClass;
    bool loaded;
  } cases[] = {
      {"a loaded truck", kClassTruck, true},
      {"a tank", kClassTank, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset(40, 24);
    Prepare();
    battle->FillHexes(14, 1, 15, 22, kDeepWater);
    battle->SetHex(14, 8, kFord);
    battle->SetHex(15, 8, kFord);
    for (int i = 0; i < 2; ++i) battle->AddUnit(0, kClassRifles, 14, 8);
    const int16_t f = battle->AddFormation(0);
    const int16_t u = battle->AddUnit(0, c.unitClass, 13, 9, f);
    battle->Unit(u).swim = 0;
    if (c.loaded) battle->Board(u, battle->AddUnit(0, kClassRifles, -1, -1, f));
    SetObjective(0, 24, 17);

    PlayTurns(u, 6);
    EXPECT_GT(At(u).x, 15) << "it crossed the river; at " << At(u).x << "," << At(u).y;
    if (c.loaded) {
      EXPECT_EQ(ByValue(gUnit[battle->Unit(u).passenger].carriedBy), u);
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A river of deep water with one ford; a crowd of friends stands on the
// bank before it, on the unit's way. A step aimed past the crowd does not
// pass through it, and turns aside along the bank; from there the way leads
// through the crowd again, the hex beside it on that way being deep water,
// and a step aimed past it turned aside again, back, turn after turn. Where
// no hex beside the crowd on the way is one a step passes over, the unit
// steps onto the crowd's hex. (Where there is one, it goes round: see the
// friend on the first hex of a bending way above.)
TEST_F(MoveDecisionTest, AUnitThatCannotGoRoundACrowdOfFriendsOnItsWayGoesThroughIt) {
  const HexSpec kFord{HEX_WATER, -1, 40, 0};
  battle->Reset(40, 24);
  Prepare();
  battle->FillHexes(14, 1, 14, 22, kDeepWater);
  battle->SetHex(14, 11, kFord);
  for (int i = 0; i < 4; ++i) battle->AddUnit(0, kClassRifles, 13, 11);
  const int16_t u = battle->AddUnit(0, kClassTank, 12, 11);
  battle->Unit(u).swim = 0;
  SetObjective(0, 30, 11);
  const int m = FindPath(u, kPathBudget, 12, 11, 21, 11);
  ASSERT_GE(m, 2);
  ASSERT_EQ(gPath[m - 1].x, 13);
  ASSERT_EQ(gPath[m - 1].y, 11);

  PlayTurns(u, 6);
  EXPECT_GT(At(u).x, 14) << "it crossed the river; at " << At(u).x << "," << At(u).y;
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(MoveDecisionTest, WithoutAPathTheUnitStillStepsStraightAtItsGoal) {
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 12);
  battle->SetHex(12, 12, kDeepWater);
  SetObjective(0, 12, 12);
  ASSERT_EQ(FindPath(u, kPathBudget, 5, 12, 12, 12), -1);
  EXPECT_EQ(UnitMoveDecision(u), 1);
  EXPECT_EQ(At(u).x, 6);
  EXPECT_EQ(At(u).y, 12);
}

TEST_F(MoveDecisionTest, FarObjectiveIsTakenInHalvesAlongTheUnitsRow) {
  const int16_t u = TankWestOnAWideMap();
  SetObjective(0, 30, 4);  // 26 columns away: the goal is column 17 of row 12
  EXPECT_EQ(UnitMoveDecision(u), 1);
  EXPECT_EQ(At(u).x, 5);
  EXPECT_EQ(At(u).y, 12);
}

// The halfway hex of a far goal may lie where no path reaches (a knoll
// ringed by deep water), with the straight step towards it blocked too. The
// unit then makes for the goal itself instead of standing where it is, as
// it would every turn; a unit whose halfway hex can be reached goes there as
// before.
TEST_F(MoveDecisionTest, AUnitThatCannotReachItsHalfwayHexMakesForTheGoalItself) {
  const struct {
    const char* what;
    bool ringed;
  } cases[] = {
      {"halfway hex reachable", false},
      {"halfway hex ringed by water", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int16_t u = TankWestOnAWideMap();
    SetObjective(0, 30, 12);  // 26 columns away: the goal is column 17 of row 12
    BlockStraightSteps(4, 12, HexDirection(4, 12, 17, 12));
    if (c.ringed) {
      RingWithDeepWater(17, 12);
      ASSERT_EQ(FindPath(u, kPathBudget, 4, 12, 17, 12), -1);
    }
    const int towardsHalfway = FindPath(u, kPathBudget, 4, 12, 17, 12);
    Hex first{-1, -1};
    if (towardsHalfway > 0) first = {gPath[towardsHalfway - 1].x, gPath[towardsHalfway - 1].y};
    const int towardsGoal = FindPath(u, kPathBudget, 4, 12, 30, 12);
    ASSERT_GT(towardsGoal, 0);
    const Hex firstToGoal{gPath[towardsGoal - 1].x, gPath[towardsGoal - 1].y};
    EXPECT_EQ(UnitMoveDecision(u), 1);
    if (c.ringed) {
      EXPECT_EQ(At(u).x, firstToGoal.x);
      EXPECT_EQ(At(u).y, firstToGoal.y);
    } else {
      EXPECT_EQ(At(u).x, first.x);
      EXPECT_EQ(At(u).y, first.y);
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// Neither the halfway hex of a far goal nor the goal itself may be found
// (on a large map the search gives up long before a goal 30 or more hexes
// off; here both are ringed by deep water). And a tank standing in a ford
// steps straight at its goal without a search. Where the straight step goes
// on, the unit takes it as before; where that step is blocked too, the unit
// makes for a nearer hex on its way that the search does find, or from the
// ford looks for a way as on land, instead of standing on the same hex turn
// after turn.
TEST_F(MoveDecisionTest, AUnitWhoseStraightStepIsBlockedFindsAnotherWay) {
  const HexSpec kFord{HEX_WATER, -1, 40, 0};
  const struct {
    const char* what;
    bool noWay;
    bool inAFord;
    bool blockedAhead;
  } cases[] = {
      {"no way found, the straight step is free", true, false, false},
      {"no way found, the straight step is blocked", true, false, true},
      {"in a ford, the straight step is free", false, true, false},
      {"in a ford, the straight step is blocked", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int16_t u = TankWestOnAWideMap();
    SetObjective(0, 30, 12);  // the goal is taken in halves: column 17 first
    if (c.noWay) {
      RingWithDeepWater(17, 12);
      RingWithDeepWater(30, 12);
      ASSERT_EQ(FindPath(u, kPathBudget, 4, 12, 17, 12), -1);
      ASSERT_EQ(FindPath(u, kPathBudget, 4, 12, 30, 12), -1);
    }
    if (c.inAFord) {
      battle->SetHex(4, 12, kFord);
      battle->Unit(u).swim = 0;
    }
    const int east = HexDirection(4, 12, 17, 12);
    if (c.blockedAhead) BlockStraightSteps(4, 12, east);
    int16_t ahead[2] = {};
    StepHex(east, 1, 4, 12, &ahead[0], &ahead[1]);

    const std::vector<Hex> hexes = DecideAgainAndAgain(u, 3);
    if (!c.blockedAhead) {
      EXPECT_EQ(hexes[0].x, ahead[0]);
      EXPECT_EQ(hexes[0].y, ahead[1]);
    }
    EXPECT_GT(At(u).x, 4) << "it got on towards the goal";
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// --- Goals that scale with the map's width -----------------------------------

TEST_F(MoveDecisionTest, EdgeGoalsScaleToANarrowMap) {
  // On a 30-column map the columns counted from the east edge are
  // gMaxX - n; a rule written as column 90 must not send a boat east of
  // column 20. Directions are read in doubled columns (2x + odd row), so a
  // diagonal step counts.
  struct Case {
    const char* name;
    uint8_t unitClass;
    uint8_t homeEdge;
    bool wideRiver;
    bool beach;
    bool water;
    int startX;
    int expectSign;  // -1 west, 0 stays, +1 east
  };
  const Case cases[] = {
      {"empty helicopter, home west: column 5", kClassHelicopter, 0, false, false, false, 15, -1},
      {"empty helicopter, home east: column 25", kClassHelicopter, 1, false, false, false, 15, 1},
      {"empty boat on a wide river, home east: column 20", kClassLandingBarge, 1, true, false, true,
       23, -1},
      {"the same boat west of column 20", kClassLandingBarge, 1, true, false, true, 17, 1},
      {"empty boat on a beach, home east: column 20", kClassLandingBarge, 1, false, true, true, 17,
       1},
      {"the same boat east of column 20", kClassLandingBarge, 1, false, true, true, 23, -1},
      {"empty boat on a beach, home west: column 10", kClassLandingBarge, 0, false, true, true, 12,
       -1},
      {"far side without objective, home west: column 27", kClassTank, 0, false, false, false, 26,
       1},
      {"standing on column 27 already", kClassTank, 0, false, false, false, 27, 0},
      {"far side without objective, home east: column 3", kClassTank, 1, false, false, false, 4,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    battle->Reset(30, 24);
    Prepare();
    gWideRiver = c.wideRiver ? 1 : 0;
    gBeach = c.beach ? 1 : 0;
    gScenario.homeEdge[0] = c.homeEdge;
    if (c.water) battle->FillHexes(1, 1, 28, 22, kDeepWater);
    const int16_t u = battle->AddUnit(0, c.unitClass, c.startX, 12);
    ASSERT_GE(u, 0);
    battle->Unit(u).swim = 10;
    const int before = 2 * c.startX;
    const uint8_t moved = UnitMoveDecision(u);
    const int after = 2 * At(u).x + (At(u).y & 1);
    const int sign = after > before ? 1 : after < before ? -1 : 0;
    EXPECT_EQ(sign, c.expectSign) << "at " << At(u).x << "," << At(u).y;
    EXPECT_EQ(moved, c.expectSign != 0 ? 1 : 0);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

}  // namespace
}  // namespace battletest
