// The late passes of the map generator that dress a finished relief: river
// banks and steep slopes, dry river beds, and the location's features
// (roadside and field-edge banks, rough and trees, wooded enclosures,
// raised road beds, battle damage); and the extra turns a map's size,
// missions, date and ground add to a battle.
#pragma once
#include <cstdint>

void PaintBog(int x, int y);
// Trees of the season on a hex that is not water or stream.
void PlantTrees(int x, int y);

void DressRiverBanks();
void RoughenSteepSlopes();
void DryRiverBeds();
void AddMapFeatures();

void LineFieldEdges(int style);
void LineRoadsides();
void PlantWoodedEnclosure(int x, int y, int length);
// Updates (x, y) to the hex where the strip stopped.
void LayTreeLineStrip(int& x, int& y, int dir, int length);
void ScatterEnclosures();
void RaiseRoadBeds(bool pavedOnly);
void DamageMapPass(int passes, int firstColumn, int lastColumn);

// Turns to add to the game length of a battle at this location.
int ExtraTurnsForMap(int location);
