// Pictures the battle screens choose for nations and units.
#pragma once
#include <cstdint>

// The nation number a side-1 flag uses when both sides share a nation, so
// that the two sides' flags differ.
constexpr int kSharedNationFlag = 100;
// Map icons of the unit flag markers: this plus the nation's flag frame.
constexpr int16_t kUnitFlagIcons = 9700;

// Picture of a nation's flag for the battle date: kind 1 the frame of its
// button in the screens' interface buttons, kind 3 the frame of its flag in
// the side flag shape (objective flags on the map use 9500 + it), kind 2 the
// map icon of a unit's flag marker (kUnitFlagIcons + the kind-3 frame). -1
// for any other kind, or a nation outside 0..kSharedNationFlag.
int16_t NationPicture(int nation, int kind);
