#include "screens/unit_detail_screen.h"

uint8_t UnitDetailScreen(int16_t) {
  // nothing shown yet, nothing changed
  return 0;
}
