// Missile fire of one weapon slot at a unit.
#pragma once

void MissileFire(int firer, int slot, int target);
