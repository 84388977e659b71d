// Helpers of the computer's deployment that its turn also calls.
#pragma once
#include <cstdint>

// Pairs a transport with the nearest infantry or team of its side that fits
// it (its own formation first) and, before the first turn or when they
// stand together, loads the partner and the following units of its
// formation that fit. The side used is that of the carrier's map object;
// anything but a transport class is left alone.
void PairCarrierWithInfantry(int unit, int side);
