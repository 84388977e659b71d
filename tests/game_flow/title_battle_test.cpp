// From the title menu through a whole battle and back: BATTLE, the set-up
// screen, a generated map, both purchases, deployment, every turn, the
// score and the report, then EXIT.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t {
  kBattle = 4,
  kExit = 999,
  kPlayer1Control = 180,
  kPlayer1Purchase = 380,
  kPlayer1Deploy = 480,
  kContinue = 199,
};

struct Seen {
  int phase = -1;
  int turn = -1;
  int units[2] = {0, 0};
  uint16_t mode = 0;
};

TEST_F(FlowTest, TheComputerFightsBothSidesFromTheTitleToTheReportAndBackToExit) {
  Seen seen;
  auto& screen = Screen();
  screen.ThenClickButton(kBattle)
      .ThenClickButton(kPlayer1Control)
      .ThenClickButton(kPlayer1Purchase)
      .ThenClickButton(kPlayer1Deploy)
      .ThenCall([&seen] { seen.mode = gGameMode; })
      .ThenClickButton(kContinue);
  // Watch the battle until the title is back, then leave.
  observer_ = [&seen] {
    if (gScenario.phase == PHASE_TURN_SIDE1 || gScenario.phase == PHASE_TURN_SIDE0) {
      if (gScenario.turn > seen.turn) seen.turn = gScenario.turn;
      for (int side = 0; side < 2; ++side)
        if (RecountUnits(side) > seen.units[side]) seen.units[side] = RecountUnits(side);
    }
  };
  ClickWhenShown(kExit);
  const auto start = std::chrono::steady_clock::now();
  MainMenu();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_TRUE(screen.Errors().empty());
  EXPECT_EQ(seen.mode, 3) << "the computer plays both sides";
  EXPECT_GT(gLastBattleTurns, 0) << "the battle was fought to its end";
  EXPECT_GE(seen.turn, 2) << "turns were played";
  for (int side = 0; side < 2; ++side) EXPECT_GT(seen.units[side], 3) << "side " << side << " bought a force";
  const int result0 = gScenario.result[0];  // read by value: the header is packed
  EXPECT_GE(result0, -2);
  EXPECT_LE(result0, 2);
  RecordProperty("seconds", std::to_string(seconds));
}

}  // namespace
}  // namespace flowtest
