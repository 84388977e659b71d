#include "battle/penetration.h"

// stand-in: the full rule comes with penetration and armour
int RollHitLocation(int, int, int* band, int) {
  if (band) *band = 0;
  return 0;
}

// stand-in: the full rule comes with penetration and armour
int SlopedArmour(int thickness, int) { return thickness; }
