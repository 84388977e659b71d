// Routines the map screens share: stepping through a side's units in
// formation order, the victory-objective flags, unloading every transport.
#pragma once
#include <cstdint>

// The next unit of the side in (formation, member) order, wrapping; all 1
// takes every unit in use. Each returns its start unit when there is no
// other; the previous and next-formation steps return a negative start
// unchanged.
int16_t FindNextUnit(int unit, int side, uint8_t all);
int16_t FindPreviousUnit(int unit);
// The first unit (lowest index) of the next formation number that has a
// unit on the map, wrapping.
int16_t FindNextFormationUnit(int unit);

// Puts the 21 objective flags on the map (or takes them off while the
// preference is off); toggle flips the preference first.
void ShowObjectiveFlags(uint8_t redraw, uint8_t toggle);

// The objective-flag key of the computer's turn: flips the preference and
// shows or hides the flags.
void ToggleObjectiveFlags();

// Unloads every carrier of the side that stands on the map.
void UnloadAllTransports(int side);
