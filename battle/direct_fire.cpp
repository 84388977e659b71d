#include "battle/direct_fire.h"

// stand-in: the full rule comes with direct fire
int16_t gShotRange = 0;
