/*
 * Storage for the generator variables. All of them start at zero except the last and locked house
 * types, which start at -1, meaning none.
 */
#include "mapgen/generator_vars.h"

int16_t gJungle;
int16_t gGenRough;
uint8_t gArid;
uint8_t gSavannah;

int16_t gGenStreams;
int16_t gGenTrees;
int16_t gGenUrban;
int16_t gGenHills;
int16_t gGenFields;
int16_t gGenRiverTrees;
int16_t gGenRiverMarsh;
int16_t gGenRiverMud;
int16_t gGenRiverRough;
int16_t gGenMud;
int16_t gGenOrchards;
int16_t gGenLakes;
int16_t gGenMarsh;
int16_t gRoadCode;
int16_t gTerrainMod;

int16_t gPresetUrban;
int16_t gRailwayChance;
uint8_t gUrbanMap;
int16_t gBigCity;

int16_t gLastHouseType = -1;
int16_t gLockedHouseType = -1;
int16_t gHousePlacementMode;
