// Forces shared by the battle benchmarks: a weapon table of mixed classes,
// units armed from it, and a plain mixed force; random values come from the
// caller's generator so each benchmark keeps its own fixed world.
#pragma once
#include <cstdint>
#include <cstring>
#include <random>

#include <benchmark/benchmark.h>

#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"

namespace benchforces {

// A quiet world with no forces: every preference at its default with the
// animation and the live display off; a cleared scenario on turn 5, season 1,
// ground type 2; no units and no weapon slots; every map object off the map.
inline void QuietEmptyWorld() {
  for (const PrefKey& k : kPrefKeys) gPref[k.index] = k.defaultValue;
  gPref[PREF_ANIMATION] = 0;
  gLiveDisplay = 0;
  std::memset(&gScenario, 0, sizeof gScenario);
  gScenario.turn = 5;
  gScenario.season = 1;
  gScenario.groundType = 2;
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
  ClearMapObjects();
}

// A map with no wire, teeth or mines, and one tracked tank (class 12, speed
// 60) at x, y as the only unit: the mover of the movement benchmarks.
inline void LoneTankOnClearMap(int tank, int16_t x, int16_t y) {
  std::memset(gWire, 0, sizeof gWire);
  std::memset(gDragon, 0, sizeof gDragon);
  std::memset(gMine, 0, sizeof gMine);
  std::memset(gMineDetect, 0, sizeof gMineDetect);
  std::memset(gUnit, 0, sizeof gUnit);
  ClearMapObjects();
  UnitRecord& t = gUnit[tank];
  t.inUse = 1;
  t.unitClass = 12;
  t.moveClass = 3;
  t.motorised = 1;
  t.speed = 60;
  t.loadCost = 30;
  t.passenger = -1;
  t.carriedBy = -1;
  gUnitCount = 1;
  gLoc[tank].x = x;
  gLoc[tank].y = y;
}

// Sixteen weapon slots of mixed classes; accuracy is drawn from
// accuracyBase .. accuracyBase + accuracySpan - 1.
inline void RandomWeaponSlots(std::mt19937& rng, int accuracyBase, int accuracySpan) {
  const uint8_t classes[] = {1, 2, 3, 4, 5, 6, 7, 13, 19, 1, 6, 6, 5, 2, 3, 7};
  for (int w = 0; w < 16; ++w) {
    WeaponSlot& s = gWeaponSlots[w];
    std::memset(&s, 0, sizeof s);
    s.inUse = 1;
    s.weaponClass = classes[w];
    s.warhead = static_cast<uint8_t>(1 + rng() % 6);
    s.accuracy = static_cast<uint8_t>(accuracyBase + rng() % accuracySpan);
    s.range = static_cast<uint8_t>(8 + rng() % 40);
    s.range2 = s.weaponClass == 13 ? 2 : 0;
    for (int k = 0; k < 4; ++k) s.penetration[k] = static_cast<uint8_t>(rng() % 60);
    s.kill[AMMO_HE] = static_cast<uint8_t>(1 + rng() % 20);
  }
}

// Tracked and wheeled classes and the helicopter are motorised; the
// helicopter flies, the other vehicles drive, the rest walk.
inline void SetMovementByClass(UnitRecord& r) {
  const uint8_t c = r.unitClass;
  r.motorised = c == 12 || c == 13 || c == 24 || c == 26 || c == 53;
  r.moveClass = c == 53 ? 7 : r.motorised ? 3 : 0;
}

// Three random weapons with rounds in the first places, and armour on the
// vehicles.
inline void RandomLoadout(UnitRecord& r, std::mt19937& rng) {
  for (int s = 0; s < 4; ++s) {
    r.weaponSlot[s] = s < 3 ? static_cast<int16_t>(rng() % 16) : -1;
    r.weaponActive[s] = 1;
    r.ammo[s][AMMO_HE] = static_cast<uint8_t>(rng() % 20);
    r.ammo[s][AMMO_AP] = static_cast<uint8_t>(rng() % 10);
  }
  for (int loc = 0; loc < 9; ++loc) {
    r.armour[loc][AMMO_HE] = r.motorised ? 10 : 0;
    r.armour[loc][AMMO_AP] = r.motorised ? static_cast<uint8_t>(rng() % 40) : 0;
  }
}

// Unit i of a mixed force: sides alternate, every third a tank, the rest
// rifle squads, with ordinary men, morale and experience, nothing carried
// and no order.
inline void MixedForceUnit(int i) {
  UnitRecord& u = gUnit[i];
  u.inUse = 1;
  u.side = static_cast<uint8_t>(i % 2);
  u.unitClass = static_cast<uint8_t>(i % 3 == 0 ? 12 : 1);
  u.moveClass = gClassMoveKind[u.unitClass];
  u.motorised = u.moveClass != 0;
  u.men = u.motorised ? 3 : 8;
  u.morale = 70;
  u.experience = 60;
  u.size = 3;
  u.passenger = -1;
  u.carriedBy = -1;
  u.order = ORDER_NONE;
}

// Unit i of a side's force built in formations of ten: a new formation of
// the side every tenth unit (kept in *formation, its first unit the HQ),
// then a unit record in use of the class with nothing carried, no order,
// leader, spotter, type slot, crew link or partner, no weapons, 6 men,
// morale 70, and its map object on the side, facing the enemy (side 0
// east, side 1 west), not yet placed. -1 when the tables are full.
inline int16_t FormationOfTenUnit(int side, int i, uint8_t unitClass, int16_t* formation) {
  if (i % 10 == 0) {
    *formation = AllocFormationSlot(side);
    if (*formation < 0) return -1;
    gForm[*formation].inUse = 1;
    gForm[*formation].side = static_cast<int16_t>(side);
    gForm[*formation].hqUnit = -1;
  }
  const int16_t u = AllocUnitSlot(side);
  if (u < 0) return -1;
  UnitRecord& r = gUnit[u];
  r.inUse = 1;
  r.side = static_cast<uint8_t>(side);
  r.unitClass = unitClass;
  r.formation = static_cast<uint16_t>(*formation);
  r.member = static_cast<uint8_t>(i % 10);
  r.men = 6;
  r.morale = 70;
  r.leader = -1;
  r.spotter = -1;
  r.order = ORDER_NONE;
  r.typeSlot = -1;
  r.crewVehicle = -1;
  r.carrierPartner = -1;
  r.passenger = -1;
  r.carriedBy = -1;
  for (int k = 0; k < 4; ++k) r.weaponSlot[k] = -1;
  r.lastMoveDir = 9;
  if (gForm[*formation].hqUnit < 0) gForm[*formation].hqUnit = u;
  gLoc[u].side = static_cast<int16_t>(side);
  gLoc[u].turretIcon = -1;
  gLoc[u].facing = static_cast<int16_t>(side == 0 ? 0 : 3);
  return u;
}

// The reference a benchmark's ratio is measured against in the same run:
// the hex distance from each firer to its target, over a list of 4096
// records with .firer and .target.
template <typename FirerTargetList>
void HexDistanceReference(benchmark::State& state, const FirerTargetList& list) {
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = list[i++ & 4095];
    const MapObject& a = gLoc[p.firer];
    const MapObject& b = gLoc[p.target];
    benchmark::DoNotOptimize(HexDistance(a.x, a.y, b.x, b.y));
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace benchforces
