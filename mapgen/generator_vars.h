// The generator variables and location switches that the map passes read.
// The generator sets them for each map it makes; the map edit screen and
// the map generator screen set them by hand.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "world/hexgeom.h"
#include "world/scenario.h"

extern int16_t gJungle;    // 1 when the battle's ground type is jungle
extern int16_t gGenRough;  // rough level of the hills
extern uint8_t gArid;      // the location's ground is arid
extern uint8_t gSavannah;  // the location's grass is savannah

extern int16_t gGenStreams;  // streams and marsh level
extern int16_t gGenTrees;    // tree level
extern int16_t gGenUrban;    // urbanisation: 4 villages, 5 town, 6 and more city
extern int16_t gGenHills;    // hill number
extern int16_t gGenFields;   // fields level
// Trees, marsh, mud and rough along rivers, as chances; a river rough above
// 100 also dries the map's water.
extern int16_t gGenRiverTrees;
extern int16_t gGenRiverMarsh;
extern int16_t gGenRiverMud;
extern int16_t gGenRiverRough;
extern int16_t gGenMud;
extern int16_t gGenOrchards;
extern int16_t gGenLakes;
extern int16_t gGenMarsh;
extern int16_t gRoadCode;    // roadside dressing of the location
extern int16_t gTerrainMod;  // 0..7: field edges, road beds, battle damage

extern int16_t gPresetUrban;    // the location's urbanisation minimum, 0 none
extern int16_t gRailwayChance;  // percent chance of a railway across the map
extern uint8_t gUrbanMap;       // 1 on a map of a town or city
extern int16_t gBigCity;        // the next city grid may be built of big blocks

// House placement: the last piece or frame drawn, the one the map edit
// screen locks (-1 none), and who places (0 the generator, 1 the map edit
// screen, 2 the map edit screen forcing placement on a bad site).
extern int16_t gLastHouseType;
extern int16_t gLockedHouseType;
extern int16_t gHousePlacementMode;

// True when value is one of the listed classes, pieces or nations.
inline bool OneOf(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}

// The battle's season and month as the map passes test them.
inline int BattleMonth() { return gScenario.month; }
inline bool SummerBattle() { return gScenario.season == 1; }
inline bool WinterBattle() { return gScenario.season == 2; }
inline bool DesertBattle() { return !SummerBattle() && !WinterBattle(); }

// Hex distance and a one-hex step for the passes that keep coordinates in
// plain ints.
inline int16_t MapDistance(int x0, int y0, int x1, int y1) {
  return HexDistance(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                     static_cast<int16_t>(y1));
}
inline void MapStep(int dir, int& x, int& y) {
  int16_t nx, ny;
  StepHex(dir, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
  x = nx;
  y = ny;
}
