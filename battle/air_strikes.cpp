#include "battle/air_strikes.h"

// stand-in: the full rule comes with air strikes
void AirAttackRun(int) {}
// stand-in: the full rule comes with air strikes
void BombRun(int) {}
// stand-in: the full rule comes with air strikes
void GunshipRun(int) {}
