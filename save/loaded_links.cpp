/*
 * Checks the tables of a loaded game before they are used, so every stored index, side, rank and
 * map position is in range. CheckLoadedLinks checks in this order: the records, the way points,
 * the computer-control flags, the priority hexes, then the map hexes. A table given as null is
 * skipped, but when units are present the scenario, formations, leaders and map objects are read
 * too. Each check stops at the first fault, writes a message into why through Bad, and returns
 * false.
 */
#include "save/loaded_links.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "world/map_data.h"
#include "world/terrain_classes.h"

namespace {

constexpr int kLastRank = 10;
constexpr int kLastFormationKind = 3;  // battle group headquarters
constexpr int kLastMission = 3;        // Defend
// Stored -1 reads as 65535 once the unsigned word widens to int.
constexpr int kNoFormation = 0xFFFF;  // -1 in the record's unsigned word

// Formats the message only when there is a buffer with room, and always returns false so callers
// can write return Bad(...).
bool Bad(char* why, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool Bad(char* why, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (why && size > 0) std::vsnprintf(why, size, format, args);
  va_end(args);
  return false;
}

// -1 is "none"; anything else must be a record of the table.
bool LinkOk(int value, int count) { return value >= -1 && value < count; }
bool IsHexOrder(int order) { return order >= ORDER_BOMBARD && order <= ORDER_CLUSTER_MISSION; }
// An order is either a unit link (or -1) or one of the hex orders from ORDER_BOMBARD to
// ORDER_CLUSTER_MISSION.
bool OrderOk(int order) { return LinkOk(order, kMaxUnits) || IsHexOrder(order); }

// Follows a chain of unit links from a unit: every step must be a unit or
// the end, and the chain must end within the table. Returns the bad link, or
// kMaxUnits for a loop, or -1 when the chain is sound.
template <typename Next>
int BrokenChain(const UnitRecord* units, int start, Next next) {
  // The walk begins one link past start, whose own link CheckUnit has already checked. A chain
  // through distinct units cannot take more than kMaxUnits steps, so reaching that count means a
  // loop. For example, unit 4 carried by 9 and 9 carried by 4 cycles until steps hits kMaxUnits.
  int at = next(units[start]);
  for (int steps = 0; at != -1; ++steps) {
    if (!LinkOk(at, kMaxUnits)) return at;
    if (steps >= kMaxUnits) return kMaxUnits;
    at = next(units[at]);
  }
  return -1;
}

bool CheckUnit(const LoadedTables& t, int n, char* why, size_t size) {
  const UnitRecord& u = t.units[n];
  const int side = u.side;
  if (side > 1) return Bad(why, size, "unit %d: side %d is neither side", n, side);
  // The status decides which rules a unit takes part in at all.
  const int status = u.status;
  if (status > STATUS_BURNING)
    return Bad(why, size, "unit %d: status %d lies outside 0..%d", n, status, STATUS_BURNING);
  const int formation = u.formation;  // unsigned in the record: "none" reads 65535
  if (formation >= kMaxFormations && formation != kNoFormation)
    return Bad(why, size, "unit %d: formation %d is no formation", n, formation);
  // Each link must be -1 or a unit index.
  const struct {
    const char* name;
    int value;
  } links[] = {{"leader", u.leader},         {"passenger", u.passenger},
               {"carrier", u.carriedBy},     {"crew link", u.crewVehicle},
               {"partner", u.carrierPartner}, {"spotter", u.spotter}};
  for (const auto& link : links)
    if (!LinkOk(link.value, kMaxUnits))
      return Bad(why, size, "unit %d: %s %d is no unit", n, link.name, link.value);
  const int order = u.order;
  if (!OrderOk(order)) return Bad(why, size, "unit %d: order %d is neither a unit nor an order", n, order);
  // Only a hex order's target is read as a map hex.
  if (IsHexOrder(order) && (u.targetX >= kMapColumns || u.targetY >= kMapRows))
    return Bad(why, size, "unit %d: target hex %d,%d lies outside the map", n, u.targetX, u.targetY);
  const int typeSlot = u.typeSlot;
  if (!LinkOk(typeSlot, kTypeSlotCount))
    return Bad(why, size, "unit %d: unit type slot %d is no slot", n, typeSlot);
  if (!IsNation(u.nation) || u.oobEntry >= kOobUnitEntryCount)
    return Bad(why, size, "unit %d: order-of-battle entry %d of nation %d does not exist", n,
               u.oobEntry, u.nation);
  for (int w = 0; w < 4; ++w) {
    const int slot = u.weaponSlot[w];
    if (!LinkOk(slot, kWeaponSlotCount))
      return Bad(why, size, "unit %d: weapon %d's slot %d is no slot", n, w + 1, slot);
    if (!IsNation(u.weaponNation[w]) || u.weaponEntry[w] >= kOobWeaponEntryCount)
      return Bad(why, size, "unit %d: weapon %d's entry %d of nation %d does not exist", n, w + 1,
                 u.weaponEntry[w], u.weaponNation[w]);
  }
  // The carrier chain runs upward and the passenger chain downward. Both run after the direct
  // links pass, so each chain's first step is known to be in range.
  const int loopCarrier =
      BrokenChain(t.units, n, [](const UnitRecord& r) { return static_cast<int>(r.carriedBy); });
  if (loopCarrier == kMaxUnits) return Bad(why, size, "unit %d: its carriers run in a loop", n);
  if (loopCarrier != -1)
    return Bad(why, size, "unit %d: a carrier further up names unit %d", n, loopCarrier);
  const int loopPassenger =
      BrokenChain(t.units, n, [](const UnitRecord& r) { return static_cast<int>(r.passenger); });
  if (loopPassenger == kMaxUnits) return Bad(why, size, "unit %d: its passengers run in a loop", n);
  if (loopPassenger != -1)
    return Bad(why, size, "unit %d: a passenger further down names unit %d", n, loopPassenger);
  // A unit's map position sits in the objects table at LOC_UNITS + n. Either coordinate may be -1,
  // meaning off the map.
  const MapObject& place = t.objects[LOC_UNITS + n];
  const int x = place.x, y = place.y;
  if (x < -1 || x >= kMapColumns || y < -1 || y >= kMapRows)
    return Bad(why, size, "unit %d: map position %d,%d lies outside the map", n, x, y);
  return true;
}

bool CheckFormation(const FormationRecord& f, int n, char* why, size_t size) {
  const int side = f.side, number = f.number;
  if (side < 0 || side > 1) return Bad(why, size, "formation %d: side %d is neither side", n, side);
  if (number < 0 || number >= kMaxFormations)
    return Bad(why, size, "formation %d: number %d lies outside 0..%d", n, number,
               kMaxFormations - 1);
  const int kind = f.kind;
  if (kind > kLastFormationKind)
    return Bad(why, size, "formation %d: kind %d lies outside 0..%d", n, kind, kLastFormationKind);
  const struct {
    const char* name;
    int value;
  } links[] = {{"superior headquarters", f.superiorHq},
               {"commander", f.commander},
               {"headquarters unit", f.hqUnit}};
  for (const auto& link : links)
    if (!LinkOk(link.value, kMaxUnits))
      return Bad(why, size, "formation %d: %s %d is no unit", n, link.name, link.value);
  return true;
}

bool CheckLeader(const LeaderRecord& l, int n, char* why, size_t size) {
  const int unit = l.unit;
  if (!LinkOk(unit, kMaxUnits)) return Bad(why, size, "leader %d: unit %d is no unit", n, unit);
  if (!IsNation(l.nation)) return Bad(why, size, "leader %d: nation %d is no nation", n, l.nation);
  if (l.rank > kLastRank)
    return Bad(why, size, "leader %d: rank %d lies outside 0..%d", n, l.rank, kLastRank);
  return true;
}

// CheckRecords is defined in the later unnamed-namespace block; this declaration lets
// CheckLoadedLinks call it.
bool CheckRecords(const LoadedTables& t, char* why, size_t size);

// A way point is empty (-1) or a hex of the map tables.
bool CheckWayPoints(const int16_t (*way)[kWayPointsPerFormation][2], char* why, size_t size) {
  for (int f = 0; f < kMaxFormations; ++f)
    for (int k = 0; k < kWayPointsPerFormation; ++k) {
      const int x = way[f][k][0], y = way[f][k][1];
      if (x < -1 || x >= kMapColumns || y < -1 || y >= kMapRows)
        return Bad(why, size, "formation %d: way point %d at %d,%d lies outside the map", f, k, x, y);
    }
  return true;
}

// Only points marked used are checked; unused ones may hold anything.
bool CheckPriorityHexes(const PriorityPoint (*points)[kPriorityPoints], char* why, size_t size) {
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < kPriorityPoints; ++k) {
      const PriorityPoint& p = points[side][k];
      const int x = p.x, y = p.y;
      if (p.used && !InMapStorage(x, y))
        return Bad(why, size, "side %d: priority hex %d at %d,%d lies outside the map", side, k, x, y);
    }
  return true;
}

// Each hex's terrain class and edge-tile count is checked, each only when its table is present.
bool CheckHexes(const LoadedTables& t, char* why, size_t size) {
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) {
      if (t.terrainIds) {
        const int id = t.terrainIds[x][y];
        if (!IsTerrainClass(id)) return Bad(why, size, "hex %d,%d: terrain class %d is no class", x, y, id);
      }
      if (t.edges) {
        const EdgeRecord& e = t.edges[x][y];
        if (e.count > kEdgeTilesPerHex)
          return Bad(why, size, "hex %d,%d: %d edge tiles where %d fit", x, y, e.count, kEdgeTilesPerHex);
      }
    }
  return true;
}

}  // namespace

bool CheckLoadedLinks(const LoadedTables& t, char* why, size_t size) {
  if (t.units && !CheckRecords(t, why, size)) return false;
  if (t.wayPoints && !CheckWayPoints(t.wayPoints, why, size)) return false;
  // Each formation's computer-control flag must be 0 or 1.
  if (t.formationControl)
    for (int f = 0; f < kMaxFormations; ++f)
      if (t.formationControl[f] > 1)
        return Bad(why, size, "formation %d: computer control %d is neither 0 nor 1", f, t.formationControl[f]);
  if (t.priority && !CheckPriorityHexes(t.priority, why, size)) return false;
  // The hexes are checked even when every other table is absent.
  return CheckHexes(t, why, size);
}

namespace {

// Checks both sides' nation and mission first, then every unit, formation and leader in use. The
// leader table is indexed by unit number, so it runs to kMaxUnits.
bool CheckRecords(const LoadedTables& t, char* why, size_t size) {
  for (int side = 0; side < 2; ++side) {
    if (!IsNation(t.scenario->nation[side]))
      return Bad(why, size, "scenario: nation %d of side %d is no nation", t.scenario->nation[side],
                 side);
    if (t.scenario->mission[side] > kLastMission)
      return Bad(why, size, "scenario: mission %d of side %d lies outside 0..%d",
                 t.scenario->mission[side], side, kLastMission);
  }
  for (int n = 0; n < kMaxUnits; ++n)
    if (t.units[n].inUse && !CheckUnit(t, n, why, size)) return false;
  for (int n = 0; n < kMaxFormations; ++n)
    if (t.forms[n].inUse && !CheckFormation(t.forms[n], n, why, size)) return false;
  for (int n = 0; n < kMaxUnits; ++n)
    if (t.leaders[n].inUse && !CheckLeader(t.leaders[n], n, why, size)) return false;
  return true;
}

}  // namespace
