// The orders screen's load menu: unload a carrier, or pick a unit on the
// map to load into (or onto), or mount the hex or the whole platoon.
#pragma once
#include <cstdint>

// Runs the menu for the unit; returns the unit to show next (the carrier
// after a load).
int16_t LoadMenu(int16_t unit);
// The load of the menu's unit with a clicked unit, with every check and
// message of a map click: the carrier on success, else -1.
int16_t LoadWithClickedUnit(int16_t unit, int16_t clicked);
