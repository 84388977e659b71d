// Air strikes: attack, bomb and gunship runs.
#pragma once

// stand-in: the full rule comes with air strikes
void AirAttackRun(int unit);
// stand-in: the full rule comes with air strikes
void BombRun(int unit);
// stand-in: the full rule comes with air strikes
void GunshipRun(int unit);
