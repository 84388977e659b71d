// Helpers of the computer's deployment that its turn also calls.
#pragma once
#include <cstdint>

// Pairs a transport with infantry of its side that needs a lift.
void PairCarrierWithInfantry(int unit, int side);
