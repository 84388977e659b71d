// The battle set-up screen: flags only for nations in service at the date,
// the water control only with an assault, visibility within 1..99, the
// player control written where the battle reads it, and EXIT.
#include <gtest/gtest.h>

#include "flow/battle_setup.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/scenario.h"

namespace flowtest {
namespace {

enum : int16_t {
  kSlovakia = 52,
  kEastGermany = 38,
  kPlayer2Flag = 1001,
  kNextDecade = 238,
  kMeeting = 172,
  kPlayer1Assaults = 174,
  kWaterUp = 1902,
  kVisibilityUp = 1900,
  kVisibilityDown = 1901,
  kPlayer1Control = 180,
  kExit = 198,
};

TEST_F(FlowTest, TheSetUpScreenKeepsItsChoicesWithinTheirLimits) {
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 11;
  gScenario.month = 6;
  gScenario.year = 70;
  bool slovakiaIn1970 = true, slovakiaIn2000 = false, waterInMeeting = true, waterInAssault = false;
  uint8_t waterChosen = 0, waterAfterMeeting = 9, visibilityTop = 0, visibilityBottom = 0;
  uint8_t nationPicked = 0, year = 0;
  Until([&] {
    slovakiaIn1970 = ButtonShown(kSlovakia);
    waterInMeeting = ButtonShown(kWaterUp);
    gScenario.visibility = 98;
    return true;
  });
  Click(kVisibilityUp).Click(kVisibilityUp).Until([&] {
    visibilityTop = gScenario.visibility;
    gScenario.visibility = 2;
    return true;
  });
  Click(kVisibilityDown).Click(kVisibilityDown).Until([&] {
    visibilityBottom = gScenario.visibility;
    return true;
  });
  Click(kNextDecade).Click(kNextDecade).Click(kNextDecade).Until([&] {
    slovakiaIn2000 = ButtonShown(kSlovakia);
    year = gScenario.year;
    return true;
  });
  // Player 2 takes East Germany, gone by 2000: not offered.
  Click(kPlayer2Flag).Until([&] {
    nationPicked = ButtonShown(kEastGermany) ? 1 : 0;
    return true;
  });
  Click(kPlayer1Assaults).Until([&] {
    waterInAssault = ButtonShown(kWaterUp);
    return true;
  });
  Click(kWaterUp).Until([&] {
    waterChosen = gWaterChoice;
    return true;
  });
  Click(kMeeting).Until([&] {
    waterAfterMeeting = gWaterChoice;
    return true;
  });
  Click(kPlayer1Control).Click(kExit);
  RunPlan();
  gAbortFlag = 0;
  BattleSetupScreen();

  EXPECT_FALSE(slovakiaIn1970) << "Slovakia's flag only from January 1993";
  EXPECT_TRUE(slovakiaIn2000);
  EXPECT_EQ(year, 100);
  EXPECT_EQ(nationPicked, 0) << "East Germany's flag is gone after September 1990";
  EXPECT_EQ(visibilityTop, 99);
  EXPECT_EQ(visibilityBottom, 1);
  EXPECT_FALSE(waterInMeeting);
  EXPECT_TRUE(waterInAssault);
  EXPECT_EQ(waterChosen, 1);
  EXPECT_EQ(waterAfterMeeting, 0) << "no assault: back to NO MAJOR WATER";
  EXPECT_EQ(gAbortFlag, 1) << "EXIT abandons the battle";
  EXPECT_EQ(gGameMode, 3) << "both players by the computer";
  EXPECT_EQ(gEmail.gameMode, 3);
  EXPECT_EQ(gEmail.controlValid, 1);
  // (The settings file's game section, read as the screen opens, may name
  // the nations.)
  EXPECT_EQ(gHomeNation[0], gScenario.nation[0]);
  EXPECT_EQ(gHomeNation[1], gScenario.nation[1]);
}

}  // namespace
}  // namespace flowtest
