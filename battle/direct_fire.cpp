#include "battle/direct_fire.h"

// stand-in: the full rule comes with direct fire
int16_t gShotRange = 0;

// stand-in: the full rule comes with direct fire
void SpendRound(int, int, int) {}

// stand-in: the full rule comes with direct fire
void OffMapTargetHex(int, int16_t*, int16_t*) {}

// stand-in: the full rule comes with direct fire (no scatter)
void ScatterHex(int, int x, int y, int16_t* outX, int16_t* outY) {
  *outX = static_cast<int16_t>(x);
  *outY = static_cast<int16_t>(y);
}
