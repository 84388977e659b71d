/*
 * Pins down the game's random number generator and the waits of the user interface. The RandomTest
 * cases set gRandomState directly and compare RandomNext, RandomBelow, RollDie and RandomSpread
 * with values replayed from the raw generator, then check InDateWindow on gScenario's month and
 * year and PointDistance against a root found by counting. WaitTest runs Delay, DelayOrInput and
 * WaitForInput with a ScreenHarness that scripts keys, clicks and mouse moves, and gLiveDisplay
 * switches the waiting on or off.
 */
#include "world/random.h"
#include "ui/waits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "save/recorder.h"
#include "world/scenario.h"
#include "ui/toolkit.h"
#include "platform/sal.h"
#include "tests/support/screen_harness.h"

namespace {

TEST(RandomTest, SequenceFromStateOne) {
  gRandomState = 1;
  // The value is bits 16 to 30 of the new state: 22695478 >> 16 = 346.
  EXPECT_EQ(RandomNext(), 346);
  EXPECT_EQ(gRandomState, 22695478u);
  // 2156045615 >> 16 is 32898, whose low 15 bits are 130, so bit 31 of the state is dropped.
  EXPECT_EQ(RandomNext(), 130);
  EXPECT_EQ(gRandomState, 2156045615u);
  EXPECT_EQ(RandomNext(), 10982);

  RandomSeed(1);  // seeds, then discards the first value
  // Seeding with 1 and discarding 346 leaves the state one step on, so the next value is 130.
  EXPECT_EQ(RandomNext(), 130);
}

// RandomBelow must draw with the smallest mask above n and retry draws not
// below n: replaying the raw generator with that mask gives the same values.
TEST(RandomTest, RandomBelowUsesTheSmallestMaskAboveN) {
  // The mask is the smallest all-ones value strictly above n, at least 3 and never more than
  // 32767: n 3 takes 7, not 3, and n 32767 can only use 32767.
  struct Case {
    int16_t n;
    int mask;
  } cases[] = {{1, 3}, {2, 3}, {3, 7}, {4, 7}, {7, 15}, {100, 127}, {8191, 16383},
               {16383, 32767}, {20000, 32767}, {32767, 32767}};
  for (const Case& c : cases) {
    gRandomState = 12345;
    std::vector<int> got;
    // Drawing 200 values exercises the retry path often, since up to half of each masked draw can
    // be at or above n.
    for (int i = 0; i < 200; ++i) got.push_back(RandomBelow(c.n));
    gRandomState = 12345;
    for (int i = 0; i < 200; ++i) {
      int r;
      do {
        r = RandomNext() & c.mask;
      } while (r >= c.n);
      ASSERT_EQ(got[i], r) << "n " << c.n << " draw " << i;
    }
  }
}

TEST(RandomTest, BoundsOfRandomBelowAndRollDie) {
  gRandomState = 99;
  std::set<int> die, below;
  for (int i = 0; i < 2000; ++i) {
    const int d = RollDie(6);
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 6);
    die.insert(d);
    // With mask 3 and n 1 the retry loop accepts only 0.
    const int b = RandomBelow(1);
    ASSERT_EQ(b, 0);
    below.insert(RandomBelow(4));
  }
  EXPECT_EQ(die.size(), 6u);
  EXPECT_EQ(below, (std::set<int>{0, 1, 2, 3}));

  const uint32_t state = gRandomState;
  // Non-positive bounds give 0 without touching the state, which the check on gRandomState below
  // confirms.
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(-5), 0);
  EXPECT_EQ(RollDie(0), 0);
  EXPECT_EQ(gRandomState, state);  // none of these drew
  // A negative die size gives 1 where a size of 0 gives 0.
  EXPECT_EQ(RollDie(-3), 1);
}

TEST(RandomTest, SpreadAddsTheFirstDrawAndSubtractsTheSecond) {
  for (uint32_t seed : {1u, 7u, 12345u}) {
    gRandomState = seed;
    const int plus = RandomBelow(9);
    const int minus = RandomBelow(9);
    const uint32_t after = gRandomState;
    gRandomState = seed;
    // The spread is the first draw below 9 minus the second, so it lies in -8..8 and uses exactly
    // two draws.
    EXPECT_EQ(RandomSpread(9), plus - minus) << seed;
    EXPECT_EQ(gRandomState, after);
  }
}

TEST(RandomTest, DateWindowIncludesBothEnds) {
  struct Case {
    int month, year;
    bool inside;
  } cases[] = {{7, 67, true}, {6, 67, true}, {3, 73, true}, {5, 67, false}, {4, 73, false},
               {1, 70, true}, {12, 66, false}, {1, 74, false}};
  for (const Case& c : cases) {
    gScenario.month = static_cast<uint8_t>(c.month);
    gScenario.year = static_cast<uint8_t>(c.year);
    // The window runs from June 67 through March 73, with both end months inside and the years
    // taken as stored in the scenario header.
    EXPECT_EQ(InDateWindow(6, 67, 3, 73), c.inside) << c.month << "/" << c.year;
  }
}

TEST(RandomTest, PointDistanceRoundsToNearest) {
  struct Case {
    int16_t x1, y1, x2, y2, d;
  } cases[] = {{0, 0, 3, 4, 5},   {0, 0, 1, 1, 1},     {0, 0, 2, 3, 4},      {5, 5, 5, 5, 0},
               {0, 0, 0, 7, 7},   {3, 4, 0, 0, 5},     {0, 0, 1, 2, 2},      {0, 0, 5, 5, 7},
               {-10, 0, 10, 0, 20}, {0, 0, 300, 400, 500}, {0, 0, 1000, 1000, 1414}};
  // Among the listed cases, (0,0,2,3) gives 4: s is 13, the counted root r is 3, and 3 * 3 + 3 =
  // 12 is below 13, so the distance rounds up.
  for (const Case& c : cases)
    EXPECT_EQ(PointDistance(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  // Every distance across the largest map against the root found by
  // counting up: the nearest whole number, a half rounded down.
  for (int dx = 0; dx < 200; ++dx)
    for (int dy = 0; dy < 200; ++dy) {
      const int s = dx * dx + dy * dy;
      int r = 0;
      while ((r + 1) * (r + 1) <= s) ++r;
      // A whole s never lies exactly halfway, since (r + 0.5) squared is r * r + r + 0.25; so s
      // above r * r + r means the root is nearer r + 1.
      const int want = r * r + r < s ? r + 1 : r;
      ASSERT_EQ(PointDistance(0, 0, static_cast<int16_t>(dx), static_cast<int16_t>(dy)), want) << dx << "," << dy;
      // The rounded root of s lies below k (k at least 1) exactly when s is
      // at most k * k - k.
      if (want >= 1) {
        ASSERT_GT(s, want * want - want);
      }
      // Together with the check above this bounds s to want * want - want < s <= want * want +
      // want.
      ASSERT_LE(s, (want + 1) * (want + 1) - (want + 1));
    }
}

class WaitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Every test may switch the display off or install a click hook, so both are put back for the
    // next test.
    gLiveDisplay = 1;
    gClickHook = nullptr;
  }
  screentest::ScreenHarness harness;
};

TEST_F(WaitTest, DelayWaitsOnTheClockUnlessTheDisplayIsOff) {
  gLiveDisplay = 0;
  uint32_t start = SalTickCount();
  Delay(500);
  // With the display off Delay returns at once, so the tick count does not move.
  EXPECT_EQ(SalTickCount(), start);
  gLiveDisplay = 1;
  start = SalTickCount();
  Delay(500);
  EXPECT_GE(SalTickCount() - start, 500u);
  // The wait is at least the asked 500 ticks and less than 600.
  EXPECT_LT(SalTickCount() - start, 600u);
}

TEST_F(WaitTest, DelayIsRecordedOnlyWhenItWaited) {
  // A pool and an open record channel 0 must exist before the record hooks have anywhere to write.
  ASSERT_TRUE(PoolCreate(1 << 20));
  ASSERT_TRUE(OpenRecChannel(4096, 0, 1));
  SetDrawRecordHooks(true);
  gLiveDisplay = 0;
  Delay(500);
  EXPECT_EQ(+gRecChannel[0].writePos, 0);
  gLiveDisplay = 1;
  Delay(40);
  // One wait event takes 8 bytes: two int32_t values, the event code and the delay.
  ASSERT_EQ(+gRecChannel[0].writePos, 8);
  int32_t event[2];
  std::memcpy(event, gRecBuffer[0], sizeof event);
  EXPECT_EQ(event[0], REC_WAIT);
  EXPECT_EQ(event[1], 40);
  SetDrawRecordHooks(false);
  CloseRecChannel(0);
  PoolDestroy();
}

TEST_F(WaitTest, DelayKeepsHoverLive) {
  Menu menu;
  gCurrentPane = 5;
  OpenMenu(&menu, 0, 0, -1, "");
  ActivateMenu(&menu);
  // The hot area covers 0..50 in both axes, so the mouse at 10,10 is inside it.
  AddHotArea(&menu, 5, 0, 0, 50, 50);
  harness.MoveMouse(10, 10);
  Delay(20);
  // Delay updates the hover while it waits, so moving the mouse mid-wait changes gHoverId.
  EXPECT_EQ(gHoverId, 5);
  CloseMenu(&menu);
}

TEST_F(WaitTest, DelayOrInputEndsOnAKeyAndConsumesIt) {
  harness.ThenKey('a');
  const uint32_t start = SalTickCount();
  DelayOrInput(10000);
  // A key ends the 10000-tick wait early.
  EXPECT_LT(SalTickCount() - start, 1000u);
  // The key is taken from gPendingKey, so callers do not see it as a pending key afterwards.
  EXPECT_EQ(gPendingKey, 0);
  EXPECT_TRUE(harness.ScriptDone());
}

TEST_F(WaitTest, DelayOrInputLeavesAClickPending) {
  harness.ThenClick(30, 40);
  DelayOrInput(10000);
  EXPECT_EQ(gMouseLeft, 1);
  // Unlike a key, a click is left pending with its button and position for the caller.
  EXPECT_EQ(gClickPending, 1);
  EXPECT_EQ(gClickX, 30);
}

TEST_F(WaitTest, DelayOrInputRunsOutWithoutInput) {
  const uint32_t start = SalTickCount();
  DelayOrInput(300);
  EXPECT_GE(SalTickCount() - start, 300u);
  gLiveDisplay = 0;
  harness.Key('z');
  DelayOrInput(300);
  // With the display off DelayOrInput neither waits nor reads input, so the key scripted before
  // the call stays pending.
  EXPECT_EQ(gPendingKey, 'z');  // nothing happened at all
}

// Counts how many times WaitForInput calls gClickHook.
int gClicks = 0;
void CountClick() { ++gClicks; }

TEST_F(WaitTest, WaitForInputKeepsTheKeyAndClicks) {
  gClicks = 0;
  gClickHook = &CountClick;
  harness.Key('q');  // forgotten: only a key pressed during the wait counts
  harness.ThenKey('y');
  WaitForInput();
  EXPECT_EQ(gPendingKey, 'y');
  // The hook ran once during the key wait, and the second wait below raises the count to 2.
  EXPECT_EQ(gClicks, 1);

  harness.ThenClick(1, 2);
  WaitForInput();
  EXPECT_EQ(gMouseLeft, 0);  // the buttons are forgotten afterwards
  // The button state is cleared but the click itself stays pending.
  EXPECT_EQ(gClickPending, 1);
  EXPECT_EQ(gClicks, 2);
}

}  // namespace
