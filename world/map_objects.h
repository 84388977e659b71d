// Everything that stands on a hex: units, wrecks, marks and flags, in one
// table of map objects saved raw with every game. Object numbers come in
// fixed ranges; object n below 1000 is the position of unit n.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kMapObjectCount = 32000;

enum : int16_t {
  LOC_UNITS = 0,
  LOC_WRECKS = 1000,        // 1000 + n: wreck mark of unit n
  LOC_OBJECTIVES = 2000,    // 21 objective flags
  LOC_WORKS = 2021,         // built field works
  LOC_DUG_IN = 2221,        // dug-in marks
  LOC_TARGET_MARKS = 3221,  // 3221 + n for unit n
  LOC_UNIT_FLAGS = 4221,    // 4221 + n for unit n
  LOC_MINE_MARKS = 5221,    // minefield marks
  LOC_MAP_OBJECTS = 6221,   // craters, rubble: first free record taken
};

#pragma pack(push, 1)
struct MapObject {
  int16_t x;           // 0: -1 off the map
  int16_t y;           // 2: -1 off the map
  int16_t altitude;    // 4
  int16_t icon;        // 6: unit hull shape, or sprite (file n / 100, frame n % 100); -1 none
  int16_t turretIcon;  // 8: -1 none
  int16_t facing;      // 10: 0..5
  union {
    int16_t turretFacing;  // 12: 0..5
    int16_t strength;      // 12: field works, mines, wire (1000 + strands)
  };
  uint8_t hidden;         // 14: from the side that does not own it
  int16_t side;           // 15
  uint8_t stackPosition;  // 17: place in the hex's stack of units, 0 first
  uint8_t stackCount;     // 18: units in that stack
};
#pragma pack(pop)
static_assert(sizeof(MapObject) == 19);
static_assert(offsetof(MapObject, hidden) == 14);
static_assert(offsetof(MapObject, stackCount) == 18);

extern MapObject gLoc[kMapObjectCount];

// Live units on the hex, their stack bytes renumbered in unit order; 0 for a
// hex off the map.
int RestackHex(int16_t x, int16_t y);
// Moves object n (ignored outside 0..31999) and restacks both hexes; a unit
// still in action takes its flag marker along.
void PlaceObject(int16_t n, int16_t x, int16_t y);
void RemoveObject(int16_t n);
// Every object off the map, stack position 0, stack size 1: the start-up
// state.
void ClearMapObjects();
// The stack size to divide by: a saved file may hold 0, which counts as 1.
int StackCount(const MapObject& object);

// PlaceObject refreshes a helicopter's altitude through this hook; the
// battle rules install SetHelicopterAltitude at start-up. None leaves the
// altitude as it is.
using HelicopterAltitudeFn = void (*)(int16_t unit, uint8_t takeOff);
extern HelicopterAltitudeFn gHelicopterAltitude;
