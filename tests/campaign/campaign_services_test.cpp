// The services around each campaign battle: the support and enemy
// allowances, the fix cost and fix of a unit, the points paid on the rebuild
// screen, the restock of a core unit, the battlefield clean-up, the
// calendar, and the special battles and missions.
#include <gtest/gtest.h>

#include <cstring>

#include "flow/campaign_loop.h"
#include "flow/campaign_repair.h"
#include "ai/computer_purchase.h"
#include "mapgen/locations.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/battle_state.h"
#include "world/battle_state.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

class CampaignServices : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    battletest::ClearForceTables();
    std::memset(gScenario.resultCount, 0, sizeof gScenario.resultCount);
    gScenario.difficulty = 0;
    gSpecialBattle = 0;
    gBeach = 0;
    gWideRiver = 0;
    gCampNum = 1;
    gMoney = 0;
    gSpent = 0;
  }
  void TearDown() override {
    battletest::ClearForceTables();
    FlowTest::TearDown();
  }
  // A unit of the side in use, worth the cost; with a type slot of that cost.
  static int16_t AddUnit(int side, int cost, bool kept, uint8_t unitClass = 1) {
    const int16_t n = gUnitCount;
    UnitRecord& u = gUnit[n];
    u.inUse = 1;
    u.side = static_cast<uint8_t>(side);
    u.cost = static_cast<uint16_t>(cost);
    u.coreUnit = kept ? 1 : 0;
    u.unitClass = unitClass;
    u.men = 4;
    u.typeSlot = n < kTypeSlotCount ? n : -1;
    for (int w = 0; w < 4; ++w) u.weaponSlot[w] = -1;
    u.crewVehicle = -1;
    u.passenger = -1;
    u.carriedBy = -1;
    if (u.typeSlot >= 0) {
      UnitTypeSlot& t = gTypeSlots[u.typeSlot];
      t.inUse = 1;
      t.cost = static_cast<int16_t>(cost > 32767 ? 32767 : cost);
      t.crew = 4;
      t.speed = 7;
    }
    gUnitCount = static_cast<int16_t>(n + 1);
    return n;
  }
  static void Missions(int m0, int m1) {
    gScenario.mission[0] = static_cast<uint8_t>(m0);
    gScenario.mission[1] = static_cast<uint8_t>(m1);
  }
};

enum { kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3 };

TEST_F(CampaignServices, SupportAndEnemyAllowancesFollowForceMissionsAndResults) {
  const struct Case {
    int force, m0, m1, special, victories;
    int supportLow, supportHigh, enemy;  // enemy -1: not checked
  } kCases[] = {
      // No mission scaling when both advance; the enemy gets the player's
      // whole force.
      {20000, kAdvance, kAdvance, 0, 0, 2000, 2149, 20000},
      // Decisive victories count twice.
      {20000, kAdvance, kAdvance, 0, 3, 2006, 2155, 20000},
      // A small attacking force: v / 10 is raised to 200, then the
      // attacker's least, half of 1,500.
      {1000, kAdvance, kAdvance, 0, 0, 750, 750, 1000},
      // 3,000 x 25 / 10, then the assault's 3,000 and up to 999 more.
      {30000, kAssault, kDefend, 0, 0, 10500, 11648, -1},
      // A defender already worth more than 26,000 gets nothing.
      {27000, kDefend, kAssault, 0, 0, 0, 0, -1},
      // A special battle halves the allowance before the missions.
      {20000, kAdvance, kAdvance, 1, 0, 1000, 1149, 20000},
      // Against a defending enemy the support is at least 1,500.
      {2000, kAdvance, kDelay, 0, 0, 1500, 1649, 1000},
      // The enemy's 30,000 x 27 / 10 = 81,000 is held at the most the
      // purchase can hold, not wrapped to 15,464.
      {30000, kDefend, kAssault, 0, 0, -1, -1, 65535},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "force " << c.force << " missions " << c.m0 << "/" << c.m1);
    Missions(c.m0, c.m1);
    gSpecialBattle = static_cast<int16_t>(c.special);
    gScenario.resultCount[4][0] = static_cast<int16_t>(c.victories);
    if (c.supportLow >= 0) {
      const int a = SupportAllowance(c.force);
      EXPECT_GE(a, c.supportLow);
      EXPECT_LE(a, c.supportHigh);
    }
    if (c.enemy >= 0) {
      EXPECT_EQ(EnemyAllowance(c.force), c.enemy);
    }
  }
}

// The enemy of a campaign battle is bought for that battle alone: none of
// it joins the campaign core.
TEST_F(CampaignServices, TheEnemyIsBoughtForTheBattleNotForTheCore) {
  Missions(kAdvance, kAdvance);
  gCamp = 1;
  gAllowed = 2000;
  BuyCommandFormation(0);
  BuyNothingMore();
  RunPlan();
  ASSERT_TRUE(CampaignBattlePurchase(false));
  EXPECT_EQ(gCamp, 1) << "the campaign goes on with its core";
  int enemyUnits = 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (!gUnit[u].inUse || gUnit[u].side != 1) continue;
    ++enemyUnits;
    EXPECT_EQ(gUnit[u].coreUnit, 0) << "unit " << u;
  }
  EXPECT_GT(enemyUnits, 0);
  for (int f = 0; f < kMaxFormations; ++f)
    if (gForm[f].inUse && gForm[f].side == 1) {
      EXPECT_NE(gForm[f].core, 1) << "formation " << f;
    }
  for (int u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse && gUnit[u].side == 0 && gUnit[u].member == 0 && gUnit[u].formation == gUnit[0].formation) {
      EXPECT_EQ(gUnit[u].coreUnit, 1) << "the player's core stays core";
    }
}

// The BATTLE POINTS preference is an unsigned word: above 32767 it still
// sets the opening purchase.
TEST_F(CampaignServices, BattlePointsOfAnyValueSetTheOpeningPurchase) {
  const struct {
    uint16_t preference, drawn, expected;
  } cases[] = {{0, 1234, 1234}, {300, 1234, 300}, {32768, 1234, 32768}, {65000, 1234, 65000}};
  for (const auto& c : cases) {
    gPref[PREF_POINT0] = static_cast<int16_t>(c.preference);
    EXPECT_EQ(OpeningPoints(c.drawn), c.expected) << c.preference;
  }
  gPref[PREF_POINT0] = 0;
}

// The pursuit offers Attack and Don't attack: the screen says what each does.
TEST_F(CampaignServices, TheSpecialBattleScreenExplainsItsChoice) {
  Screen().ClearPrinted();
  Screen().ThenCall([] {}).ThenClickButton(2);
  EXPECT_EQ(SpecialBattleScreen(2), 2);
  EXPECT_TRUE(Screen().PrintedContains("Attack: fight the enemy now, on the same ground, without refit."));
  EXPECT_TRUE(Screen().PrintedContains("Don't attack: refit your forces first"));
}

// Every variant says on the screen what it is, and its button's help shows
// on the hover line.
TEST_F(CampaignServices, EverySpecialBattleVariantExplainsItself) {
  struct Case {
    int number;
    const char* text;
    const char* help;
  };
  const Case cases[] = {
      {1, "Counter-attack: the enemy strikes back at once, on the same ground.", "Fight the next battle"},
      {2, "Attack: fight the enemy now, on the same ground, without refit.", "Attack now without refit"},
      {5, "The next battle is fought at once, on the same ground, without refit.", "Fight the next battle"},
      {99, "Your commander has been lost: the campaign ends here.", "See the campaign's final record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Screen().ClearPrinted();
    bool hovered = false;
    Screen().ThenCall([] {}).ThenMove(1, 1).ThenMoveToButton(1);
    for (int i = 0; i < 3; ++i) Screen().ThenCall([&] { hovered = hovered || Screen().PrintedContains(c.help); });
    Screen().ThenClickButton(1);
    EXPECT_EQ(SpecialBattleScreen(c.number), 1);
    EXPECT_TRUE(Screen().PrintedContains(c.text));
    EXPECT_TRUE(hovered) << "the hover line names what the button does";
  }
}

TEST_F(CampaignServices, FixCostsAndFixes) {
  const struct Case {
    int damage, cost, shown, fix;
  } kCases[] = {{7, 40, 4, 3}, {1, 40, 1, 1}, {0, 40, 0, 0}, {100, 40, 20, 20}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "damage " << c.damage << " cost " << c.cost);
    battletest::ClearForceTables();
    const int16_t n = AddUnit(0, c.cost, true);
    gUnit[n].damage = static_cast<int16_t>(c.damage);
    EXPECT_EQ(RebuildShownCost(n), c.shown);
    EXPECT_EQ(RebuildCost(n), c.fix);
  }

  // Too few points: nothing happens.
  battletest::ClearForceTables();
  const int16_t n = AddUnit(0, 40, true);
  gUnit[n].damage = 7;
  gUnit[n].status = STATUS_PINNED;
  gMoney = 2;
  RebuildUnit(n);
  EXPECT_EQ(int(gUnit[n].damage), 7);
  EXPECT_EQ(gMoney, 2);
  // Enough: repaired, paid for, ready, crewed and moving as its type.
  gMoney = 10;
  gUnit[n].men = 1;
  gUnit[n].speed = 0;
  RebuildUnit(n);
  EXPECT_EQ(int(gUnit[n].damage), 0);
  EXPECT_EQ(gMoney, 7);
  EXPECT_EQ(gSpent, 3);
  EXPECT_EQ(int(gUnit[n].status), STATUS_READY);
  EXPECT_EQ(int(gUnit[n].men), 4);
  EXPECT_EQ(int(gUnit[n].speed), 7);
}

TEST_F(CampaignServices, PointsPaidOnTheRebuildScreen) {
  const struct Case {
    int force, money, result, difficulty, fought, special, expected;
  } kCases[] = {
      // A defeat at difficulty 0 with a force of 2,000: 130 + 500, raised to 1,000.
      {2000, 0, -2, 0, 1, 0, 1000},
      {2000, 5000, 2, 0, 1, 0, 5000 + 390 + 500},
      // Difficulty 1 pays its sixth- and twelfth-battle bonuses; 0 does not.
      {2000, 5000, 0, 1, 6, 0, 5000 + 130 + 240 + 50 + 500},
      {2000, 5000, 0, 0, 6, 0, 5000 + 130 + 240 + 500},
      {2000, 5000, 0, 1, 12, 0, 5000 + 130 + 290 + 820 + 500},
      {2000, 5000, 0, 0, 24, 0, 5000 + 130 + 240 + 720 + 780 + 500},
      // Easier campaigns pay more: 1,300 x 1.2.
      {2000, 5000, 0, -2, 1, 0, 5000 + 156 + 500},
      // A special battle adds a quarter share and 250.
      {2000, 5000, 0, 0, 1, 1, 5000 + 130 + 325 + 250 + 500},
      {2000, 9900, 2, 0, 1, 0, 10000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "money " << c.money << " difficulty " << c.difficulty << " battle "
                                    << c.fought);
    battletest::ClearForceTables();
    AddUnit(0, c.force, true);
    gMoney = c.money;
    gScenario.result[0] = static_cast<int16_t>(c.result);
    gScenario.difficulty = static_cast<int8_t>(c.difficulty);
    gScenario.battlesFought = static_cast<int16_t>(c.fought);
    gSpecialBattle = static_cast<int16_t>(c.special);
    EarnCampaignMoney();
    EXPECT_EQ(gMoney, c.expected);
  }
}

TEST_F(CampaignServices, TheBattlefieldIsClearedOfWhatBelongedToTheBattle) {
  const int16_t destroyed = AddUnit(0, 100, true);
  gUnit[destroyed].status = STATUS_DESTROYED;
  const int16_t pinned = AddUnit(0, 100, true);
  gUnit[pinned].status = STATUS_ROUTED;
  gUnit[pinned].smokeAmmo = 5;
  gUnit[pinned].order = 3;
  PlaceObject(pinned, 5, 5);
  const int16_t support = AddUnit(0, 100, false);
  const int16_t enemy = AddUnit(1, 100, false);
  const int16_t vehicle = AddUnit(0, 100, true);
  const int16_t crew = AddUnit(0, 10, true, 54);
  gUnit[crew].oobEntry = 249;
  gUnit[crew].status = STATUS_ABANDONED;
  gUnit[crew].crewVehicle = vehicle;
  gUnit[vehicle].crewVehicle = crew;
  gForm[1].inUse = 1;
  gForm[1].core = 2;
  gForm[2].inUse = 1;
  gForm[2].side = 1;
  gForm[3].inUse = 1;
  gForm[3].core = 1;
  PlaceObject(1500, 3, 3);
  gSideBroken[0] = 1;

  ClearBattlefield();
  EXPECT_TRUE(gUnit[destroyed].inUse) << "a destroyed core unit waits for the rebuild screen";
  EXPECT_EQ(int(gUnit[destroyed].status), STATUS_DESTROYED);
  EXPECT_EQ(int(gUnit[pinned].status), STATUS_READY);
  EXPECT_EQ(int(gUnit[pinned].smokeAmmo), 0);
  EXPECT_EQ(int(gUnit[pinned].order), ORDER_NONE);
  EXPECT_EQ(int(gLoc[pinned].x), -1);
  EXPECT_FALSE(gUnit[support].inUse);
  EXPECT_FALSE(gUnit[enemy].inUse);
  EXPECT_FALSE(gUnit[crew].inUse) << "an abandoned bailed-out crew goes";
  EXPECT_EQ(int(gUnit[vehicle].crewVehicle), -1);
  EXPECT_FALSE(gForm[1].inUse);
  EXPECT_FALSE(gForm[2].inUse);
  EXPECT_TRUE(gForm[3].inUse);
  EXPECT_EQ(int(gLoc[1500].x), -1) << "wrecks and marks leave the map";
  EXPECT_EQ(gSideBroken[0], 0);
}

TEST_F(CampaignServices, RestockingACoreUnitRefillsItsAmmunitionAndClearsTheBattle) {
  const int16_t n = AddUnit(0, 100, true, 160);
  UnitRecord& u = gUnit[n];
  u.weaponSlot[0] = 3;
  u.weaponDisabled[0] = 1;
  gTypeSlots[u.typeSlot].rounds[0][0] = 20;
  gTypeSlots[u.typeSlot].rounds[0][1] = 8;
  gTypeSlots[u.typeSlot].sabotRounds = 4;
  u.suppression = 30;
  u.morale = 80;
  u.order = 5;
  u.dugIn = 1;
  u.menLost = 2;
  const int16_t other = AddUnit(1, 100, false);
  gUnit[other].dugIn = 1;
  RepairCoreUnits();
  EXPECT_EQ(int(u.ammo[0][AMMO_HE]), 20);
  EXPECT_EQ(int(u.ammo[0][AMMO_AP]), 8);
  EXPECT_EQ(int(u.ammo[0][AMMO_SABOT]), 4);
  EXPECT_EQ(int(u.weaponDisabled[0]), 0);
  EXPECT_GE(int(u.smokeAmmo), 1) << "class 160 carries one or two smoke rounds";
  EXPECT_LE(int(u.smokeAmmo), 2);
  // The suppression rule keeps a trace of 1 on a unit that had any.
  EXPECT_LE(int(u.suppression), 1);
  EXPECT_EQ(int(u.order), ORDER_NONE);
  EXPECT_EQ(int(u.dugIn), 0);
  EXPECT_EQ(int(u.menLost), 0);
  EXPECT_EQ(int(gUnit[other].dugIn), 1) << "only side 0's core";
}

TEST_F(CampaignServices, TheCalendarMovesByItsStepAndEndsTheCampaign) {
  const struct Case {
    int month, year, step, remainder, fought, battles, endMonth, endYear;
    int wantMonth, wantYear, wantRemainder;
  } kCases[] = {
      {4, 76, 250, 0, 1, 10, 12, 80, 6, 76, 50},     // two months, 50 kept
      {4, 76, 0, 0, 1, 10, 12, 80, 4, 76, 0},        // no step: the date stays
      {12, 76, 100, 0, 1, 10, 12, 80, 1, 77, 0},     // over the year's end
      {9, 76, 100, 0, 1, 10, 9, 76, 10, 121, 0},     // past the end month
      {12, 120, 100, 0, 1, 10, 12, 125, 1, 121, 0},  // past 2020
      {4, 76, 50, 0, 10, 10, 12, 80, 4, 121, 50},    // the battle count reached
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.year << " step " << c.step);
    gScenario.month = static_cast<uint8_t>(c.month);
    gScenario.year = static_cast<uint8_t>(c.year);
    gScenario.dateStep = static_cast<int16_t>(c.step);
    gScenario.dateRemainder = static_cast<int16_t>(c.remainder);
    gScenario.battlesFought = static_cast<int16_t>(c.fought);
    gScenario.campaignBattles = static_cast<int16_t>(c.battles);
    gScenario.campaignEnd[0] = static_cast<int16_t>(c.endMonth);
    gScenario.campaignEnd[1] = static_cast<int16_t>(c.endYear);
    AdvanceCampaignCalendar();
    EXPECT_EQ(int(gScenario.month), c.wantMonth);
    EXPECT_EQ(int(gScenario.year), c.wantYear);
    EXPECT_EQ(int(gScenario.dateRemainder), c.wantRemainder);
  }
}

TEST_F(CampaignServices, SpecialBattlesAndTheFirstBattlesMissions) {
  // At difficulty 0 or below no special battle, and no draw is made.
  for (int d : {0, -3}) {
    gScenario.difficulty = static_cast<int8_t>(d);
    RandomSeed(5);
    const uint32_t before = gRandomState;
    EXPECT_FALSE(ChooseSpecialBattle());
    EXPECT_EQ(gRandomState, before);
    EXPECT_EQ(gSpecialBattle, 0);
  }
  // Just after a special battle, never another.
  gScenario.difficulty = 3;
  gSpecialBattle = 1;
  EXPECT_FALSE(ChooseSpecialBattle());
  EXPECT_EQ(gSpecialBattle, 0);
  // An unknown number shows nothing and clears the special battle.
  gSpecialBattle = 2;
  gSpecialBattlePending = 1;
  EXPECT_EQ(SpecialBattleScreen(42), 1);
  EXPECT_EQ(gSpecialBattle, 0);
  EXPECT_EQ(gSpecialBattlePending, 0);

  // Before the first battle the player never delays or defends.
  gScenario.battlesFought = 0;
  gScenario.nation[0] = 72;  // a nation whose bias is -40
  gScenario.nation[1] = 11;
  gScenario.year = 76;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    RandomSeed(seed);
    gSpecialBattle = 0;
    ChooseCampaignMissions();
    ASSERT_LE(int(gScenario.mission[0]), kAdvance) << "seed " << seed;
  }
  // A preset beach cancels the special battle and the river crossing.
  gPresetBeach = 1;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 72;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    RandomSeed(seed);
    gSpecialBattle = 0;
    ChooseCampaignMissions();
    ASSERT_EQ(gSpecialBattle, 0);
    ASSERT_EQ(gWideRiver, 0);
  }
  gPresetBeach = 0;
}

}  // namespace
}  // namespace flowtest
