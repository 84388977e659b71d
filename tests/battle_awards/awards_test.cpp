// Experience awards during a battle (fire, hit, kill) and the after-battle
// pass that spends them on ratings, morale, price and promotions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/experience_awards.h"
#include "screens/battle_experience.h"
#include "tests/support/battle_harness.h"
#include "world/battle_state.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;
using battletest::kClassRifles;
using battletest::kClassTank;

// Every counter of both tables, to see which ones an award touched.
std::vector<int16_t> Counters() {
  std::vector<int16_t> all(gUnitExp, gUnitExp + kMaxUnits);
  all.insert(all.end(), &gLeadExp[0][0], &gLeadExp[0][0] + kMaxUnits * 4);
  return all;
}

// Indices into Counters() that differ.
std::vector<int> Changed(const std::vector<int16_t>& before) {
  const std::vector<int16_t> now = Counters();
  std::vector<int> changed;
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] != before[i]) changed.push_back(static_cast<int>(i));
  return changed;
}
int UnitIndex(int unit) { return unit; }
int LeaderIndex(int leader, int counter) { return kMaxUnits + leader * 4 + counter; }

class AwardTest : public BattleTest {
 protected:
  // A unit with its own leader, as unit creation makes them.
  int16_t Unit(int side, uint8_t cls, int x, int y, int16_t formation = -1) {
    const int16_t u = battle->AddUnit(side, cls, x, y, formation);
    gUnit[u].leader = u;
    gLeader[u].inUse = 1;
    gLeader[u].unit = u;
    return u;
  }
  // A unit at number n (the units below it filled off the map).
  int16_t UnitNumbered(int n, int side, uint8_t cls) {
    int16_t u = -1;
    while ((u = Unit(side, cls, -1, -1)) < n) {
    }
    return u;
  }
};

TEST_F(AwardTest, FireAndHitPointsByExperience) {
  const struct {
    uint8_t experience;
    int fire, hit;
  } cases[] = {{60, 2, 5}, {74, 2, 5}, {75, 1, 2}, {99, 1, 2}, {100, 0, 1}, {130, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.experience);
    Fresh();
    const int16_t u = Unit(0, kClassTank, 3, 3);
    gUnit[u].experience = c.experience;
    AwardFireExperience(u);
    EXPECT_EQ(gUnitExp[u], c.fire);
    AwardHitExperience(u);
    EXPECT_EQ(gUnitExp[u], c.fire + c.hit);
    // The leader draws below the points for each counter (armour its own,
    // the others at half).
    for (int k = 0; k < 4; ++k) {
      EXPECT_GE(gLeadExp[u][k], 0);
      EXPECT_LE(gLeadExp[u][k], std::max(c.fire - 1, 0) + std::max(c.hit - 1, 0)) << k;
    }
  }
}

TEST_F(AwardTest, OutsideTheUnitCountNothingIsAwarded) {
  const int16_t u = Unit(0, kClassTank, 3, 3);
  gUnit[u].leader = 900;  // a leader past the unit count
  const std::vector<int16_t> before = Counters();
  for (int bad : {-1, 1000, 999, 32767}) {
    AwardFireExperience(bad);
    AwardHitExperience(bad);
    AwardKillExperience(bad, u);
    AwardKillExperience(u, bad);
    AwardLeaderExperience(bad, 50, u);
  }
  EXPECT_TRUE(Changed(before).empty());
  AwardHitExperience(u);
  EXPECT_EQ(Changed(before), std::vector<int>{UnitIndex(u)}) << "only the unit's own counter";
}

// A green killer (60) of a unit whose type costs 120: v 10, f 20, d 200.
TEST_F(AwardTest, KillOfAValuableUnitByAGreenUnit) {
  const int16_t form = battle->AddFormation(0);
  const int16_t commander = Unit(0, kClassRifles, 2, 2, form);
  gForm[form].commander = commander;
  battle->AddFormation(1);
  const int16_t killer = Unit(0, kClassTank, 3, 3, form);
  const int16_t victim = Unit(1, kClassTank, 9, 9);
  gTypeSlots[4].inUse = 1;
  gTypeSlots[4].cost = 120;
  gUnit[victim].typeSlot = 4;
  gUnit[killer].suppression = 3;
  gLeader[killer].kills = 7;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::memset(gUnitExp, 0, sizeof gUnitExp);
    std::memset(gLeadExp, 0, sizeof gLeadExp);
    RandomSeed(seed);
    AwardKillExperience(killer, victim);
    EXPECT_LT(gUnitExp[killer], 399);  // two draws below 200
    EXPECT_LT(gLeadExp[killer][0], 400);
    EXPECT_LT(gLeadExp[killer][3], 400);  // armour is the tank's own kind
    EXPECT_LT(gLeadExp[killer][1], 200);
    EXPECT_LT(gLeadExp[killer][2], 200);
    EXPECT_LT(gLeadExp[commander][0], 100);
    EXPECT_LT(gLeadExp[commander][3], 100);
    EXPECT_LT(gLeadExp[commander][1], 50);
  }
  EXPECT_EQ(ByValue(gLeader[killer].kills), 27);
  EXPECT_LT(gUnit[killer].suppression, 3) << "a kill steadies the killer";
}

// A cheap victim: v = its cost, at most 10. f by the killer's experience.
TEST_F(AwardTest, KillValueAndFactorBounds) {
  const struct {
    int16_t cost;
    uint8_t experience;
    int d;
  } cases[] = {{120, 60, 200}, {120, 70, 200}, {120, 71, 100}, {120, 89, 100},
               {120, 90, 60},  {120, 124, 60}, {120, 125, 30}, {3, 60, 60},
               {-5, 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cost << " " << int(c.experience));
    Fresh();
    const int16_t killer = Unit(0, kClassTank, 3, 3);
    const int16_t victim = Unit(1, kClassTank, 9, 9);
    gTypeSlots[0].cost = c.cost;
    gUnit[victim].typeSlot = 0;
    gUnit[killer].experience = c.experience;
    int most = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      gUnitExp[killer] = 0;
      RandomSeed(seed);
      AwardKillExperience(killer, victim);
      EXPECT_LE(gUnitExp[killer], 2 * std::max(c.d - 1, 0));
      most = std::max<int>(most, gUnitExp[killer]);
    }
    if (c.d > 1) {
      EXPECT_GT(most, c.d / 2) << "the draws reach well into the range";
    }
  }
}

// Units and leaders 500 to 999 count like the others, and a formation
// without a commander passes no share.
TEST_F(AwardTest, HighNumbersAndNoCommander) {
  const int16_t form = battle->AddFormation(0);
  gForm[form].commander = -1;
  const int16_t killer = UnitNumbered(700, 0, kClassRifles);
  gUnit[killer].formation = static_cast<uint16_t>(form);
  const int16_t victim = UnitNumbered(650 > killer ? 650 : killer + 1, 1, kClassRifles);
  gTypeSlots[1].cost = 10;
  gUnit[victim].typeSlot = 1;
  ASSERT_EQ(killer, 700);
  const std::vector<int16_t> before = Counters();
  RandomSeed(3);
  AwardKillExperience(killer, victim);
  for (int i : Changed(before)) {
    const bool own = i == UnitIndex(700) || (i >= LeaderIndex(700, 0) && i <= LeaderIndex(700, 3));
    EXPECT_TRUE(own) << "counter " << i;
  }
  EXPECT_GT(gUnitExp[700] + gLeadExp[700][0], 0);
  EXPECT_EQ(ByValue(gLeader[700].kills), 1);
}

// Counters never wrap: a sum past the 16-bit limit stops there, and the
// kill tally stops at 50000.
TEST_F(AwardTest, CountersStopAtTheirLimits) {
  const int16_t killer = Unit(0, kClassTank, 3, 3);
  const int16_t victim = Unit(1, kClassTank, 9, 9);
  gTypeSlots[0].cost = 50;
  gUnit[victim].typeSlot = 0;
  gUnitExp[killer] = 32700;
  gLeadExp[killer][0] = 32760;
  gLeader[killer].kills = 50000;
  for (int i = 0; i < 30; ++i) {
    AwardKillExperience(killer, victim);
    AwardHitExperience(killer);
  }
  EXPECT_EQ(gUnitExp[killer], 32767);
  EXPECT_EQ(gLeadExp[killer][0], 32767);
  EXPECT_EQ(ByValue(gLeader[killer].kills), 50000);
  EXPECT_EQ(AddToCounter(-32760, -100), -32768);
}

// The loss rules award kills through the hook start-up installs.
TEST_F(AwardTest, DestroyingAUnitCreditsTheKiller) {
  EXPECT_EQ(gAwardKillExperience, &AwardKillExperience);
  EXPECT_EQ(gAwardHitExperience, &AwardHitExperience);
  EXPECT_EQ(gAwardFireExperience, &AwardFireExperience);
  const int16_t killer = Unit(0, kClassTank, 3, 3);
  const int16_t victim = Unit(1, kClassRifles, 9, 9);
  gTypeSlots[0].cost = 10;
  gUnit[victim].typeSlot = 0;
  DestroyUnit(victim, 1, killer);
  EXPECT_EQ(ByValue(gLeader[killer].kills), 1);
  EXPECT_GT(gUnitExp[killer] + gLeadExp[killer][0] + gLeadExp[killer][3], 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// ----- the after-battle pass -----

class AfterBattleTest : public AwardTest {
 protected:
  void SetUp() override {
    AwardTest::SetUp();
    gScenario.result[0] = 0;
    std::memset(gScenario.resultCount, 0, sizeof gScenario.resultCount);
    gSpecialBattle = 0;
    gLeaderChangeShown = [](int16_t leader, int16_t formation, int16_t unit, int kind) {
      changes.push_back({leader, formation, unit, kind});
    };
    changes.clear();
  }
  void TearDown() override {
    gLeaderChangeShown = kept_;
    gSpecialBattle = 0;
    AwardTest::TearDown();
  }
  int16_t CoreUnit(uint8_t experience, uint8_t morale) {
    const int16_t u = battle->AddUnit(0, kClassTank, 3, 3);
    gUnit[u].coreUnit = 1;
    gUnit[u].experience = experience;
    gUnit[u].morale = morale;
    gUnit[u].men = 3;
    return u;
  }
  struct Change {
    int16_t leader, formation, unit;
    int kind;
  };
  static inline std::vector<Change> changes;
  LeaderChangeFn kept_ = gLeaderChangeShown;
};

// The worked numbers of the experience spend: points are set so that they
// come to `points` once the pass has added its two draws below 100.
TEST_F(AfterBattleTest, ExperienceSpendTable) {
  const struct {
    uint8_t experience;
    int points;
    uint8_t after;
    int16_t left;
    int reports;
  } cases[] = {
      {100, 450, 102, 48, 0},     // veteran pays double: 200, 202, then 204 missing
      {60, 121, 62, 0, 0},        // 60 + 61
      {60, 100, 61, 40, 0},
      {45, 235, 50, 0, 1},        // 45..49 bought; reaching 50 is reported
      {139, 1000, 140, 722, 0},   // 140 is the top; the rest stays
      {140, 500, 140, 500, 0},
      {10, 30000, 24, 0, 0},      // at most 16 - experience / 10 steps in one pass
      {79, 400, 83, 78, 1},       // 79 + 80 + 81 + 82; reaching 80 is reported
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.experience) << " with " << c.points);
    Fresh();
    gScenario.result[0] = 0;
    const int16_t u = CoreUnit(c.experience, 60);
    // The draws the pass makes before the spend: morale (one below 5), then
    // the two below 100.
    RandomSeed(77);
    RandomBelow(5);
    const int a = RandomBelow(100);
    const int b = RandomBelow(100);
    gUnitExp[u] = static_cast<int16_t>(c.points - a - b);
    RandomSeed(77);
    battle->ClearMessages();
    ApplyBattleExperience();
    EXPECT_EQ(gUnit[u].experience, c.after);
    EXPECT_EQ(gUnitExp[u], c.left);
    EXPECT_EQ(battle->CountMessages("improves"), c.reports);
  }
}

// New morale from result, losses and experience: always within 25..95,
// never above experience + 20, never below seven tenths of experience.
TEST_F(AfterBattleTest, MoraleTable) {
  const struct {
    const char* what;
    uint8_t morale, experience, men;
    int16_t damage;
    int16_t result;
    uint8_t expected;
  } cases[] = {
      {"high morale gains at most 2, held to experience + 20", 90, 60, 3, 0, 2, 80},
      {"low morale lifted to seven tenths of experience", 30, 100, 3, 0, 0, 70},
      {"never below 25", 20, 20, 3, 0, -2, 25},
      {"wiped out and shaken: seven tenths of experience", 30, 60, 0, 300, 0, 42},
      {"never above 95", 94, 139, 3, 0, 2, 95},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    gScenario.result[0] = c.result;
    const int16_t u = CoreUnit(c.experience, c.morale);
    gUnit[u].men = c.men;
    gUnit[u].damage = c.damage;
    ApplyBattleExperience();
    EXPECT_EQ(gUnit[u].morale, c.expected);
  }
  // A unit not of the core, or of side 1, is left as it was.
  Fresh();
  const int16_t plain = CoreUnit(60, 30);
  gUnit[plain].coreUnit = 0;
  const int16_t enemy = battle->AddUnit(1, kClassTank, 9, 9);
  gUnit[enemy].coreUnit = 1;
  gUnit[enemy].morale = 30;
  gUnit[enemy].experience = 100;
  ApplyBattleExperience();
  EXPECT_EQ(gUnit[plain].morale, 30);
  EXPECT_EQ(gUnit[enemy].morale, 30);

  // Losses take morale away: a wiped-out unit ends below an unhurt one of
  // the same seed, and never below seven tenths of its experience.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    uint8_t morale[2];
    for (int wiped = 0; wiped < 2; ++wiped) {
      Fresh();
      const int16_t u = CoreUnit(60, 70);
      gUnit[u].men = wiped ? 0 : 3;
      gUnit[u].damage = wiped ? 300 : 0;
      RandomSeed(seed);
      ApplyBattleExperience();
      morale[wiped] = gUnit[u].morale;
    }
    EXPECT_GE(morale[1], 42);
    EXPECT_LE(morale[1], morale[0]) << "seed " << seed;
  }
}

TEST_F(AfterBattleTest, ResultIsCountedAndOutOfActionUnitsGainNothing) {
  gScenario.result[0] = 1;
  const int16_t lost = CoreUnit(60, 60);
  gUnit[lost].status = STATUS_DESTROYED;
  gUnitExp[lost] = 5000;
  ApplyBattleExperience();
  EXPECT_EQ(ByValue(gScenario.resultCount[3][0]), 1);
  EXPECT_EQ(gUnit[lost].experience, 60);
  EXPECT_EQ(gUnitExp[lost], 5000);
  gScenario.result[0] = 7;  // no counter for other values
  ApplyBattleExperience();
  int16_t total = 0;
  for (int i = 0; i < 5; ++i) total = static_cast<int16_t>(total + ByValue(gScenario.resultCount[i][0]));
  EXPECT_EQ(total, 1);
}

// Leaders: each rating takes points while they reach it, up to 140.
TEST_F(AfterBattleTest, LeaderRatingsRiseAndPromotionPointsStayInRange) {
  const int16_t u = battle->AddUnit(1, kClassRifles, 9, 9);  // not a core unit: no draws
  LeaderRecord& l = gLeader[u];
  l.inUse = 1;
  l.rally = 10;
  l.infantryCommand = 139;
  l.artilleryCommand = 140;
  l.armourCommand = 50;
  l.promotionPoints = 108;
  l.kills = 400;  // every draw below 400 adds 5
  gLeadExp[u][0] = 10 + 11 + 12;
  gLeadExp[u][1] = 30000;
  gLeadExp[u][2] = 30000;
  gLeadExp[u][3] = 0;
  gScenario.result[0] = 2;
  ApplyBattleExperience();
  EXPECT_GE(ByValue(l.rally), 13);
  EXPECT_EQ(ByValue(l.infantryCommand), 140);
  EXPECT_GE(gLeadExp[u][1], 30000 - 139);
  EXPECT_EQ(ByValue(l.artilleryCommand), 140);
  EXPECT_EQ(ByValue(l.armourCommand) >= 50 && ByValue(l.armourCommand) <= 53, true);
  EXPECT_EQ(ByValue(l.promotionPoints), 110) << "held at 110";
}

TEST_F(AfterBattleTest, FormationCommandersArePromotedOrReplaced) {
  struct Case {
    const char* what;
    bool hq;
    uint8_t rank, points;
    uint8_t rankAfter;
    int kind;  // 0 nothing shown
  } cases[] = {
      {"headquarters under 5: replaced", true, 3, 0, 6, 2},
      {"headquarters at 5: promoted", true, 5, 0, 6, 1},
      {"headquarters at 6: nothing", true, 6, 0, 6, 0},
      {"platoon under 3: replaced", false, 2, 0, 6, 2},
      {"platoon at 3: promoted", false, 3, 0, 4, 1},
      {"above 10: held at 10", false, 12, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    changes.clear();
    const int16_t hq = battle->AddFormation(0);
    const int16_t platoon = battle->AddFormation(0);
    const int16_t form = c.hq ? hq : platoon;
    const int16_t other = c.hq ? platoon : hq;
    const int16_t leader = battle->AddUnit(0, kClassRifles, 4, 4, form);
    const int16_t steady = battle->AddUnit(0, kClassRifles, 5, 5, other);
    gForm[form].commander = leader;
    gForm[other].commander = steady;
    gLeader[leader].inUse = 1;
    gLeader[leader].rank = c.rank;
    gLeader[steady].inUse = 1;
    gLeader[steady].rank = 7;
    ApplyBattleExperience();
    EXPECT_EQ(ByValue(gLeader[leader].rank), c.rankAfter);
    EXPECT_EQ(ByValue(gLeader[steady].rank), 7);
    if (c.kind == 0) {
      EXPECT_TRUE(changes.empty());
    } else {
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(changes[0].leader, leader);
      EXPECT_EQ(changes[0].formation, form);
      EXPECT_EQ(changes[0].unit, 222);
      EXPECT_EQ(changes[0].kind, c.kind);
    }
  }
}

// With 100 promotion points or more a commander below rank 10 is promoted
// when two draws below 100 pass 25 x rank, else loses half of them; the
// force's headquarters always in a special battle.
TEST_F(AfterBattleTest, PromotionByPoints) {
  int promoted = 0, halved = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Fresh();
    changes.clear();
    gForm[battle->AddFormation(0)].commander = -1;  // the force's headquarters
    const int16_t form = battle->AddFormation(0);
    const int16_t leader = battle->AddUnit(0, kClassRifles, 4, 4, form);
    gForm[form].commander = leader;
    gLeader[leader].inUse = 1;
    gLeader[leader].rank = 5;
    gLeader[leader].promotionPoints = 110;  // 104 or more after the pass's own draw
    gScenario.result[0] = 0;
    RandomSeed(seed);
    ApplyBattleExperience();
    const uint8_t points = gLeader[leader].promotionPoints;
    if (gLeader[leader].rank == 6) {
      ++promoted;
      EXPECT_LE(points, 10) << "100 spent";
      EXPECT_EQ(changes.size(), 1u);
    } else {
      ++halved;
      EXPECT_LE(points, 55);
      EXPECT_TRUE(changes.empty());
    }
  }
  EXPECT_GT(promoted, 0);
  EXPECT_GT(halved, 0);

  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Fresh();
    gSpecialBattle = 1;
    const int16_t hq = battle->AddFormation(0);
    const int16_t leader = battle->AddUnit(0, kClassRifles, 4, 4, hq);
    gForm[hq].commander = leader;
    gLeader[leader].inUse = 1;
    gLeader[leader].rank = 9;
    gLeader[leader].promotionPoints = 110;
    RandomSeed(seed);
    ApplyBattleExperience();
    EXPECT_EQ(ByValue(gLeader[leader].rank), 10) << "seed " << seed;
  }
}

}  // namespace
