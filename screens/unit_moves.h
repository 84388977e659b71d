// Two unit moves that carry their own messages: a vehicle backing away from
// its facing, and a broken unit walking off towards a hex.
#pragma once

// Backs a Ready or Pinned vehicle one hex away from its facing without
// turning it. side: whose view and hex counts are used; show 1 prints the
// messages and follows the unit.
void ReverseUnit(int unit, int side, int show);
// Walks the unit along a path towards (x, y) (clamped into the playable
// map) as far as it gets; a Retreating or Routed unit that ends at a side
// edge leaves the battle.
void RetreatUnitTo(int unit, int x, int y);
