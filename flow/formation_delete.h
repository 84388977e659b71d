// Deleting a bought formation from the purchase screens, with the rules that
// keep auxiliary troops, the side's command formation and a campaign's core.
#pragma once
#include <cstdint>

// Deletes the formation the unit belongs to, when the rules allow it; the
// refusals are shown in a pop-up for a second.
void DeleteLastFormation(int16_t unit);
