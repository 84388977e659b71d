// Fire resolution: the per-action flags the fire routines share.
#pragma once
#include <cstdint>

// Set by the air runs around their calls.
extern uint8_t gStandoffAttack;
// Set while the spotting refresh after a long guided-missile flight runs.
extern uint8_t gNoAtgmReaction;
// Set when a round left in the current fire action.
extern uint8_t gFiredThisAction;
// Cleared before each slot fires; the resolvers do the first-round
// bookkeeping once per slot with it.
extern uint8_t gFireBookkept;

// Fires the unit at its order (a unit, or its target hex).
int16_t FireAtTarget(int firer, int shots);
