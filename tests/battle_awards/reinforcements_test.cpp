// Reinforcements: the schedule takes them off the map, the arrival roll
// brings them in on their turn with their passengers, and the editor's keys
// set their data. Auxiliary units: the status key, the messages and where
// a user-campaign battle puts them.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "battle/reinforcements.h"
#include "screens/reinforcement_editor.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;
using battletest::kClassHalftrack;
using battletest::kClassRifles;
using battletest::kClassTank;

class ReinforcementTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gGameMode = 2;  // both sides played by people
    gEditorMode = 0;
    gScenario.turn = 1;
    gScenario.scenarioBattle = 0;
  }
  void TearDown() override {
    gGameMode = 2;
    gEditorMode = 0;
    BattleTest::TearDown();
  }
  // A unit due on turn `turn` with the chance, arriving on (ax, ay).
  int16_t Reinforcement(int side, uint8_t cls, uint8_t turn, uint8_t chance, uint8_t ax,
                        uint8_t ay, int16_t formation = -1) {
    const int16_t u = battle->AddUnit(side, cls, 4, 4, formation);
    UnitRecord& r = battle->Unit(u);
    r.reinforceTurn = turn;
    r.arrivalChance = chance;
    r.arrivalX = ax;
    r.arrivalY = ay;
    return u;
  }
  // The first turn from `from` on whose draw below 100 is under the chance,
  // with one draw a turn as the arrival pass makes for a single due unit.
  static int PredictedArrivalTurn(uint32_t seed, int from, int chance) {
    RandomSeed(seed);
    for (int turn = from;; ++turn)
      if (RandomBelow(100) < chance) return turn;
  }
  // A seed whose first draw keeps a 30 per cent unit away.
  static uint32_t SeedThatMissesFirst() {
    for (uint32_t seed = 1;; ++seed)
      if (PredictedArrivalTurn(seed, 5, 30) > 6) return seed;
  }
};

TEST_F(ReinforcementTest, ScheduleTakesReinforcementsAndOffMapUnitsAway) {
  const int16_t carrier = Reinforcement(0, kClassHalftrack, 5, 100, 9, 9);
  const int16_t rider = battle->AddUnit(0, kClassRifles, 4, 4);
  battle->Board(carrier, rider);
  gUnit[carrier].dugIn = 1;
  const int16_t offMap = battle->AddUnit(0, kClassTank, 6, 6);
  gUnit[offMap].offMap = 1;
  const int16_t stays = battle->AddUnit(0, kClassTank, 7, 7);

  ApplyReinforcementSchedule();

  EXPECT_EQ(ByValue(gLoc[carrier].x), -1);
  EXPECT_EQ(ByValue(gLoc[carrier].hidden), 1);
  EXPECT_EQ(gUnit[carrier].offMap, 1);
  EXPECT_EQ(gUnit[carrier].dugIn, 0);
  EXPECT_EQ(gUnit[rider].reinforceTurn, 5) << "the passenger takes its carrier's turn";
  EXPECT_EQ(ByValue(gLoc[offMap].x), -1);
  EXPECT_EQ(ByValue(gLoc[stays].x), 7);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Due on turn 5 with chance 30: no roll before turn 5, then one a turn
// until a draw below 30 brings the unit in on its hex.
TEST_F(ReinforcementTest, ArrivesOnItsTurnByItsChance) {
  const uint32_t seed = SeedThatMissesFirst();
  const int expected = PredictedArrivalTurn(seed, 5, 30);
  const int16_t u = Reinforcement(0, kClassTank, 5, 30, 8, 9);
  ApplyReinforcementSchedule();
  RandomSeed(seed);
  int arrived = 0;
  for (int turn = 1; turn <= 40 && !arrived; ++turn) {
    gScenario.turn = static_cast<uint8_t>(turn);
    const uint32_t before = gRandomState;
    ArriveReinforcements(0);
    if (turn < 5) {
      EXPECT_EQ(gRandomState, before) << "no roll before the due turn";
    }
    if (gUnit[u].reinforceTurn == 0) arrived = turn;
  }
  EXPECT_EQ(arrived, expected);
  EXPECT_GT(arrived, 5) << "the seed keeps the unit away on its first turn";
  EXPECT_EQ(ByValue(gLoc[u].x), 8);
  EXPECT_EQ(ByValue(gLoc[u].y), 9);
  EXPECT_EQ(ByValue(gLoc[u].hidden), 1);
  EXPECT_EQ(gUnit[u].offMap, 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(ReinforcementTest, OnlyTheSideInUseAndUncarriedRoll) {
  const int16_t other = Reinforcement(1, kClassTank, 1, 100, 8, 8);
  const int16_t later = Reinforcement(0, kClassTank, 3, 100, 8, 8);
  const int16_t free = Reinforcement(0, kClassTank, 1, 100, 8, 8);
  gUnit[free].inUse = 0;
  ApplyReinforcementSchedule();
  ArriveReinforcements(0);
  EXPECT_EQ(gUnit[other].reinforceTurn, 1);
  EXPECT_EQ(gUnit[later].reinforceTurn, 3);
  EXPECT_EQ(gUnit[free].reinforceTurn, 1);
  gEditorMode = 1;
  gScenario.turn = 3;
  ArriveReinforcements(0);
  EXPECT_EQ(gUnit[later].reinforceTurn, 3) << "the scenario editor brings nobody in";
}

// A carrier with two passengers: both leave the off-map state with it; the
// walk ends at the chain's end and touches no other unit.
TEST_F(ReinforcementTest, PassengersTravelWithTheirCarrier) {
  const int16_t held = battle->AddFormation(0);
  const int16_t riders = battle->AddFormation(0);
  gForm[held].holdTurn = 98;
  gForm[riders].holdTurn = 98;
  const int16_t carrier = Reinforcement(0, kClassHalftrack, 2, 100, 10, 11, held);
  const int16_t first = battle->AddUnit(0, kClassRifles, 4, 4, riders);
  const int16_t second = battle->AddUnit(0, kClassRifles, 4, 4, riders);
  battle->Board(carrier, second);
  battle->Board(carrier, first);  // chain: carrier -> first -> second
  const int16_t bystander = Reinforcement(0, kClassRifles, 9, 100, 3, 3);
  ApplyReinforcementSchedule();
  ASSERT_EQ(gUnit[second].reinforceTurn, 2);

  gScenario.turn = 2;
  ArriveReinforcements(0);

  EXPECT_EQ(ByValue(gLoc[carrier].x), 10);
  EXPECT_EQ(gForm[held].holdTurn, 0) << "the carrier's formation is released";
  for (int16_t p : {first, second}) {
    EXPECT_EQ(gUnit[p].offMap, 0) << p;
    EXPECT_EQ(gUnit[p].reinforceTurn, 0) << p;
    EXPECT_EQ(gUnit[p].carriedBy >= 0, true) << "still aboard";
  }
  EXPECT_EQ(gForm[riders].holdTurn, 0) << "a further passenger releases its formation";
  EXPECT_EQ(gUnit[bystander].reinforceTurn, 9);
  EXPECT_EQ(gUnit[bystander].offMap, 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// A chain that runs long or loops back is walked through its first
// passenger and twelve more, and ends.
TEST_F(ReinforcementTest, ChainWalkStopsAfterThirteenPassengers) {
  const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 4, 4);
  int16_t chain[15];
  for (int16_t& p : chain) p = battle->AddUnit(0, kClassRifles, 4, 4);
  for (int i = 14; i >= 0; --i) battle->Board(carrier, chain[i]);
  SetChainReinforcementTurn(carrier, 7);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(gUnit[chain[i]].reinforceTurn, i <= 12 ? 7 : 0) << "place " << i;

  gUnit[chain[2]].passenger = chain[0];  // a damaged chain that loops
  SetChainReinforcementTurn(carrier, 4);
  EXPECT_EQ(gUnit[chain[0]].reinforceTurn, 4);
}

TEST_F(ReinforcementTest, HumanSideSeesEachArrivalTheComputerSideNone) {
  const int16_t tank = Reinforcement(0, kClassTank, 1, 100, 8, 9);
  const int16_t guns = Reinforcement(0, kClassTank, 1, 100, 5, 5);
  gUnit[guns].offMapClass = 1;
  std::snprintf(gUnit[tank].name, sizeof gUnit[tank].name, "Iron Duke");
  std::snprintf(gUnit[guns].name, sizeof gUnit[guns].name, "Long Toms");
  ApplyReinforcementSchedule();
  battle->ClearMessages();
  ArriveReinforcements(0);
  const std::string letter = FormationLetter(gUnit[tank].formation);
  EXPECT_TRUE(battle->MessagesContain("Reinforcement unit " + letter + "1> Iron Duke arrives at 8,9"));
  EXPECT_TRUE(battle->MessagesContain("OFF MAP Reinforcement unit " + letter + "1> Long Toms arrives"));
  EXPECT_EQ(ByValue(gLoc[guns].x), -1) << "an off-map unit arrives off the map";
  EXPECT_EQ(ByValue(gLoc[guns].y), -1);
  EXPECT_EQ(gUnit[guns].reinforceTurn, 0);

  const int16_t quiet = Reinforcement(1, kClassTank, 1, 100, 12, 12);
  ApplyReinforcementSchedule();
  gGameMode = 1;  // the computer plays side 1
  battle->ClearMessages();
  ArriveReinforcements(1);
  EXPECT_EQ(gUnit[quiet].reinforceTurn, 0);
  EXPECT_EQ(battle->CountMessages("Reinforcement"), 0);
}

TEST_F(ReinforcementTest, PromptSetsTurnAndChance) {
  struct Case {
    const char* turnKeys;
    const char* chanceKeys;  // none when the first answer ends the prompt
    int turn, chance, x;
  } cases[] = {
      {"75\r", "30\r", 50, 30, 6},  // the turn held to 50
      {"4\r", "5\r", 4, 100, 6},    // a chance below 10 keeps 100
      {"4\r", "300\r", 4, 100, 6},  // and above 100 gives 100
      {"4\r", "\x1b", 4, 100, 6},   // Escape keeps 100
      {"0\r", nullptr, 0, 0, 0},    // 0 clears all four
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turnKeys);
    Fresh();
    const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 6, 7);
    const int16_t rider = battle->AddUnit(0, kClassRifles, 4, 4);
    battle->Board(carrier, rider);
    gUnit[rider].reinforceTurn = 9;
    battle->Screen().ThenType(c.turnKeys);
    if (c.chanceKeys) {
      // Each prompt starts by dropping a key typed ahead: the script gives
      // it none to drop.
      battle->Screen().ThenKey(0).ThenType(c.chanceKeys);
    }
    ReinforcementDataPrompt(carrier);
    EXPECT_EQ(gUnit[carrier].reinforceTurn, c.turn);
    EXPECT_EQ(gUnit[carrier].arrivalChance, c.chance);
    EXPECT_EQ(gUnit[carrier].arrivalX, c.x);
    EXPECT_EQ(gUnit[carrier].arrivalY, c.x ? 7 : 0);
    EXPECT_EQ(gUnit[rider].reinforceTurn, c.turn) << "the passenger follows";
  }
}

// Escape, an empty answer or one that is no number at the turn prompt keeps
// the unit's whole schedule, its passengers' too; only a typed 0 clears it.
TEST_F(ReinforcementTest, AnAnswerThatIsNoTurnKeepsTheSchedule) {
  const struct {
    const char* what;
    const char* keys;
  } cases[] = {{"Escape", "\x1b"}, {"empty", "\r"}, {"letters", "soon\r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 6, 7);
    const int16_t rider = battle->AddUnit(0, kClassRifles, 4, 4);
    battle->Board(carrier, rider);
    UnitRecord& r = battle->Unit(carrier);
    r.reinforceTurn = 9;
    r.arrivalChance = 40;
    r.arrivalX = 12;
    r.arrivalY = 3;
    gUnit[rider].reinforceTurn = 9;
    battle->Screen().ThenType(c.keys);
    ReinforcementDataPrompt(carrier);
    EXPECT_EQ(gUnit[carrier].reinforceTurn, 9);
    EXPECT_EQ(gUnit[carrier].arrivalChance, 40);
    EXPECT_EQ(gUnit[carrier].arrivalX, 12);
    EXPECT_EQ(gUnit[carrier].arrivalY, 3);
    EXPECT_EQ(gUnit[rider].reinforceTurn, 9);
  }
}

TEST_F(ReinforcementTest, AUnitOffTheMapTakesItsHomeEdgeAndIsToldSo) {
  gScenario.homeEdge[0] = 1;
  const int edgeX = gMaxX - 2, edgeY = gMaxY / 2;
  const int16_t hq = battle->AddUnit(0, kClassRifles, 3, 3);
  ASSERT_EQ(FirstUnitOfSide(0), hq);
  const int16_t waiting = battle->AddUnit(0, kClassTank, 6, 7);
  RemoveObject(waiting);
  battle->Screen().ThenType("3\r").ThenKey(0).ThenType("\r");
  ReinforcementDataPrompt(waiting);
  EXPECT_EQ(gUnit[waiting].reinforceTurn, 3);
  EXPECT_EQ(gUnit[waiting].arrivalX, edgeX);
  EXPECT_EQ(gUnit[waiting].arrivalY, edgeY);
  EXPECT_TRUE(battle->MessagesContain("is off the map: it takes hex"));
  gScenario.turn = 3;
  ArriveReinforcements(0);
  EXPECT_EQ(ByValue(gLoc[waiting].x), edgeX) << "it arrives on the map";

  battle->ClearMessages();
  const int16_t fixed = battle->AddUnit(0, kClassTank, 6, 8);
  RemoveObject(fixed);
  ToggleAuxiliaryStatus(fixed);
  ToggleAuxiliaryStatus(fixed);
  ASSERT_EQ(gUnit[fixed].auxiliary, 2);
  EXPECT_EQ(gUnit[fixed].arrivalX, edgeX);
  EXPECT_EQ(gUnit[fixed].arrivalY, edgeY);
  EXPECT_TRUE(battle->MessagesContain("is off the map: it takes hex"));
  PlaceAuxiliaryUnits(1);
  EXPECT_EQ(ByValue(gLoc[fixed].x), edgeX);

  // A stored hex off the map (as older files hold it) is not used either.
  const int16_t stale = Reinforcement(0, kClassTank, 3, 100, 255, 255);
  RemoveObject(stale);
  ArriveReinforcements(0);
  EXPECT_EQ(ByValue(gLoc[stale].x), edgeX);
  EXPECT_EQ(ByValue(gLoc[stale].y), edgeY);
}

// A loaded scenario's stored hexes are checked as its schedule is applied:
// those off the map, as files written before such hexes were checked hold
// them, become the home edge's hex, for every unit that will stand on its
// stored hex; the bytes of the other units stay as they are.
TEST_F(ReinforcementTest, TheScheduleBringsStoredHexesOffTheMapToTheHomeEdge) {
  gScenario.homeEdge[0] = 1;
  gScenario.homeEdge[1] = 0;
  const int east = gMaxX - 2, middle = gMaxY / 2;
  struct Case {
    const char* what;
    int side;
    uint8_t turn, auxiliary, offMapClass;
    uint8_t x, y;                  // stored
    uint8_t expectedX, expectedY;  // afterwards
  };
  const Case cases[] = {
      {"reinforcement from an older file", 0, 3, 0, 0, 255, 255, static_cast<uint8_t>(east),
       static_cast<uint8_t>(middle)},
      {"reinforcement of side 1 beyond this map", 1, 3, 0, 0, static_cast<uint8_t>(gMaxX + 5), 4, 1,
       static_cast<uint8_t>(middle)},
      {"fixed auxiliary from an older file", 0, 0, 2, 0, 255, 255, static_cast<uint8_t>(east),
       static_cast<uint8_t>(middle)},
      {"reinforcement on the map", 0, 3, 0, 0, 9, 10, 9, 10},
      {"fixed auxiliary on the map", 0, 0, 2, 0, 9, 11, 9, 11},
      {"off-map battery: no hex of its own", 0, 3, 0, 1, 255, 255, 255, 255},
      {"plain auxiliary", 0, 0, 1, 0, 255, 255, 255, 255},
      {"unit with no schedule", 0, 0, 0, 0, 0, 0, 0, 0},
  };
  int16_t units[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    units[i] = battle->AddUnit(c.side, kClassTank, 5, static_cast<int>(2 + i));
    UnitRecord& r = battle->Unit(units[i]);
    r.reinforceTurn = c.turn;
    r.auxiliary = c.auxiliary;
    r.offMapClass = c.offMapClass;
    r.arrivalX = c.x;
    r.arrivalY = c.y;
  }
  ApplyReinforcementSchedule();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(gUnit[units[i]].arrivalX, cases[i].expectedX);
    EXPECT_EQ(gUnit[units[i]].arrivalY, cases[i].expectedY);
  }
}

TEST_F(ReinforcementTest, AuxiliaryStatusSteps) {
  const int16_t hq = battle->AddUnit(0, kClassRifles, 3, 3);
  const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 6, 7);
  const int16_t rider = battle->AddUnit(0, kClassRifles, 4, 4);
  battle->Board(carrier, rider);
  const int16_t enemy = battle->AddUnit(1, kClassRifles, 12, 12);
  ASSERT_EQ(FirstUnitOfSide(0), hq);

  const int expected[] = {1, 2, 0};
  for (int step : expected) {
    ToggleAuxiliaryStatus(carrier);
    EXPECT_EQ(gUnit[carrier].auxiliary, step);
    EXPECT_EQ(gUnit[rider].auxiliary, step);
    EXPECT_EQ(gUnit[carrier].arrivalX, step == 2 ? 6 : 0) << "a fixed auxiliary keeps its hex";
    EXPECT_EQ(gUnit[carrier].arrivalY, step == 2 ? 7 : 0);
  }
  gUnit[carrier].auxiliary = 7;  // a value the key does not know stays
  ToggleAuxiliaryStatus(carrier);
  EXPECT_EQ(gUnit[carrier].auxiliary, 7);

  // A reinforcement keeps its arrival hex whatever its auxiliary status.
  gUnit[carrier].auxiliary = 0;
  gUnit[carrier].reinforceTurn = 3;
  gUnit[carrier].arrivalX = 15;
  ToggleAuxiliaryStatus(carrier);
  EXPECT_EQ(gUnit[carrier].arrivalX, 15);

  battle->ClearMessages();
  gUnit[hq].auxiliary = 1;
  ToggleAuxiliaryStatus(hq);
  EXPECT_EQ(gUnit[hq].auxiliary, 0);
  EXPECT_TRUE(battle->MessagesContain(AuxiliaryUnitMessageText(5)));
  gUnit[enemy].auxiliary = 2;
  ToggleAuxiliaryStatus(enemy);
  EXPECT_EQ(gUnit[enemy].auxiliary, 0);
  EXPECT_TRUE(battle->MessagesContain(AuxiliaryUnitMessageText(6)));
}

TEST_F(ReinforcementTest, AuxiliaryMessages) {
  const struct {
    int n;
    const char* text;
  } cases[] = {
      {1, "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment"},
      {2, "HQ option is not available for Auxiliary units"},
      {3, "Cannot change deployment position of 'Fixed Auxiliary' units"},
      {4, "Cannot change deployment facing of 'Fixed Auxiliary' units"},
      {5, "The HQ unit will NOT form part of the auxiliary troops for the User Campaign scenario "
          "- ignored"},
      {6, "Auxiliary status is only valid for the Human player in User Campaign scenarios - ignored"},
      {0, "This option is not available for 'Fixed Auxiliary' units in deployment"},
      {9, "This option is not available for 'Fixed Auxiliary' units in deployment"},
  };
  for (const auto& c : cases) {
    battle->ClearMessages();
    AuxiliaryUnitMessage(c.n);
    EXPECT_EQ(battle->CountMessages(c.text), 1) << c.n;
  }
}

TEST_F(ReinforcementTest, AuxiliariesTakeTheirPlaces) {
  const int16_t plain = battle->AddUnit(0, kClassRifles, 5, 5);
  gUnit[plain].auxiliary = 1;
  const int16_t fixed = battle->AddUnit(0, kClassTank, 5, 6);
  gUnit[fixed].auxiliary = 2;
  gUnit[fixed].arrivalX = 9;
  gUnit[fixed].arrivalY = 10;
  const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 3, 3);
  const int16_t riding = battle->AddUnit(0, kClassRifles, 4, 4);
  battle->Board(carrier, riding);
  gUnit[riding].auxiliary = 2;
  gUnit[riding].arrivalX = 12;
  gUnit[riding].arrivalY = 12;
  const int16_t due = battle->AddUnit(0, kClassRifles, 7, 7);
  gUnit[due].auxiliary = 1;
  gUnit[due].reinforceTurn = 4;

  for (uint8_t shown : {1, 0}) {
    PlaceAuxiliaryUnits(shown);
    EXPECT_EQ(ByValue(gLoc[plain].x), -1);
    EXPECT_EQ(ByValue(gLoc[fixed].x), 9);
    EXPECT_EQ(ByValue(gLoc[fixed].y), 10);
    EXPECT_EQ(ByValue(gLoc[fixed].hidden), shown ? 0 : 1);
    EXPECT_EQ(ByValue(gLoc[riding].x), -1) << "a passenger rides on";
    EXPECT_EQ(ByValue(gLoc[due].x), 7) << "a reinforcement is left to its schedule";
  }
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(ReinforcementTest, FormationTypeCodeReadsTheTypeColumn) {
  const int16_t f = battle->AddFormation(0);
  gOobBuffer[150080 + 3] = 2;
  const struct {
    int16_t type;
    uint8_t code;
  } cases[] = {{0, 1}, {-4, 1}, {3, 2}};
  for (const auto& c : cases) {
    gForm[f].oobType = c.type;
    EXPECT_EQ(FormationTypeCode(f), c.code) << c.type;
  }
  EXPECT_EQ(FormationTypeCode(-1), 1);
  EXPECT_EQ(FormationTypeCode(kMaxFormations), 1);
  gOobBuffer[150080 + 3] = 0;
}

}  // namespace
