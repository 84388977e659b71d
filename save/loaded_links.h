// The references between the records a game file brings: units, their
// formations, leaders, carriers and passengers, the slot tables they name,
// nations and map positions, and the values that choose a unit's status, a
// formation's kind and a side's mission; the computer's way points, priority hexes and
// formation table; the terrain class and edge tiles of every hex. A file
// passes only when every link either says "none" or names a record inside
// its table, and no chain of carriers or passengers runs in a loop, so the
// rules never follow a link out of a table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

using MapLayer = int16_t[kMapRows];

// (The tile numbers of the layers need no check: any value names "none"
// or a frame of a tile file within the table, and drawing checks the frame.)

// The tables as a load would leave them (each kMaxUnits, kMaxFormations,
// kMaxUnits and kMapObjectCount records long). The map and computer tables
// after them are checked when given; left null they are skipped.
struct LoadedTables {
  const UnitRecord* units;
  const FormationRecord* forms;
  const LeaderRecord* leaders;
  const MapObject* objects;
  const ScenarioHeader* scenario;
  const int16_t (*wayPoints)[kWayPointsPerFormation][2] = nullptr;  // kMaxFormations
  const uint8_t* formationControl = nullptr;                         // kMaxFormations
  const PriorityPoint (*priority)[kPriorityPoints] = nullptr;       // both sides
  const MapLayer* terrainIds = nullptr;
  const EdgeRecord (*edges)[kMapRows] = nullptr;
};

// True when every link is usable; otherwise false with the first bad record
// and what is wrong with it in why. With units null the records (units,
// formations, leaders, map objects, scenario) are skipped.
bool CheckLoadedLinks(const LoadedTables& tables, char* why, size_t size);
