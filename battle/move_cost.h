// Movement: what a unit pays to enter a hex, the hexes it can still reach
// this turn, and the losses of foot soldiers who cross barbed wire.
#pragma once
#include <cstdint>

#include "world/map_data.h"

// Costs of this much or more mean the hex cannot be entered.
constexpr int16_t kImpassable = 19999;

// gTerrainMoveCost rows the rules read.
enum : int {
  MOVE_ROW_CLEAR = 0,
  MOVE_ROW_FIELD = 1,
  MOVE_ROW_TREES = 3,
  MOVE_ROW_STREAM = 4,
  MOVE_ROW_STONE_BUILDING = 5,
  MOVE_ROW_WOODEN_BUILDING = 6,
  MOVE_ROW_ROAD = 7,
  MOVE_ROW_PAVED_ROAD = 8,
  MOVE_ROW_WOOD_BRIDGE = 9,
  MOVE_ROW_STONE_BRIDGE = 10,
  MOVE_ROW_SWAMP = 11,
  MOVE_ROW_ROUGH = 13,
};

// [row][movement kind 0..7]; the aircraft column is never read.
extern const int16_t gTerrainMoveCost[16][8];

// The most movement points left on arriving at each hex, -1 where no path
// arrived; written only by ReachableHexes.
extern int16_t gReachPoints[kMapColumns][kMapRows];
// The deepest step of the last ReachableHexes flood (at most 221).
extern int16_t gMoveSteps;

// Points the unit pays to enter (x, y); kImpassable or more when it cannot.
// committing is 1 when the unit is about to move, 0 while a move is only
// planned (a unit that carries its boat may then plan through deep water).
// Hexes outside the map's playable area cost kImpassable.
int16_t MoveCost(int x, int y, int16_t unit, int committing);
// MoveCost in its two parts: the points the hex's ground, obstacles and the
// unit make, and whether the crowding of the hex adds to them (most costs;
// not the fixed ones such as aircraft and impassable hexes). MoveCost is
// points alone, or Cost(crowding + points) held below kImpassable.
struct MoveCostParts {
  int points;
  bool crowded;
};
MoveCostParts MoveCostWithoutCrowding(int x, int y, int16_t unit, int committing);
// What the units on the hex add to the cost of entering it for a unit of the
// side: their number, much more when the computer plays the side and more
// than three stand there (gHexUnitCount as last rebuilt).
int CrowdingCost(int x, int y, int side);
// The same for a hex holding `count` units.
int CrowdingOfCount(int count, int side);
// Marks (display mark 0) the hexes the unit can still reach this turn and
// fills gReachPoints; with the move-radius preference off only clears the
// marks.
void ReachableHexes(int16_t unit);
// Losses and fright of foot soldiers entering wire; chance is a percentage
// base (12 for a move step, 80 for an air landing).
void WireCrossingCasualties(int16_t chance, int16_t unit);
