// The SEASON menu of the map editor: summer, winter or desert for the
// battle (gScenario.season).
#pragma once

// Runs until one of the three seasons is chosen.
void SeasonMenu();
