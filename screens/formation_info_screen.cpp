#include "screens/formation_info_screen.h"

void FormationInfoScreen(int16_t, int16_t) {
  // nothing shown yet
}
