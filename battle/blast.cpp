#include "battle/blast.h"

// stand-in: the full rule comes with blast and terrain damage
void BlastRadius(int, int, int, int, int, int) {}

// stand-in: the full rule comes with blast and terrain damage
void ApplyHitToTerrain(int, int, int, int) {}

// stand-in: the full rule comes with blast and terrain damage
void DamageHex(int x, int y, int blast) {
  (void)x;
  (void)y;
  (void)blast;
}
