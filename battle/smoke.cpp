#include "battle/smoke.h"

// stand-in: the full rule comes with smoke
void AddSmoke(int16_t, int16_t, int16_t) {}
