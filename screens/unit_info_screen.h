// The unit information screen: the data sheet of one unit type of a
// nation's order of battle, which the caller has loaded into gOobBuffer.
#pragma once
#include <cstdint>

// Shows the screen until a key or a mouse button; the key stays pending for
// the caller. unit is the entry number 1..999; nation names the text file.
void ShowUnitInfoScreen(int16_t unit, int16_t nation);
// Composes the page and presents it.
void DrawUnitInfoPage(int16_t unit, int16_t nation);
