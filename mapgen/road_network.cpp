#include "mapgen/road_network.h"

void LayMainRoads(int16_t /*urbanisation*/) {
  // stand-in: no road is laid yet
}
void LaySecondaryRoads(int16_t /*urbanisation*/) {
  // stand-in: no road is laid yet
}
void LayRailwayLine(int16_t /*urbanisation*/) {
  // stand-in: no railway is laid yet
}
