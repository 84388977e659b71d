// Landing craft for a beach assault: the attacker's ground units that
// cannot swim get craft of their own nation, free of points, and go aboard
// before the line-up puts the side on its home edge.
#pragma once
#include <cstdint>

// Acts only for a side whose mission is Assault in a beach battle. In the
// scenario editor the user is asked first and may decline with 'n'.
void BuyLandingCraft(int16_t side);
