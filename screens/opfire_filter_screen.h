// The screen on which a person sets, unit by unit, which enemies a unit
// takes under reaction fire and from how far.
#pragma once
#include <cstdint>

// Edits a working copy of the unit's filter and writes it to the unit only
// on CLEAR, APPLY or the platoon command. Always true; on return the cursor
// stands on the unit shown last and the view is centred there.
bool OpFireFilterScreen(int16_t unit);
