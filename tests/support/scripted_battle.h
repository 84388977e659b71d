// A scripted two-sided battle that runs headless: a generated map, two
// forces from the sample order-of-battle files, scripted moves, direct fire
// and off-map artillery missions every turn, and the end-of-phase pass for
// both sides. It drives whatever battle rules the library has; nothing in it
// draws a random number of its own, so the same seed gives the same battle.
//
// Header-only on the game core alone, so that the tests (on the battle
// harness) and the benchmarks (on bare tables) share one script. The caller
// clears the tables and the battle state (battle_state.h), sets the map size
// and the current folder (which must
// hold "game data" with the order-of-battle files), and seeds the generator.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

#include "battle/bombardment.h"
#include "battle/computer_side.h"
#include "battle/end_of_phase.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "battle/smoke.h"
#include "world/unit_refs.h"
#include "world/map_objects.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "world/units.h"
#include "formats/oob.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "world/random.h"
#include "world/map_data.h"

namespace scriptedbattle {

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr int kTurns = 10;
constexpr uint8_t kNation[2] = {12, 11};
constexpr uint8_t kYear = 70;

// Called after every action with a short name of the action.
using ActionCheck = std::function<void(const char* action)>;

// A generated summer farmland map of the size from the seed (no river
// prompt, no wide river, beach or railway), in the battle's year.
inline void GenerateFarmlandMap(int width, int height, uint32_t seed, uint8_t year = kYear) {
  gMaxX = width;
  gMaxY = height;
  gEditorMode = 0;
  gCampNum = 0;
  gRandomRiver = 0;
  gWideRiver = gBeach = 0;
  gPresetRiverWidth = 5;  // no prompt
  gPresetWideRiver = 0;
  gPresetBeach = 0;
  gScenario.locationId = 0;
  gScenario.season = 1;
  gScenario.groundType = 2;
  gScenario.month = 6;
  gScenario.year = year;
  gRailwayChance = 0;
  RandomSeed(seed);
  RegenerateLocationMap(0);
}

// Woods, a stone village, a stream and fields, from the coordinates alone.
inline void LayFixtureTerrain() {
  for (int x = 1; x < gMaxX - 1; ++x) {
    for (int y = 1; y < gMaxY - 1; ++y) {
      HexRecord& h = gBlock[x][y];
      const int pattern = (x * 7 + y * 13) % 17;
      if (x >= 17 && x <= 20 && y >= 12 && y <= 16)
        h.flags |= HEX_STONE_BUILDING;
      else if (x == 24)
        h.flags |= HEX_STREAM;
      else if (pattern == 3 || pattern == 4)
        h.flags |= HEX_TREES;
      else if (pattern == 9)
        h.flags |= HEX_FIELD;
    }
  }
}

// The first entry of the nation's file of the class that serves in the year.
inline int FindEntry(int nation, uint8_t unitClass) {
  const uint8_t* oob = LoadOobFile(nation);
  if (!oob) return -1;
  for (int e = 1; e < kOobUnitEntryCount; ++e) {
    const uint8_t cls = oob[kOobUnitClass + static_cast<size_t>(e) * OobColumnWidth(kOobUnitClass)];
    const uint8_t first =
        oob[kOobUnitFirstYear + static_cast<size_t>(e) * OobColumnWidth(kOobUnitFirstYear)];
    const uint8_t last =
        oob[kOobUnitLastYear + static_cast<size_t>(e) * OobColumnWidth(kOobUnitLastYear)];
    if (cls == unitClass && first <= kYear && last >= kYear) return e;
  }
  return -1;
}

inline int16_t CreateFromOob(int side, uint8_t unitClass, int16_t formation, int x, int y) {
  const int entry = FindEntry(kNation[side], unitClass);
  if (entry < 0) return -1;
  const int16_t u = AllocUnitSlot(side);
  if (u < 0) return -1;
  UnitRecord& r = gUnit[u];
  r.inUse = 1;
  r.nation = kNation[side];
  r.oobEntry = static_cast<uint16_t>(entry);
  r.formation = static_cast<uint16_t>(formation);
  r.member = 1;
  r.spotter = -1;
  r.carrierPartner = -1;
  r.lastMoveDir = 9;
  InitUnitFromType(u, 1, 1);
  r.experience = 70;
  r.morale = 70;
  r.status = STATUS_READY;
  r.leader = u;
  gLeader[u].unit = u;
  gLeader[u].inUse = 1;
  gLeader[u].artilleryCommand = 60;
  gLeader[u].infantryCommand = 60;
  gLeader[u].armourCommand = 60;
  MapObject& o = gLoc[u];
  o.side = static_cast<int16_t>(side);
  o.turretIcon = -1;
  o.facing = side == 0 ? 0 : 3;
  if (x >= 0) {
    PlaceObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
  } else {
    r.offMap = 1;
    r.offMapClass = 1;
  }
  RecountUnits(-1);
  return u;
}

// Side 0 attacks from the west, side 1 defends the village in the east.
// False when the order-of-battle files are not there.
inline bool BuildForces() {
  gScenario.nation[0] = kNation[0];
  gScenario.nation[1] = kNation[1];
  gScenario.year = kYear;
  gScenario.mission[0] = 0;
  gScenario.mission[1] = 3;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gScenario.visibility = 30;
  // Each unit is the first type of its class that serves in the year:
  // rifle squads (1), the HQ (55), battle tanks (59), a tracked APC (25),
  // mortars (5), the observer (63), off-map guns (10), AT teams (2) and a
  // truck (27).
  struct Place {
    uint8_t cls;
    int x, y;
  };
  const Place kForces[2][16] = {
      {{1, 8, 10},
       {1, 8, 13},
       {1, 8, 16},
       {1, 9, 19},
       {55, 6, 14},
       {59, 5, 9},
       {59, 5, 12},
       {59, 5, 17},
       {59, 6, 20},
       {25, 4, 14},
       {5, 3, 11},
       {5, 3, 18},
       {63, 9, 14},
       {10, -1, -1},
       {2, 7, 22},
       {27, 2, 15}},
      {{1, 18, 12},
       {1, 19, 14},
       {1, 18, 16},
       {1, 22, 10},
       {55, 21, 13},
       {59, 23, 12},
       {59, 23, 17},
       {59, 25, 14},
       {2, 17, 14},
       {2, 20, 18},
       {5, 28, 12},
       {5, 28, 17},
       {63, 19, 13},
       {10, -1, -1},
       {25, 26, 20},
       {27, 30, 15}},
  };
  for (int side = 0; side < 2; ++side) {
    const int16_t f = AllocFormationSlot(side);
    if (f < 0) return false;
    gForm[f].inUse = 1;
    int16_t first = -1;
    for (const Place& p : kForces[side]) {
      const int16_t u = CreateFromOob(side, p.cls, f, p.x, p.y);
      if (u >= 0 && first < 0) first = u;
    }
    if (first < 0) return false;
    gForm[f].hqUnit = first;
    gForm[f].commander = first;
    gForm[f].superiorHq = first;
  }
  return true;
}

inline int16_t FirstOfClass(int side, uint8_t unitClass) {
  for (int16_t u = 0; u < gUnitCount; ++u)
    if (gUnit[u].inUse && gUnit[u].side == side && gUnit[u].unitClass == unitClass &&
        gUnit[u].status < STATUS_ABANDONED)
      return u;
  return -1;
}

inline bool OnTheMap(int16_t u) { return !gUnit[u].offMap && gLoc[u].x >= 0 && gLoc[u].y >= 0; }

// The middle of the other side's units on the map.
inline void EnemyCentre(int side, int* x, int* y) {
  int sx = 0, sy = 0, n = 0;
  for (int16_t u = 0; u < gUnitCount; ++u) {
    if (!gUnit[u].inUse || gUnit[u].side == side || !OnTheMap(u) ||
        gUnit[u].status >= STATUS_ABANDONED)
      continue;
    sx += gLoc[u].x;
    sy += gLoc[u].y;
    ++n;
  }
  *x = n ? sx / n : gMaxX / 2;
  *y = n ? sy / n : gMaxY / 2;
}

// The side's observer plans missions for its mortars and its off-map
// battery on the enemy's centre.
inline void PlanMissions(int side, const ActionCheck& check) {
  const int16_t fo = FirstOfClass(side, 63);
  int tx = 0, ty = 0;
  EnemyCentre(side, &tx, &ty);
  for (int16_t u = 0; u < gUnitCount; ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.status > STATUS_PINNED) continue;
    if (r.unitClass != 5 && r.unitClass != 10) continue;
    const int16_t spotter = fo >= 0 ? fo : u;
    gUnit[spotter].targetX = static_cast<uint8_t>(tx);
    gUnit[spotter].targetY = static_cast<uint8_t>(ty);
    r.order = ORDER_BOMBARD;
    r.targetX = static_cast<uint8_t>(tx);
    r.targetY = static_cast<uint8_t>(ty);
    r.spotter = spotter;
    r.targetFireCount = 0;
    r.missionCountdown = static_cast<uint8_t>(FireMissionDelay(u, spotter, 0));
    check("plan a mission");
  }
}

inline void PlaySide(int side, int turn, const ActionCheck& check) {
  gCurrentSide = static_cast<int16_t>(side);
  if (turn % 3 == 1) PlanMissions(side, check);
  int goalX = 0, goalY = 0;
  EnemyCentre(side, &goalX, &goalY);
  for (int16_t u = 0; u < gUnitCount; ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || !OnTheMap(u) || r.status > STATUS_PINNED) continue;
    // The attacker closes in on odd turns; the defender holds.
    if (side == 0 && turn % 2 == 1 && r.speed > 0 && r.order != ORDER_BOMBARD) {
      for (int step = 0; step < 2 && MoveUnitStep(goalX, goalY, u, 1, 1, 1, 0); ++step) {
      }
      check("move");
    }
    if (!r.inUse || r.status > STATUS_PINNED || r.order == ORDER_BOMBARD) continue;
    int16_t enemy = -1;
    if (NearestVisibleEnemy(u, &enemy) > 25 || enemy < 0) continue;
    r.order = enemy;
    FireAtTarget(u, -1);
    if (gFiredThisAction) UpdateSpotting(u, SPOT_FIRED, 0);
    if (gUnit[u].order == enemy) gUnit[u].order = ORDER_NONE;
    check("fire");
  }
  EndOfPhase(side);
  check("end of phase");
}

// Before the first turn: both sides dig in and look around.
inline void Deploy(const ActionCheck& check) {
  gScenario.turn = 0;
  DigInAtStart(0);
  DigInAtStart(1);
  for (int16_t u = 0; u < gUnitCount; ++u)
    if (gUnit[u].inUse && OnTheMap(u)) UpdateSpotting(u, SPOT_REFRESH, 1);
  check("deploy");
}

inline void PlayTurn(int turn, const ActionCheck& check) {
  gScenario.turn = static_cast<uint8_t>(turn);
  PlaySide(0, turn, check);
  PlaySide(1, turn, check);
}

// FNV-1a over the unit table and where each unit stands; the pictures of
// the map objects are left out (they follow the loaded picture tables).
inline uint64_t UnitDigest() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  mix(&gUnitCount, sizeof gUnitCount);
  for (int u = 0; u < gUnitCount && u < kMaxUnits; ++u) {
    mix(&gUnit[u], sizeof(UnitRecord));
    const int16_t place[3] = {gLoc[u].x, gLoc[u].y, gLoc[u].hidden};
    mix(place, sizeof place);
  }
  return h;
}

}  // namespace scriptedbattle
