#include "flow/nation_picker.h"

#include "flow/later_parts.h"
#include "world/scenario.h"

uint16_t PickNationScreen(int16_t side) {
  NotAvailableYet("The nation picker");
  return static_cast<uint16_t>(gScenario.nation[side & 1]);
}
