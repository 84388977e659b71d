/*
 * Records drawing and world changes into recorder channels and replays them. Drawing hooks turn
 * text on the message bar and pane presents into typed events in the open channel. Replay reads
 * the events back, redrawing, waiting on the tick count and writing unit and object records back
 * into the tables. Tests cover where replay stops, the cap on replayed waits, a full channel, the
 * channel lifecycle, and replaying the other side's turn while keeping the present. Each test
 * starts with every channel closed and the tables cleared, and ends with the drawing hooks
 * removed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "ui/text.h"
#include "platform/sal.h"
#include "tests/save/save_fixture.h"
#include "tests/support/screen_harness.h"

using namespace savetest;

namespace {

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsurePool();
    CloseAllChannels();
    gRecorderAvailable = 1;
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gLeader, 0, sizeof gLeader);
    // Object locations start with every byte 0xFF rather than zero, so a replayed object write is
    // visible.
    std::memset(gLoc, 0xFF, sizeof gLoc);
    gUnitCount = 0;
  }
  void TearDown() override {
    SetDrawRecordHooks(false);
    CloseAllChannels();
  }
  // Writes a raw type word straight into the buffer, bypassing RecordEvent, to plant types it
  // would not produce; nothing checks capacity.
  static void WriteType(int channel, int32_t type) {
    RecChannel& c = gRecChannel[channel];
    std::memcpy(gRecBuffer[channel] + c.writePos, &type, 4);
    c.writePos += 4;
  }
  screentest::ScreenHarness harness;
};

TEST_F(RecorderTest, TextOnTheMessageBarIsRecordedButNotOnTheMapView) {
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  SetDrawRecordHooks(true);
  DrawText(gPane[0], 5, 5, gTextColours[0], "on the map");
  // Text drawn in pane 0 writes nothing.
  EXPECT_EQ(int32_t{gRecChannel[0].writePos}, 0);
  DrawText(gPane[3], 7, 2, gTextColours[2], "Hit!");
  // A 4-byte type, five 2-byte fields and the 4 text bytes of "Hit!" make 18.
  EXPECT_EQ(int32_t{gRecChannel[0].writePos}, 4 + 10 + 4);
  PumpAndPresentPane(3);
  // A pane present adds a 6-byte event, bringing the total to 24.
  EXPECT_EQ(int32_t{gRecChannel[0].writePos}, 18 + 6);
  SetDrawRecordHooks(false);
  DrawText(gPane[3], 7, 2, gTextColours[2], "after");
  EXPECT_EQ(int32_t{gRecChannel[0].writePos}, 24);
  EXPECT_TRUE(harness.PrintedContains("after"));  // the capture hook is back

  int16_t fields[5];
  int32_t type;
  // Zeroed, so the 4 bytes read back form a terminated string.
  char text[5] = {};
  ASSERT_TRUE(RecRead(0, &type, 4));
  ASSERT_TRUE(RecRead(0, fields, sizeof fields));
  ASSERT_TRUE(RecRead(0, text, 4));
  EXPECT_EQ(type, REC_TEXT);
  EXPECT_EQ(fields[0], 3);
  EXPECT_EQ(fields[1], 7);
  // The colour field holds entry 9 of the colour table passed in, and the last field holds the
  // text length.
  EXPECT_EQ(fields[3], gTextColours[2][9]);
  EXPECT_EQ(fields[4], 4);
  EXPECT_STREQ(text, "Hit!");
}

TEST_F(RecorderTest, ARecordedTurnReplays) {
  gUnit[4].inUse = 1;
  gUnit[4].men = 9;
  gUnitCount = 5;
  gLoc[4].x = 10;
  gLoc[4].y = 11;
  gLoc[4].icon = 3;
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 1, 1));
  SetDrawRecordHooks(true);
  DrawText(gPane[3], 20, 4, gTextColours[3], "Tank destroyed");
  WipePaneRecorded(2, 12);
  Delay(500);
  gUnit[4].men = 2;
  gUnit[4].status = STATUS_PINNED;
  RecordEvent(REC_UNIT, {4});
  gLoc[4].x = 12;
  RecordEvent(REC_OBJECT, {4});
  SetDrawRecordHooks(false);

  // Back to the state before the turn, then watch it.
  gUnit[4].men = 9;
  gUnit[4].status = STATUS_READY;
  gLoc[4].x = 10;
  // Wiped to 0, so colour 12 afterwards can only come from the replayed wipe.
  VfxWipePane(gPane[2], 0);
  harness.ClearPrinted();
  const uint32_t start = SalTickCount();
  PauseRecording(1);
  const int written = gRecChannel[1].writePos;
  // Five events: text, wipe, wait, unit and object.
  EXPECT_EQ(ReplayChannel(1, INT_MAX), 5);
  EXPECT_EQ(int32_t{gRecChannel[1].writePos}, written);
  EXPECT_EQ(int32_t{gRecChannel[1].readPos}, written);
  // Exactly 500 ticks pass, so the replayed wait is the only time that elapses.
  EXPECT_EQ(SalTickCount() - start, 500u);
  EXPECT_TRUE(harness.PrintedContains("Tank destroyed"));
  EXPECT_EQ(harness.PixelAt(gPaneRect[2][0] + 3, gPaneRect[2][1] + 3), 12);
  EXPECT_EQ(int{gUnit[4].men}, 2);
  EXPECT_EQ(gUnit[4].status, STATUS_PINNED);
  EXPECT_EQ(int{gLoc[4].x}, 12);
  EXPECT_EQ(gUnitCount, 5);
}

TEST_F(RecorderTest, NothingIsRecordedDuringAReplay) {
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 1, 1));
  RecordEvent(REC_SOUND, {1});  // into both
  PauseRecording(0);
  SetDrawRecordHooks(true);
  DrawText(gPane[3], 1, 1, gTextColours[0], "shown again");
  SetDrawRecordHooks(false);
  const int before = gRecChannel[1].writePos;
  SetDrawRecordHooks(true);  // as if fire results were being shown
  // Replaying with the hooks on must not copy the replayed text into channel 1.
  EXPECT_EQ(ReplayChannel(0, INT_MAX), 1);
  SetDrawRecordHooks(false);
  EXPECT_EQ(int32_t{gRecChannel[1].writePos}, before);
}

TEST_F(RecorderTest, TypeZeroStopsThereAndAnUnknownTypeJumpsToTheEnd) {
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  RecordEvent(REC_SOUND, {1});
  WriteType(0, REC_END);
  RecordEvent(REC_SOUND, {2});
  EXPECT_EQ(ReplayChannel(0, INT_MAX), 1);
  // A sound event is 4 type bytes and a 2-byte value, so replay stops at 6 and a second call
  // replays nothing.
  EXPECT_EQ(int32_t{gRecChannel[0].readPos}, 6);  // before the type 0
  EXPECT_EQ(ReplayChannel(0, INT_MAX), 0);

  // Rewinds both the write and read positions to 0.
  SeekRecChannel(0, 0, 0);
  RecordEvent(REC_SOUND, {1});
  // Type 14 is not known, so replay jumps to the write position and the second sound is never
  // replayed.
  WriteType(0, 14);
  RecordEvent(REC_SOUND, {2});
  EXPECT_EQ(ReplayChannel(0, INT_MAX), 1);
  EXPECT_EQ(int32_t{gRecChannel[0].readPos}, int32_t{gRecChannel[0].writePos});

  // A record index outside its table stops the replay too, as does an event
  // cut short by the end of the written data.
  SeekRecChannel(0, 0, 0);
  RecordEvent(REC_SOUND, {1});
  WriteType(0, REC_LEADER);
  const int16_t badIndex = 1000;
  RecWrite(&badIndex, 2);
  const LeaderRecord leader{};
  RecWrite(&leader, sizeof leader);
  RecordEvent(REC_SOUND, {2});
  EXPECT_EQ(ReplayChannel(0, INT_MAX), 1);
  SeekRecChannel(0, 0, 0);
  // A unit event holding only its index, with no record after it, is cut short by the end of the
  // written data.
  WriteType(0, REC_UNIT);
  RecWrite(&badIndex, 2);
  EXPECT_EQ(ReplayChannel(0, INT_MAX), 0);
  EXPECT_LE(int32_t{gRecChannel[0].readPos}, int32_t{gRecChannel[0].writePos});
}

// A wait's length comes from the turn file; a crafted one is cut to a few
// seconds instead of stalling the replay, and a negative one waits not at all.
TEST_F(RecorderTest, AReplayedWaitIsCapped) {
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  const struct {
    int32_t recorded;
    uint32_t waited;
  } cases[] = {{250, 250},
               {kLongestReplayedWait, kLongestReplayedWait},
               {600000, kLongestReplayedWait},
               {INT32_MAX, kLongestReplayedWait},
               {-5, 0}};
  for (const auto& c : cases) {
    SeekRecChannel(0, 0, 0);
    RecordEvent(REC_WAIT, {c.recorded});
    // Paused before the replay and resumed after it, so the next case records again.
    PauseRecording(0);
    const uint32_t start = SalTickCount();
    EXPECT_EQ(ReplayChannel(0, INT_MAX), 1);
    EXPECT_EQ(SalTickCount() - start, c.waited) << c.recorded;
    ResumeRecording(0);
  }
}

TEST_F(RecorderTest, AFullChannelDropsAnEventWholeAndStillTakesASmallerOne) {
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  // Leaves 10 free bytes; -1 keeps the read position.
  SeekRecChannel(0, kRecBufferSize - 10, -1);
  gLeader[7].inUse = 1;
  // The leader event needs more than 10 bytes, so nothing of it is written; the 6-byte present
  // that follows fits.
  RecordEvent(REC_LEADER, {7});
  EXPECT_EQ(int32_t{gRecChannel[0].writePos}, kRecBufferSize - 10);
  RecordEvent(REC_PRESENT, {3});
  EXPECT_EQ(int32_t{gRecChannel[0].writePos}, kRecBufferSize - 4);
  RecordEvent(REC_PRESENT, {3});
  // Only 4 bytes remain, too few for a 6-byte present.
  EXPECT_EQ(int32_t{gRecChannel[0].writePos}, kRecBufferSize - 4);
}

TEST_F(RecorderTest, ChannelsOpenPauseSeekAndClose) {
  EXPECT_FALSE(IsRecording());
  // Channel 4 is refused while channel 3 opens; its last argument 0 opens it paused.
  EXPECT_FALSE(OpenRecChannel(100, 4, 1));
  ASSERT_TRUE(OpenRecChannel(100, 3, 0));
  EXPECT_TRUE(OpenRecChannel(50, 3, 1));  // already open: unchanged
  EXPECT_EQ(int32_t{gRecChannel[3].capacity}, 100);
  EXPECT_FALSE(IsRecording());
  ResumeRecording(3);
  EXPECT_TRUE(IsRecording());
  SeekRecChannel(3, 40, -1);
  SeekRecChannel(3, -1, 8);
  EXPECT_EQ(int32_t{gRecChannel[3].writePos}, 40);
  EXPECT_EQ(int32_t{gRecChannel[3].readPos}, 8);
  PauseRecording(3);
  EXPECT_FALSE(IsRecording());
  CloseRecChannel(3);
  EXPECT_FALSE(gRecChannel[3].allocated);
  EXPECT_EQ(gRecBuffer[3], nullptr);
}

TEST_F(RecorderTest, WatchingTheOtherSidesTurnRestoresThePresent) {
  gUnit[1].inUse = 1;
  gUnit[1].men = 8;
  gUnit[1].side = 1;
  gUnitCount = 2;
  gLoc[1].icon = 5;
  gLoc[1].x = 3;
  gLeader[1].inUse = 1;
  gLeader[1].rank = 4;
  StartRecording(1);  // side 1's turn: the snapshot first
  EXPECT_EQ(gCurrentRecChannel, 1);
  gUnit[1].men = 4;
  RecordEvent(REC_UNIT, {1});
  PauseRecording(1);
  // Side 0's turn begins; its own present differs from what side 1 saw.
  gUnit[1].men = 1;
  gLeader[1].rank = 6;
  StartRecording(0);
  harness.ClearPrinted();
  // Side 1's recorded change to 4 men plays, and afterwards side 0's present is back: 1 man and
  // rank 6.
  ReplayOtherSide(0);
  EXPECT_EQ(int{gUnit[1].men}, 1);
  EXPECT_EQ(int{gLeader[1].rank}, 6);
  EXPECT_EQ(int{gLoc[1].x}, 3);
  EXPECT_FALSE(gRecChannel[2].allocated);
  EXPECT_TRUE(gRecChannel[0].active);
  EXPECT_FALSE(gRecChannel[1].active);

  // With the recorder unavailable, starting a turn allocates no channel.
  gRecorderAvailable = 0;
  CloseRecChannel(0);
  gCurrentRecChannel = -1;
  StartRecording(0);
  EXPECT_FALSE(gRecChannel[0].allocated);
}

}  // namespace
