/*
 * Tests that BuildFormationRoster lists one side's units by formation and then by unit number, and
 * that UnitStatusWord names a unit's state. Each test sets up its own formations and units, and
 * the shared force tables are cleared before and after each one. Formation marks a formation in
 * use for a side, and Unit places a unit in a formation. Listed reads back the first gRoster.count
 * entries of gRoster.unit.
 */
#include "screens/formation_roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/unit_status.h"
#include "tests/support/battle_state.h"
#include "world/units.h"

namespace {

class RosterTest : public ::testing::Test {
 protected:
  void SetUp() override { battletest::ClearForceTables(); }
  void TearDown() override { battletest::ClearForceTables(); }

  static void Formation(int f, int side) {
    gForm[f].inUse = 1;
    gForm[f].side = static_cast<int16_t>(side);
  }
  static void Unit(int u, int formation, int side) {
    gUnit[u].formation = static_cast<uint16_t>(formation);
    gUnit[u].side = static_cast<uint8_t>(side);
    gUnit[u].carriedBy = -1;
    // gUnitCount is kept one past the highest unit placed, so the roster's scan reaches every unit
    // a test adds.
    if (u + 1 > gUnitCount) gUnitCount = static_cast<int16_t>(u + 1);
  }
  static std::vector<int> Listed() {
    std::vector<int> out;
    for (int i = 0; i < gRoster.count; ++i) out.push_back(gRoster.unit[i]);
    return out;
  }
};

// Side 0 uses formations 0, 2 and 3. Formation 0 holds units 2 and 4, and formation 2 holds units
// 0 and 3, so the roster is {2, 4, 0, 3}. The entry just past the count must be -1.
TEST_F(RosterTest, ListsByFormationThenUnitNumberForOneSideOnly) {
  Formation(0, 0);
  Formation(1, 1);
  Formation(2, 0);
  Formation(3, 0);  // in use but empty
  Unit(0, 2, 0);
  Unit(1, 1, 1);
  Unit(2, 0, 0);
  Unit(3, 2, 0);
  Unit(4, 0, 0);
  Unit(5, 4, 0);  // formation not in use: not listed
  Unit(6, 1, 0);  // formation of the other side: not listed
  BuildFormationRoster(0);
  EXPECT_EQ(Listed(), (std::vector<int>{2, 4, 0, 3}));
  EXPECT_EQ(gRoster.unit[4], -1);

  // Side 1 after side 0 leaves nothing of side 0 behind.
  BuildFormationRoster(1);
  EXPECT_EQ(Listed(), (std::vector<int>{1}));
  EXPECT_EQ(gRoster.unit[1], -1);

  // Taking side 1's only formation out of use leaves that side's roster empty.
  gForm[1].inUse = 0;
  BuildFormationRoster(1);
  EXPECT_EQ(gRoster.count, 0);
}

// Every unit sits in one formation. The roster stops at kRosterSize entries, in unit order, so its
// last entry is unit kRosterSize - 1.
TEST_F(RosterTest, StopsAtAThousandUnits) {
  Formation(0, 0);
  for (int u = 0; u < kMaxUnits; ++u) Unit(u, 0, 0);
  BuildFormationRoster(0);
  EXPECT_EQ(gRoster.count, kRosterSize);
  EXPECT_EQ(gRoster.unit[kRosterSize - 1], kRosterSize - 1);
}

TEST_F(RosterTest, StatusWordAndReinforcementMark) {
  Unit(0, 0, 0);
  struct Case {
    int status, motorised, speed, carried, reinforce, mark;
    const char* word;
  };
  const Case cases[] = {
      {0, 0, 4, -1, 0, 1, "Ready"},       {1, 1, 4, -1, 0, 0, "Buttoned"},
      {1, 0, 4, -1, 0, 0, "Pinned"},      {0, 1, 0, -1, 0, 0, "Immobilised"},
      {2, 1, 0, -1, 0, 0, "Retreating"},  {0, 0, 4, 7, 0, 0, "Passenger"},
      {6, 1, 4, -1, 0, 0, "Destroyed-Burning"},
      {0, 0, 4, -1, 3, 1, "Ready,R[03]"}, {0, 0, 4, -1, 3, 0, "Ready"},
  };
  for (const Case& c : cases) {
    gUnit[0].status = static_cast<uint8_t>(c.status);
    gUnit[0].motorised = static_cast<uint8_t>(c.motorised);
    gUnit[0].speed = static_cast<uint8_t>(c.speed);
    gUnit[0].swim = 0;
    gUnit[0].carriedBy = static_cast<int16_t>(c.carried);
    gUnit[0].reinforceTurn = static_cast<uint8_t>(c.reinforce);
    gUnit[0].hexesMoved = 5;
    // The second argument controls the reinforcement suffix. With reinforceTurn 3, a mark of 1
    // gives "Ready,R[03]" and a mark of 0 gives plain "Ready". With reinforceTurn 0, a mark of 1
    // adds nothing.
    EXPECT_EQ(std::string(UnitStatusWord(0, static_cast<uint8_t>(c.mark))), c.word) << c.word;
    // Asking for the status word of an immobilised unit also resets its hexesMoved from 5 to 0.
    if (std::string(c.word) == "Immobilised") {
      const int moved = gUnit[0].hexesMoved;
      EXPECT_EQ(moved, 0);
    }
  }
}

}  // namespace
