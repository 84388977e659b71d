// The engineers' build menu of the current side.
#pragma once
#include <cstdint>

void BuildMenu();
// A side's deployment begins: nothing it builds from now on was bought
// before. Works are refunded only when the side bought them in the
// deployment under way (outside the scenario editor).
void ForgetBuildPurchases(int side);
