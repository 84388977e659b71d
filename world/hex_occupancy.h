// How many units stand on each hex: the crowding term of the movement cost
// and the map click's quick test. Rebuilt on demand; nothing keeps it up to
// date between rebuilds.
#pragma once
#include <cstdint>

#include "world/map_data.h"

// [x][y], whatever the current map's size.
extern uint8_t gHexUnitCount[kMapColumns][kMapRows];

// Counts every unit on the map into its hex. A wreck (status above Routed)
// of the named side counts twice while the computer plays that side, so the
// computer steers around its own losses. Then swaps amphibious tanks'
// icons to match their hexes.
void RebuildHexUnitCount(int side);
