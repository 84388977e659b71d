// The MAP EDIT screen: a column of tool buttons beside the map view with
// which the player paints terrain, lays lines between two hexes, places
// buildings, damage and labels, fills areas and saves the map.
#pragma once
#include <cstdint>

// Runs until the player quits (Quit confirmed with y, or Escape).
void MapEditScreen();

// The caption shown for a tool; ten full stops for tool 6 (none), empty
// for numbers without a name.
const char* MapEditToolName(int tool);
