/*
 * Plays up to kAnimSlotCount sprite animations kept in the global slot array, with two sorted
 * index arrays over it. The timeline is ordered by ticks until each slot's next frame, and the
 * draw list by depth. StartAnimation fills a slot and enters it into both arrays. At each tick,
 * RunAnimations restores the map from a saved copy, advances the slots that are due and draws the
 * draw list. It then requeues each due slot with its new frame's duration, or ends the slot after
 * its last frame.
 */
#include "ui/animation.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "platform/sal.h"

AnimSlot gAnim[kAnimSlotCount];
AnimTimelineEntry gAnimTimeline[kAnimSlotCount];
int16_t gAnimTimelineCount;
AnimDrawEntry gAnimDrawList[kAnimSlotCount];
int16_t gAnimDrawCount;
int16_t gAnimActiveCount;
int32_t gAnimTicks, gAnimTicksAccounted;
int gAnimRequest;
uint8_t gAnimRunning;

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kAnimSlotCount; }

// First timeline position whose entry has at least `ticks` remaining.
int TimelineInsertPoint(uint32_t ticks) {
  // This is a lower-bound binary search. With ticks 2,5,5,9 and a new value of 5, it returns
  // position 1, so the new entry goes before the equal ones.
  int lo = 0, hi = gAnimTimelineCount;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (gAnimTimeline[mid].ticks < ticks)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// The same lower-bound search over depth, so a new slot is drawn before, and therefore under,
// slots already at its depth.
int DrawListInsertPoint(int depth) {
  int lo = 0, hi = gAnimDrawCount;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (gAnimDrawList[mid].depth < depth)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// The slot's field is cleared before the check, so IconFileHeldByAnimation sees only the other
// slots. The cache lock goes only when no active slot holds the same file.
void ReleaseHeldIconFile(AnimSlot& s) {
  const int file = s.heldIconFile;
  s.heldIconFile = -1;
  if (file >= 0 && !IconFileHeldByAnimation(file)) AdhUnlock(gIconGroup, file);
}

// The tick runs on the system layer's millisecond clock, which is also the
// virtual clock of headless runs.
uint32_t TickStep() { return gGraphDelay > 0 ? static_cast<uint32_t>(gGraphDelay) : 0; }

}  // namespace

int FindFreeAnimationSlot() {
  for (int i = 0; i < kAnimSlotCount; ++i)
    if (!gAnim[i].active) return i;
  return -1;
}

bool AnimationsActive() { return gAnimActiveCount > 0; }

void PauseAnimations() { gAnimRequest = kAnimPauseRequest; }

void ResumeAnimations() { gAnimRequest = kAnimResumeRequest; }

void ResetAnimationClock() {
  gAnimTicks = 0;
  gAnimTicksAccounted = 0;
}

void AnimationStartupHook() {}

void AddToAnimationTimeline(int slot, uint32_t ticks) {
  if (!ValidSlot(slot) || gAnimTimelineCount >= kAnimSlotCount) return;
  const int at = TimelineInsertPoint(ticks);
  for (int i = gAnimTimelineCount; i > at; --i) gAnimTimeline[i] = gAnimTimeline[i - 1];
  gAnimTimeline[at] = AnimTimelineEntry{ticks, static_cast<int16_t>(slot)};
  ++gAnimTimelineCount;
}

// Removes only the first entry for the slot and closes the gap, which keeps the order. A slot that
// is not listed is left alone.
void RemoveFromAnimationTimeline(int slot) {
  for (int i = 0; i < gAnimTimelineCount; ++i) {
    if (gAnimTimeline[i].slot != slot) continue;
    for (int k = i; k + 1 < gAnimTimelineCount; ++k) gAnimTimeline[k] = gAnimTimeline[k + 1];
    --gAnimTimelineCount;
    return;
  }
}

void AddToAnimationDrawList(int slot, int depth) {
  if (!ValidSlot(slot) || gAnimDrawCount >= kAnimSlotCount) return;
  const int at = DrawListInsertPoint(depth);
  for (int i = gAnimDrawCount; i > at; --i) gAnimDrawList[i] = gAnimDrawList[i - 1];
  gAnimDrawList[at] = AnimDrawEntry{static_cast<int16_t>(depth), static_cast<int16_t>(slot)};
  ++gAnimDrawCount;
}

void RemoveFromAnimationDrawList(int slot) {
  for (int i = 0; i < gAnimDrawCount; ++i) {
    if (gAnimDrawList[i].slot != slot) continue;
    for (int k = i; k + 1 < gAnimDrawCount; ++k) gAnimDrawList[k] = gAnimDrawList[k + 1];
    --gAnimDrawCount;
    return;
  }
}

int StartAnimation(const VfxPane* pane, int x, int y, int animNumber, AnimFrame* frameList, int startDelay,
                   int depth, const char* fileName, const void* shape) {
  // The pause request is set before any check, so even a call that returns -1 leaves gAnimRunning
  // at 0 until ResumeAnimations.
  PauseAnimations();
  if (!gLiveDisplay || !frameList) return -1;
  const int slot = FindFreeAnimationSlot();
  if (slot < 0) return -1;
  AnimSlot& s = gAnim[slot];
  s = AnimSlot{};
  s.animNumber = static_cast<int16_t>(animNumber);
  s.originX = static_cast<int16_t>(x);
  s.originY = static_cast<int16_t>(y);
  s.frames = frameList;
  s.current = kAnimNotStarted;
  s.shapeFrame = -1;
  s.pane = pane;
  s.heldIconFile = -1;
  if (shape) {
    s.shape = shape;
  } else {
    char path[300];
    if (fileName)
      std::snprintf(path, sizeof path, "%s", fileName);
    else
      std::snprintf(path, sizeof path, "game data/Graphics/anim%4.4d.shp", animNumber);
    // A file that could not be had is looked for, and told, once a run: a
    // shot starts its flight from the file every time, and a battle has
    // hundreds. Kept by the folder it was looked for in and its name.
    static std::set<std::string> notHad;
    std::error_code ec;
    // The name is absolute, so the same relative path under another current folder is tried again.
    // If current_path fails, it yields an empty path and the name is just the relative path.
    const std::string name = (std::filesystem::current_path(ec) / path).string();
    // The library trusts a shape's inner offsets: load it checked.
    std::string error;
    // A name that has already failed skips the load. The error then stays empty, so nothing is
    // printed and the slot is cleared below.
    s.shape = notHad.count(name) ? nullptr : LoadImageFile(path, ImageKind::Shape, &error);
    if (!s.shape) {
      if (!error.empty() && error != "missing") std::fprintf(stderr, "%s: %s\n", path, error.c_str());
      // Only a lack of memory, which passes, is tried again.
      if (error != "not enough memory") notHad.insert(name);
      s = AnimSlot{};
      s.heldIconFile = -1;
      return -1;
    }
    s.shapeOwned = 1;
  }
  s.active = 1;
  ++gAnimActiveCount;
  // A delay of 0 or less puts the slot at the front of the timeline, so its first frame shows at
  // the first tick.
  AddToAnimationTimeline(slot, startDelay > 0 ? static_cast<uint32_t>(startDelay) : 0);
  AddToAnimationDrawList(slot, depth);
  return slot;
}

AnimFrame* MakeFrameList(int firstFrame, int duration, int count, int32_t xScale, int32_t yScale) {
  // The upper bound keeps every frame index, and so every next link, within int16_t.
  if (count <= 0 || count > 32767) return nullptr;
  auto* list = static_cast<AnimFrame*>(PoolAlloc(count * static_cast<int>(sizeof(AnimFrame))));
  if (!list) return nullptr;
  for (int i = 0; i < count; ++i) {
    AnimFrame& f = list[i];
    f.shapeFrame = static_cast<int16_t>(firstFrame + i);
    f.duration = static_cast<int16_t>(duration);
    f.dx = f.dy = 0;
    f.next = static_cast<int16_t>(i + 1 < count ? i + 1 : -1);
    f.xScale = xScale;
    f.yScale = yScale;
    f.rotation = 0;
  }
  return list;
}

void HandOverFrameLists(int slot) {
  for (int i = 0; i < kAnimSlotCount; ++i) {
    // This only marks ownership: EndAnimation does the freeing. Inactive slots are skipped, so a
    // slot started later is not covered.
    if ((slot < 0 || i == slot) && gAnim[i].active) gAnim[i].framesOwned = 1;
  }
}

void HoldIconFileForAnimation(int slot, int file) {
  if (!ValidSlot(slot) || !gAnim[slot].active || file < 0) return;
  AnimSlot& s = gAnim[slot];
  // Holding the same file again takes no second lock. A different file first releases the old one,
  // which stays locked while another active slot holds it.
  if (s.heldIconFile == file) return;
  if (s.heldIconFile >= 0) ReleaseHeldIconFile(s);
  s.heldIconFile = static_cast<int16_t>(file);
  AdhLock(gIconGroup, file);
}

bool IconFileHeldByAnimation(int file) {
  for (const AnimSlot& s : gAnim)
    if (s.active && s.heldIconFile == file) return true;
  return false;
}

void EndAnimation(int slot) {
  if (!ValidSlot(slot) || !gAnim[slot].active) return;
  AnimSlot& s = gAnim[slot];
  if (s.shapeOwned) PoolFree(const_cast<void*>(s.shape));
  if (s.framesOwned) PoolFree(s.frames);
  s.shape = nullptr;
  s.frames = nullptr;
  s.shapeOwned = s.framesOwned = 0;
  s.active = 0;
  --gAnimActiveCount;
  RemoveFromAnimationTimeline(slot);
  RemoveFromAnimationDrawList(slot);
  ReleaseHeldIconFile(s);
}

void StopAllAnimations() {
  PauseAnimations();
  for (int i = 0; i < kAnimSlotCount; ++i) EndAnimation(i);
}

void AdvanceAnimationFrames(int n) {
  if (n > gAnimTimelineCount) n = gAnimTimelineCount;
  for (int i = 0; i < n; ++i) {
    AnimSlot& s = gAnim[gAnimTimeline[i].slot];
    // A slot that has not started moves to frame 0, and a slot past its last frame (-1) stays
    // where it is. Otherwise the slot follows the frame's next link. Setting shapeFrame to -1
    // makes the draw step read the new frame.
    if (s.current == kAnimNotStarted)
      s.current = 0;
    else if (s.current < 0)
      continue;
    else
      s.current = s.frames[s.current].next;
    s.shapeFrame = -1;
  }
}

void DrawAnimationFrames(int slot) {
  auto draw = [](int index) {
    if (!ValidSlot(index)) return;
    AnimSlot& s = gAnim[index];
    if (!s.active || s.current < 0) return;
    // The frame is read once after each change. Later ticks on the same frame reuse the cached
    // shape frame, position, scale and rotation.
    if (s.shapeFrame == -1) {
      const AnimFrame& f = s.frames[s.current];
      s.shapeFrame = f.shapeFrame;
      s.drawX = static_cast<int16_t>(s.originX + f.dx);
      s.drawY = static_cast<int16_t>(s.originY + f.dy);
      s.xScale = f.xScale;
      s.yScale = f.yScale;
      s.rotation = f.rotation;
    }
    // Frames at or above kAnimNoDraw, a missing shape and a frame past the shape's count are not
    // drawn. The slot stays active and keeps its timing.
    if (s.shapeFrame >= kAnimNoDraw || s.shapeFrame < 0 || !s.shape) return;
    if (s.shapeFrame >= VfxShapeFrameCount(s.shape)) return;
    VfxDrawShapeTransformed(s.pane, s.shape, s.shapeFrame, s.drawX, s.drawY, nullptr, s.rotation, s.xScale,
                            s.yScale, 0);
  };
  if (slot >= 0) {
    draw(slot);
    return;
  }
  for (int i = 0; i < gAnimDrawCount; ++i) draw(gAnimDrawList[i].slot);
}

void StepAnimations(int n) {
  if (n > gAnimTimelineCount) n = gAnimTimelineCount;
  if (n > kAnimSlotCount) n = kAnimSlotCount;
  int16_t slots[kAnimSlotCount];
  int durations[kAnimSlotCount];
  // The slots and the durations of their new frames are taken before the timeline changes, because
  // removing and reinserting reorder it. A duration of -1 marks a slot past its last frame, which
  // is ended.
  for (int i = 0; i < n; ++i) {
    const AnimSlot& s = gAnim[gAnimTimeline[i].slot];
    slots[i] = gAnimTimeline[i].slot;
    durations[i] = s.current >= 0 ? s.frames[s.current].duration : -1;
  }
  for (int i = 0; i < n; ++i) RemoveFromAnimationTimeline(slots[i]);
  for (int i = 0; i < n; ++i) {
    if (durations[i] >= 0)
      AddToAnimationTimeline(slots[i], static_cast<uint32_t>(durations[i]));
    else
      EndAnimation(slots[i]);
  }
}

void RunAnimations() {
  if (!AnimationsActive()) return;
  const int window = VfxCreateWindow(gScreenWidth, gScreenHeight);
  VfxPrepareWindow(window, 0, -1);
  VfxPane* background = VfxCreatePane(window, 0, 0, gScreenWidth - 1, gScreenHeight - 1);
  VfxPane* map = gPane[0];
  if (map && background) VfxCopyPane(map, 0, 0, background, 0, 0, -1);

  ResetAnimationClock();
  const uint32_t step = TickStep();
  uint32_t nextTick = SalTickCount();
  do {
    const uint32_t now = SalTickCount();
    gAnimRunning = gAnimRequest == kAnimResumeRequest ? 1 : 0;
    // The signed difference keeps the comparison right when the millisecond counter wraps.
    if (static_cast<int32_t>(now - nextTick) < 0) {
      // Between ticks: rest, and keep the window alive. Its events wait in
      // the queue; the game must not act on them in the middle of a shot.
      SalDrainSystemEvents();
      SalSleep(nextTick - now);
      continue;
    }
    ++gAnimTicks;
    // Starting from the reset counters, this is 1 at each tick.
    const int32_t elapsed = gAnimTicks - gAnimTicksAccounted;
    int due = 0;
    // Entry 0 is always due. A later entry with more ticks left than elapsed counts down, and one
    // with no more makes every entry up to it due. With ticks 0,1,3 and elapsed 1, due is 2 and
    // the 3 becomes 2.
    for (int i = 0; i < gAnimTimelineCount; ++i) {
      AnimTimelineEntry& e = gAnimTimeline[i];
      if (i == 0) {
        due = 1;
      } else if (e.ticks > static_cast<uint32_t>(elapsed)) {
        e.ticks -= static_cast<uint32_t>(elapsed);
      } else {
        due = i + 1;
      }
    }
    // The map is restored from the saved copy so the last tick's sprites vanish before the new
    // frames are drawn.
    if (map && background) VfxCopyPane(background, 0, 0, map, 0, 0, -1);
    AdvanceAnimationFrames(due);
    DrawAnimationFrames(-1);
    StepAnimations(due);
    gAnimTicksAccounted += elapsed;
    PresentScreen();
    nextTick += step;
    // When a tick ran late, the schedule restarts from now instead of running the missed ticks.
    if (static_cast<int32_t>(nextTick - SalTickCount()) < 0) nextTick = SalTickCount() + step;
  } while (AnimationsActive());

  if (background) VfxDestroyPane(background);
  if (window) VfxDestroyWindow(window);
}
