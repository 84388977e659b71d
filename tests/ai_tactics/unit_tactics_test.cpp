// The computer's small unit tactics: the look-around of suppressed units,
// the early rush, the infantry charge, carriers with their infantry,
// transport helicopters, barges and the straight route.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/goal_hexes.h"
#include "ai/unit_tactics.h"
#include "battle/bombardment.h"
#include "battle/missile_fire.h"
#include "battle/weapon_choice.h"
#include "tests/support/battle_harness.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/scenario.h"

namespace {

using battletest::ByValue;
using battletest::FacingSidesTest;

constexpr uint8_t kRifles = 1;
constexpr uint8_t kMortar = 9;          // a towed gun: category 3
constexpr uint8_t kArmouredCar = 11;
constexpr uint8_t kTank = 12;
constexpr uint8_t kHalftrack = 24;      // a tracked carrier of the carrier classes
constexpr uint8_t kTruck = 26;          // an unarmed wheeled transport
constexpr uint8_t kLandingBarge = 41;
constexpr uint8_t kHelicopter = 53;

// Every test starts from the base fixture's two sides with Prepare applied. A test that replaces
// the battle through Reset or Fresh calls Prepare again, since Prepare sets the globals used here
// and adds the rifle whose index rifle_ holds.
class TacticsTest : public FacingSidesTest {
 protected:
  void SetUp() override {
    FacingSidesTest::SetUp();
    Prepare();
  }
  // The computer plays side 0, whose phase runs, on turn 1 of 20; no
  // objectives and no focus hex yet.
  void Prepare() {
    // Mode 0 leaves side 1 to a person, as the helicopter test shows. The facing test uses mode 1
    // for a side 0 the computer does not play, and the barge test uses mode 3 for the computer
    // playing both sides.
    gGameMode = 0;
    gCurrentSide = 0;
    gViewSide = 0;
    gScenario.turn = 1;
    gScenario.gameLength = 20;
    // Side 0 attacks with mission 0, the assault of the carrier test, and side 1 defends with
    // mission 3.
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gScenario.scenarioBattle = 0;
    // Every objective is unset and worth nothing, so the rush and straight-route tests find one
    // only where Objective places it.
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveValue[i] = 0;
      gScenario.objectiveOwner[i] = 2;
    }
    gWideRiver = 0;
    gBeach = 0;
    ResetFocusHexes();
    // Side 0's home edge 0 is the west: its empty helicopter flies to column 5, and a withdrawing
    // truck moves to lower columns.
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    // Weapon slot 0 stays a dummy after a reset as well.
    if (battle->Weapon(0).name[0] == 0) battle->AddWeapon("Dummy", 1);
    // The index is kept in rifle_ because each Prepare after a reset adds the weapon anew.
    rifle_ = battle->AddWeapon("Rifle", 1);
    battle->Weapon(rifle_).range = 6;
  }
  // A unit of a formation the computer moves.
  int16_t Add(int side, uint8_t unitClass, int x, int y, uint8_t speed = 100) {
    const int16_t u = battle->AddUnit(side, unitClass, x, y);
    gUnit[u].speed = speed;
    gFormCon[gUnit[u].formation] = 1;
    return u;
  }
  // The value is fixed at 50 and the owner is the one given; the tests pass owner 1, an objective
  // side 0 still has to take.
  static void Objective(int i, int x, int y, int owner) {
    gScenario.objectiveX[i] = static_cast<uint8_t>(x);
    gScenario.objectiveY[i] = static_cast<uint8_t>(y);
    gScenario.objectiveValue[i] = 50;
    gScenario.objectiveOwner[i] = static_cast<uint8_t>(owner);
  }
  static int X(int u) { return gLoc[u].x; }
  static int Y(int u) { return gLoc[u].y; }

  int16_t rifle_ = -1;
};

// --- The facing check ---

// Suppression 77 is the most a unit of morale 255 carries while Pinned: it
// looks around when RandomBelow(105) falls below 77.
constexpr uint8_t kMostPinnedSuppression = 77;

// Each case is tried on 30 reseeded battles with a tank facing west (3) and an enemy three hexes
// east. A turn sets the tank's order to the enemy and points hull and turret east (0).
TEST_F(TacticsTest, OnlySuppressedComputerUnitsLookAroundAndTurnToTheEnemy) {
  struct Case {
    const char* what;
    uint8_t suppression;
    uint16_t gameMode;
    uint8_t formCon;
    bool turns;
    int16_t currentSide = 0;  // the side whose phase ran last
  };
  const Case cases[] = {
      {"no suppression: RandomBelow(105) is never below 0", 0, 0, 1, false},
      {"suppressed", kMostPinnedSuppression, 0, 1, true},
      {"a formation its player moves", kMostPinnedSuppression, 0, 0, false},
      {"a side the computer does not play", kMostPinnedSuppression, 1, 1, false},
      {"the other side's phase ran last", kMostPinnedSuppression, 0, 1, true, 1},
  };
  // 30 tries at 77 in 105, about 73 per cent, give about 22 turns on average. The bounds, above 15
  // and below 30, check both that turning happens and that it rests on a roll.
  constexpr int kTries = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int turned = 0;
    for (int t = 0; t < kTries; ++t) {
      // A fresh battle for each try, with seed 100 + t, so each try draws its own rolls; Prepare
      // is repeated because Reset replaces the battle.
      battle->Reset(battletest::kDefaultMapWidth, battletest::kDefaultMapHeight, 100 + t);
      Prepare();
      gGameMode = c.gameMode;
      const int16_t tank = Add(0, kTank, 8, 10);
      gLoc[tank].facing = 3;
      gLoc[tank].turretFacing = 3;
      gUnit[tank].hullBearing = gUnit[tank].turretBearing = DirectionBearing(3);
      gUnit[tank].morale = 255;
      gUnit[tank].suppression = c.suppression;
      // The status is derived from morale 255 and the suppression, so the invariant check after
      // the call accepts the unit.
      gUnit[tank].status = static_cast<uint8_t>(battletest::ExpectedStatus(255, c.suppression));
      gUnit[tank].experience = 0;
      gFormCon[gUnit[tank].formation] = c.formCon;
      const int16_t enemy = Add(1, kTank, 11, 10);
      // The last case makes side 1 the side whose phase ran last and still expects the tank to
      // turn.
      gCurrentSide = c.currentSide;
      ComputerFacingCheck(0);
      if (gUnit[tank].order == enemy) {
        ++turned;
        EXPECT_EQ(ByValue(gLoc[tank].facing), 0) << "the enemy lies east";
        EXPECT_EQ(ByValue(gLoc[tank].turretFacing), 0);
        // The new hull bearing must be the exact bearing to the enemy at (11, 10).
        EXPECT_EQ(ByValue(gUnit[tank].hullBearing), HexBearing(8, 10, 11, 10));
      } else {
        EXPECT_EQ(ByValue(gUnit[tank].order), ORDER_NONE);
        EXPECT_EQ(ByValue(gLoc[tank].facing), 3);
        EXPECT_EQ(ByValue(gLoc[tank].turretFacing), 3);
      }
      EXPECT_BATTLE_INVARIANTS(*battle);
    }
    if (c.turns) {
      EXPECT_GT(turned, kTries / 2);
      EXPECT_LT(turned, kTries) << "a 73 per cent chance, not a certainty";
    } else {
      EXPECT_EQ(turned, 0);
    }
  }
}

TEST_F(TacticsTest, ALookAroundWithoutANewTargetRestoresTheFacing) {
  // Experienced, close to an enemy behind a ridge: when it looks around it
  // turns through all six directions and ends as it began.
  for (uint32_t seed = 200; seed < 210; ++seed) {
    battle->Reset(battletest::kDefaultMapWidth, battletest::kDefaultMapHeight, seed);
    Prepare();
    // Columns 9 and 10, over every row but the edge rows, form the ridge between the tank at
    // column 8 and the enemy at 11.
    battle->FillHexes(9, 1, 10, battle->Height() - 2, {0, 60});
    const int16_t tank = Add(0, kTank, 8, 10);
    // Hull and turret point in different directions (4 and 2), so a look-around that restored only
    // one of them, or swapped them, would show.
    gLoc[tank].facing = 4;
    gLoc[tank].turretFacing = 2;
    gUnit[tank].hullBearing = DirectionBearing(4);
    gUnit[tank].turretBearing = DirectionBearing(2);
    gLoc[tank].turretIcon = 5;
    gUnit[tank].morale = 255;
    gUnit[tank].suppression = kMostPinnedSuppression;
    gUnit[tank].status = STATUS_PINNED;
    // Experience is 200 here against 0 in the test above. Ten seeds vary the look-around roll, and
    // whatever the roll gives, the facings must end as they began.
    gUnit[tank].experience = 200;
    const int16_t enemy = Add(1, kTank, 11, 10);
    gLoc[enemy].hidden = 1;
    ComputerFacingCheck(0);
    EXPECT_EQ(ByValue(gLoc[enemy].hidden), 1) << "the ridge hides it";
    EXPECT_EQ(ByValue(gLoc[tank].facing), 4);
    EXPECT_EQ(ByValue(gLoc[tank].turretFacing), 2);
    EXPECT_EQ(ByValue(gUnit[tank].hullBearing), DirectionBearing(4));
    EXPECT_EQ(ByValue(gUnit[tank].turretBearing), DirectionBearing(2));
    EXPECT_EQ(ByValue(gUnit[tank].order), ORDER_NONE);
  }
}

// --- The rush ---

TEST_F(TacticsTest, AnArmouredCarRushesThreeHexesATurnThenStays) {
  // Attackers of a generated battle gather first; a stored scenario's go at
  // once.
  gScenario.scenarioBattle = 1;
  // The objective at (20, 10) is 17 hexes east of the car, so three turns bring it to 14, 11 and
  // 8.
  Objective(0, 20, 10, 1);
  const int16_t car = Add(0, kArmouredCar, 3, 10);
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE(turn);
    gScenario.turn = static_cast<uint8_t>(turn);
    // Clearing the stay flag and the moves used starts a new turn for the car. Without this, the
    // stay set by the previous rush would stop this one.
    gUnit[car].stayThisTurn = 0;
    gUnit[car].movesUsed = 0;
    const int before = HexDistance(gLoc[car].x, gLoc[car].y, 20, 10);
    RushTowardsGoal(car);
    const int after = HexDistance(gLoc[car].x, gLoc[car].y, 20, 10);
    EXPECT_EQ(before - after, 3) << "three steps towards the objective";
    EXPECT_EQ(ByValue(gUnit[car].stayThisTurn), 1);
    // A second rush in the same turn leaves the car in place, because the first rush set
    // stayThisTurn.
    RushTowardsGoal(car);
    EXPECT_EQ(HexDistance(gLoc[car].x, gLoc[car].y, 20, 10), after) << "a staying unit rushes no more";
  }
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(TacticsTest, TheRushGoesForTheTargetAndNeedsAnObjectiveOtherwise) {
  const int16_t car = Add(0, kArmouredCar, 3, 10);
  RushTowardsGoal(car);
  EXPECT_EQ(X(car), 3) << "no objective and no target: nothing";
  EXPECT_EQ(ByValue(gUnit[car].stayThisTurn), 0);

  const int16_t enemy = Add(1, kTank, 10, 16);
  // An order naming an enemy unit becomes the goal: with no objective, the car closes three hexes
  // on (10, 16).
  gUnit[car].order = enemy;
  gUnit[car].stabiliser = 1;  // keeps its target while it moves
  RushTowardsGoal(car);
  EXPECT_EQ(HexDistance(gLoc[car].x, gLoc[car].y, 10, 16), HexDistance(3, 10, 10, 16) - 3);
  EXPECT_EQ(ByValue(gUnit[car].stayThisTurn), 1);

  // This car is pinned with suppression 10 and has an objective in its own row, yet it must stay
  // on column 3.
  const int16_t pinned = Add(0, kArmouredCar, 3, 4);
  gUnit[pinned].status = STATUS_PINNED;
  gUnit[pinned].suppression = 10;
  gScenario.scenarioBattle = 1;
  Objective(0, 20, 4, 1);
  RushTowardsGoal(pinned);
  EXPECT_EQ(X(pinned), 3) << "only a Ready unit rushes";
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// --- The infantry charge ---

TEST_F(TacticsTest, InfantryChargesOnlyAnEnemyThatCannotShootBack) {
  struct Case {
    const char* what;
    uint8_t enemyClass;
    bool enemyArmed;
    int distance;
    bool hidden;
    bool charges;
  };
  // Three hexes is close enough to charge and five is not; a gun's weapon does not count as
  // shooting back, but a tank's does.
  const Case cases[] = {
      {"an armed gun: guns count no shots", kMortar, true, 3, false, true},
      {"an armed SAM unit", 16, true, 3, false, true},
      {"an armed tank shoots back", kTank, true, 3, false, false},
      {"an unarmed tank", kTank, false, 3, false, true},
      {"a gun five hexes away", kMortar, true, 5, false, false},
      {"a hidden gun", kMortar, true, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    // The squad has speed 20. The assertion makes sure a refusal below cannot come from the squad
    // having no shots.
    const int16_t squad = Add(0, kRifles, 8, 10, 20);
    battle->GiveWeapon(squad, 0, rifle_, 50);
    ASSERT_GT(ShotsAvailable(squad, 0, 0), 0);
    const int16_t enemy = Add(1, c.enemyClass, 8 + c.distance, 10);
    gLoc[enemy].facing = 3;  // faces the squad: its back is to the east
    if (c.enemyArmed) battle->GiveWeapon(enemy, 0, rifle_, 50);
    gLoc[enemy].hidden = c.hidden ? 1 : 0;
    // Line of sight is set by hand from squad to enemy, so a refusal of the hidden gun rests on
    // its hidden flag alone.
    gLosList[squad][enemy] = 1;
    InfantryCharge(squad);
    if (c.charges) {
      // A charge ends nearer than it began and marks the squad as staying.
      EXPECT_LT(HexDistance(gLoc[squad].x, gLoc[squad].y, gLoc[enemy].x, gLoc[enemy].y), c.distance);
      EXPECT_EQ(ByValue(gUnit[squad].stayThisTurn), 1);
    } else {
      EXPECT_EQ(X(squad), 8);
      EXPECT_EQ(ByValue(gUnit[squad].stayThisTurn), 0);
      EXPECT_EQ(ByValue(gUnit[squad].order), ORDER_NONE);
    }
    EXPECT_EQ(ByValue(gDirectHexAttack), 0) << "area fire is only around the shot";
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(TacticsTest, ASquadThatHasFiredOrIsNotInfantryDoesNotCharge) {
  // One squad and a gun two hexes east, in sight, are tried three ways, each of which must leave
  // the charger on column 8: after firing, on a bombard order, and with a tank as the charger.
  const int16_t squad = Add(0, kRifles, 8, 10, 20);
  battle->GiveWeapon(squad, 0, rifle_, 50);
  const int16_t gun = Add(1, kMortar, 10, 10);
  gLosList[squad][gun] = 1;
  gUnit[squad].shotsFired = 1;
  InfantryCharge(squad);
  EXPECT_EQ(X(squad), 8) << "it has fired this turn";
  gUnit[squad].shotsFired = 0;
  gUnit[squad].order = ORDER_BOMBARD;
  InfantryCharge(squad);
  EXPECT_EQ(X(squad), 8) << "a fire mission keeps it";
  const int16_t tank = Add(0, kTank, 8, 14, 20);
  battle->GiveWeapon(tank, 0, rifle_, 50);
  gLosList[tank][gun] = 1;
  InfantryCharge(tank);
  EXPECT_EQ(X(tank), 8) << "only infantry charges";
}

// --- Carriers and their infantry ---

TEST_F(TacticsTest, EmptyCarriersDriveToInfantryAndLoadIt) {
  // The truck sits at column 4 with lift 112, and the squad three hexes east in a formation of its
  // own. A load drives the truck onto the squad's hex and boards the squad there.
  struct Case {
    const char* what;
    int mission;
    int enemyColumn;  // 0: no enemy
    uint8_t holdTurn;  // of the carrier's formation; the squad's is never held
    bool loads;
  };
  // Missions are 0 assault, 2 delay and 3 defence. The enemy at column 20 is 13 hexes from the
  // squad and 16 from the truck, both inside 19.
  const Case cases[] = {
      {"assault, no enemy near", 0, 0, 0, true},
      {"a defence loads nobody", 3, 0, 0, false},
      {"an enemy within 19 hexes", 0, 20, 0, false},
      {"a held formation under an assault still loads", 0, 0, 5, true},
      {"a held formation under a delay does not", 2, 0, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    const int16_t truck = Add(0, kTruck, 4, 10);
    gUnit[truck].liftCapacity = 112;
    const int16_t squad = Add(0, kRifles, 7, 10);
    // The squad gets a new formation, so the hold turn set on the truck's formation applies to the
    // truck alone.
    const int16_t squadFormation = battle->AddFormation(0);
    gUnit[squad].formation = static_cast<uint16_t>(squadFormation);
    gFormCon[squadFormation] = 1;
    gForm[gUnit[truck].formation].holdTurn = c.holdTurn;
    if (c.enemyColumn) Add(1, kTank, c.enemyColumn, 10);
    LoadInfantryIntoCarriers(0, c.mission);
    if (c.loads) {
      EXPECT_EQ(X(truck), 7);
      EXPECT_EQ(ByValue(gUnit[squad].carriedBy), truck);
      EXPECT_EQ(ByValue(gUnit[truck].passenger), squad);
      EXPECT_EQ(ByValue(gUnit[truck].stayThisTurn), 1);
    } else {
      EXPECT_EQ(X(truck), 4);
      EXPECT_EQ(ByValue(gUnit[squad].carriedBy), -1);
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// The nearest loadable infantry of the side, wherever it serves; of two
// equally near, the one of the carrier's own formation.
TEST_F(TacticsTest, ACarrierTakesTheNearestInfantryItsOwnFormationOnATie) {
  struct Case {
    const char* what;
    int strangerColumn, mateColumn;
    bool mateRetreats;
    uint8_t lift;
    const char* want;
  };
  // The truck is at column 10. At 11 and 14 the stranger is one hex off and the mate four; at 8
  // and 12 both are two off and the tie goes to the mate; at 4 and 12 the mate is nearer. A
  // retreating mate is passed over, and lift 101 takes nobody.
  const Case cases[] = {
      {"a stranger nearer than the mate", 11, 14, false, 112, "stranger"},
      {"both as near: the mate", 8, 12, false, 112, "mate"},
      {"the mate nearer", 4, 12, false, 112, "mate"},
      {"the mate retreats", 11, 14, true, 112, "stranger"},
      {"too little lift for a squad", 11, 14, false, 101, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    const int16_t truck = Add(0, kTruck, 10, 10);
    gUnit[truck].liftCapacity = c.lift;
    const int16_t stranger = Add(0, kRifles, c.strangerColumn, 10);
    const int16_t other = battle->AddFormation(0);
    gUnit[stranger].formation = static_cast<uint16_t>(other);
    gFormCon[other] = 1;
    const int16_t mate = Add(0, kRifles, c.mateColumn, 10);
    if (c.mateRetreats) {
      gUnit[mate].status = STATUS_RETREATING;
      gUnit[mate].suppression = 90;
    }
    const int want = std::string(c.want) == "mate" ? mate : std::string(c.want) == "stranger" ? stranger : -1;
    // The formation passed is the truck's own, and that is what settles the tie.
    EXPECT_EQ(NearestLoadableInfantry(truck, gUnit[truck].formation), want);
  }
}

TEST_F(TacticsTest, ACarrierLoadsItsPartnerOnItsHexAndUnloadsNearTheEnemy) {
  // Carrier and squad are partnered on the same hex with no enemy on the map, so the squad is
  // loaded where it stands.
  const int16_t track = Add(0, kHalftrack, 6, 10, 40);
  gUnit[track].liftCapacity = 112;
  const int16_t squad = Add(0, kRifles, 6, 10, 10);
  gUnit[track].carrierPartner = squad;
  gUnit[squad].carrierPartner = track;
  CarrierTeamOrders(track);
  EXPECT_EQ(ByValue(gUnit[squad].carriedBy), track) << "far from the enemy, neither has moved";

  // A partner on the map beside it, another squad aboard, an enemy close by.
  Fresh();
  Prepare();
  const int16_t carrier = Add(0, kHalftrack, 10, 10, 40);
  gUnit[carrier].liftCapacity = 112;
  const int16_t partner = Add(0, kRifles, 9, 10, 10);
  const int16_t rider = Add(0, kRifles, 10, 10, 10);
  battle->Board(carrier, rider);
  gUnit[carrier].carrierPartner = partner;
  gUnit[partner].carrierPartner = carrier;
  // The enemy at column 13 is three hexes from the carrier, which puts the rider down and then
  // moves.
  Add(1, kTank, 13, 10);
  CarrierTeamOrders(carrier);
  EXPECT_EQ(ByValue(gUnit[rider].carriedBy), -1);
  EXPECT_EQ(ByValue(gLoc[rider].x), 10) << "put down where the carrier stood";
  EXPECT_EQ(ByValue(gUnit[carrier].passenger), -1);
  EXPECT_GE(ByValue(gUnit[carrier].movesUsed), 1);
  // gEvasiveMove must be clear after the move, whatever it was during it.
  EXPECT_EQ(ByValue(gEvasiveMove), 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// A loaded carrier beside its partner lets its passengers off when the
// enemy is close, or, wherever the enemy is, when it cannot move on: out of
// movement points. Being pinned holds only a foot unit in place: a pinned
// carrier is driven like a free one. Only a carrier that can move pulls
// back after.
TEST_F(TacticsTest, ACarrierThatCannotMoveOnUnloadsItsPassengers) {
  const struct {
    const char* what;
    uint8_t status;
    uint8_t movesUsed;
    int enemyColumn;
    bool unloads;
    bool pullsBack;
  } cases[] = {
      {"free to move, the enemy far", STATUS_READY, 0, 25, false, false},
      {"pinned, the enemy far", STATUS_PINNED, 0, 25, false, false},
      {"out of movement points, the enemy far", STATUS_READY, 40, 25, true, false},
      {"free to move, the enemy close", STATUS_READY, 0, 13, true, true},
      {"pinned, the enemy close", STATUS_PINNED, 0, 13, true, true},
      {"out of movement points, the enemy close", STATUS_READY, 40, 13, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    gScenario.turn = 5;
    // The carrier has speed 40, so a movesUsed of 40 leaves it no points. The enemy at column 25
    // is 15 hexes off; at column 13 it is three.
    const int16_t carrier = Add(0, kHalftrack, 10, 10, 40);
    gUnit[carrier].liftCapacity = 112;
    const int16_t partner = Add(0, kRifles, 9, 10, 10);
    gUnit[carrier].carrierPartner = partner;
    gUnit[partner].carrierPartner = carrier;
    // The rider is off the map at (-1, -1) before boarding, so only an unload puts it on column
    // 10.
    const int16_t rider = Add(0, kRifles, -1, -1, 10);
    battle->Board(carrier, rider);
    gUnit[carrier].status = c.status;
    gUnit[carrier].movesUsed = c.movesUsed;
    Add(1, kTank, c.enemyColumn, 10);
    CarrierTeamOrders(carrier);
    EXPECT_EQ(ByValue(gUnit[rider].carriedBy) == -1, c.unloads);
    if (c.unloads) {
      EXPECT_EQ(ByValue(gLoc[rider].x), 10) << "put down where the carrier stood";
    }
    // A pull-back leaves the carrier west of column 10. A carrier out of points stays even with
    // the enemy close.
    EXPECT_EQ(ByValue(gLoc[carrier].x) < 10, c.pullsBack);
    // The status is set directly without the suppression that goes with it, so the check is told
    // to allow that.
    EXPECT_EQ(battle->InvariantReport(battletest::StatusCheck::kMayBeSetDirectly), "");
  }
}

// Before half the battle (past the attackers' gathering turns), apart and
// with no enemy near: a carrier nearer the objective than its infantry
// waits for it; infantry with its carrier ahead walks to it; infantry ahead
// of its carrier, and a carrier behind its infantry, go their own way.
TEST_F(TacticsTest, ACarrierAheadOfItsInfantryWaitsAndInfantryAheadGoesOn) {
  struct Case {
    const char* what;
    bool carrierActs;  // the carrier is the unit ordered; else its infantry
    int carrierColumn, infantryColumn;
    bool stays;        // the unit ordered stays this turn
    bool walks;        // the unit ordered walks to its partner
  };
  const Case cases[] = {
      {"carrier ahead of its infantry", true, 10, 4, true, false},
      {"carrier behind its infantry", true, 4, 10, false, false},
      {"infantry ahead of its carrier", false, 4, 10, false, false},
      {"infantry behind its carrier", false, 10, 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    // Turn 10 of 40 is before half the battle. The objective at (20, 10) makes the higher column
    // the one ahead.
    gScenario.turn = 10;
    gScenario.gameLength = 40;
    Objective(0, 20, 10, 1);
    const int16_t carrier = Add(0, kHalftrack, c.carrierColumn, 10, 40);
    gUnit[carrier].liftCapacity = 112;
    const int16_t squad = Add(0, kRifles, c.infantryColumn, 10, 40);
    gUnit[carrier].carrierPartner = squad;
    gUnit[squad].carrierPartner = carrier;
    // Either partner may be the unit ordered; the other is the partner.
    const int16_t u = c.carrierActs ? carrier : squad;
    const int16_t partner = c.carrierActs ? squad : carrier;
    const int startColumn = ByValue(gLoc[u].x);
    CarrierTeamOrders(u);
    EXPECT_EQ(gUnit[u].stayThisTurn != 0, c.stays);
    EXPECT_EQ(ByValue(gLoc[u].x) != startColumn, c.walks);
    // The partner stays exactly when the ordered unit walks.
    EXPECT_EQ(gUnit[partner].stayThisTurn != 0, c.walks) << "the carrier waits for the walker";
  }
}

TEST_F(TacticsTest, AnEmptyUnarmedTruckPullsBackOnlyWhileAnEnemyIsNear) {
  struct Case {
    const char* what;
    int mode;
    bool armed;
    int enemyColumn;
    int minBack, maxBack;  // columns gone west
  };
  const Case cases[] = {
      {"unarmed, enemy 10 hexes off", 0, false, 22, 7, 11},
      {"unarmed, enemy 21 hexes off", 0, false, 33, 0, 0},
      {"armed trucks stay in mode 0", 0, true, 22, 0, 0},
      {"after unloading any carrier, six steps at most", 1, true, 22, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The map is 40 by 24, with the truck at column 12 and speed 250. The enemy at column 22 is 10
    // hexes off; at column 33 it is 21.
    battle->Reset(40, 24);
    Prepare();
    const int16_t truck = Add(0, kTruck, 12, 10, 250);
    if (c.armed) battle->GiveWeapon(truck, 0, rifle_, 50);
    Add(1, kTank, c.enemyColumn, 10);
    // Animation is off before the call, and the check below shows the withdraw leaves it, and
    // gEvasiveMove, as they were.
    gPref[PREF_ANIMATION] = 0;
    CarrierWithdraw(truck, c.mode);
    // Counts the columns moved west. Mode 1 moves 1 to 6 columns even for an armed truck.
    const int back = 12 - X(truck);
    EXPECT_GE(back, c.minBack);
    EXPECT_LE(back, c.maxBack);
    EXPECT_EQ(ByValue(gPref[PREF_ANIMATION]), 0) << "restored";
    EXPECT_EQ(ByValue(gEvasiveMove), 0) << "restored";
    if (back > 0) {
      EXPECT_EQ(ByValue(gLoc[truck].turretFacing), 0) << "faces the far edge";
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// --- Transport helicopters ---

// A focus hex four rows from the top edge amid buildings and water, with a
// scatter of open hexes a landing may take.
constexpr int kFocusX = 16, kFocusY = 4;
// A hex is open where 7x + 3y is a multiple of 4. The focus (16, 4) gives 124 and is open, while
// (1, 1) gives 10 and is not.
bool OpenLandingHex(int x, int y) { return (7 * x + 3 * y) % 4 == 0; }
void BuildLandingZone(battletest::BattleHarness& battle) {
  for (int x = 1; x < battle.Width() - 1; ++x)
    for (int y = 1; y < battle.Height() - 1; ++y) {
      // Within 8 hexes of the focus, each hex that is not open gets a stone building on odd x + y
      // and water on even x + y; beyond that the map is unchanged.
      if (HexDistance(x, y, kFocusX, kFocusY) > 8 || OpenLandingHex(x, y)) continue;
      battle.AddFlags(x, y, (x + y) % 2 ? HEX_STONE_BUILDING : HEX_WATER);
    }
  gFocusX[0] = kFocusX;
  gFocusY[0] = kFocusY;
}

TEST_F(TacticsTest, AHelicopterLandsItsInfantryOnOpenGroundNearTheFocus) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    battle->Reset(30, 30, seed);
    Prepare();
    BuildLandingZone(*battle);
    // The helicopter starts at (3, 15) with speed 200 and the squad aboard; one run must fly, land
    // and unload it.
    const int16_t heli = Add(0, kHelicopter, 3, 15, 200);
    gUnit[heli].liftCapacity = 112;
    const int16_t squad = Add(0, kRifles, 3, 15, 10);
    battle->Board(heli, squad);
    HelicopterTransportRun(heli);
    ASSERT_EQ(ByValue(gUnit[squad].carriedBy), -1) << "landed and unloaded";
    const int x = gLoc[squad].x, y = gLoc[squad].y;
    EXPECT_TRUE(OpenLandingHex(x, y)) << x << "," << y;
    EXPECT_EQ(battle->Hex(x, y).flags & (HEX_STONE_BUILDING | HEX_WATER), 0u);
    // Row 5 or below, so the focus on row 4 is never itself the landing hex.
    EXPECT_GE(y, 5) << "five rows from the edge at least";
    EXPECT_LE(HexDistance(x, y, kFocusX, kFocusY), 8);
    EXPECT_EQ(ByValue(gUnit[heli].damage), 1) << "marks the run as done";
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(TacticsTest, AnEmptyHelicopterFliesHomeAndOnlyForTheComputer) {
  // Side 0's empty helicopter must fly home even with a focus hex set at (18, 12).
  const int16_t heli = Add(0, kHelicopter, 15, 12, 200);
  gFocusX[0] = 18;
  gFocusY[0] = 12;
  HelicopterTransportRun(heli);
  EXPECT_EQ(X(heli), 5) << "column 5 for a side at home in the west";
  EXPECT_GE(Y(heli), 5);
  EXPECT_LT(Y(heli), battle->Height() - 5);

  // Side 1 is left to a person in mode 0, so its helicopter stays on column 15.
  const int16_t other = Add(1, kHelicopter, 15, 12, 200);
  HelicopterTransportRun(other);
  EXPECT_EQ(X(other), 15) << "a side a person plays";
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// --- Barges ---

TEST_F(TacticsTest, AUnitHeadsForTheNearestBargeCountingThoseAlreadyBound) {
  // The squad is at (5, 5), with barges three and four hexes east in its row. The first call links
  // it to the nearer barge and counts one unit bound in that barge's bargeLink.
  const int16_t squad = Add(0, kRifles, 5, 5, 10);
  const int16_t near = Add(0, kLandingBarge, 8, 5, 10);
  const int16_t far = Add(0, kLandingBarge, 9, 5, 10);
  gUnit[near].liftCapacity = gUnit[far].liftCapacity = 250;
  EXPECT_EQ(BoardBarge(squad), near);
  EXPECT_EQ(ByValue(gUnit[squad].bargeLink), near);
  EXPECT_EQ(ByValue(gUnit[near].bargeLink), 1);
  EXPECT_EQ(BoardBarge(squad), near) << "asked again: its own barge, counted once";
  EXPECT_EQ(ByValue(gUnit[near].bargeLink), 1);

  // Two units already bound add two hexes: the far barge wins.
  const int16_t second = Add(0, kRifles, 5, 5, 10);
  // With two units bound, the near barge counts as 3 + 2 = 5 hexes against the far barge's 4.
  gUnit[near].bargeLink = 2;
  EXPECT_EQ(BoardBarge(second), far);
  EXPECT_EQ(ByValue(gUnit[far].bargeLink), 1);

  // Beside an empty barge it boards.
  const int16_t third = Add(0, kRifles, 8, 6, 10);
  EXPECT_EQ(BoardBarge(third), 0);
  EXPECT_EQ(ByValue(gUnit[third].carriedBy), near);
  EXPECT_EQ(ByValue(gUnit[third].boatCarried), 2);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(TacticsTest, ALinkToABargeThatCanNoLongerSailIsDropped) {
  const int16_t squad = Add(0, kRifles, 5, 5, 10);
  const int16_t barge = Add(0, kLandingBarge, 12, 5, 10);
  // Routed with suppression 90, the linked barge can no longer sail.
  gUnit[squad].bargeLink = static_cast<uint8_t>(barge);
  gUnit[barge].status = STATUS_ROUTED;
  gUnit[barge].suppression = 90;
  EXPECT_EQ(BoardBarge(squad), 0);
  EXPECT_EQ(ByValue(gUnit[squad].bargeLink), 0);
}

TEST_F(TacticsTest, ABargeNumberedAbove255IsRefusedNotLinkedByItsLowByte) {
  // Mode 3, the computer playing both sides, is the mode in which refusals are reported as
  // messages.
  gGameMode = 3;
  const int16_t squad = Add(0, kRifles, 5, 5, 10);
  while (gUnitCount < 300) ASSERT_GE(battle->AddUnit(1, kRifles, -1, -1), 0);
  const int16_t barge = Add(0, kLandingBarge, 9, 5, 10);
  ASSERT_EQ(barge, 300);
  EXPECT_EQ(BoardBarge(squad), 0);
  EXPECT_EQ(ByValue(gUnit[squad].bargeLink), 0) << "300 would be kept as 44";
  EXPECT_EQ(ByValue(gUnit[barge].bargeLink), 0);
  EXPECT_TRUE(battle->MessagesContain("cannot head for barge 300"));

  // In mode 0 the same refusal writes no message.
  gGameMode = 0;
  battle->ClearMessages();
  EXPECT_EQ(BoardBarge(squad), 0);
  EXPECT_EQ(battle->CountMessages("barge"), 0) << "messages only while the computer plays both sides";
}

// --- The straight route ---

TEST_F(TacticsTest, TheStraightRouteAlongTheRow) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    int objectiveColumn;  // 0: none
    bool wall;
    uint8_t wideRiver;
    uint8_t open;
  };
  // The unit stands at (2, 10). An objective at column 6, 7 or 8 leaves 3, 4 or 5 columns strictly
  // between, and only 5 opens the route. Barges are open even with no objective.
  const Case cases[] = {
      {"boats always", kLandingBarge, 0, true, 0, 1},
      {"open ground", kRifles, 20, false, 0, 1},
      {"no objective", kRifles, 0, false, 0, 0},
      {"fewer than five columns between", kRifles, 6, false, 0, 0},
      {"four columns strictly between", kRifles, 7, false, 0, 0},
      {"five columns strictly between", kRifles, 8, false, 0, 1},
      {"a hex on the row that tanks cannot enter", kTank, 20, true, 0, 0},
      {"tanks on open ground", kTank, 20, false, 0, 1},
      {"tracks on a wide river", kTank, 20, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    gWideRiver = c.wideRiver;
    gScenario.scenarioBattle = 1;  // objectives count from the first turn
    if (c.objectiveColumn) Objective(0, c.objectiveColumn, 10, 1);
    // The impassable hex at column 12 lies on the row between the unit and the objective at column
    // 20.
    if (c.wall) battle->AddFlags(12, 10, HEX_IMPASSABLE);
    const int16_t u = Add(0, c.unitClass, 2, 10, 10);
    EXPECT_EQ(StraightRouteOpen(u), c.open);
  }
}

}  // namespace
