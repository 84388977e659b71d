#include "ai/purchase_stand_ins.h"

void ScheduleArmourReinforcements(int) {
  // nothing scheduled until the purchase code is in
}

void BuyLandingCraft(int16_t) {
  // no landing craft until the purchase code is in
}
