// Engagement ranges and rally points back to their start-of-battle state.
#pragma once

// Every unit in use engages out to the range of its first weapon (1 when
// that slot holds no weapon); every formation forgets its rally point and
// its wait at a way-point; every reaction-fire filter is reset.
void ResetEngagementRanges();
