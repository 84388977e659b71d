// The references between the records a game file brings: units, their
// formations, leaders, carriers and passengers, the slot tables they name,
// nations and map positions. A file passes only when every link either says
// "none" or names a record inside its table, and no chain of carriers or
// passengers runs in a loop, so the rules never follow a link out of a table.
#pragma once
#include <cstddef>

#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

// The tables as a load would leave them (each kMaxUnits, kMaxFormations,
// kMaxUnits and kMapObjectCount records long).
struct LoadedTables {
  const UnitRecord* units;
  const FormationRecord* forms;
  const LeaderRecord* leaders;
  const MapObject* objects;
  const ScenarioHeader* scenario;
};

// True when every link is usable; otherwise false with the first bad record
// and what is wrong with it in why.
bool CheckLoadedLinks(const LoadedTables& tables, char* why, size_t size);
