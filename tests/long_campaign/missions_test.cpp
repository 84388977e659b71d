// ChooseCampaignMissions, which the generated and the long
// campaign share, as a table on fixed seeds. Each row names the draws its
// seed gives (checked first), so the expected missions follow from the rules
// by hand: the first RandomBelow(100) plus the nation bias and the force
// bonus picks the band, and the RollDie(100) rolls after it the special
// battle or the river crossing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flow/campaign_loop.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "tests/support/battle_state.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

enum { kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3 };

struct Case {
  const char* what;
  uint32_t seed;
  std::vector<int> draws;  // RandomBelow(100), then RollDie(100) rolls (a RollDie(10) first for Iraq 1991)
  int s0, s1, month, year;
  int32_t force;
  int fought, presetBeach, campNum, specialBefore;
  int m0, m1, special, pending, wideRiver;
};

// Bias: +55 Russia against Chechnya or the Mujahadeen, GB against Argentina
// in 1982, the U.S. or Australia against the Viet Cong, Algeria or Cambodia,
// France against Algeria; +45 against Iraq in 1991 (a RollDie(10) above 1),
// the U.S. or Australia against North Vietnam; -50 Argentina against GB in
// 1982; -30 Afghanistan side 0; -40 the guerrilla nations as side 0; +35
// South Africa or Rhodesia; +20 against the guerrilla and small nations;
// -10 against China from October to December 1950. The first rule that
// matches counts.
const Case kCases[] = {
    // Neutral pair (U.S. Army against Russia, 1976).
    {"first battle: 0 is raised to 33", 10, {0, 59, 25}, 12, 11, 6, 76, 1000, 0, 0, 4, 0,
     kAdvance, kAdvance, 0, 0, 0},
    {"later battle: 0 is a defence", 10, {0, 59}, 12, 11, 6, 76, 1000, 1, 0, 4, 0, kDefend, kAssault, 0, 0, 0},
    {"95: assault, no special (65), no river (43)", 16, {95, 65, 43}, 12, 11, 6, 76, 1000, 1, 0, 4, 0,
     kAssault, kDefend, 0, 0, 0},
    {"92: assault, pursuit at 20", 54, {92, 20}, 12, 11, 6, 76, 1000, 1, 0, 4, 0, kAssault, kDefend, 2, 0, 0},
    {"a preset beach cancels the pursuit", 54, {92, 20}, 12, 11, 6, 76, 1000, 1, 1, 4, 0,
     kAssault, kDefend, 0, 0, 0},
    {"27: delay, counter-attack at 12, pending", 27, {27, 12}, 12, 11, 6, 76, 1000, 1, 0, 4, 0,
     kDelay, kAdvance, 1, 1, 0},
    {"27 before the first battle is 33: no special (12, 34)", 27, {27, 12, 34}, 12, 11, 6, 76, 1000, 0, 0, 4,
     0, kAdvance, kAdvance, 0, 0, 0},
    {"38: advance, second roll 8 gives a counter-attack", 67, {38, 11, 8}, 12, 11, 6, 76, 1000, 1, 0, 4, 0,
     kAdvance, kAdvance, 1, 1, 0},
    {"a special battle in hand is kept, none pending", 67, {38, 11, 8}, 12, 11, 6, 76, 1000, 1, 0, 4, 2,
     kAdvance, kAdvance, 2, 0, 0},
    // Force bonuses: exactly 35000 adds 10, 40001 adds 20, 50001 adds 30.
    {"62 with 34999", 12, {62, 50, 58}, 12, 11, 6, 76, 34999, 1, 0, 4, 0, kAdvance, kAdvance, 0, 0, 0},
    {"62 + 10 with 35000", 12, {62, 50}, 12, 11, 6, 76, 35000, 1, 0, 4, 0, kAdvance, kDelay, 0, 0, 0},
    {"74 + 10 with 40000", 25, {74, 68}, 12, 11, 6, 76, 40000, 1, 0, 4, 0, kAdvance, kDelay, 0, 0, 0},
    {"74 + 20 with 40001", 25, {74, 68, 20}, 12, 11, 6, 76, 40001, 1, 0, 4, 0, kAssault, kDefend, 0, 0, 0},
    {"62 + 20 with 50000", 12, {62, 50}, 12, 11, 6, 76, 50000, 1, 0, 4, 0, kAdvance, kDelay, 0, 0, 0},
    {"62 + 30 with 50001", 12, {62, 50, 58}, 12, 11, 6, 76, 50001, 1, 0, 4, 0, kAssault, kDefend, 0, 0, 0},
    // The river crossing: 2 + 55 + 30, no pursuit (67), a second roll of 9;
    // only in the generated (1) and the long (4) campaign.
    {"river crossing in a long campaign", 1, {2, 67, 9}, 11, 70, 6, 76, 50001, 1, 0, 4, 0,
     kAssault, kDefend, 0, 0, 1},
    {"river crossing in a generated campaign", 1, {2, 67, 9}, 11, 70, 6, 76, 50001, 1, 0, 1, 0,
     kAssault, kDefend, 0, 0, 1},
    {"no river crossing in a user campaign", 1, {2, 67, 9}, 11, 70, 6, 76, 50001, 1, 0, 3, 0,
     kAssault, kDefend, 0, 0, 0},
    {"a preset beach cancels the river crossing", 1, {2, 67, 9}, 11, 70, 6, 76, 50001, 1, 1, 4, 0,
     kAssault, kDefend, 0, 0, 0},
    // Nation biases.
    {"GB against Argentina in 1982: 0 + 55", 10, {0, 59, 25}, 7, 45, 6, 82, 1000, 1, 0, 4, 0,
     kAdvance, kAdvance, 0, 0, 0},
    {"GB against Argentina in 1983: no bias", 10, {0, 59}, 7, 45, 6, 83, 1000, 1, 0, 4, 0, kDefend, kAssault, 0, 0, 0},
    {"Argentina against GB in 1982: 95 - 50", 16, {95, 65, 43}, 45, 7, 6, 82, 1000, 1, 0, 4, 0,
     kAdvance, kAdvance, 0, 0, 0},
    {"Russia against the Mujahadeen: +55 only, not +20 more", 10, {0, 59, 25}, 11, 22, 6, 85, 1000, 1, 0, 4, 0,
     kAdvance, kAdvance, 0, 0, 0},
    {"Afghanistan: 95 - 30", 16, {95, 65, 43}, 26, 11, 6, 85, 1000, 1, 0, 4, 0, kAdvance, kAdvance, 0, 0, 0},
    {"PLO: 74 - 40", 25, {74, 68, 20}, 8, 11, 6, 76, 1000, 1, 0, 4, 0, kAdvance, kAdvance, 0, 0, 0},
    {"South Africa: 42 + 35", 2, {42, 75}, 52, 11, 6, 76, 1000, 1, 0, 4, 0, kAdvance, kDelay, 0, 0, 0},
    {"against Switzerland: 46 + 20", 37, {46, 60}, 12, 53, 6, 76, 1000, 1, 0, 4, 0, kAdvance, kDelay, 0, 0, 0},
    {"U.S. against North Vietnam: 42 + 45, no river (32)", 2, {42, 75, 32}, 12, 23, 6, 68, 1000, 1, 0, 4, 0,
     kAssault, kDefend, 0, 0, 0},
    {"against China in October 1950: 39 - 10", 40, {39, 30}, 12, 14, 10, 50, 1000, 1, 0, 4, 0,
     kDelay, kAdvance, 0, 0, 0},
    {"against China in September 1950: no bias", 40, {39, 30, 81}, 12, 14, 9, 50, 1000, 1, 0, 4, 0,
     kAdvance, kAdvance, 0, 0, 0},
    // Iraq in 1991: the RollDie(10) comes first.
    {"Iraq 1991, roll 3: 66 + 45, pursuit at 9", 1, {3, 66, 9}, 12, 17, 2, 91, 1000, 1, 0, 4, 0,
     kAssault, kDefend, 2, 0, 0},
    {"Iraq 1991, roll 1: no bias, 42", 16, {1, 42, 32, 88}, 12, 17, 2, 91, 1000, 1, 0, 4, 0,
     kAdvance, kAdvance, 0, 0, 0},
};

std::vector<int> Draws(const Case& c) {
  RandomSeed(c.seed);
  std::vector<int> d;
  const bool iraq = c.year == 91 && c.s1 == 17;
  for (size_t i = 0; i < c.draws.size(); ++i) {
    const bool die10 = iraq && i == 0;
    const bool below = iraq ? i == 1 : i == 0;
    d.push_back(die10 ? RollDie(10) : below ? RandomBelow(100) : RollDie(100));
  }
  return d;
}

TEST(ChooseCampaignMissions, TableOnFixedSeeds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Draws(c), c.draws) << "the seed's draws as the row states them";
    battletest::ClearForceTables();
    gUnit[0].inUse = 1;
    gUnit[0].side = 0;
    gUnit[0].cost = static_cast<uint16_t>(c.force);
    ASSERT_EQ(ForceValue(0), c.force);
    gScenario.nation[0] = static_cast<uint8_t>(c.s0);
    gScenario.nation[1] = static_cast<uint8_t>(c.s1);
    gScenario.month = static_cast<uint8_t>(c.month);
    gScenario.year = static_cast<uint8_t>(c.year);
    gScenario.battlesFought = static_cast<int16_t>(c.fought);
    gPresetBeach = static_cast<int16_t>(c.presetBeach);
    gPresetWideRiver = 1;  // always cleared
    gCampNum = static_cast<uint8_t>(c.campNum);
    gSpecialBattle = static_cast<int16_t>(c.specialBefore);
    gSpecialBattlePending = 1;  // always cleared first
    gWideRiver = 1;             // cleared first
    gRandomRiver = 1;
    RandomSeed(c.seed);
    ChooseCampaignMissions();
    EXPECT_EQ(int(gScenario.mission[0]), c.m0);
    EXPECT_EQ(int(gScenario.mission[1]), c.m1);
    EXPECT_EQ(int(gSpecialBattle), c.special);
    EXPECT_EQ(int(gSpecialBattlePending), c.pending);
    EXPECT_EQ(int(gWideRiver), c.wideRiver);
    if (c.wideRiver) {
      EXPECT_EQ(int(gRandomRiver), 0) << "a river crossing clears the random river";
    }
    EXPECT_EQ(int(gPresetWideRiver), 0);
    // Exactly the draws of the row were made.
    const uint32_t after = gRandomState;
    RandomSeed(c.seed);
    Draws(c);
    EXPECT_EQ(gRandomState, after) << "the number of draws";
  }
  battletest::ClearForceTables();
  gPresetBeach = 0;
  gSpecialBattle = 0;
  gSpecialBattlePending = 0;
  gWideRiver = 0;
  gCampNum = 0;
}

TEST(ResetCampaignPresets, ClearsThePresetsAndTheFirst30BytesOfTheLocationName) {
  gPresetBeach = gPresetUrban = gBeach = gWideRiver = gRandomRiver = 1;
  gPresetWideRiver = 1;
  for (size_t i = 0; i < sizeof gLocationNameOverride; ++i) gLocationNameOverride[i] = 'x';
  ResetCampaignPresets();
  EXPECT_EQ(gPresetBeach, 0);
  EXPECT_EQ(gPresetUrban, 0);
  EXPECT_EQ(gBeach, 0);
  EXPECT_EQ(gWideRiver, 0);
  EXPECT_EQ(gRandomRiver, 0);
  EXPECT_EQ(gPresetWideRiver, 1) << "not a preset this routine clears";
  for (int i = 0; i < 30; ++i) EXPECT_EQ(gLocationNameOverride[i], 0) << i;
  if (sizeof gLocationNameOverride > 30) {
    EXPECT_EQ(gLocationNameOverride[30], 'x');
  }
  gPresetWideRiver = 0;
  std::memset(gLocationNameOverride, 0, sizeof gLocationNameOverride);
}

}  // namespace
