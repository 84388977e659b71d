#include "screens/roster_review.h"

// stand-in: the roster and review screens come with the battle screens
int16_t UnitRosterScreen(int, int) {
  // nothing shown yet: the caller draws its own screen again
  return -1;
}

void ReviewMapScreen() {
  // nothing shown yet: the caller draws its own screen again
}
