// Engagement ranges and rally points back to their start-of-battle state.
#pragma once

// Every unit in use engages out to the range of its first weapon (1 when
// that slot holds no weapon); every formation forgets its rally point; every
// reaction-fire filter is reset.
void ResetEngagementRanges();
