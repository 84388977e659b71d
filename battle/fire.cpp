#include "battle/fire.h"

// stand-in: the full rule comes with fire resolution
uint8_t gStandoffAttack = 0;
uint8_t gNoAtgmReaction = 0;

// stand-in: the full rule comes with fire resolution
uint8_t gFiredThisAction = 0;
uint8_t gFireBookkept = 0;

// stand-in: the full rule comes with fire resolution
int16_t FireAtTarget(int, int) { return 0; }
