#include "screens/later_screens.h"

int16_t SupportMissionMenu(int16_t, int16_t) {
  // nothing shown yet: as if the player left with Escape
  return 2000;
}
int16_t HqMenu(int16_t formation) {
  // nothing shown yet: the formation it opened on
  return formation;
}
uint8_t UnitDetailScreen(int16_t) {
  // nothing shown yet, nothing changed
  return 0;
}
void EncyclopaediaScreen() {
  // nothing shown yet
}
