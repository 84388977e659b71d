// Fire resolution: the per-action flags the fire routines share.
#pragma once
#include <cstdint>

// Set by the air runs around their calls.
extern uint8_t gStandoffAttack;
// Set while the spotting refresh after a long guided-missile flight runs.
extern uint8_t gNoAtgmReaction;
