// Hit chance and the small target tests around it.
#pragma once
#include <cstdint>

// 1 for hex orders and the foot, team, gun and aircraft classes, 0 for
// fortifications, and for other vehicles by their side armour.
int IsSoftTarget(int unit);
