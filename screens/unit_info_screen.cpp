#include "screens/unit_info_screen.h"

void ShowUnitInfoScreen(int16_t, int16_t) {
  // nothing shown yet
}
