// Victory objectives of a generated battle, and two set-up queries the
// computer's purchase shares with them.
#pragma once
#include <cstdint>

// Lays the 21 objectives out for the battle's missions (a meeting layout
// when both sides advance, else scattered or three clusters on the
// defender's side), sets their values and first owners, and clears both
// sides' priority lists. Callers put the objective flags on the map.
void PlaceVictoryObjectives();
// The meeting engagement layout; PlaceVictoryObjectives calls it.
void PlaceMeetingObjectives();
// Single objectives scattered on the defender's side; PlaceVictoryObjectives
// calls it.
void ScatterObjectives();

// The value every objective gains on a map of this height: 0 at 20 rows up
// to 45 at 200, in steps of ten rows; 0 for a height between the steps.
int ObjectiveHeightBonus(int height);

// 1 when the water of the map in play is frozen.
uint8_t IsRiverFrozen();
// Whether the formation type of the order-of-battle file in memory is in
// service at the battle's date; false for a side below 0.
bool FormationTypeAvailable(int16_t type, int16_t side);
