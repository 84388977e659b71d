// Whether the map in hand holds edits that no map file keeps. The map as it
// was last saved by hand or loaded is remembered by a fingerprint of what a
// map file stores, so an edit undone again counts as no change. The
// automatic save's slot does not count as keeping a map: the next run's
// automatic save may replace it.
#pragma once

// The map as it stands is now kept in a map file (or is a fresh map with
// nothing to lose).
void NoteMapKept();
bool MapChangedSinceKept();
