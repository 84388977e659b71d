#include "battle/bombardment.h"

// stand-in: the full rule comes with bombardment
uint8_t gClusterVolley = 0;
// stand-in: the full rule comes with bombardment
uint8_t gBombardActive = 0;
