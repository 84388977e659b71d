// Two people at one machine play a battle to its end: every turn side 0
// gives orders and side 1 answers, the last turn included, whether the
// battle's length is fixed (a stored scenario) or drawn (a generated one).
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t { kQuitOrders = 4, kReportContinue = 9999 };

class TurnOrderTest : public FlowTest {
 protected:
  // Both sides in good order, far apart; the battle resumed at side 0's
  // first turn with two people playing.
  void SetUpBattle(bool stored, uint8_t length) {
    AddThreeRiflesASide();
    gScenario.scenarioBattle = stored ? 1 : 0;
    gScenario.gameLength = length;
    gScenario.turn = 1;
    gScenario.phase = PHASE_TURN_SIDE0;
    gGameMode = 2;
    gLoadedForces = 1;
  }

  // Plays the battle: QUIT ORDERS at every orders menu, noting the side and
  // the turn; the report and its closing text are passed with Escape.
  std::vector<std::pair<int, int>> Play() {
    // The harness may still hold a call of this person when the battle has
    // ended (a later screen of the same test runs it): the state it reads
    // outlives this call.
    struct State {
      std::vector<std::pair<int, int>> halves;
      bool over = false;
      int frames = 0;
    };
    auto state = std::make_shared<State>();
    person_ = [this, state] {
      if (state->over || ++state->frames > 100000) return;
      if (gPendingKey == 0 && !gClickPending) {
        if (CaptionShown("QUIT ORDERS")) {
          state->halves.emplace_back(gViewSide, gScenario.turn);
          Screen().ClickButton(kQuitOrders);
        } else if (ButtonShown(kReportContinue)) {
          reportShown_ = true;
          Screen().ClickButton(kReportContinue);
        } else {
          Screen().Key(27);
        }
      }
      Screen().ThenCall(person_);
    };
    Screen().ThenCall(person_);
    RunBattle();
    state->over = true;
    return state->halves;
  }
  std::function<void()> person_;
  bool reportShown_ = false;
};

TEST_F(TurnOrderTest, AStoredBattleGivesBothSidesEveryTurnUpToItsLength) {
  SetUpBattle(true, 3);
  const std::vector<std::pair<int, int>> halves = Play();
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}};
  EXPECT_EQ(halves, expected);
  EXPECT_EQ(gScenario.phase, PHASE_ENDED);
}

TEST_F(TurnOrderTest, AGeneratedBattleEndsAfterSideOnesReplyToTheLastTurn) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    battle_->Reset(kMapWidth, kMapHeight, seed);
    SetUpBattle(false, 3);
    const std::vector<std::pair<int, int>> halves = Play();
    ASSERT_FALSE(halves.empty());
    ASSERT_EQ(halves.size() % 2, 0u) << "side 1 answers side 0's last turn";
    for (size_t i = 0; i < halves.size(); ++i) {
      EXPECT_EQ(halves[i].first, static_cast<int>(i % 2));
      EXPECT_EQ(halves[i].second, static_cast<int>(i / 2 + 1));
    }
    // The last turn played is the game's length, lengthened or not.
    EXPECT_EQ(halves.back().second, gScenario.gameLength);
    EXPECT_EQ(gScenario.phase, PHASE_ENDED);
  }
}

TEST_F(TurnOrderTest, ASideThatBreaksInSideZerosHalfEndsTheBattleThere) {
  SetUpBattle(true, 5);
  // Side 1 is routed before side 0 has played: the battle ends in side 0's
  // half without a reply.
  for (int u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse && gUnit[u].side == 1) gUnit[u].status = 3;
  const std::vector<std::pair<int, int>> halves = Play();
  const std::vector<std::pair<int, int>> expected = {{0, 1}};
  EXPECT_EQ(halves, expected);
  EXPECT_EQ(gScenario.phase, PHASE_ENDED);
}

// Two people at one machine: once both have deployed, a defending side
// starts dug in, as against the computer or by turn file.
TEST_F(TurnOrderTest, InAHotSeatGameTheDefendersStartDugIn) {
  SetUpBattle(true, 3);
  gScenario.mission[0] = 3;  // side 0 defends
  gScenario.mission[1] = 0;
  gScenario.turn = 0;
  gScenario.phase = PHASE_DEPLOY_SIDE1;
  int dugIn = -1, defenders = 0;
  bool askedToEnd = false;
  std::function<void()> person = [&] {
    if (gPendingKey == 0 && !gClickPending) {
      if (CaptionShown("QUIT DEPLOY")) {
        Screen().ClickButton(6);
      } else if (CaptionShown("EXIT GAME") && CaptionShown("START TURN") && !askedToEnd) {
        dugIn = 0;
        for (int u = 0; u < UnitLoopBound(); ++u)
          if (gUnit[u].inUse && gUnit[u].side == 0) {
            ++defenders;
            if (gUnit[u].dugIn) ++dugIn;
          }
        askedToEnd = true;
        Screen().ClickButton(5);
        Screen().ThenKey('y');
        return;
      } else if (!askedToEnd) {
        Screen().Key(27);
      }
    }
    if (!askedToEnd) Screen().ThenCall(person);
  };
  Screen().ThenCall(person);
  RunBattle();
  EXPECT_GT(defenders, 0);
  EXPECT_EQ(dugIn, defenders) << "every defender on open ground dug in";
}

// A campaign battle the player left marks itself abandoned; the mark is the
// campaign's, and the next battle is reported and scored all the same.
TEST_F(TurnOrderTest, ABattleLeftInACampaignDoesNotSilenceTheNextBattlesReport) {
  SetUpBattle(true, 1);
  gBattleAbandoned = 1;
  gKeepRounds = 1;  // and rounds are spent again from the battle's start
  gScenario.result[0] = -2;
  gScenario.result[1] = 2;
  Play();
  EXPECT_EQ(gKeepRounds, 0);
  EXPECT_TRUE(reportShown_) << "the battle report was shown";
  EXPECT_EQ(static_cast<int>(gScenario.result[0]), 2) << "nothing lost on either side: side 0's decisive victory";
  EXPECT_EQ(gBattleAbandoned, 0);

  // And the title forgets it too.
  gBattleAbandoned = 1;
  Click(999);
  RunPlan();
  MainMenu();
  EXPECT_EQ(gBattleAbandoned, 0);
}

}  // namespace
}  // namespace flowtest
