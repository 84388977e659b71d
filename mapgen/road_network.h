// The map generator's road network: main roads, secondary roads, railway.
#pragma once
#include <cstdint>

// stand-in: the full passes come with the road network
void LayMainRoads(int16_t urbanisation);
void LaySecondaryRoads(int16_t urbanisation);
void LayRailwayLine(int16_t urbanisation);
