// The headquarters menu of a side: its units formation by formation, each
// formation's way-points, control and leader, the details of one formation
// and, in the scenario editor, its reaction turn and command level.
#pragma once
#include <cstdint>

// Returns the formation shown last; a picked unit is left in gHqMenuUnit.
int16_t HqMenu(int16_t formation);

// Two characters at x 485 on the current text line: "AB" abandoned, "KO"
// destroyed, "IM" immobilised, else the damage ("--" none).
void UnitStateCode(int16_t unit);
