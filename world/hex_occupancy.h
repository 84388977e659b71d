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
// computer steers around its own losses. Amphibious tanks' pictures are
// brought up to date with it.
void RebuildHexUnitCount(int side);

// While kept (the computer's turn), a rebuild counts anew only the units
// whose records or statuses changed since the last one; with none changed
// it leaves the counts as they are. Keeping, or ending it, forgets the last
// rebuild.
void KeepHexUnitCount(bool keep);
// Code that changes counts by hand says so: the next rebuild counts afresh.
void NoteHexUnitCountChanged();
