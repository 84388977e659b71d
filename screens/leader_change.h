// The box that tells the player a formation has a new commander.
#pragma once
#include <cstdint>

// kind 1 promoted, 2 replaced.
void ShowLeaderChange(int16_t leader, int16_t formation, int16_t unit, int kind);
