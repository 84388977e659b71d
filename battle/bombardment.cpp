#include "battle/bombardment.h"

uint8_t gClusterVolley = 0;

// stand-in: the full rule comes with fire missions and bombardment
void BombardHex(int, int, int, int) {}
