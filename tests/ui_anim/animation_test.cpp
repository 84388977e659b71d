/*
 * Tests the animation player. StartAnimation claims the lowest free of kAnimSlotCount slots for a
 * frame list drawn into the map pane. HandOverFrameLists makes the slot own its list, and
 * RunAnimations ticks until nothing is left, presenting each tick. The recording harness keeps
 * every presented frame's pixels along with a copy of the slots. The fixture builds a six-frame 8
 * x 8 shape with frame f filled in colour 20 + f and wipes the map pane to colour 100, so each
 * sampled pixel shows which frame, if any, was drawn there.
 */
#include "ui/animation.h"

#include <chrono>
#include <filesystem>

#include "tests/ui_anim/anim_support.h"

namespace {

using animtest::GameFolderTest;

constexpr int kBackground = 100;
constexpr int kFirstColour = 20;  // frame f of the test shape is filled with 20 + f
// Map pane coordinates: a recorded frame is 640 wide, so the origin pixel is at index (MapTop() +
// 150) * 640 + MapLeft() + 200.
constexpr int kOriginX = 200, kOriginY = 150;  // in the map pane

// The map pane's top-left in the window.
int MapLeft() { return gPaneRect[0][0]; }
int MapTop() { return gPaneRect[0][1]; }

class AnimationPlayer : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // The base fixture skips when sample data is missing, and then nothing here may touch the
    // pool.
    if (IsSkipped()) return;
    std::vector<ShapeFrame> frames;
    for (int f = 0; f < 6; ++f) {
      ShapeFrame frame;
      frame.width = frame.height = 8;
      // With origin 4,4 in an 8 x 8 frame, the sampled origin pixel falls inside the drawn square.
      frame.originX = frame.originY = 4;
      frame.pixels.assign(64, static_cast<uint8_t>(kFirstColour + f));
      frames.push_back(frame);
    }
    shape_ = EncodeShapeFile(frames, 255);
    VfxWipePane(gPane[0], kBackground);
    // Drops the frames presented during set-up, so index 0 is the first animation tick.
    harness_.Forget();
  }

  // Animation file 0 with the in-memory shape; returns the slot, or -1 if refused.
  int Start(AnimFrame* list, int delay = 0, int depth = 0, int x = kOriginX, int y = kOriginY) {
    return StartAnimation(gPane[0], x, y, 0, list, delay, depth, nullptr, shape_.data());
  }

  // The colour at the origin in a recorded frame.
  int ColourAtOrigin(const animtest::Presented& p) const {
    return p.pixels[static_cast<size_t>(MapTop() + kOriginY) * 640 + MapLeft() + kOriginX];
  }

  std::vector<uint8_t> shape_;
};

TEST_F(AnimationPlayer, FramesOfSeveralTicksAdvanceEveryTickWhileFirstInTheTimeline) {
  const int slot = Start(MakeFrameList(0, 3, 5, 65536, 65536));
  ASSERT_GE(slot, 0);
  // The list now belongs to the slot and is freed when the animation ends.
  HandOverFrameLists(slot);
  RunAnimations();
  const auto& frames = harness_.frames();
  ASSERT_EQ(frames.size(), 6u) << "five frames, then a tick that finds the list ended";
  for (int t = 0; t < 5; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(frames[t].slots[slot].current, t);
    EXPECT_EQ(ColourAtOrigin(frames[t]), kFirstColour + t);
  }
  // Once the last frame is gone, the slot is free and the background is back under the origin.
  EXPECT_EQ(frames[5].activeSlots, 0);
  EXPECT_EQ(ColourAtOrigin(frames[5]), kBackground);
  EXPECT_FALSE(AnimationsActive());
}

TEST_F(AnimationPlayer, AStartDelayHoldsTheFirstFrameBack) {
  const int first = Start(MakeFrameList(0, 1, 6, 65536, 65536), 0);
  // This one starts 40 pixels to the right, so it never covers the first one's origin.
  const int second = Start(MakeFrameList(0, 1, 6, 65536, 65536), 4, 0, kOriginX + 40);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  HandOverFrameLists(-1);
  RunAnimations();
  const auto& frames = harness_.frames();
  ASSERT_GE(frames.size(), 5u);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(frames[t].slots[first].current, t);
  // With a start delay of 4, the second animation is still not started at index 2 and shows frame
  // 0 at index 3.
  EXPECT_EQ(frames[2].slots[second].current, kAnimNotStarted);
  EXPECT_EQ(frames[3].slots[second].current, 0) << "the delayed animation starts at the fourth tick";
  EXPECT_EQ(frames[4].slots[second].current, 1);
}

TEST_F(AnimationPlayer, StartRefusals) {
  std::vector<AnimFrame*> lists;
  // Slots are handed out lowest first, so the i-th start gets slot i.
  for (int i = 0; i < kAnimSlotCount; ++i) {
    lists.push_back(MakeFrameList(0, 1, 2, 65536, 65536));
    ASSERT_EQ(Start(lists.back()), i);
  }
  AnimFrame* extra = MakeFrameList(0, 1, 2, 65536, 65536);
  EXPECT_EQ(Start(extra), -1) << "all 50 slots are busy";
  EXPECT_EQ(gAnimActiveCount, kAnimSlotCount);
  StopAllAnimations();
  EXPECT_EQ(gAnimActiveCount, 0);
  EXPECT_EQ(gAnimTimelineCount, 0);
  EXPECT_EQ(gAnimDrawCount, 0);
  EXPECT_EQ(gAnimRequest, kAnimPauseRequest);

  // A null list and a switched-off live display are both refused before any slot is taken.
  EXPECT_EQ(Start(nullptr), -1) << "no frame list";
  gLiveDisplay = 0;
  EXPECT_EQ(Start(extra), -1) << "display off";
  gLiveDisplay = 1;
  EXPECT_FALSE(AnimationsActive());
  // None of these lists were handed over, so the test frees them itself.
  for (AnimFrame* list : lists) PoolFree(list);
  PoolFree(extra);
}

TEST_F(AnimationPlayer, OnlyHandedOverFrameListsGoWithTheirSlot) {
  const int blocks = PoolUsedBlockCount();
  AnimFrame* kept = MakeFrameList(0, 1, 3, 65536, 65536);
  AnimFrame* given = MakeFrameList(0, 1, 3, 65536, 65536);
  Start(kept);
  HandOverFrameLists(Start(given));
  RunAnimations();
  // The extra block is the kept list, which stays whole.
  EXPECT_EQ(PoolUsedBlockCount(), blocks + 1) << "the list that was not handed over stays with its caller";
  EXPECT_TRUE(PoolBlockIntact(kept));
  PoolFree(kept);
  EXPECT_EQ(PoolUsedBlockCount(), blocks);
}

TEST_F(AnimationPlayer, DepthOrdersTheDrawingAndEqualDepthsDrawTheLaterFirst) {
  struct Case {
    int firstDepth, secondDepth, onTop;
  };
  // The colour 20 + onTop names the winner. With equal depths the first-started animation ends on
  // top, because the later one is drawn first; otherwise the deeper one is drawn over the other.
  const Case cases[] = {{0, 0, 0}, {5, 5, 0}, {0, 1, 1}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstDepth * 10 + c.secondDepth);
    AnimFrame* a = MakeFrameList(0, 1, 1, 65536, 65536);
    AnimFrame* b = MakeFrameList(1, 1, 1, 65536, 65536);
    HandOverFrameLists(Start(a, 0, c.firstDepth));
    HandOverFrameLists(Start(b, 0, c.secondDepth));
    harness_.Forget();
    RunAnimations();
    ASSERT_FALSE(harness_.frames().empty());
    EXPECT_EQ(ColourAtOrigin(harness_.frames()[0]), kFirstColour + c.onTop);
  }
}

TEST_F(AnimationPlayer, FramesThatDrawNothing) {
  AnimFrame* list = MakeFrameList(0, 1, 3, 65536, 65536);
  // No-draw, a frame past the shape's last one, and frame 2 moved 30 pixels right all leave the
  // origin showing background.
  list[0].shapeFrame = kAnimNoDraw;
  list[1].shapeFrame = 6;  // the shape has frames 0 to 5
  list[2].shapeFrame = 2;
  list[2].dx = 30;
  HandOverFrameLists(Start(list));
  RunAnimations();
  const auto& frames = harness_.frames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(ColourAtOrigin(frames[0]), kBackground);
  EXPECT_EQ(ColourAtOrigin(frames[1]), kBackground);
  EXPECT_EQ(ColourAtOrigin(frames[2]), kBackground) << "the frame moved by its offset";
  EXPECT_EQ(frames[2].pixels[static_cast<size_t>(MapTop() + kOriginY) * 640 + MapLeft() + kOriginX + 30],
            kFirstColour + 2);
}

TEST_F(AnimationPlayer, AnimationFilesAreLoadedCheckedAndOwnedByTheSlot) {
  dir_.Write("game data/graphics/anim0008.shp", "1.10 and then nothing a shape needs");
  const int blocks = PoolUsedBlockCount();
  AnimFrame* list = MakeFrameList(0, 1, 2, 65536, 65536);
  testing::internal::CaptureStderr();
  // Anim 7 has no file; anim 8's file is not a valid shape. Only the malformed one is reported.
  EXPECT_EQ(StartAnimation(gPane[0], 10, 10, 7, list, 0, 0, nullptr, nullptr), -1) << "missing";
  EXPECT_EQ(StartAnimation(gPane[0], 10, 10, 8, list, 0, 0, nullptr, nullptr), -1) << "malformed";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("anim0008.shp"), std::string::npos) << said;
  EXPECT_EQ(said.find("anim0007.shp"), std::string::npos) << "a missing file is no fault";
  EXPECT_FALSE(AnimationsActive());
  // Refused starts leave slot 0 free.
  EXPECT_EQ(FindFreeAnimationSlot(), 0);

  // With no shape passed, the player loads anim0000.shp itself and owns it, so the block count
  // returns to the baseline.
  const int slot = StartAnimation(gPane[0], 10, 10, 0, list, 0, 0, nullptr, nullptr);
  ASSERT_EQ(slot, 0) << "game data/Graphics/anim0000.shp";
  EXPECT_EQ(gAnim[slot].shapeOwned, 1);
  HandOverFrameLists(slot);
  RunAnimations();
  EXPECT_EQ(PoolUsedBlockCount(), blocks) << "shape and list freed with the slot";
}

// A shot starts its flight from the effects file every time: one that is
// missing or refused is looked for, and a refused one told, once a run,
// not at every shot of a battle.
TEST_F(AnimationPlayer, AnAnimationFileThatCannotBeHadIsLookedForAndToldOnceARun) {
  dir_.Write("game data/graphics/anim0018.shp", "1.10 and then nothing a shape needs");
  testing::internal::CaptureStderr();
  // Twenty shots of each file: the malformed file's name may appear on stderr once only, and the
  // missing file's never.
  for (int shot = 0; shot < 20; ++shot)
    for (const int anim : {17, 18}) {
      AnimFrame* list = MakeFrameList(0, 1, 2, 65536, 65536);
      EXPECT_EQ(StartAnimation(gPane[0], 10, 10, anim, list, 0, 0, nullptr, nullptr), -1) << anim;
      PoolFree(list);
    }
  const std::string said = testing::internal::GetCapturedStderr();
  const size_t at = said.find("anim0018.shp");
  EXPECT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find("anim0018.shp", at + 1), std::string::npos) << "told once\n" << said;
  EXPECT_EQ(said.find("anim0017.shp"), std::string::npos) << said;
  // Not looked for again this run: a file laid there now is not taken up.
  std::filesystem::copy_file(dir_.path() / "game data/graphics/anim0000.shp",
                             dir_.path() / "game data/graphics/anim0017.shp");
  AnimFrame* list = MakeFrameList(0, 1, 2, 65536, 65536);
  // Still refused, because the earlier failure is remembered for the rest of the run.
  EXPECT_EQ(StartAnimation(gPane[0], 10, 10, 17, list, 0, 0, nullptr, nullptr), -1);
  PoolFree(list);
}

intptr_t gDispatched;
intptr_t CountMessages(int, uint32_t message, uintptr_t, intptr_t) {
  if (message == WM_USER) ++gDispatched;
  return 0;
}

TEST_F(AnimationPlayer, PlaysOnTheClockWithoutTouchingTheMapOrTheGamesMessages) {
  // Stripes make the background uneven, so comparing the window afterwards proves it was put back.
  for (int x = 0; x < 500; x += 7) VfxDrawLine(gPane[0], x, 0, x, 400, 0, 40 + x % 30);
  const std::vector<uint8_t> before = Window();
  SalSetWindowProc(CountMessages);
  gDispatched = 0;
  // Posted before the run, this message must stay queued until SalServeMessages.
  SalPostMessage(WM_USER, 0, 0);

  HandOverFrameLists(Start(MakeFrameList(0, 1, 9, 65536, 65536)));
  const uint32_t clockStart = SalTickCount();
  const auto realStart = std::chrono::steady_clock::now();
  RunAnimations();
  const auto real = std::chrono::steady_clock::now() - realStart;
  const uint32_t ticks = SalTickCount() - clockStart;

  EXPECT_EQ(harness_.frames().size(), 10u);
  // Nine frames give ten presents at the 20 ms graph delay set by the fixture, so 180 to 220
  // virtual ticks, while the virtual clock keeps real time under a second.
  EXPECT_GE(ticks, 9u * 20u) << "one tick every Graphdelay milliseconds";
  EXPECT_LT(ticks, 11u * 20u);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(real).count(), 1000);
  EXPECT_EQ(Window(), before) << "the saved background is put back at every tick";
  EXPECT_EQ(gDispatched, 0) << "nothing reaches the game while the animations play";
  SalServeMessages();
  EXPECT_EQ(gDispatched, 1);
  SalSetWindowProc(nullptr);
}

intptr_t gKeysSeen;
intptr_t CountKeys(int, uint32_t message, uintptr_t, intptr_t) {
  if (message == WM_KEYDOWN) ++gKeysSeen;
  return 0;
}

TEST_F(AnimationPlayer, KeysPressedDuringAShotWaitUntilItEnds) {
  SalConfig config;
  config.headless = true;
  config.virtualClock = true;
  // A scripted key press for the run to outlast, as the check on elapsed ticks after RunAnimations
  // requires.
  config.inputScript = dir_.Write("input.txt", "50 key A\n").string();
  SalConfigure(config);
  ASSERT_NE(SalStartup(nullptr, "test", 0, nullptr), 0);
  SalWindowClass windowClass{};
  windowClass.className = windowClass.title = "test";
  windowClass.proc = CountKeys;
  ASSERT_NE(SalCreateMainWindow(&windowClass), 0);
  gKeysSeen = 0;

  HandOverFrameLists(Start(MakeFrameList(0, 1, 9, 65536, 65536)));
  const uint32_t start = SalTickCount();
  RunAnimations();
  ASSERT_GT(SalTickCount() - start, 100u);
  EXPECT_EQ(gKeysSeen, 0);
  SalServeMessages();
  EXPECT_EQ(gKeysSeen, 1) << "the key pressed during the run was kept";
  // Undoes this test's own start-up.
  SalShutdown();
  SalResetForTests();
}

TEST_F(AnimationPlayer, TimelineAndDrawListKeepTheirOrder) {
  // The list functions are called directly on slots marked active, without starting any animation.
  for (int slot : {3, 4, 5, 6}) gAnim[slot].active = 1;
  AddToAnimationTimeline(3, 5);
  AddToAnimationTimeline(4, 2);
  AddToAnimationTimeline(5, 5);
  AddToAnimationTimeline(6, 9);
  const int16_t timeline[] = {4, 5, 3, 6};
  ASSERT_EQ(gAnimTimelineCount, 4);
  // The timeline is sorted by key, and equal keys put the later add first: 3 and 5 both have key
  // 5, giving 4, 5, 3, 6.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gAnimTimeline[i].slot, timeline[i]);
  RemoveFromAnimationTimeline(5);
  EXPECT_EQ(gAnimTimelineCount, 3);
  // Removing slot 5 closes the gap, leaving 4, 3, 6.
  EXPECT_EQ(gAnimTimeline[1].slot, 3);

  AddToAnimationDrawList(3, 1);
  AddToAnimationDrawList(4, 0);
  AddToAnimationDrawList(5, 1);
  const int16_t drawn[] = {4, 5, 3};
  // The draw list follows the same rule: depth 0 (slot 4) comes first, then slot 5 before slot 3
  // at depth 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gAnimDrawList[i].slot, drawn[i]);
  for (int slot : {3, 4, 5, 6}) {
    RemoveFromAnimationTimeline(slot);
    RemoveFromAnimationDrawList(slot);
    gAnim[slot].active = 0;
  }
  EXPECT_EQ(gAnimTimelineCount, 0);
  EXPECT_EQ(gAnimDrawCount, 0);
}

}  // namespace
