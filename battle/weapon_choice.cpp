#include "battle/weapon_choice.h"

#include "core/units.h"

// stand-in: the full rule comes with the weapon choice
void CountShotsFired(int16_t unit, int16_t slot, int16_t rounds, int16_t) {
  if (unit < 0 || unit >= kMaxUnits) return;
  for (int s = 0; s < 4; ++s) {
    if (slot < 4 && s != slot) continue;
    const int v = gUnit[unit].weaponShots[s] + rounds;
    gUnit[unit].weaponShots[s] = static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
  }
}
