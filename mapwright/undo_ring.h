// Twelve whole-map copies in a ring that undo and redo step through, and
// one snapshot the user saves and restores by hand.
#pragma once
#include <cstdint>

constexpr int kUndoSlots = 12;

void PushUndoSlot();
void UndoStep();
void RedoStep();
void SaveUserSnapshot();
void RestoreUserSnapshot();
bool UserSnapshotExists();
// Start-up: every slot invalid, both indices 0, no snapshot.
void ResetUndoRing();
