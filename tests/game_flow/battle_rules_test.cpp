// The battle flow's own rules, case by case: points, the end-of-battle
// test, air control, figure sets, the set-up screen's date clamps and the
// mission line of the summary box.
#include <gtest/gtest.h>

#include <cstring>

#include "flow/battle_flow.h"
#include "flow/battle_setup.h"
#include "flow/phase_menus.h"
#include "runtime/settings.h"
#include "tests/support/battle_harness.h"
#include "tests/support/battle_state.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

class BattleRulesTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gPref[PREF_POINT0] = 0;
    gPref[PREF_POINT1] = 0;
    gPref[PREF_AIR0] = -1;
    gPref[PREF_AIR1] = -1;
    gDebugMode = 0;
    gForcedResult = 0;
    std::memset(&gEmail, 0, sizeof gEmail);
    gScenario.scenarioBattle = 0;
    for (int o = 0; o < kObjectiveCount; ++o) gScenario.objectiveOwner[o] = 2;
  }
  void TearDown() override {
    gPref[PREF_POINT0] = 10000;
    BattleTest::TearDown();
  }
};

TEST_F(BattleRulesTest, PointsFollowTheDateThePreferencesAndTheMissions) {
  gScenario.year = 46;
  gScenario.mission[0] = 1;
  for (int i = 0; i < 200; ++i) {
    const uint16_t a = Side0Allowance();
    ASSERT_GE(a, 500);
    ASSERT_LE(a, 2999);
  }
  gScenario.year = 120;
  for (int i = 0; i < 200; ++i) {
    const uint16_t a = Side0Allowance();
    ASSERT_GE(a, 7900);
    ASSERT_LE(a, 10399);
  }
  struct Case {
    int16_t pref;
    uint8_t mission0;
    uint16_t expected;
  } cases[] = {
      {static_cast<int16_t>(static_cast<uint16_t>(40000)), 3, 26000},  // defending: capped
      {static_cast<int16_t>(static_cast<uint16_t>(40000)), 2, 32500},  // delaying: capped
      {static_cast<int16_t>(static_cast<uint16_t>(40000)), 0, 40000},  // assaulting: as set
      {1200, 3, 1200},
  };
  for (const Case& c : cases) {
    gPref[PREF_POINT0] = c.pref;
    gScenario.mission[0] = c.mission0;
    EXPECT_EQ(Side0Allowance(), c.expected) << "mission " << int(c.mission0);
  }
  // A computer-bought side 0 gets at least 300 attacking, 150 holding.
  gPref[PREF_POINT0] = 120;
  const uint16_t least[4] = {300, 300, 150, 150};
  for (uint8_t m = 0; m < 4; ++m) {
    gScenario.mission[0] = m;
    EXPECT_EQ(ComputerSide0Allowance(Side0Allowance()), least[m]) << "mission " << int(m);
  }
}

TEST_F(BattleRulesTest, SideOnesPointsComeFromWhatSideZeroSpent) {
  struct Case {
    uint8_t mission0, mission1;
    int16_t pref1;
    uint16_t expected;
  } cases[] = {
      {3, 0, 0, 2500},     // side 1 assaults: 2.5 times
      {2, 1, 0, 2000},     // side 1 advances against a delay: twice
      {1, 1, 0, 1000},     // both advance: the same
      {1, 2, 0, 500},      // side 1 delays: half
      {0, 3, 0, 400},      // side 1 defends: 0.4
      {3, 0, 777, 777},    // the preference wins
      {1, 1, 777, 777},
  };
  for (const Case& c : cases) {
    gScenario.mission[0] = c.mission0;
    gScenario.mission[1] = c.mission1;
    gPref[PREF_POINT1] = c.pref1;
    EXPECT_EQ(Side1Allowance(1000), c.expected) << int(c.mission0) << " v " << int(c.mission1);
  }
  // Two and a half times what a side with Max Points spent is more than the
  // 16-bit allowance holds: it stays at the most, never wraps to a pittance.
  gScenario.mission[0] = 3;
  gScenario.mission[1] = 0;
  gPref[PREF_POINT1] = 0;
  EXPECT_EQ(Side1Allowance(30000), 65535);
  EXPECT_EQ(Side1Allowance(65000), 65535);
  EXPECT_EQ(Side1Allowance(26214), 65535);
  EXPECT_EQ(Side1Allowance(26000), 65000);
}

// Units in good order on the map for each side, with objectives held.
void Forces(int good0, int bad0, int good1, int bad1) {
  battletest::ClearForceTables();
  const int counts[2][2] = {{good0, bad0}, {good1, bad1}};
  for (int side = 0; side < 2; ++side) {
    for (int kind = 0; kind < 2; ++kind) {
      for (int i = 0; i < counts[side][kind]; ++i) {
        const int16_t u = AllocUnitSlot(side);
        ASSERT_GE(u, 0);
        gUnit[u].inUse = 1;
        gUnit[u].status = kind == 0 ? STATUS_READY : 3;
      }
    }
  }
  RecountUnits(-1);
}

TEST_F(BattleRulesTest, TheBattleEndsWhenASideBreaksOrTheTurnsRunOut) {
  gScenario.gameLength = 10;
  gScenario.turn = 5;
  Forces(10, 0, 10, 0);
  EXPECT_TRUE(CheckBattleEnd()) << "both sides whole, turns left";

  Forces(3, 7, 10, 0);
  EXPECT_FALSE(CheckBattleEnd()) << "side 0 broken, holding nothing";
  EXPECT_EQ(gSideBroken[0], 1);
  gScenario.objectiveOwner[0] = 0;
  EXPECT_TRUE(CheckBattleEnd()) << "a broken side that holds an objective fights on";
  gScenario.objectiveOwner[0] = 2;

  Forces(10, 0, 0, 5);
  EXPECT_FALSE(CheckBattleEnd()) << "side 1 has nothing in good order";

  Forces(10, 0, 10, 0);
  gScenario.turn = 11;
  EXPECT_FALSE(CheckBattleEnd()) << "past the last turn";
  gScenario.turn = 99;
  EXPECT_FALSE(CheckBattleEnd());

  // A turn-file game ends exactly on the last turn.
  std::strcpy(gEmail.password[0], "x");
  gScenario.turn = 10;
  EXPECT_FALSE(CheckBattleEnd());
  gScenario.turn = 9;
  EXPECT_TRUE(CheckBattleEnd());
  gEmail.password[0][0] = 0;

  // A result forced with the debug switch ends the battle, but not a
  // turn-file game.
  gDebugMode = 1;
  gForcedResult = 3;
  gScenario.turn = 5;
  EXPECT_FALSE(CheckBattleEnd());
  EXPECT_EQ(gScenario.turn, 10);
  gScenario.turn = 5;
  std::strcpy(gEmail.password[0], "x");
  EXPECT_TRUE(CheckBattleEnd());
  EXPECT_EQ(gScenario.turn, 5);
  gEmail.password[0][0] = 0;
  gDebugMode = 0;
  gForcedResult = 0;

  // The last turn of a generated battle is lengthened 25 times in 99.
  int lengthened = 0;
  for (int i = 0; i < 400; ++i) {
    gScenario.gameLength = 10;
    gScenario.turn = 10;
    CheckBattleEnd();
    if (gScenario.gameLength == 11) ++lengthened;
  }
  EXPECT_GT(lengthened, 60);
  EXPECT_LT(lengthened, 150);

  // Open-ended: over once turn + RandomBelow(10) passes 30.
  gScenario.gameLength = 0;
  gScenario.turn = 20;
  EXPECT_TRUE(CheckBattleEnd());
  gScenario.turn = 31;
  EXPECT_FALSE(CheckBattleEnd());
}

TEST_F(BattleRulesTest, AHeaderWithAPhaseOfNoKindResumesNothing) {
  for (int phase : {11, 77, 221, 255}) {
    gScenario.phase = static_cast<uint8_t>(phase);
    gScenario.turn = 7;
    gScenario.score[0] = gScenario.score[1] = 12345;
    RunBattle();
    EXPECT_EQ(gScenario.phase, phase) << "left as it was";
    EXPECT_EQ(gScenario.turn, 7);
    const uint32_t score0 = gScenario.score[0];
    EXPECT_EQ(score0, 12345u) << "nothing scored";
  }
  for (int phase : {0, 3, 6, 10, 222}) EXPECT_TRUE(IsBattlePhase(phase)) << phase;
}

TEST_F(BattleRulesTest, NoAirControlForNationsWithoutAirSupport) {
  gScenario.nation[0] = 70;  // no air support in any period
  gScenario.nation[1] = 70;
  gScenario.year = 95;
  gScenario.visibility = 40;
  for (int i = 0; i < 50; ++i) {
    AllocateAirControl();
    ASSERT_EQ(gAirControl[0], 0);
    ASSERT_EQ(gAirControl[1], 0);
  }
  gPref[PREF_AIR0] = 4;
  gPref[PREF_AIR1] = 2;
  AllocateAirControl();
  EXPECT_EQ(gAirControl[0], 4) << "a preference forces the value";
  EXPECT_EQ(gAirControl[1], 2);
  EXPECT_EQ(AirYearClass(38), 0);
  EXPECT_EQ(AirYearClass(44), 6);
  EXPECT_EQ(AirYearClass(47), 7);
  EXPECT_EQ(AirYearClass(120), 12);
  EXPECT_EQ(AirControlEntry(12, 12), 14);
  EXPECT_EQ(AirControlEntry(100, 0), 0) << "a nation outside the table has none";
}

TEST_F(BattleRulesTest, SidesOfTheSameLookTellTheirInfantryApart) {
  gScenario.season = 1;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 12;
  AssignFigureSets();
  EXPECT_EQ(gFigureSet[0], gNationFigureSet[12]);
  EXPECT_EQ(gFigureSet[1], 3);
}

TEST_F(BattleRulesTest, TheSetUpDateStaysInsideBothNationsServicePeriods) {
  struct Case {
    uint8_t nation0, nation1;
    uint8_t month, year;
    int step;  // the button: 201 month down, 202 up, 237/238 decade, 239/240 year
    uint8_t wantMonth, wantYear;
  } cases[] = {
      {12, 11, 6, 70, 202, 6, 70},    // both in service: nothing moves
      {12, 51, 1, 92, 240, 1, 93},    // Slovakia from January 1993
      {12, 51, 6, 92, 239, 12, 120},  // a year down before Slovakia: to the latest common date
      {12, 24, 6, 76, 240, 1, 48},    // after South Vietnam, up: the later first date
      {12, 24, 6, 76, 239, 4, 75},    // ... down: the earlier last date
      {12, 36, 10, 90, 202, 1, 90},   // month up past East Germany's last (9/90): the first month of that year
      {12, 36, 10, 90, 240, 10, 49},  // a year up past it: the later first date
      {12, 36, 10, 90, 201, 9, 90},   // its last year: down to its last month
      {12, 24, 12, 75, 201, 4, 75},   // South Vietnam's last year, month down: its last month
      {12, 24, 1, 48, 202, 1, 48},    // its first year, month up: in service
  };
  for (const Case& c : cases) {
    gScenario.nation[0] = c.nation0;
    gScenario.nation[1] = c.nation1;
    gScenario.month = c.month;
    gScenario.year = c.year;
    const bool up = c.step == 202 || c.step == 238 || c.step == 240;
    if (c.step == 201 || c.step == 202)
      ClampMonthToService(up);
    else
      ClampYearToService(up);
    EXPECT_EQ(gScenario.month, c.wantMonth) << int(c.nation1) << " " << int(c.month) << "/" << int(c.year);
    EXPECT_EQ(gScenario.year, c.wantYear) << int(c.nation1) << " " << int(c.month) << "/" << int(c.year);
  }
  EXPECT_EQ(SetupFlagNation(2), 44);
  EXPECT_EQ(SetupFlagNation(3), 1);
  EXPECT_EQ(SetupFlagNation(45), 43);
  EXPECT_EQ(SetupFlagNation(46), 45);
  EXPECT_EQ(SetupFlagNation(93), 92);
  EXPECT_EQ(SetupFlagNation(94), -1);
}

TEST_F(BattleRulesTest, TheSummaryBoxNamesTheMissionOfEachSide) {
  struct Case {
    uint8_t mission0, mission1, beach, river;
    const char* side0;
    const char* side1;
  } cases[] = {
      {1, 1, 0, 0, "Meeting Engagement", "Meeting Engagement"},
      {0, 3, 0, 0, "Assault", "Defend"},
      {2, 1, 0, 0, "Delay", "Advance"},
      {0, 3, 1, 0, "Amphibious Landing", ""},  // a defending side on a beach: nothing
      {3, 0, 0, 1, "", "River Crossing"},
      {1, 2, 1, 1, "Amphibious Landing", ""},
  };
  for (const Case& c : cases) {
    gScenario.mission[0] = c.mission0;
    gScenario.mission[1] = c.mission1;
    gBeach = c.beach;
    gWideRiver = c.river;
    EXPECT_STREQ(MissionSummaryText(0), c.side0);
    EXPECT_STREQ(MissionSummaryText(1), c.side1);
  }
  gBeach = gWideRiver = 0;
}

}  // namespace
}  // namespace flowtest
