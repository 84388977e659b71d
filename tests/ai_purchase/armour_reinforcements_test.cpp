// Armoured platoons held back by a computer side: which platoons count,
// how many are taken for the missions, when and where they arrive.
#include "ai/armour_reinforcements.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/world/tables_fixture.h"
#include "world/random.h"

namespace {

template <typename T>
T ByValue(T v) {
  return v;
}

constexpr uint8_t kTank = 13, kRifles = 1, kMineClearer = 36;

class ArmourScheduleTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    gMaxX = 100;
    gMaxY = 80;
    gGameMode = 1;  // the computer plays side 1
    gScenario.gameLength = 30;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.mission[0] = gScenario.mission[1] = 1;
  }
  // A platoon of the side: its units' classes in order.
  static int16_t Platoon(int side, std::vector<uint8_t> classes, uint8_t kind = 0) {
    int16_t f = 0;
    while (gForm[f].inUse) ++f;
    gForm[f].inUse = 1;
    gForm[f].side = static_cast<int16_t>(side);
    gForm[f].kind = kind;
    for (uint8_t c : classes) {
      const int16_t u = LiveUnit(side);
      gUnit[u].formation = static_cast<uint16_t>(f);
      gUnit[u].unitClass = c;
    }
    return f;
  }
  static std::set<int> ScheduledPlatoons(int side) {
    std::set<int> s;
    for (const UnitRecord& u : gUnit) {
      if (u.inUse && u.side == side && u.reinforceTurn > 0) s.insert(u.formation);
    }
    return s;
  }
  static bool WholePlatoonScheduled(int16_t f) {
    for (const UnitRecord& u : gUnit) {
      if (u.inUse && u.formation == f && u.reinforceTurn == 0) return false;
    }
    return true;
  }
};

TEST_F(ArmourScheduleTest, WhatCountsAsAnArmouredPlatoon) {
  struct Case {
    std::vector<uint8_t> classes;
    uint8_t kind;
    bool armoured;
  } cases[] = {
      {{kRifles, kRifles, kTank}, 0, true}, {{kRifles, kRifles}, 0, false}, {{kMineClearer}, 0, true},
      {{37}, 0, true},                        {{175}, 0, true},              {{kTank, kTank}, 1, false},
  };
  for (const Case& c : cases) {
    SetUp();
    const int16_t f = Platoon(1, c.classes, c.kind);
    EXPECT_EQ(IsArmouredPlatoon(f, 1), c.armoured) << int(c.classes[0]);
    EXPECT_FALSE(IsArmouredPlatoon(f, 0)) << "another side's";
    EXPECT_EQ(CountArmouredPlatoons(1), c.armoured ? 1 : 0);
  }
  EXPECT_FALSE(IsArmouredPlatoon(-1, 1));
  EXPECT_FALSE(IsArmouredPlatoon(kMaxFormations, 1));
  EXPECT_TRUE(IsTankOrCarrierClass(kTank));
  EXPECT_FALSE(IsTankOrCarrierClass(kRifles));
}

TEST_F(ArmourScheduleTest, APlatoonIsScheduledWholeAndOnlyOnce) {
  const int16_t a = Platoon(1, {kTank, kTank, kRifles});
  EXPECT_TRUE(ScheduleArmouredPlatoon(a, 98, 40, 7, 1));
  EXPECT_TRUE(WholePlatoonScheduled(a));
  for (const UnitRecord& u : gUnit) {
    if (!u.inUse) continue;
    EXPECT_EQ(ByValue(u.arrivalX), 98);
    EXPECT_EQ(ByValue(u.arrivalY), 40);
    EXPECT_EQ(ByValue(u.reinforceTurn), 7);
    EXPECT_EQ(ByValue(u.arrivalChance), 100);
  }
  EXPECT_FALSE(ScheduleArmouredPlatoon(a, 98, 50, 9, 1)) << "already scheduled";
  EXPECT_EQ(ByValue(gUnit[0].reinforceTurn), 7);

  // One unit already carrying a turn blocks the platoon; a freed record
  // that once belonged to it does not.
  const int16_t b = Platoon(1, {kTank, kTank});
  int16_t last = -1;
  for (int u = 0; u < kMaxUnits; ++u) {
    if (gUnit[u].inUse && gUnit[u].formation == b) last = static_cast<int16_t>(u);
  }
  gUnit[last].reinforceTurn = 4;
  EXPECT_FALSE(ScheduleArmouredPlatoon(b, 98, 40, 7, 1));
  FreeUnitSlot(last);
  ASSERT_EQ(ByValue(gUnit[last].reinforceTurn), 4) << "a freed record keeps its old fields";
  EXPECT_TRUE(ScheduleArmouredPlatoon(b, 98, 40, 7, 1));
  EXPECT_EQ(ByValue(gUnit[last].reinforceTurn), 4) << "a freed record is left alone";
}

TEST_F(ArmourScheduleTest, NothingForAHumanSideOrASideWithoutArmour) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SetUp();
    for (int k = 0; k < 8; ++k) Platoon(0, {kTank, kTank});
    Platoon(1, {kRifles, kRifles});
    RandomSeed(seed);
    ScheduleArmourReinforcements(0);  // the computer plays side 1 only
    ScheduleArmourReinforcements(1);  // no armour there
    EXPECT_TRUE(ScheduledPlatoons(0).empty()) << seed;
    EXPECT_TRUE(ScheduledPlatoons(1).empty()) << seed;
  }
}

// Over many seeds: how many platoons a side holds back, and when and where
// they come.
TEST_F(ArmourScheduleTest, LimitsTurnsAndArrivalHexes) {
  struct Case {
    int platoons;
    uint8_t mission, enemyMission;
    uint8_t length;
    int homeEdge;
    size_t most, fewest;
  } cases[] = {
      {3, 1, 1, 30, 1, 1, 0},   // a single sweep, one platoon at most
      {13, 1, 1, 30, 1, 4, 2},  // equal missions: 2 to 4
      {13, 2, 0, 30, 0, 2, 1},  // a Delay side facing an Assault: halved
      {8, 0, 3, 12, 1, 1, 1},   // 7-12 halved to 1; a short battle arrives on turn 3
      {55, 3, 3, 60, 0, 10, 5},
  };
  for (const Case& c : cases) {
    int ran = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      SetUp();
      gGameMode = 3;
      gScenario.mission[1] = c.mission;
      gScenario.mission[0] = c.enemyMission;
      gScenario.gameLength = c.length;
      gScenario.homeEdge[1] = static_cast<uint8_t>(c.homeEdge);
      for (int k = 0; k < c.platoons; ++k) Platoon(1, {kTank, kTank, kTank});
      RandomSeed(seed);
      ScheduleArmourReinforcements(1);
      const std::set<int> taken = ScheduledPlatoons(1);
      if (taken.empty() && c.fewest > 0) continue;  // the opening rolls said no
      ++ran;
      EXPECT_LE(taken.size(), c.most) << c.platoons << " seed " << seed;
      EXPECT_GE(taken.size(), c.fewest) << c.platoons << " seed " << seed;
      for (int f : taken) EXPECT_TRUE(WholePlatoonScheduled(static_cast<int16_t>(f)));
      for (const UnitRecord& u : gUnit) {
        if (!u.inUse || u.reinforceTurn == 0) continue;
        EXPECT_GE(ByValue(u.reinforceTurn), 3);
        EXPECT_LE(ByValue(u.reinforceTurn), std::max(3, c.length - 10));
        EXPECT_EQ(ByValue(u.arrivalX), c.homeEdge == 0 ? 1 : gMaxX - 2);
        EXPECT_GE(ByValue(u.arrivalY), gMaxY / 2 - 11);
        EXPECT_LE(ByValue(u.arrivalY), gMaxY / 2 + 11);
      }
    }
    EXPECT_GT(ran, 10) << c.platoons;
  }
}

// On a map too low for the spread the arrival row stays on the map.
TEST_F(ArmourScheduleTest, ArrivalRowStaysOnALowMap) {
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    SetUp();
    gMaxY = 12;
    for (int k = 0; k < 60; ++k) Platoon(1, {kTank});
    RandomSeed(seed);
    ScheduleArmourReinforcements(1);
    for (const UnitRecord& u : gUnit) {
      if (u.inUse && u.reinforceTurn > 0) {
        EXPECT_LT(ByValue(u.arrivalY), 12) << seed;
      }
    }
  }
}

}  // namespace
