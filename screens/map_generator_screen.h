// The MAP GENERATOR screen: the generator settings of the current battle
// location beside the map view, each typed anew on its button, and random
// maps made from them as often as wished. Opened from the map edit screen
// and the deployment screen's map view; returns to its caller on Quit.
#pragma once
#include <cstdint>

void MapGeneratorScreen();

// Chooses the infantry figure sets again after the season changed (the
// figure sets belong to the battle flow, which installs it). None by
// default.
extern void (*gAssignFigureSetsHook)();

// The ids of the setting buttons, for the screen's callers and tests.
enum : int16_t {
  kGenZoomIn = 2,
  kGenZoomOut = 3,
  kGenHelp = 4,
  kGenQuit = 5,
  kGenSave = 6,
  kGenGenerate = 7,
  kGenUrbanisation = 8,
  kGenRoadCode = 9,
  kGenHillDensity = 10,
  kGenStreams = 11,
  kGenMaxHillHeight = 12,
  kGenHillBase = 13,
  kGenTrees = 14,
  kGenOrchards = 15,
  kGenGrass = 16,
  kGenRough = 17,
  kGenFields = 18,
  kGenMud = 19,
  kGenRiverTrees = 20,
  kGenRiverMarsh = 21,
  kGenRiverMud = 22,
  kGenRiverRough = 23,
  kGenTerrainMod = 24,
  kGenLakes = 25,
  kGenMarsh = 26,
  kGenArid = 27,
  kGenSavannah = 28,
  kGenSeason = 29,
};
