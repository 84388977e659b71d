// A turn-file game's phase, left with "finish this turn later" or ended
// with >>, on a middle turn and on the battle's last one: an unfinished turn
// is saved as the player's own, to finish later, never played out, scored
// or offered to the opponent; an ended one goes on as it always did.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "flow/battle_flow.h"
#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "save/save_container.h"
#include "save/security_store.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

constexpr uint8_t kLength = 4;
// The orders screen's buttons that end the game (to finish the turn later)
// and the turn.
enum : int16_t { kStartTurn = 2, kEndGame = 21, kEndTurn = 23, kReportContinue = 9999 };

struct Case {
  const char* name;
  int side;
  uint8_t turn;
  bool ends;  // >> (end the turn) rather than "finish it later"
  uint8_t phaseInFile;
  uint8_t turnInFile;
  bool sent;  // the player was told to send the file
};

class TurnFileLastTurnTest : public FlowTest {
 protected:
  void SetUpGame(const Case& c) {
    AddThreeRiflesASide();
    CreateSecurityFile();
    gPbemSlot = 0;
    StorePasswordHash(gEmail.password[0], "Papa");
    StorePasswordHash(gEmail.password[1], "Quebec");
    gScenario.scenarioBattle = 1;
    gScenario.gameLength = kLength;
    gScenario.turn = c.turn;
    gScenario.phase = c.side == 0 ? PHASE_TURN_SIDE0 : PHASE_TURN_SIDE1;
    gGameMode = 2;
    gLoadedForces = 1;
    gPlayerInterrupt = 0;
    // Proved as the file was opened.
    gPasswordProvedSide = c.side;
  }

  // START TURN at the orders menu; at the map, >> or "finish later", each
  // question answered yes; the report, if any, passed.
  void Play(bool ends) {
    struct State {
      bool asked = false;
      bool over = false;
      int frames = 0;
    };
    auto state = std::make_shared<State>();
    person_ = [this, state, ends] {
      if (state->over || ++state->frames > 60000) return;
      if (gPendingKey == 0 && !gClickPending) {
        const auto& printed = Screen().Printed();
        const std::string last = printed.empty() ? std::string() : printed.back().text;
        if (CaptionShown("START TURN")) {
          Screen().ClickButton(kStartTurn);
        } else if (last.find("Y/N") != std::string::npos) {
          Screen().ClearPrinted();
          Screen().Key('y');
        } else if (last.find("press any key") != std::string::npos) {
          Screen().ClearPrinted();
          Screen().Key(' ');
        } else if (ButtonShown(kReportContinue)) {
          Screen().ClickButton(kReportContinue);
        } else if (!state->asked && ButtonShown(kEndGame) && ButtonShown(kEndTurn)) {
          state->asked = true;
          Screen().ClickButton(ends ? kEndTurn : kEndGame);
        } else if (state->asked) {
          Screen().Key(27);
        }
      }
      Screen().ThenCall(person_);
    };
    Screen().ThenCall(person_);
    RunBattle();
    state->over = true;
  }
  std::function<void()> person_;
};

TEST_F(TurnFileLastTurnTest, AnUnfinishedTurnIsKeptForItsPlayerEvenOnTheLastTurn) {
  const Case cases[] = {
      // Finished later: the file keeps the player's own phase, on the last
      // turn as on any other, and is not to be sent.
      {"side 0, middle turn, later", 0, 2, false, PHASE_TURN_SIDE0, 2, false},
      {"side 0, last turn, later", 0, kLength, false, PHASE_TURN_SIDE0, kLength, false},
      {"side 1, middle turn, later", 1, 2, false, PHASE_TURN_SIDE1, 2, false},
      {"side 1, last turn, later", 1, kLength, false, PHASE_TURN_SIDE1, kLength, false},
      // Ended: the turn goes to the opponent; side 1's last one ends the
      // battle, scored.
      {"side 0, middle turn, ended", 0, 2, true, PHASE_TURN_SIDE1, 2, true},
      {"side 0, last turn, ended", 0, kLength, true, PHASE_TURN_SIDE1, kLength, true},
      {"side 1, middle turn, ended", 1, 2, true, PHASE_TURN_SIDE0, 3, true},
      {"side 1, last turn, ended", 1, kLength, true, PHASE_OVER_SIDE0, 99, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpGame(c);
    Screen().ClearPrinted();
    Play(c.ends);
    const bool sent = Screen().PrintedContains("Send this file");
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_TURN_FILE, list);
    ASSERT_TRUE(LoadContainer(SAVE_TURN_FILE, 0, 0, list)) << gContainerError;
    EXPECT_EQ(int(gScenario.phase), int(c.phaseInFile));
    EXPECT_EQ(int(gScenario.turn), int(c.turnInFile));
    EXPECT_EQ(sent, c.sent);
    ResetSideUnits(0);
    ResetSideUnits(1);
    std::memset(&gEmail, 0, sizeof gEmail);
  }
}

}  // namespace
}  // namespace flowtest
