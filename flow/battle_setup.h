// The first screen of a new single battle: both nations, the missions, who
// plays, buys and deploys each side, the map, water, visibility and date.
#pragma once

// Reads and writes gScenario and the flow globals; EXIT sets gAbortFlag.
void BattleSetupScreen();
// After the month was stepped (up after Next Month): keeps the date inside
// both nations' service periods.
void ClampMonthToService(bool up);
// After the year or decade was stepped (up after Next Year or Decade).
void ClampYearToService(bool up);

// The nation a flag button of the grid sets; -1 for an id outside the grid.
int SetupFlagNation(int id);
