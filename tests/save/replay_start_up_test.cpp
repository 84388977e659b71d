// A recorded turn replayed after the game's own data start-up: the shot,
// view and centring events and the moves of placed objects show again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "world/map_objects.h"
#include "ui/map_view.h"
#include "world/preferences.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "world/units.h"
#include "flow/game_flow.h"
#include "world/map_data.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "flow/game_resources.h"

namespace {

namespace fs = std::filesystem;

// Notes where a replayed shot went and plays it as start-up installed it.
int16_t gLastShot[2] = {-1, -1};
ShotReplayHook gKeptHook = nullptr;
void WatchShot(int fromX, int fromY, int toX, int toY, int kind, int effect, int weapon) {
  gLastShot[0] = static_cast<int16_t>(toX);
  gLastShot[1] = static_cast<int16_t>(toY);
  gKeptHook(fromX, fromY, toX, toY, kind, effect, weapon);
}

class ReplayStartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testenv::SampleDataDir() / "game data" / "fonts" / "font1.dat"))
      GTEST_SKIP() << "sample data not generated";
    testenv::ShareSampleGameData(dir.path() / "game data");
    previous = fs::current_path();
    fs::current_path(dir.path());
    harness = std::make_unique<screentest::ScreenHarness>();
    // Whatever another test of this program installed: the start-up below
    // must install the replay of shots by itself.
    gShotReplayHook = nullptr;
    gPoolRequest = 40000000;
    gRecorderAvailable = 1;
    InitGameData();
    started = true;
    // Units as other tests of this program may have left them: none.
    std::memset(gUnit, 0, sizeof gUnit);
    ClearMapObjects();
    gUnitCount = 0;
  }
  void TearDown() override {
    if (!started) return;
    for (int c = 0; c < kRecChannelCount; ++c) CloseRecChannel(c);
    gCurrentRecChannel = -1;
    ShutdownResources();
    harness.reset();
    fs::current_path(previous);
  }

  testenv::TempDir dir;
  fs::path previous;
  std::unique_ptr<screentest::ScreenHarness> harness;
  bool started = false;
};

TEST_F(ReplayStartUpTest, TheOtherSideSeesShotsViewMovesAndAMoveAgain) {
  ASSERT_NE(gShotReplayHook, nullptr) << "start-up installs the replay of shots";
  gPref[PREF_ANIMATION] = 1;
  gMaxX = 60;
  gMaxY = 60;
  UnitRecord& u = gUnit[3];
  u.inUse = 1;
  u.men = 5;
  u.side = 1;
  u.carriedBy = -1;
  gUnitCount = 4;
  gLoc[3].side = 1;
  gLoc[3].hidden = 0;
  PlaceObject(3, 10, 10);

  StartRecording(1);  // side 1's turn
  PlaceObject(3, 11, 10);
  RecordEvent(REC_CENTRE, {3});
  RecordEvent(REC_SHOT, {11, 10, 15, 12, 0, 1500, -1});
  RecordEvent(REC_VIEW, {20, 24});
  PauseRecording(1);

  // Side 0's turn: the present is side 1's unit where it ended, and the
  // view elsewhere.
  StartRecording(0);
  gViewLeft = 0;
  gViewTop = 0;
  int16_t seenX = -1, seenY = -1;
  gKeptHook = gShotReplayHook;
  gShotReplayHook = WatchShot;
  const int framesBefore = harness->FramesPresented();
  ReplayOtherSide(0);
  seenX = gLastShot[0];
  seenY = gLastShot[1];
  gShotReplayHook = gKeptHook;

  EXPECT_EQ(seenX, 15);
  EXPECT_EQ(seenY, 12);
  EXPECT_GT(harness->FramesPresented(), framesBefore) << "the replay drew the shot and the view";
  EXPECT_EQ(gViewLeft, 20) << "the recorded view move";
  EXPECT_EQ(gViewTop, 24);
  // The present state is back afterwards.
  EXPECT_EQ(+gLoc[3].x, 11);
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + 3].x, 11);
}

TEST_F(ReplayStartUpTest, AReplayedMoveShowsTheUnitAndItsFlagOnTheWay) {
  gUnit[2].inUse = 1;
  gUnit[2].men = 5;
  gUnit[2].carriedBy = -1;
  gUnitCount = 3;
  PlaceObject(2, 5, 5);
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 1, 1));
  SeekRecChannel(1, 0, 0);
  PlaceObject(2, 6, 5);
  PlaceObject(2, 7, 6);
  PauseRecording(1);
  // A fresh present: the unit off the map. Event by event the replay walks
  // it along its path, flag and all.
  RemoveObject(2);
  SeekRecChannel(1, -1, 0);
  const int16_t path[][2] = {{6, 5}, {6, 5}, {7, 6}, {7, 6}};
  const int16_t objects[] = {2, LOC_UNIT_FLAGS + 2, 2, LOC_UNIT_FLAGS + 2};
  for (int step = 0; step < 4; ++step) {
    gReplaying = 1;
    ASSERT_TRUE(ReplayNextEvent(1)) << "event " << step;
    gReplaying = 0;
    EXPECT_EQ(+gLoc[objects[step]].x, path[step][0]) << "event " << step;
    EXPECT_EQ(+gLoc[objects[step]].y, path[step][1]) << "event " << step;
  }
  EXPECT_FALSE(ReplayNextEvent(1)) << "two events a step, nothing more";
}

}  // namespace
