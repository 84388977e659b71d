#include "battle/missile_fire.h"

// stand-in: the full rule comes with missile fire
void MissileFire(int, int, int) {}

// stand-in: the full rule comes with missile fire
void TakeEvasiveAction(int) {}
