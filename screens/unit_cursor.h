// Putting the map cursor on a unit.
#pragma once

// Moves the cursor to the unit's hex and centres the view there; a unit off
// the map stands for its first passenger. Nothing happens for a hex off the
// playable map.
void CentreOnUnit(int unit);
