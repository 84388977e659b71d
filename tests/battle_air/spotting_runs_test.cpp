// Spotter planes on a 40 x 40 map, headless: the two circuits of a pass,
// passes whose legs run off the map, planes shot down, the due passes of a
// side, and aircraft sent off the map to wait at base.
#include "battle/spotting_runs.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "runtime/memory_pool.h"
#include "save/recorder.h"
#include "world/event_stream.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "tests/battle_air/air_test_support.h"

namespace {

using airtest::AirTest;
using battletest::ByValue;
using battletest::kClassGlider;
using battletest::kClassHelicopter;
using battletest::kClassLightAircraft;
using battletest::kClassRifles;

// A class number with no named constant in the harness; the off-map test expects a unit of it to
// leave the map just as the glider and the light aircraft do.
constexpr uint8_t kTransportAircraft = 61;

class SpottingRunTest : public AirTest {};

TEST_F(SpottingRunTest, PassFliesBothCircuitsAndReturnsToBase) {
  const int16_t p = Aircraft(0, kClassLightAircraft, 20, 20);
  battle->Unit(p).speed = 20;  // legs of 4, then 7
  // A watcher near the area sees the plane over it.
  battle->AddUnit(1, kClassRifles, 19, 19);

  // One call flies the whole pass: approach, both circuits and the way out, then sends the plane
  // off the map.
  SpottingRun(p);

  EXPECT_TRUE(Printed("performing spotting run"));
  EXPECT_TRUE(Printed("completes spotting run"));
  EXPECT_GT(airtest::gSightings, 0);
  // After the pass the plane waits off the map with its order and target cleared and no hex (x of
  // -1).
  EXPECT_EQ(ByValue(gUnit[p].offMap), 1);
  EXPECT_EQ(ByValue(gUnit[p].order), ORDER_NONE);
  EXPECT_EQ(ByValue(gUnit[p].targetX), 0);
  EXPECT_EQ(ByValue(gLoc[p].x), -1);
  EXPECT_EQ(ByValue(gUnit[p].stabiliser), 10);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// The hexes a plane flew, as the other player watches them: the recorded
// turn played back event by event, the plane's hex noted at every change.
std::vector<std::pair<int, int>> ReplayedPath(int plane) {
  std::vector<std::pair<int, int>> path;
  // Recording stops before the channel is rewound, so playback reads only the events the pass
  // wrote.
  PauseRecording(0);
  SeekRecChannel(0, -1, 0);
  // Each call plays one event; the loop ends when ReplayChannel stops returning 1.
  while (ReplayChannel(0, 1) == 1) {
    const int x = gLoc[plane].x, y = gLoc[plane].y;
    // Off-map positions, such as the plane before it enters and after it leaves, are left out, so
    // the path holds only map hexes.
    if (x < 0 || y < 0) continue;
    // Repeats of the same hex are dropped, so each entry is a change of hex; a hex visited again
    // later still gets a new entry.
    if (path.empty() || path.back() != std::make_pair(x, y)) path.emplace_back(x, y);
  }
  return path;
}

// Direction is a StepHex direction, 0 to 5; length counts single-hex steps taken in it.
struct StraightRun {
  int direction, length;
};

// The path as straight runs of one direction each.
std::vector<StraightRun> StraightRuns(const std::vector<std::pair<int, int>>& path) {
  std::vector<StraightRun> runs;
  for (size_t i = 1; i < path.size(); ++i) {
    int direction = -1;
    // The direction is the one of the six whose single step from the previous hex lands on this
    // one; if none does it stays -1.
    for (int d = 0; d < 6; ++d) {
      int16_t nx = 0, ny = 0;
      StepHex(d, 1, static_cast<int16_t>(path[i - 1].first),
              static_cast<int16_t>(path[i - 1].second), &nx, &ny);
      if (nx == path[i].first && ny == path[i].second) direction = d;
    }
    EXPECT_GE(direction, 0) << "a jump from hex " << i - 1;
    // A step in the same direction as the last run lengthens it, so (0,0)→(1,0)→(2,0) in one
    // direction gives a single run of length 2.
    if (!runs.empty() && runs.back().direction == direction)
      ++runs.back().length;
    else
      runs.push_back({direction, 1});
  }
  return runs;
}

TEST_F(SpottingRunTest, FirstCircuitHasSixLegsAndTheSecondSevenThreeHexesLonger) {
  struct Case {
    uint8_t speed;
    int leg;
  } cases[] = {{20, 4}, {50, 8}};
  // The test makes a pool only when none exists, and destroys only the one it made.
  const bool ownPool = !gPoolReady;
  if (ownPool) {
    ASSERT_TRUE(PoolCreate(4 << 20));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Room for the wider circuit of the faster plane.
    battle.reset();
    battle = std::make_unique<battletest::BattleHarness>(70, 70);
    gReactionFire = airtest::HitWhenSeen;
    // The channel must be open before the pass so ReplayedPath can play the pass back; it is
    // closed after each case.
    ASSERT_TRUE(OpenRecChannel(1 << 20, 0, 1));
    const int16_t p = Aircraft(0, kClassLightAircraft, 35, 35);
    battle->Unit(p).speed = c.speed;
    SpottingRun(p);
    ASSERT_TRUE(Printed("completes spotting run"));
    const std::vector<StraightRun> runs = StraightRuns(ReplayedPath(p));
    CloseRecChannel(0);

    // The approach, 13 legs, the way out.
    ASSERT_EQ(runs.size(), 15u);
    for (int k = 1; k <= 13; ++k) {
      // Speed 20 gives six legs of 4, then seven of 7; speed 50 gives six legs of 8, then seven of
      // 11.
      EXPECT_EQ(runs[k].length, k <= 6 ? c.leg : c.leg + 3) << "leg " << k;
      // Each leg turns one direction on from the approach, so an approach in direction 4 gives
      // legs in 5, 0, 1 and so on.
      EXPECT_EQ(runs[k].direction, (runs[0].direction + k) % 6) << "leg " << k << " turns clockwise";
    }
  }
  if (ownPool) PoolDestroy();
}

TEST_F(SpottingRunTest, PassWhoseLegsLeaveTheMapStillEnds) {
  struct Case {
    const char* what;
    int x, y;
    uint8_t speed;
  } cases[] = {
      {"fast plane, legs of 12 and 15", 20, 20, 120},
      {"area in a corner", 3, 3, 20},
      {"area beyond the map", 60, 60, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tearing down and setting up again gives each case a fresh map and fresh messages within one
    // test.
    TearDown();
    SetUp();
    const int16_t p = Aircraft(0, kClassLightAircraft, c.x, c.y);
    battle->Unit(p).speed = c.speed;
    SpottingRun(p);
    // No completion message, yet the plane still ends off the map with no hex.
    EXPECT_FALSE(Printed("completes spotting run"));
    EXPECT_EQ(ByValue(gUnit[p].offMap), 1);
    EXPECT_EQ(ByValue(gLoc[p].x), -1);
  }
}

TEST_F(SpottingRunTest, PlaneShotDownCrashes) {
  airtest::gHitPerSighting = 5;
  // Eleven rifle units along row 20, at x = 5, 8, …, 35.
  for (int x = 5; x < 36; x += 3) battle->AddUnit(1, kClassRifles, x, 20);
  const int16_t p = Aircraft(0, kClassLightAircraft, 20, 20);
  SpottingRun(p);
  EXPECT_TRUE(Printed("GOING DOWN ***"));
  EXPECT_FALSE(Printed("completes spotting run"));
  EXPECT_EQ(ByValue(gUnit[p].status), STATUS_DESTROYED);
  EXPECT_EQ(ByValue(gLoc[p].x), -1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(SpottingRunTest, OnlyDuePassesOfTheSideFly) {
  const int16_t due = Aircraft(0, kClassLightAircraft, 20, 20);
  battle->Unit(due).missionCountdown = 5;
  const int16_t later = Aircraft(0, kClassLightAircraft, 20, 20);
  battle->Unit(later).missionCountdown = 6;
  const int16_t enemy = Aircraft(1, kClassLightAircraft, 20, 20);

  // Only side 0 flies; the plane with a countdown of 5 flies and is reset, while the one at 6
  // keeps its bombard order and count.
  RunSpottingRuns(0);

  EXPECT_EQ(Count("performing spotting run"), 1);
  EXPECT_EQ(ByValue(gUnit[due].order), ORDER_NONE);
  EXPECT_EQ(ByValue(gUnit[due].missionCountdown), 0);
  EXPECT_EQ(ByValue(gUnit[later].order), ORDER_BOMBARD);
  EXPECT_EQ(ByValue(gUnit[later].missionCountdown), 6);
  EXPECT_EQ(ByValue(gUnit[enemy].order), ORDER_BOMBARD);
}

TEST_F(SpottingRunTest, AircraftLeaveTheMapWithUpToTwelveOfTheirPassengerLinks) {
  const int16_t transport = battle->AddUnit(0, kTransportAircraft, 10, 10);
  int16_t chain[13];
  int16_t front = transport;
  // Thirteen rifle units, each carried by the one before, starting from the transport; all are off
  // the map and dug in.
  for (int i = 0; i < 13; ++i) {
    chain[i] = battle->AddUnit(0, kClassRifles, -1, -1);
    battle->Unit(front).passenger = chain[i];
    battle->Unit(chain[i]).carriedBy = front;
    battle->Unit(chain[i]).dugIn = 1;
    front = chain[i];
  }
  const int16_t glider = battle->AddUnit(0, kClassGlider, 12, 10);
  const int16_t plane = battle->AddUnit(1, kClassLightAircraft, 14, 10);
  const int16_t heli = battle->AddUnit(0, kClassHelicopter, 16, 10);
  const int16_t troops = battle->AddUnit(0, kClassRifles, 18, 10);

  SendAirUnitsOffMap();

  // The side 1 plane goes too, so units of both sides are sent off.
  for (int16_t a : {transport, glider, plane}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(ByValue(gUnit[a].offMap), 1);
    EXPECT_EQ(ByValue(gUnit[a].offMapClass), 1);
    EXPECT_EQ(ByValue(gUnit[a].fireSupport), 1);
    EXPECT_EQ(ByValue(gLoc[a].x), -1);
    EXPECT_EQ(ByValue(gLoc[a].hidden), 1);
  }
  // The first twelve links go off the map and lose their dug-in flag.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ByValue(gUnit[chain[i]].offMap), 1) << i;
    EXPECT_EQ(ByValue(gUnit[chain[i]].dugIn), 0) << i;
  }
  EXPECT_EQ(ByValue(gUnit[chain[12]].offMap), 0) << "the thirteenth link is not followed";
  EXPECT_EQ(ByValue(gUnit[heli].offMap), 0);
  EXPECT_EQ(ByValue(gUnit[troops].offMap), 0);
  EXPECT_EQ(ByValue(gLoc[heli].x), 16);
}

}  // namespace
