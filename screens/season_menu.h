// The SEASON menu of the map editor: summer, winter or desert for the
// battle (gScenario.season).
#pragma once

// Runs until one of the three seasons is chosen.
void SeasonMenu();

// Told the new season after every choice. None by default.
extern void (*gSeasonHook)(int season);
