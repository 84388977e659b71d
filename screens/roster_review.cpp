#include "screens/roster_review.h"

// stand-in: the roster and review screens come with the battle screens
void UnitRosterScreen(int, int) {
  // nothing shown yet: the caller draws its own screen again
}

void ReviewMapScreen() {
  // nothing shown yet: the caller draws its own screen again
}
