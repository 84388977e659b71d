// Hit chance of one weapon against one unit, and the target tests it uses.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with the hit chance
bool TargetInCover(int16_t target, int16_t firer);
// stand-in: the full rule comes with the hit chance
bool IsSoftTarget(int unit);
