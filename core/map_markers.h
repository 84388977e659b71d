// Markers the map shows over units.
#pragma once

// Each unit's flag marker (LOC_UNIT_FLAGS + unit) on its unit's hex while
// the unit is in use and on the map, with the unit's side and visibility;
// the other flag markers off the map.
void UpdateUnitFlagMarkers();
