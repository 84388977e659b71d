#include "screens/support_mission_menu.h"

int16_t SupportMissionMenu(int16_t, int16_t) {
  // nothing shown yet: as if the player left with Escape
  return 2000;
}
