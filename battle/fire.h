// Fire resolution: the entry of every fire action and its per-action flags.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with fire resolution
extern uint8_t gTargetGone;
// stand-in: the full rule comes with fire resolution
extern uint8_t gCombatOccurred;
