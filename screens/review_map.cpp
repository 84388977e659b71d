#include "screens/review_map.h"

void ReviewMapScreen() {
  // nothing shown yet: the caller draws its own screen again
}

void ClearCrewsAndLosses(int16_t) {
  // nothing cleared yet
}

int16_t NextUnitInUse(int16_t, uint8_t) {
  // no walk yet
  return -1;
}
