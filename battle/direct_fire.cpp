#include "battle/direct_fire.h"

// stand-in: the full rule comes with direct fire
void DirectFire(int, int, int) {}
