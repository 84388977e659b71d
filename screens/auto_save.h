// The battle saved to saved-game slot 0 as the orders phase opens and when
// the player ends the turn, and the places where a close of the window may
// save it afresh.
#pragma once
#include <cstdint>

// The title the auto-save writes beside slot 0.
extern const char kAutoSaveTitle[];

// Nothing in a turn-file game. Writes the slot's title file (120 bytes:
// kAutoSaveTitle and the battle's turn, nations and date)
// and the container with the recorder's channels, so that the next player
// can replay the turn. A title file or container that cannot be written is
// reported on the message line; returns whether the save was made.
bool AutoSave(int16_t side);

// Marks, for as long as it lives, a place where the battle stands as a
// saved game resumes it: a phase menu, or the orders or deployment map
// between two of the player's commands. Only there does a close of the
// window write the battle as it stands; anywhere else (the rules running,
// the end-of-phase pass, a purchase, the set-up) the slot keeps the last
// point it was written at, which resumes without running anything twice.
// Mark the wait only, never the action the wait returns.
class ResumePoint {
 public:
  ResumePoint();
  ~ResumePoint();
  ResumePoint(const ResumePoint&) = delete;
  ResumePoint& operator=(const ResumePoint&) = delete;

 private:
  bool kept_;
};

// True inside a ResumePoint's wait.
bool AtResumePoint();
