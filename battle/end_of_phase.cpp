#include "battle/end_of_phase.h"

#include "battle/class_tables.h"
#include "core/units.h"

// stand-in: the full rule comes with the end of phase
void BailOutCrew(int16_t, int16_t, int16_t) {}

// stand-in: the full rule comes with the end of phase
int16_t RemountCrew(int16_t, int16_t, int16_t) { return -1; }

// stand-in: the full rule comes with the end of phase
bool IsEngineer(int16_t unit) {
  if (unit < 0 || unit >= kMaxUnits) return false;
  return ClassIn(gUnit[unit].unitClass, {20, 36, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250});
}
