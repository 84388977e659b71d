#include "screens/hq_menu.h"

int16_t HqMenu(int16_t formation) {
  // nothing shown yet: the formation it opened on
  return formation;
}
