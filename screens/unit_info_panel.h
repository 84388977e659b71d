// The two read-outs of one unit on the battle screens: the three-line panel
// in the message bar and the quick box over the map.
#pragma once
#include <cstdint>

// Movement class names by movement kind 0..7.
extern const char* const gMoveKindNames[8];

// Redraws the message bar for the unit; present 1 shows it at once. A
// negative unit clears the bar. For an own unit after the first turn, a
// target that can no longer be engaged is dropped and the unit's sightings
// are tidied: the same with or without a display.
void UnitInfoPanel(int unit, uint8_t present);

// The framed box with a unit's weapons, figures, armour and picture; waits
// for one key or click, and I opens the unit information screen of its
// type. An unseen enemy gets an empty box.
void UnitQuickInfo(int unit);

