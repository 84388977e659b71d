// Missile fire of one weapon slot at a unit.
#pragma once

void MissileFire(int firer, int slot, int target);
// stand-in: the full rule comes with missile fire
// An aircraft under fire jinks away.
void TakeEvasiveAction(int unit);
