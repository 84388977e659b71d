#include "screens/unit_roster_screen.h"

int16_t UnitRosterScreen(int16_t, uint8_t) {
  // nothing shown yet: the caller draws its own screen again
  return -1;
}
