// Close assault: infantry attacking an adjacent (or co-located) vehicle or
// fortification hand to hand, and the panic of infantry whose nerve fails.
#pragma once

// One assault attempt. With noFallbackFire 0 an attacker that does not
// assault fires at the defender instead; the fire routine passes 1.
void CloseAssault(int attacker, int defender, int noFallbackFire);
// The unit falls back one hex away from the enemy, or disperses or
// surrenders when it cannot.
void PanicRetreat(int unit, int enemy);
