// Suppression: how shaken a unit is, and the status (Ready, Pinned,
// Retreating, Routed) that follows from it and the unit's morale; and the
// two pauses that pace the battle's messages.
#pragma once
#include <cstdint>

// Adds amount (negative to recover, 0 to recompute only) and sets the
// status from the thresholds. Units out of action, waiting to arrive or
// outside the unit count are left alone. A shaken unit keeps at least 1: no
// single call clears it.
void AddSuppression(int16_t unit, int16_t amount);
// AddSuppression for a unit that is still Ready; nothing otherwise.
void SuppressIfReady(int16_t unit, int16_t amount);
// The standard wait after a battle message: the message-delay preference
// plus the DelayAdjust setting, never below 20 ms.
void MessagePause();
// Waits n message-delay steps; a key or a mouse button ends it early.
void InterruptiblePause(int16_t n);
