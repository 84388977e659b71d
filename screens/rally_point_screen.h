// The screen on which a person sets the hex a formation's retreating units
// make for, formation by formation.
#pragma once
#include <cstdint>

// May change the referenced unit to the HQ of the formation shown last.
void RallyPointScreen(int16_t* unit);
// Puts the rally marker on hex (x, y) for the side of the unit's map object;
// off the map when x or y is below 1.
void ShowRallyMarker(int unit, int x, int y);
// The unit to show for the formation before the unit's own: its HQ when that
// stands on the map, else its first unit present; wrapping to the highest
// such formation, and the side's first unit when there is none.
int16_t FindPreviousFormationHq(int unit);
