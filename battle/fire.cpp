#include "battle/fire.h"

// stand-in: the full rule comes with fire resolution
uint8_t gStandoffAttack = 0;
uint8_t gNoAtgmReaction = 0;
