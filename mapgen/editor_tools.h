// What a map editing tool does to one hex. Only the trench tool is here so
// far: the battle's build menu lays single trench pieces with it.
#pragma once
#include <cstdint>

enum : int16_t { kTrenchTool = 56 };

// Applies the tool to hex (x, y); hexes on the border ring or off the map
// are left alone, as are tools not listed above. The trench tool, outside
// the scenario editor, needs a fortification point of the current side
// (gMineBuy2) and spends one when the hex had no trench yet; it makes the
// hex a trench hex with the piece that joins its neighbours. Like every
// tool it leaves the derived heights and edge overlays to the caller.
void ApplyEditorTool(int16_t x, int16_t y, int16_t tool);
