#include "mapgen/urbanisation.h"

int16_t gHousePlacementMode;

void BuildCity(int16_t /*urbanisation*/) {
  // stand-in: no city is built yet
}
void BuildTown() {
  // stand-in: no town is built yet
}
void PlaceHouseClusters(int16_t /*urbanisation*/) {
  // stand-in: no house is placed yet
}
