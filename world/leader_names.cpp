/*
 * Storage for leaders' names and rank titles, all zero until filled.
 */
#include "world/leader_names.h"

char gLeaderNames[kLeaderNations][kLeaderNamesPerNation][16];
char gRankTitles[kRankNations][kRankCount][9];
