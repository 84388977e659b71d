// The generator's road network: main (paved) roads, secondary roads and at
// most one railway, their ends chosen by the urbanisation level and steered
// by the sector grid away from blocks other roads have crossed. Roads of
// even number run west to east, of odd number north to south.
#pragma once
#include <cstdint>

void LayMainRoads(int16_t urbanisation);
void LaySecondaryRoads(int16_t urbanisation);
void LayRailwayLine(int16_t urbanisation);
