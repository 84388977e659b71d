// Morale: suppression recovery, rally by leaders, the retreat and rout moves
// of broken units, and surrender of routed units in contact with the enemy.
#pragma once
#include <cstdint>

// The retreat move of the battle screens: a Retreating or Routed unit hex by
// hex towards (x, y). The screens install it at start-up; while none is
// installed a fleeing unit stays where it is, as one whose path is blocked.
using RetreatMoveFn = void (*)(int unit, int x, int y);
extern RetreatMoveFn gRetreatUnitTo;

// Suppression recovery of all units of the side.
void RecoverSuppression(int side);
// 1 when a leader reduced the unit's suppression; withMessages 1 prints the
// rally panel.
uint8_t Rally(int unit, int withMessages);
// Retreat and rout moves and the recovery of the side's broken units.
void RetreatAndRout(int side);
// Every Routed unit of the side next to a Ready enemy may surrender.
void SurrenderCheck(int side);
// 1 when the unit surrendered to the captor.
uint8_t SurrenderTo(int unit, int captor, int chance);
