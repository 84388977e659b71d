#include "flow/ally_screen.h"

#include "flow/later_parts.h"
#include "world/scenario.h"

int16_t AllyScreen(int16_t side) {
  NotAvailableYet("The ally screen");
  return static_cast<int16_t>(gScenario.nation[side & 1]);
}
