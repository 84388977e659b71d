#include "battle/bombardment.h"

uint8_t gClusterVolley = 0;
// stand-in: the full rule comes with bombardment
uint8_t gBombardActive = 0;
// stand-in: the full rule comes with bombardment
uint8_t gDirectHexAttack = 0;

// stand-in: the full rule comes with fire missions and bombardment
void BombardHex(int, int, int, int) {}
