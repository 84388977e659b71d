#include "battle/weapon_choice.h"

// stand-in: the full rule comes with weapon choice and shots per turn
void CountShotsFired(int16_t unit, int16_t slot, int16_t rounds, int16_t mark) {
  (void)unit;
  (void)slot;
  (void)rounds;
  (void)mark;
}

// stand-in: the full rule comes with weapon choice and shots per turn
uint8_t gLastAmmoKind = 0;
