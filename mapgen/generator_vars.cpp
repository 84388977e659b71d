#include "mapgen/generator_vars.h"

int16_t gJungle;
int16_t gGenRough;
uint8_t gArid;
uint8_t gSavannah;

int16_t gGenStreams;
int16_t gGenTrees;
int16_t gGenUrban;

int16_t gPresetUrban;
int16_t gRailwayChance;
uint8_t gUrbanMap;
int16_t gBigCity;

int16_t gLastHouseType = -1;
int16_t gLockedHouseType = -1;
int16_t gHousePlacementMode;
