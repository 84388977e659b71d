// The random map generator: one call makes the whole battle map from eight
// settings, the generator variables, the location presets and the scenario
// header, running the passes in a fixed order with one random generator, so
// the same seed and inputs give the same map.
#pragma once
#include <cstdint>

void GenerateRandomMap(int16_t streams, int16_t hills, int16_t urban, int16_t trees,
                       int16_t maxHillLevel, int16_t hillBase, int16_t grass, int16_t rough);
// A new map from the generator values of the battle location (its roads,
// rivers, fields and terrain mix).
void GenerateLocationMap(int location);
// The map of the scenario's battle location; centreView puts the cursor
// hex in the middle of the view afterwards.
void RegenerateLocationMap(uint8_t centreView);
// Objectives, priority lists and the sector plan of a new map.
void ResetObjectivesAndPlan();

// The river-width prompt's text, printed at text position 10, 66.
extern const char* const kRiverWidthPrompt;

// Lays the victory objectives of a generated map; the computer opponent
// installs PlaceVictoryObjectives at start-up. None leaves them as they are.
using PlaceObjectivesFn = void (*)();
extern PlaceObjectivesFn gPlaceVictoryObjectives;
