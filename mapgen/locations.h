// The battle locations: three tables indexed by the location row (region
// name, generator values, climate and water of each terrain template), and
// the presets that the location choice leaves for the next generated map.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kLocationRows = 350;
constexpr int kLastLocationWithData = 250;
constexpr int kLocationNameOverrideSize = 32;  // 31 characters and the zero

#pragma pack(push, 1)
struct BattleLocationRecord {
  uint8_t nationA;      // 0: 99 in every shipped row
  uint8_t nationB;      // 1
  uint8_t month;        // 2: 0 any
  uint8_t year;         // 3: years since 1900, 0 any
  uint8_t waterCode;    // 4: 0 none, 1 river crossing, 2 beach, 3 neither
  uint8_t climateCode;  // 5: 0 desert, 1 jungle, 2 never snows, 3+ snow chance
  uint8_t roadCode;     // 6
  uint8_t terrainMod;   // 7: 0..7
  uint8_t extraTurns;   // 8
  uint8_t riverTrees;   // 9
  uint8_t riverMarsh;   // 10
  uint8_t riverMud;     // 11
  uint8_t riverRough;   // 12: above 100 also dries the water
  uint8_t mud;          // 13
  uint8_t orchards;     // 14
  uint8_t spare15;      // 15
  uint8_t lakes;        // 16
  uint8_t marsh;        // 17
};

struct LocationTerrainRecord {
  int16_t urban;         // 0
  int16_t hills;         // 1
  int16_t trees;         // 2
  int16_t streams;       // 3
  int16_t maxHillLevel;  // 4
  int16_t hillBase;      // 5
  int16_t grass;         // 6
  int16_t rough;         // 7
  int16_t fields;        // 8
  int16_t spare9;        // 9
  int16_t spare10;       // 10
};
#pragma pack(pop)
static_assert(sizeof(BattleLocationRecord) == 18);
static_assert(sizeof(LocationTerrainRecord) == 22);
static_assert(offsetof(LocationTerrainRecord, fields) == 16);

// Writable: the map generator screen sets a row's climate byte to winter.
extern BattleLocationRecord gBattleLocations[kLocationRows];
extern const LocationTerrainRecord gLocationTerrain[kLocationRows];
extern const char* const gLocationNames[kLocationRows];

// A location number comes from saved files and scenario headers: these
// readers give the all-zero row (and no name) for one outside the tables.
bool IsLocationRow(int location);
const BattleLocationRecord& LocationRecord(int location);
const LocationTerrainRecord& LocationTerrain(int location);
const char* LocationName(int location);

// Presets of the location choice, consumed by the next generated map.
extern char gLocationNameOverride[kLocationNameOverrideSize];
extern int16_t gPresetClimate;     // 0 none; 1..3 season; 96..99 ground
extern int16_t gPresetWideRiver;   // 1: wide river
extern int16_t gPresetBeach;       // 1: beach landing
extern int16_t gPresetRiverWidth;  // -1 ask, else a width digit 0..9
extern uint8_t gRiverFrozen;
extern int16_t gRoadsideMode;  // -1 default, 255 none, > 0 forced
extern uint8_t gPlainGrass;
extern uint8_t gUniformGrass;
// gArid, gSavannah, gPresetUrban and gRailwayChance are with the generator
// variables.

// The copies of the presets of the map last generated.
extern uint8_t gLastPlainGrass;
extern uint8_t gLastArid;
extern uint8_t gLastSavannah;
extern uint8_t gLastRiverFrozen;
extern uint8_t gLastUniformGrass;
extern int16_t gLastPresetClimate;
extern int16_t gLastRoadsideMode;
extern int16_t gLastPresetUrban;

// Stores a name override, cut to 31 characters.
void SetLocationNameOverride(const char* name);
