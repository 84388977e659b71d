// Foot soldiers crossing barbed wire.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battle/move_step.h"
#include "battle/move_cost.h"
#include "world/preferences.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// Fixture whose Squad helper adds a side-0 rifle unit at (5, 5), sets its men to the given count
// (8 by default) and its morale to 0, and returns its index.
class WireTest : public BattleTest {
 protected:
  int16_t Squad(uint8_t men = 8) {
    const int16_t s = battle->AddUnit(0, kClassRifles, 5, 5);
    battle->Unit(s).men = men;
    battle->Unit(s).morale = 0;  // nothing is halved: the suppression added is 5..19
    return s;
  }
};

TEST_F(WireTest, LossesAreBookedAndReported) {
  // Thirty seeds give different draws, so losses of one, two and three men are each likely to come
  // up; losses is counted from the default 8 men.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    battle->Seed(seed);
    battle->ClearMessages();
    const int16_t s = Squad();
    WireCrossingCasualties(200, s);
    const UnitRecord& u = battle->Unit(s);
    const int losses = 8 - u.men;
    ASSERT_GE(losses, 1) << "a chance above 100 always costs men";
    ASSERT_LE(losses, 3);
    EXPECT_EQ(ByValue(u.damage), losses);
    EXPECT_EQ(u.menLost, losses);
    // Each man lost must add at least 5 suppression on top of a base of 5; for example, two losses
    // give at least 15.
    EXPECT_GE(u.suppression, 5 + 5 * losses);
    char text[64];
    // The loss count fills both placeholders, and a single loss takes the singular word.
    std::snprintf(text, sizeof text,
                  losses == 1 ? "%d CASUALTY CROSSING WIRE (%d) " : "%d CASUALTIES CROSSING WIRE (%d) ", losses,
                  losses);
    EXPECT_TRUE(battle->MessagesContain(text)) << text;
    EXPECT_BATTLE_INVARIANTS(*battle);
    // Freeing the record and recounting lets the next seed's Squad start on a battlefield without
    // the last squad.
    gUnit[s].inUse = 0;
    RecountUnits(-1);
  }
}

TEST_F(WireTest, WhoIsSparedOrOnlyFrightened) {
  struct Case {
    const char* name;
    uint8_t unitClass;
    int16_t chance;
    bool minesPreference;
    bool frightened;
  };
  const Case cases[] = {
      {"a tank", kClassTank, 200, true, false},
      {"obstacles switched off", kClassRifles, 200, false, false},
      {"no chance", kClassRifles, 0, true, true},
  };
  for (const Case& c : cases) {
    // A new harness per case, while the mines preference is global and set again for each case.
    BattleHarness h;
    gPref[PREF_MINES] = c.minesPreference ? 1 : 0;
    const int16_t u = h.AddUnit(0, c.unitClass, 5, 5);
    h.Unit(u).morale = 0;
    const uint8_t men = h.Unit(u).men;
    // Setting the undo to the unit first shows the call clears it to -1 whether or not men are
    // lost.
    gMoveUndo.unit = u;
    WireCrossingCasualties(c.chance, u);
    EXPECT_EQ(gMoveUndo.unit, -1) << c.name << ": the undo goes in every case";
    EXPECT_EQ(h.Unit(u).men, men) << c.name;
    EXPECT_EQ(h.Unit(u).suppression > 0, c.frightened) << c.name;
    EXPECT_TRUE(h.Messages().empty()) << c.name;
  }
  // Indices outside the table or the unit count are ignored.
  WireCrossingCasualties(200, -1);
  WireCrossingCasualties(200, kMaxUnits);
  // gUnitCount is one past the last counted record.
  WireCrossingCasualties(200, gUnitCount);
}

TEST_F(WireTest, LastMenLostDestroyTheUnit) {
  // With one man and a chance of 200, the single loss that is sure to happen empties the unit.
  const int16_t s = Squad(1);
  WireCrossingCasualties(200, s);
  EXPECT_EQ(battle->Unit(s).men, 0);
  EXPECT_EQ(battle->Unit(s).status, STATUS_DESTROYED);
  EXPECT_EQ(ByValue(gLoc[s].x), -1);
  EXPECT_TRUE(battle->MessagesContain("Unit 0 DESTROYED "));
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(WireTest, HiddenUnitsSufferInSilence) {
  const int16_t s = Squad();
  // Losses still happen on a hidden unit; only the report is withheld.
  gLoc[s].hidden = 1;
  WireCrossingCasualties(200, s);
  EXPECT_LT(battle->Unit(s).men, 8);
  EXPECT_TRUE(battle->Messages().empty());
}

}  // namespace
}  // namespace battletest
