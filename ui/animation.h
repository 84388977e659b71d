// The animation player: short sprite animations (projectiles, explosions)
// over the map. Callers start animations into 50 slots, each with a frame
// list, a start delay, a draw depth and a shape; RunAnimations then plays
// them all to their end, one tick every Graphdelay milliseconds, redrawing
// them over a saved copy of the map pane and presenting the screen at each
// tick.
#pragma once
#include <cstdint>

#include "platform/vfx.h"

constexpr int kAnimSlotCount = 50;
// A shape frame at or above this draws nothing.
constexpr int16_t kAnimNoDraw = 9999;
// Current frame index of a slot that has not shown its first frame yet.
constexpr int16_t kAnimNotStarted = -9999;

// One element of a frame list: a pool block of consecutive elements. Pool
// blocks are only byte-aligned, so the element is packed.
#pragma pack(push, 1)
struct AnimFrame {
  int16_t shapeFrame;  // kAnimNoDraw or more: nothing drawn
  int16_t duration;    // ticks; 0 and 1 both mean the next tick
  int16_t dx, dy;      // from the slot's origin
  int16_t next;        // index of the following frame, -1 after the last
  int32_t xScale, yScale;  // 16.16; a negative x scale mirrors
  int32_t rotation;        // tenths of a degree
};
#pragma pack(pop)
static_assert(sizeof(AnimFrame) == 22);

struct AnimSlot {
  int16_t animNumber;
  int16_t originX, originY;
  AnimFrame* frames;
  int16_t current;     // kAnimNotStarted, -1 after the last frame, else an index
  int16_t shapeFrame;  // -1: the frame has just changed and is still to be set up
  int16_t drawX, drawY;
  int32_t xScale, yScale, rotation;
  const VfxPane* pane;
  uint8_t active;
  const void* shape;
  uint8_t framesOwned;  // freed with the slot
  uint8_t shapeOwned;
  // Icon file of the resource cache the slot's shape lives in, kept locked
  // while the slot uses it; -1 none.
  int16_t heldIconFile;
};

struct AnimTimelineEntry {
  uint32_t ticks;  // remaining
  int16_t slot;
};

struct AnimDrawEntry {
  int16_t depth;
  int16_t slot;
};

extern AnimSlot gAnim[kAnimSlotCount];
// Sorted by ticks remaining; a new entry goes before entries of equal ticks.
extern AnimTimelineEntry gAnimTimeline[kAnimSlotCount];
extern int16_t gAnimTimelineCount;
// Sorted by depth, lowest drawn first; a new entry goes before entries of
// equal depth.
extern AnimDrawEntry gAnimDrawList[kAnimSlotCount];
extern int16_t gAnimDrawCount;
extern int16_t gAnimActiveCount;
extern int32_t gAnimTicks, gAnimTicksAccounted;
enum : int { kAnimPauseRequest = 2, kAnimResumeRequest = 3 };
extern int gAnimRequest;
extern uint8_t gAnimRunning;  // copied from the request at every tick

// Slot, or -1: display off, no free slot, no frame list, or the shape
// could not be loaded. Without a shape the slot loads fileName, or
// "game data/Graphics/anim%4.4d.shp" with the animation number, and owns it.
int StartAnimation(const VfxPane* pane, int x, int y, int animNumber, AnimFrame* frameList, int startDelay,
                   int depth, const char* fileName, const void* shape);
// Plays until no slot is active. Sleeps between ticks and keeps the window's
// events queued (not handed to the game) while it plays.
void RunAnimations();
// count frames for shape frames firstFrame, firstFrame + 1, ..., linked in
// order; none when the pool has no room.
AnimFrame* MakeFrameList(int firstFrame, int duration, int count, int32_t xScale, int32_t yScale);
// The frame list of one active slot, or of every active slot for slot < 0,
// is freed with its slot from now on.
void HandOverFrameLists(int slot);
void EndAnimation(int slot);
void StopAllAnimations();
bool AnimationsActive();
int FindFreeAnimationSlot();
void PauseAnimations();
void ResumeAnimations();
void ResetAnimationClock();

void AddToAnimationTimeline(int slot, uint32_t ticks);
void RemoveFromAnimationTimeline(int slot);
void AddToAnimationDrawList(int slot, int depth);
void RemoveFromAnimationDrawList(int slot);

// The three steps of a tick, for the first n timeline entries.
void AdvanceAnimationFrames(int n);
void DrawAnimationFrames(int slot);  // -1: the whole draw list
void StepAnimations(int n);

// Keeps icon file `file` of the resource cache locked until the slot ends
// (the lock goes when no active slot holds the file any more).
void HoldIconFileForAnimation(int slot, int file);
bool IconFileHeldByAnimation(int file);

void AnimationStartupHook();
