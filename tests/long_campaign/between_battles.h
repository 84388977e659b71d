// A campaign as the save screen after its first battle stores it: Westmark
// against Borovia from June 1976, side 0's command formation and a rifle
// platoon bought as core units. The caller saves it as its test needs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "ai/computer_purchase.h"
#include "tests/support/battle_state.h"
#include "tests/support/oob_lookup.h"
#include "world/purchase.h"
#include "world/scenario.h"

namespace flowtest {

inline void SetUpCampaignBetweenBattles(uint8_t campNum) {
  battletest::ClearForceTables();
  gScenario = ScenarioHeader{};
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 11;
  gScenario.campaignNations[0] = 12;
  gScenario.campaignNations[1] = 11;
  gScenario.campaignStart[0] = 6;
  gScenario.campaignStart[1] = 76;
  gScenario.campaignEnd[0] = 4;
  gScenario.campaignEnd[1] = 80;
  gScenario.campaignBattles = 60;
  gScenario.campaignRegion = 999;
  gScenario.month = 6;
  gScenario.year = 76;
  gScenario.mission[0] = 1;
  gScenario.mission[1] = 1;
  gScenario.battlesFought = 1;
  gScenario.result[0] = 0;  // the first battle, a draw, is counted by the between-battle steps
  gScenario.campaignStarted = 1;
  gScenario.phase = PHASE_ENDED;
  gScenario.turn = 16;
  gCampNum = campNum;
  gCamp = 1;
  gGameMode = 1;
  gMoney = 1500;
  gSpecialBattle = 0;
  gAllowed = 5000;
  gSpent = 0;
  BuyCommandFormation(0);
  const int rifles = battletest::FormationInService(gScenario.nation[0], "Rifle Platoon");
  ASSERT_NE(rifles, 0);
  ASSERT_GT(ExpandFormationType(rifles, 0), 0);
  BuyFormation(0, rifles);
}

}  // namespace flowtest
