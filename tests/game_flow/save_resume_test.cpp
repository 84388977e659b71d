// A battle saved from the orders menu and resumed from the title menu's
// saved-games list comes back in the same phase and turn with the same
// forces where they stood.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flow/game_flow.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t {
  kBattle = 4,
  kSavedGames = 200,
  kFirstListSlot = 500,
  kStart = 101,
  kExit = 999,
  kPurchase0 = 380,
  kDeploy0 = 480,
  kContinue = 199,
  kStartTurn = 2,
  kSaveGame = 3,
  kExitGame = 5,
  kFirstSaveSlot = 2,
  kControlContinue = 199,
};

struct UnitState {
  uint8_t inUse, side, status;
  int16_t x, y;
  bool operator==(const UnitState&) const = default;
};

struct BattleState {
  uint8_t phase = 0, turn = 0, gameLength = 0;
  uint8_t nation[2] = {0, 0}, mission[2] = {0, 0};
  uint8_t objectiveX[kObjectiveCount] = {}, objectiveOwner[kObjectiveCount] = {};
  std::vector<UnitState> units;
};

BattleState Capture() {
  BattleState s;
  s.phase = gScenario.phase;
  s.turn = gScenario.turn;
  s.gameLength = gScenario.gameLength;
  for (int i = 0; i < 2; ++i) {
    s.nation[i] = gScenario.nation[i];
    s.mission[i] = gScenario.mission[i];
  }
  std::memcpy(s.objectiveX, gScenario.objectiveX, sizeof s.objectiveX);
  std::memcpy(s.objectiveOwner, gScenario.objectiveOwner, sizeof s.objectiveOwner);
  for (int u = 0; u < UnitLoopBound(); ++u)
    s.units.push_back({gUnit[u].inUse, gUnit[u].side, gUnit[u].status, gLoc[u].x, gLoc[u].y});
  return s;
}

TEST_F(FlowTest, ABattleSavedAtTheOrdersMenuResumesFromTheTitleInTheSamePhase) {
  BattleState saved, resumed;
  bool resumedSeen = false;
  // Player 1 gives orders; the computer buys and deploys both sides.
  Click(kBattle).Click(kPurchase0).Click(kDeploy0).Click(kContinue);
  WaitForCaption("SAVE GAME").Click(kSaveGame).Click(kFirstSaveSlot).Do([&] { saved = Capture(); }).Press(13);
  WaitForCaption("EXIT GAME").Click(kExitGame).Press('y');
  Click(kSavedGames).Click(kFirstListSlot).Click(kStart).Click(kControlContinue);
  WaitForCaption("START TURN").Do([&] {
    resumed = Capture();
    resumedSeen = true;
  });
  WaitForCaption("EXIT GAME").Click(kExitGame).Press('y').Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(Screen().Errors().empty());
  ASSERT_TRUE(resumedSeen) << "the saved battle came back to the orders menu";
  EXPECT_EQ(saved.phase, PHASE_TURN_SIDE0);
  EXPECT_EQ(saved.turn, 1);
  EXPECT_EQ(resumed.phase, saved.phase);
  EXPECT_EQ(resumed.turn, saved.turn);
  EXPECT_EQ(resumed.gameLength, saved.gameLength);
  EXPECT_EQ(std::memcmp(resumed.nation, saved.nation, 2), 0);
  EXPECT_EQ(std::memcmp(resumed.mission, saved.mission, 2), 0);
  EXPECT_EQ(std::memcmp(resumed.objectiveX, saved.objectiveX, sizeof saved.objectiveX), 0);
  EXPECT_EQ(std::memcmp(resumed.objectiveOwner, saved.objectiveOwner, sizeof saved.objectiveOwner), 0);
  ASSERT_GT(saved.units.size(), 4u);
  EXPECT_TRUE(resumed.units == saved.units) << "every unit where and as it stood";
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

TEST_F(FlowTest, TwoPlayersHandOverThroughASavedGameAndResumeWithoutBeingAsked) {
  uint8_t phaseSaved = 0;
  uint16_t modeResumed = 9;
  bool askedForControl = false;
  observer_ = [&] {
    if (CaptionShown("SET PLAYER CONTROL")) askedForControl = true;
  };
  // Both sides human and deployed by hand; the computer buys side 0.
  Click(kBattle).Click(182).Click(kPurchase0).Click(482).Click(kContinue);
  // Player 1's security screen (no password), then the hand-over save.
  WaitForCaption("Password").Click(2);
  WaitForCaption("-- Empty --").Do([&] { phaseSaved = gScenario.phase; }).Click(kFirstSaveSlot).Press(13);
  Click(kSavedGames).Click(kFirstListSlot).Click(kStart);
  // Player 2 picks up at his purchase and deployment.
  BuyNothingMore();
  WaitForCaption("QUIT DEPLOY").Do([&] {
    modeResumed = gGameMode;
  });
  Click(7).Press('y').Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_EQ(phaseSaved, PHASE_PURCHASE_SIDE1) << "handed over after player 1's purchase";
  EXPECT_EQ(modeResumed, 2) << "two human players";
  EXPECT_FALSE(askedForControl) << "without the player control screen";
}

}  // namespace
}  // namespace flowtest
