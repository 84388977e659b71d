// Direct fire of one weapon slot at a unit.
#pragma once

void DirectFire(int firer, int slot, int target);
