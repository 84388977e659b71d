#include "screens/leader_change.h"

void ShowLeaderChange(int16_t, int16_t, int16_t, int) {
  // nothing shown until the battle screens draw the box
}
