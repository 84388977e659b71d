// A person plays side 0 against the computer from the title menu: the
// set-up screen as it opens, the purchase screen (DONE at once: the side
// keeps its command formation), the deployment menu, the orders menu of the first
// turn and the orders screen of every later turn, ending each turn, to the
// report and back to the title, then EXIT.
#include <gtest/gtest.h>

#include <string>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

TEST_F(FlowTest, APersonPlaysSideZeroAgainstTheComputerFromTheTitleToTheReport) {
  constexpr uint8_t kShortBattle = 4;
  int ordersMenus = 0, deployMenus = 0, turnsEnded = 0, frames = 0, purchases = 0;
  bool battleOver = false;
  bool exited = false;
  // The person's side of the script, one answer a frame for whatever the
  // game shows.
  std::function<void()> person = [&] {
    if (++frames > 200000 || exited) return;
    auto& screen = Screen();
    if (gPendingKey == 0 && !gClickPending) {
      const std::vector<screentest::PrintedText>& printed = screen.Printed();
      const bool askedToEnd = !printed.empty() && printed.back().text.find("end your turn") != std::string::npos;
      if (askedToEnd) {
        screen.Key('y');
        ++turnsEnded;
        screen.ClearPrinted();
      } else if (CaptionShown("DONE") && CaptionShown("ARMOUR")) {
        ++purchases;
        screen.ClickButton(999);  // the purchase screen: the command formation will do
      } else if (ButtonShown(999)) {
        if (battleOver || gLastBattleTurns > 0) {
          screen.ClickButton(999);
          exited = true;
        } else {
          screen.ClickButton(4);  // BATTLE
        }
      } else if (CaptionShown("CONTINUE") && CaptionShown("EXIT")) {
        screen.ClickButton(199);  // the set-up screen as it opens
      } else if (CaptionShown("QUIT DEPLOY")) {
        ++deployMenus;
        screen.ClickButton(6);
      } else if (CaptionShown("QUIT ORDERS")) {
        ++ordersMenus;
        // A few turns show every turn's steps as well as the twenty or so
        // the set-up gives, at a fifth of the cost.
        gScenario.gameLength = kShortBattle;
        screen.ClickButton(2);  // START TURN
      } else if (HotkeyShown('q')) {
        screen.Key('q');  // the orders screen: end the turn
      } else {
        if (gScenario.phase == PHASE_ENDED) battleOver = true;
        screen.Key(27);  // the report and its closing text
      }
    }
    screen.ThenCall(person);
  };
  Screen().ThenCall(person);
  MainMenu();

  EXPECT_TRUE(exited) << "back at the title and out by EXIT";
  EXPECT_EQ(purchases, 1) << "side 0 buys on the purchase screen";
  EXPECT_EQ(deployMenus, 1) << "side 0 deploys through its menu";
  EXPECT_EQ(ordersMenus, 1) << "against the computer the orders menu shows only in turn 1";
  EXPECT_GT(gLastBattleTurns, 1);
  EXPECT_GE(turnsEnded, gLastBattleTurns - 1) << "the person ended every turn";
}

}  // namespace
}  // namespace flowtest
