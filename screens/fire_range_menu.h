// The menu that sets how far a unit (or its whole formation) opens
// reaction fire.
#pragma once
#include <cstdint>

// Shown in the right panel; a chosen range is written to the unit's
// fireRangeLimit and switches its op-fire filter off.
void FireRangeMenu(int16_t unit);
// The longest range among the unit's usable weapons with rounds left; at
// least 2.
int MaxFireRange(int unit);
