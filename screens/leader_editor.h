// The scenario editor's leader screen: one leader's name, rank, rally
// rating and three command ratings, changed in place in gLeader.
#pragma once
#include <cstdint>

// Ranks with a title in the rank-title table, and the command and rally
// ratings the editor accepts (the ceiling the battle awards stop at).
constexpr int kLeaderTopRank = 10;
constexpr int kLeaderTopRating = 140;

// Leader i belongs to unit i. Runs until Exit or Escape; a number outside
// the leader table shows nothing.
void LeaderEditorScreen(uint16_t leader);
