// Victory objective layouts on small harness maps and on generated maps:
// each layout keeps its objectives on the map with the owners and values
// it gives, cluster neighbours step off water away from the attacker, and
// a second layout keeps the values a first one raised. Also the frozen
// water flag and the formation date window.
#include "ai/objectives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/oob.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "runtime/settings.h"
#include "tests/support/battle_harness.h"
#include "world/battle_state.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

using battletest::BattleHarness;
using battletest::ByValue;
using battletest::BattleTest;
using battletest::HexSpec;

enum class Layout { kMeetingSpread, kMeetingCluster, kScatter, kClusters };

struct LayoutCase {
  const char* name;
  Layout layout;
  uint8_t mission0, mission1;
  int16_t shotgun;
  uint16_t gameMode;
};

// Side 1 assaults (the attacker), side 0 defends: every defender layout
// belongs to side 0.
const LayoutCase kLayouts[] = {
    {"meeting spread", Layout::kMeetingSpread, 1, 1, 100, 2},
    {"meeting cluster", Layout::kMeetingCluster, 1, 1, 0, 1},
    {"scatter", Layout::kScatter, 3, 0, 100, 2},
    {"clusters", Layout::kClusters, 3, 0, 0, 1},
};

void SetBattle(const LayoutCase& c) {
  gScenario.mission[0] = c.mission0;
  gScenario.mission[1] = c.mission1;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gShotgunPercent = c.shotgun;
  gGameMode = c.gameMode;
  for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveValue[i] = 50;
}

// What every layout leaves, whatever the map.
void ExpectLayout(const LayoutCase& c) {
  const int w = gMaxX, h = gMaxY;
  const int a = ObjectiveHeightBonus(h);
  for (int i = 0; i < kObjectiveCount; ++i) {
    SCOPED_TRACE(i);
    const int x = gScenario.objectiveX[i], y = gScenario.objectiveY[i];
    const int value = gScenario.objectiveValue[i], owner = gScenario.objectiveOwner[i];
    EXPECT_GE(x, 1);
    EXPECT_LE(x, w - 2);
    EXPECT_GE(y, 1);
    EXPECT_LE(y, h - 2);
    switch (c.layout) {
      case Layout::kMeetingSpread:
        if (i == 0) {
          EXPECT_EQ(value, a + 200);
          EXPECT_EQ(owner, 2);
        } else if (i == 3 || i == 6) {
          EXPECT_EQ(value, a + 210);
          EXPECT_EQ(owner, i == 3 ? 0 : 1);
        } else if (i <= 5) {
          EXPECT_EQ(value, a + 175);
        } else {
          EXPECT_TRUE(value == a + 75 || value == a + 100) << value;
          EXPECT_TRUE(owner == 2 || owner == (i <= 14 ? 1 : 0)) << owner;
        }
        break;
      case Layout::kMeetingCluster:
        EXPECT_EQ(value, a + 45);
        EXPECT_EQ(owner, 2);
        break;
      case Layout::kScatter:
      case Layout::kClusters:
        EXPECT_TRUE(value == a + 150 || value == a + 200) << value;
        EXPECT_EQ(owner, 0);
        // The defender's half: side 1 comes from the east.
        EXPECT_LT(x, w / 2 + 3);
        break;
    }
  }
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < kPriorityPoints; ++k) {
      EXPECT_EQ(ByValue(gPri[side][k].used), 0);
      EXPECT_EQ(ByValue(gPri[side][k].x), kObjectiveUnset);
    }
}

TEST(ObjectiveHeightBonus, FollowsTheMapHeightInStepsOfTenRows) {
  const int cases[][2] = {{20, 0}, {30, 3}, {50, 8}, {60, 10}, {85, 0}, {100, 20}, {150, 33}, {200, 45}, {210, 0}};
  for (const auto& c : cases) EXPECT_EQ(ObjectiveHeightBonus(c[0]), c[1]) << c[0];
}

class ObjectivesTest : public BattleTest {};

TEST_F(ObjectivesTest, EachLayoutOnHarnessMapsOfSeveralSizes) {
  const int sizes[][2] = {{24, 24}, {40, 60}, {100, 100}, {160, 200}};
  for (const auto& size : sizes)
    for (const LayoutCase& c : kLayouts)
      for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                     " seed " + std::to_string(seed));
        battle->Reset(size[0], size[1], seed);
        SetBattle(c);
        PlaceVictoryObjectives();
        ExpectLayout(c);
      }
}

TEST_F(ObjectivesTest, TheChanceOnlyChoosesBetweenTheLayoutsOfTheMissions) {
  // Both sides advancing always meet, whatever the chance; with a chance of
  // 0 a defender never gets a scatter (every objective in a cluster of
  // seven around its centre).
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Reset(60, 60, seed);
    LayoutCase c = kLayouts[3];
    SetBattle(c);
    PlaceVictoryObjectives();
    for (int centre : {0, 7, 14})
      for (int k = 1; k <= 6; ++k) {
        int16_t nx, ny;
        StepHex(k - 1, 1, gScenario.objectiveX[centre], gScenario.objectiveY[centre], &nx, &ny);
        EXPECT_EQ(ByValue(gScenario.objectiveX[centre + k]), nx) << seed;
        EXPECT_EQ(ByValue(gScenario.objectiveY[centre + k]), ny) << seed;
      }
    c = kLayouts[0];
    c.shotgun = 0;  // a meeting engagement on a chance of 0: the cluster layout
    SetBattle(c);
    PlaceVictoryObjectives();
    for (int i = 0; i < kObjectiveCount; ++i) EXPECT_EQ(ByValue(gScenario.objectiveOwner[i]), 2);
  }
}

TEST_F(ObjectivesTest, ClusterNeighboursOnWaterWalkAwayFromTheAttacker) {
  // Water on every odd row except a dry strip at the far edge: neighbours on
  // odd rows walk along the row to the strip, away from the attacking side.
  for (int attackerEdge : {1, 0}) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(attackerEdge * 100 + seed);
      battle->Reset(60, 40, seed);
      const int dry = attackerEdge == 1 ? 2 : 60 - 3;
      for (int y = 1; y < 40; y += 2)
        for (int x = 0; x < 60; ++x)
          if (x != dry) battle->SetHex(x, y, HexSpec{HEX_WATER, -2});
      SetBattle(kLayouts[3]);
      gScenario.homeEdge[1] = static_cast<uint8_t>(attackerEdge);
      gScenario.homeEdge[0] = static_cast<uint8_t>(1 - attackerEdge);
      PlaceVictoryObjectives();
      for (int centre : {0, 7, 14}) {
        const int cx = gScenario.objectiveX[centre], cy = gScenario.objectiveY[centre];
        EXPECT_EQ(cy % 2, 0) << "a centre is tried off the water";
        for (int k = 1; k <= 6; ++k) {
          const int x = gScenario.objectiveX[centre + k], y = gScenario.objectiveY[centre + k];
          int16_t nx, ny;
          StepHex(k - 1, 1, static_cast<int16_t>(cx), static_cast<int16_t>(cy), &nx, &ny);
          EXPECT_EQ(y, ny) << "the row is kept";
          if (y % 2 == 1) {
            EXPECT_EQ(x, dry) << "walked along the row to the dry hex";
          }
        }
      }
    }
  }
}

TEST_F(ObjectivesTest, ALaterLayoutKeepsTheValuesAnEarlierOneRaised) {
  battle->Reset(60, 60, 4);
  SetBattle(kLayouts[3]);
  PlaceVictoryObjectives();
  gScenario.objectiveValue[5] = 222;
  uint8_t before[kObjectiveCount];
  std::memcpy(before, gScenario.objectiveValue, sizeof before);
  const uint8_t x0 = gScenario.objectiveX[0];
  bool moved = false;
  for (int n = 0; n < 5; ++n) {
    PlaceVictoryObjectives();
    moved |= gScenario.objectiveX[0] != x0;
    EXPECT_EQ(std::memcmp(before, gScenario.objectiveValue, sizeof before), 0);
  }
  EXPECT_TRUE(moved) << "the hexes are drawn anew";
}

TEST_F(ObjectivesTest, FrozenWaterAndFormationDates) {
  gLastRiverFrozen = 1;
  EXPECT_EQ(IsRiverFrozen(), 1);
  gLastRiverFrozen = 0;
  EXPECT_EQ(IsRiverFrozen(), 0);

  std::memset(gOobBuffer, 0, kOobFileSize);
  const int type = 17;
  gOobBuffer[kOobFormationFromMonth + type] = 3;
  gOobBuffer[kOobFormationFromYear + type] = 50;
  gOobBuffer[kOobFormationToMonth + type] = 6;
  gOobBuffer[kOobFormationToYear + type] = 60;
  const struct {
    uint8_t month, year;
    int16_t side;
    bool available;
  } cases[] = {{3, 50, 0, true}, {2, 50, 1, false}, {6, 60, 1, true}, {7, 60, 0, false}, {1, 55, -1, false}};
  for (const auto& c : cases) {
    gScenario.month = c.month;
    gScenario.year = c.year;
    EXPECT_EQ(FormationTypeAvailable(type, c.side), c.available) << int(c.month) << "/" << int(c.year);
  }
  EXPECT_FALSE(FormationTypeAvailable(-5, 0)) << "a type outside the file is never in service";
  std::memset(gOobBuffer, 0, kOobFileSize);
}

// Generated maps: the generator lays the objectives when it has built the
// map, on its own terrain.
class GeneratedObjectivesTest : public BattleTest {
 protected:
  void TearDown() override {
    gPresetRiverWidth = -1;
    gWideRiver = gBeach = 0;
    BattleTest::TearDown();
  }
};

TEST_F(GeneratedObjectivesTest, EachLayoutOnGeneratedMaps) {
  for (const LayoutCase& c : kLayouts) {
    for (int16_t location : {int16_t{0}, int16_t{136}}) {
      SCOPED_TRACE(std::string(c.name) + " location " + std::to_string(location));
      battle->Reset(60, 60, 7);
      gEditorMode = 0;
      gCampNum = 0;
      gRandomRiver = 0;
      gWideRiver = gBeach = 0;
      gPresetRiverWidth = 5;
      gPresetWideRiver = location == 136 ? 1 : 0;
      gPresetBeach = 0;
      gScenario.locationId = location;
      gScenario.season = 1;
      gScenario.groundType = 2;
      gScenario.month = 6;
      gScenario.year = 44;
      SetBattle(c);
      RandomSeed(2024);
      RegenerateLocationMap(0);
      ExpectLayout(c);
      int dry = 0;
      for (int i = 0; i < kObjectiveCount; ++i)
        dry += (gBlock[gScenario.objectiveX[i]][gScenario.objectiveY[i]].flags & HEX_WATER) == 0;
      EXPECT_GE(dry, 18) << "objectives are drawn off the water";
    }
  }
}

}  // namespace
