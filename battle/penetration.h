// Penetration and armour: where a round strikes and what the armour stops.
#pragma once

// The struck face (0 front, 1 side, 2 rear, 3 other side, 4 top); *band gets
// the height band (0 hull, 1 turret, 2 top).
int RollHitLocation(int target, int firer, int* band, int blast);
// The effective thickness of armour struck at an angle (degrees).
int SlopedArmour(int thickness, int angle);
