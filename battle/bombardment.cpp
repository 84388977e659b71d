#include "battle/bombardment.h"

uint8_t gClusterVolley = 0;
uint8_t gDirectHexAttack = 0;
uint8_t gBombardActive = 0;

void BombardHex(int, int, int, int) {}
