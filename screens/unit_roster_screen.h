// The roster of one side's units, 25 to a page in formation order, with
// their state at a glance; with selection on, a click on a unit's
// identifier closes the list and returns that unit.
#pragma once
#include <cstdint>

// Returns the unit chosen (selectable 1), else -1: also when the player
// left by EXIT or Escape and when the chosen unit is off the map.
int16_t UnitRosterScreen(int16_t side, uint8_t selectable);
