#include "battle/missile_fire.h"

// stand-in: the full rule comes with missile fire
void MissileFire(int, int, int) {}
