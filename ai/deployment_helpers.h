// Helpers of the computer's deployment that its turn also calls.
#pragma once
#include <cstdint>

// Pairs a transport with infantry of its side that needs a lift.
void PairCarrierWithInfantry(int unit, int side);
// Hexes from the unit to the nearest minefield or wire marker that lies
// nearer its goal than the unit does; 999 when none.
int16_t NearestMinefieldAhead(int unit);
