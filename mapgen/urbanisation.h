// The settlements of a generated map: cities, towns and house clusters.
#pragma once
#include <cstdint>

extern int16_t gHousePlacementMode;  // 0 generator, 1 map edit screen, 2 forced

// stand-in: the full passes come with urbanisation
void BuildCity(int16_t urbanisation);
void BuildTown();
void PlaceHouseClusters(int16_t urbanisation);
