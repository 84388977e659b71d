// How many units stand on each hex: the crowding term of the movement cost
// and the map click's quick test. Rebuilt on demand; nothing keeps it up to
// date between rebuilds.
#pragma once
#include <cstddef>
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

// The counts as they stand, to ask later which hexes' counts may have
// changed since.
struct HexCountMark {
  uint32_t counting = 0;  // which run of kept counts
  size_t changes = 0;     // the changes of that run made by then
};
HexCountMark MarkHexUnitCounts();
// The hexes whose counts may differ now from those at the mark, each at
// least once, in *hexes (indexes x * kMapRows + y), as the kept rebuilds
// changed them; false when that is not known (the counts were not kept
// throughout, or changed by hand since), or they are more than `most`.
bool HexUnitCountsChangedSince(const HexCountMark& mark, size_t most, const uint16_t** hexes, size_t* count);
