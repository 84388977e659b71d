// Suppression and the status that follows from it; the message pauses.
#include <gtest/gtest.h>

#include "battle/suppression.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "runtime/settings.h"
#include "platform/sal.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// Fixture for the suppression tests. Rifles() adds a new side-0 rifle unit on hex (5,5) with the
// morale, suppression and status a case asks for. The defaults give an unsuppressed, ready unit.
// Each call adds another unit rather than reusing one, so units from earlier cases in a loop stay
// in the battle.
class SuppressionTest : public BattleTest {
 protected:
  int16_t Rifles(uint8_t morale, uint8_t suppression = 0, uint8_t status = STATUS_READY) {
    const int16_t u = battle->AddUnit(0, kClassRifles, 5, 5);
    battle->Unit(u).morale = morale;
    battle->Unit(u).suppression = suppression;
    battle->Unit(u).status = status;
    return u;
  }
};

// A call with an amount of 0 leaves suppression as it was and only settles the status. The table
// puts the boundaries for morale 50 at 6 pinned, 17 retreating and 26 routed, and for morale 80 at
// 9, 26 and 41. Higher morale therefore widens every band. At the extremes, morale 0 routes at
// suppression 1, and suppression 99 routes even at morale 99.
TEST_F(SuppressionTest, StatusFromMoraleThresholds) {
  struct Case {
    uint8_t morale, suppression, status;
  };
  const Case cases[] = {
      {50, 0, STATUS_READY},   {50, 5, STATUS_READY},       {50, 6, STATUS_PINNED},
      {50, 16, STATUS_PINNED}, {50, 17, STATUS_RETREATING}, {50, 25, STATUS_RETREATING},
      {50, 26, STATUS_ROUTED}, {80, 8, STATUS_READY},       {80, 9, STATUS_PINNED},
      {80, 25, STATUS_PINNED}, {80, 26, STATUS_RETREATING}, {80, 40, STATUS_RETREATING},
      {80, 41, STATUS_ROUTED}, {0, 1, STATUS_ROUTED},       {99, 99, STATUS_ROUTED},
  };
  for (const Case& c : cases) {
    const int16_t u = Rifles(c.morale, c.suppression);
    AddSuppression(u, 0);
    EXPECT_EQ(battle->Unit(u).status, c.status) << "morale " << int(c.morale) << " suppression "
                                                << int(c.suppression);
    // This check shows that the zero amount is not halved or rounded, so the status change is the
    // call's only effect here.
    EXPECT_EQ(battle->Unit(u).suppression, c.suppression);
  }
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Negative amounts lower suppression, but a unit holding any suppression keeps at least 1: 3 - 10
// gives 1, and 99 - 999 gives 1. A unit at 0 stays at 0. On the way up, 90 + 50 stops at the cap
// of 99.
TEST_F(SuppressionTest, ShakenUnitIsNeverClearedByOneCall) {
  struct Case {
    uint8_t before;
    int16_t amount;
    uint8_t after;
  };
  const Case cases[] = {{3, -10, 1}, {0, -10, 0}, {1, -999, 1}, {99, -999, 1}, {0, 0, 0}, {90, 50, 99}};
  for (const Case& c : cases) {
    const int16_t u = Rifles(0, c.before);  // morale 0: nothing is halved
    AddSuppression(u, c.amount);
    EXPECT_EQ(battle->Unit(u).suppression, c.after) << int(c.before) << " + " << c.amount;
  }
}

// Status can also move back down. A routed unit at morale 50 whose suppression of 4 is below the
// pinned boundary of 6 returns straight to ready on a zero-amount call.
TEST_F(SuppressionTest, RoutedUnitRecoversWhenBelowItsThresholds) {
  const int16_t u = Rifles(50, 4, STATUS_ROUTED);
  AddSuppression(u, 0);
  EXPECT_EQ(battle->Unit(u).status, STATUS_READY);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(SuppressionTest, MoraleHalvesOnlyMiddleAmounts) {
  // With morale 255 the draw below 300 passes most of the time; amounts of
  // 1 and of 99 and more are never halved, 40 is halved at least once.
  bool halved = false;
  // Each of the forty seeds gives every unit a fresh draw. The three units are freed and counted
  // out before the next seed, so later seeds work on new records.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    battle->Seed(seed);
    const int16_t a = Rifles(255), b = Rifles(255), c = Rifles(255);
    AddSuppression(a, 1);
    AddSuppression(b, 99);
    AddSuppression(c, 40);
    EXPECT_EQ(battle->Unit(a).suppression, 1);
    EXPECT_EQ(battle->Unit(b).suppression, 99);
    // For an amount of 40 only two results are allowed: unchanged, or exactly halved to 20.
    EXPECT_TRUE(battle->Unit(c).suppression == 20 || battle->Unit(c).suppression == 40);
    halved = halved || battle->Unit(c).suppression == 20;
    for (int16_t u : {a, b, c}) gUnit[u].inUse = 0;
    RecountUnits(-1);
  }
  EXPECT_TRUE(halved);
}

// An aircraft takes nothing from a hit of 50 and keeps its pinned status. One already holding 7
// comes out at 1, so the call lowers an aircraft's existing suppression instead of adding to it. A
// glider does take suppression, yet stays ready even at morale 10 after a hit of 80.
TEST_F(SuppressionTest, AircraftAndGliders) {
  const int16_t plane = battle->AddUnit(0, kClassLightAircraft, 5, 5);
  battle->Unit(plane).status = STATUS_PINNED;
  AddSuppression(plane, 50);
  EXPECT_EQ(battle->Unit(plane).suppression, 0);
  EXPECT_EQ(battle->Unit(plane).status, STATUS_PINNED) << "an aircraft's status is never changed here";
  battle->Unit(plane).suppression = 7;
  AddSuppression(plane, 50);
  EXPECT_EQ(battle->Unit(plane).suppression, 1);

  const int16_t glider = battle->AddUnit(0, kClassGlider, 6, 6);
  battle->Unit(glider).morale = 10;
  AddSuppression(glider, 80);
  EXPECT_EQ(battle->Unit(glider).status, STATUS_READY);
  EXPECT_GT(battle->Unit(glider).suppression, 0);
}

// At morale 50 a suppression of 8 is past the pinned boundary of 6, so every class ends pinned.
// The pinned rifle unit then has its hexesMoved of 4 reset to 0, while the tank and the cavalry
// keep 4.
TEST_F(SuppressionTest, PinnedFootStopsCountingHexesVehiclesDoNot) {
  struct Case {
    uint8_t unitClass;
    uint8_t hexesAfter;
  };
  const Case cases[] = {{kClassRifles, 0}, {kClassTank, 4}, {kClassCavalry, 4}};
  for (const Case& c : cases) {
    const int16_t u = battle->AddUnit(0, c.unitClass, 5, 5);
    battle->Unit(u).morale = 50;
    battle->Unit(u).hexesMoved = 4;
    battle->Unit(u).suppression = 8;
    AddSuppression(u, 0);
    EXPECT_EQ(battle->Unit(u).status, STATUS_PINNED);
    EXPECT_EQ(ByValue(battle->Unit(u).hexesMoved), c.hexesAfter) << "class " << int(c.unitClass);
  }
}

// With the morale preference off, five hits of 40 still pile suppression up to the cap of 99. The
// status nevertheless stays ready, and rallyState is set back to 0.
TEST_F(SuppressionTest, MoralePreferenceOffKeepsEveryoneReady) {
  gPref[PREF_MORALE] = 0;
  const int16_t u = Rifles(0);
  battle->Unit(u).rallyState = 223;
  for (int i = 0; i < 5; ++i) AddSuppression(u, 40);
  EXPECT_EQ(battle->Unit(u).suppression, 99);
  EXPECT_EQ(battle->Unit(u).status, STATUS_READY);
  EXPECT_EQ(battle->Unit(u).rallyState, 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// AddSuppression leaves an abandoned unit and a unit with a reinforcement turn set untouched.
// SuppressIfReady skips a unit that is pinned. Calls with indexes -1, gUnitCount and kMaxUnits
// fall outside the units in play and leave the three units checked below unchanged. A ready unit
// at the end takes the full 30, which shows that SuppressIfReady does add when the unit qualifies.
TEST_F(SuppressionTest, UnitsOutOfReachAreLeftAlone) {
  const int16_t abandoned = Rifles(0, 10, STATUS_ABANDONED);
  const int16_t arriving = Rifles(0, 0);
  battle->Unit(arriving).reinforceTurn = 3;
  const int16_t pinned = Rifles(50, 8, STATUS_PINNED);
  AddSuppression(abandoned, 30);
  AddSuppression(arriving, 30);
  SuppressIfReady(pinned, 30);
  AddSuppression(-1, 30);
  AddSuppression(gUnitCount, 30);
  SuppressIfReady(kMaxUnits, 30);
  EXPECT_EQ(battle->Unit(abandoned).suppression, 10);
  EXPECT_EQ(battle->Unit(arriving).suppression, 0);
  EXPECT_EQ(battle->Unit(pinned).suppression, 8);
  const int16_t ready = Rifles(0);
  SuppressIfReady(ready, 30);
  EXPECT_EQ(battle->Unit(ready).suppression, 30);
}

// For delays 0 to 4 each step adds 250 ms to a base of 250 ms, so 0 gives 250 and 4 gives 1250.
// Delay 7 gives 500. gDelayAdjust is added in milliseconds: 750 + 100 = 850 for delay 2, and 250 -
// 300 still waits 20 rather than nothing.
TEST_F(SuppressionTest, MessagePauseLength) {
  struct Case {
    int16_t delay;
    int adjust;
    uint32_t ms;
  };
  const Case cases[] = {{0, 0, 250}, {1, 0, 500}, {2, 0, 750}, {3, 0, 1000}, {4, 0, 1250},
                        {7, 0, 500}, {0, -300, 20}, {2, 100, 850}};
  gLiveDisplay = 1;  // the pause only waits while the display is live
  for (const Case& c : cases) {
    gPref[PREF_DELAY] = c.delay;
    gDelayAdjust = c.adjust;
    const uint32_t start = SalTickCount();
    MessagePause();
    const uint32_t waited = SalTickCount() - start;
    EXPECT_GE(waited, c.ms) << "delay " << c.delay << " adjust " << c.adjust;
    EXPECT_LE(waited, c.ms + 2) << "delay " << c.delay << " adjust " << c.adjust;
  }
  // With the live display off the pause returns before even one tick has passed.
  gLiveDisplay = 0;
  const uint32_t start = SalTickCount();
  MessagePause();
  EXPECT_EQ(SalTickCount(), start) << "no wait with the display off";
}

// With delay 3 an interruptible pause of 100 waits between 301 and 320 ms, a looser window than
// the 2 ms allowed for MessagePause.
TEST_F(SuppressionTest, InterruptiblePauseLength) {
  gLiveDisplay = 1;
  gPref[PREF_DELAY] = 3;
  const uint32_t start = SalTickCount();
  InterruptiblePause(100);
  const uint32_t waited = SalTickCount() - start;
  EXPECT_GE(waited, 301u);
  EXPECT_LE(waited, 320u);
  gLiveDisplay = 0;
}

}  // namespace
}  // namespace battletest
