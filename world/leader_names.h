// Leaders' names and rank titles by nation, read from the data set at
// start-up (runtime/resources.h).
#pragma once

constexpr int kLeaderNations = 100;
constexpr int kLeaderNamesPerNation = 100;
constexpr int kRankNations = 99;
constexpr int kRankCount = 11;
extern char gLeaderNames[kLeaderNations][kLeaderNamesPerNation][16];
extern char gRankTitles[kRankNations][kRankCount][9];
