/*
 * Manages units that ride inside other units. LoadPassenger puts a unit at the front of a
 * carrier's passenger chain after checking side, landing ground, existing links, carrier status,
 * weight and load kind; it charges moves to both units and takes the passenger off the map.
 * UnloadCarrier walks the chain from its head, placing each unit on the carrier's hex and passing
 * down moves and suppression; it can also update spotting and inflict casualties from a hit. The
 * weight helpers feed LoadPassenger's capacity test, and the mounting routines choose riders and
 * carriers for a side or formation, then load them through LoadPassenger.
 */
#include "battle/transport.h"

#include <algorithm>

#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/suppression.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "world/random.h"
#include "save/recorder.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr uint8_t kAmmoCarrier = 56;
constexpr uint8_t kFortification = 0;
constexpr uint16_t kRiverBoatEntry = 246;
constexpr int kMaxListed = 19;
constexpr int kTopCarrierSteps = 10;

// Move counters are bytes, so sums saturate at 255 instead of wrapping; 250 plus 10 gives 255.
uint8_t AddMoves(uint8_t used, int more) {
  const int sum = used + more;
  return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

// Matches the ammo-carrier class only when it is empty: no load cost, no speed and a single man.
// Such a unit weighs 6 and loads as kind 1.
bool IsEmptyAmmoCarrier(const UnitRecord& u) {
  return u.unitClass == kAmmoCarrier && u.loadCost == 0 && u.speed == 0 && u.men == 1;
}

// The hex record under a unit's map object, or none when it is off the map
// (or beyond the storage a damaged map size claims).
const HexRecord* HexUnder(int16_t unit) {
  const MapObject& o = gLoc[unit];
  // Both the map size and the storage are checked, because the two bounds can disagree.
  if (o.x < 0 || o.y < 0 || o.x >= gMaxX || o.y >= gMaxY || !InMapStorage(o.x, o.y)) return nullptr;
  return &gBlock[o.x][o.y];
}

constexpr uint32_t kBridge = HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE;
constexpr uint32_t kBuilding = HEX_STONE_BUILDING | HEX_WOODEN_BUILDING;

}  // namespace

void SetHelicopterAltitude(int16_t unit, uint8_t takeOff) {
  if (!IsUnitIndex(unit)) return;
  UnitRecord& u = gUnit[unit];
  if (!IsHelicopterClass(u.unitClass)) return;
  const HexRecord* hex = HexUnder(unit);
  if (!hex) return;
  MapObject& o = gLoc[unit];
  // Landed and low altitudes rest on whichever is higher, the ground or its obstacle; height 4
  // with obstacle 7 lands at 10 and flies low at 16.
  const int ground = hex->height > hex->obstacle ? hex->height : hex->obstacle;
  if (u.flightState == 0) {
    if (takeOff) {
      o.altitude = static_cast<int16_t>(ground + 9);
      u.flightState = 1;
      u.movesUsed = AddMoves(u.movesUsed, u.speed / 2);
      // Taking off spends moves, so the move-undo record is dropped.
      gMoveUndo.unit = -1;
      RecordEvent(REC_UNIT, {unit});
    } else {
      o.altitude = static_cast<int16_t>(ground + 3);
    }
  } else if (u.flightState == 1) {
    o.altitude = static_cast<int16_t>(ground + 9);
  } else {
    // Every flight level above 1 is high flight at a fixed altitude that ignores the ground.
    o.altitude = 250;
  }
}

int LiftCapacity(int16_t unit) {
  if (!IsUnitIndex(unit)) return 0;
  // Capacity packs two figures: the highest load kind in the hundreds and the weight in the rest,
  // so 215 takes kinds up to 2 and 15 weight points.
  const int lift = gUnit[unit].liftCapacity % 100;
  if (lift == 0) return gUnit[unit].unitClass == kFortification ? 15 : 0;
  return lift;
}

int UnitWeight(int16_t unit) {
  if (!IsUnitIndex(unit)) return 0;
  const UnitRecord& u = gUnit[unit];
  // Foot units weigh their load cost plus one point per man; motorised units weigh their load cost
  // alone.
  if (!u.motorised) return u.loadCost + u.men;
  return IsEmptyAmmoCarrier(u) ? 6 : u.loadCost;
}

int LoadKind(int16_t unit) {
  if (!IsUnitIndex(unit)) return 0;
  const UnitRecord& u = gUnit[unit];
  if (u.motorised) return IsEmptyAmmoCarrier(u) ? 1 : 2;
  return u.squadFlag ? 1 : 0;
}

int PassengerLoadWeight(int16_t carrier) {
  if (!IsUnitIndex(carrier)) return 0;
  int weight = 0;
  int count = 0;
  // Walks from the head through each passenger word. The twentieth unit reached returns the full
  // weight at once, which also ends the walk on a chain that loops.
  for (int16_t p = gUnit[carrier].passenger; IsUnitIndex(p); p = gUnit[p].passenger) {
    if (++count >= kChainFullLength) return kChainFullWeight;
    weight += UnitWeight(p);
  }
  return weight;
}

int16_t TopCarrier(int16_t unit) {
  if (!IsUnitIndex(unit)) return unit;
  int16_t current = unit;
  // Bounded at ten steps, so a carriedBy link that loops cannot hang the walk.
  for (int step = 0; step < kTopCarrierSteps; ++step) {
    const int16_t up = gUnit[current].carriedBy;
    if (!IsUnitIndex(up)) break;
    current = up;
  }
  return current;
}

int16_t LoadPassenger(int16_t carrier, int16_t passenger) {
  if (!IsUnitInPlay(carrier) || !IsUnitInPlay(passenger) || carrier == passenger ||
      gUnit[carrier].side != gUnit[passenger].side) {
    gMoveUndo.unit = -1;
    return LOAD_INVALID;
  }
  UnitRecord& c = gUnit[carrier];
  UnitRecord& p = gUnit[passenger];
  // Once play has begun, an aircraft cannot load on bridges, trees, streams, water or buildings;
  // before the first turn any hex will do.
  if (c.aircraft && gScenario.turn > 0) {
    const HexRecord* hex = HexUnder(carrier);
    if (hex && (hex->flags & (kBridge | HEX_TREES | HEX_STREAM | HEX_WATER | kBuilding))) return LOAD_CANNOT_LAND;
  }
  // A passenger that already carries others, or a carrier that is itself carried, is refused, so
  // chains never nest.
  if (p.carriedBy != -1 || c.carriedBy != -1 || p.passenger != -1) return LOAD_ALREADY_LINKED;
  if (c.status > STATUS_PINNED) return LOAD_CARRIER_SHAKEN;
  // Both limits apply. Capacity 112 with 8 points aboard takes a 4-point passenger (12 is not
  // below 12) but refuses a 5-point one, and it refuses every vehicle because kind limit 1 is
  // below 2.
  if (LiftCapacity(carrier) < PassengerLoadWeight(carrier) + UnitWeight(passenger) ||
      c.liftCapacity / 100 < LoadKind(passenger))
    return LOAD_TOO_HEAVY;

  // A loading aircraft lands first and pays a flat 120 moves; a ground carrier pays the
  // passenger's load cost plus its men. A unit that has already spent its moves is not charged.
  if (c.aircraft) {
    c.flightState = 0;
    SetHelicopterAltitude(carrier, 0);
    if (c.movesUsed < c.speed) c.movesUsed = AddMoves(c.movesUsed, 120);
  } else if (c.movesUsed < c.speed) {
    c.movesUsed = AddMoves(c.movesUsed, p.loadCost + p.men);
  }
  if (p.movesUsed < p.speed) p.movesUsed = AddMoves(p.movesUsed, p.speed / 2);

  // The new passenger becomes the head: the old head's carriedBy now names it, and its passenger
  // word names the old head.
  const int16_t oldHead = c.passenger;
  if (IsUnitIndex(oldHead)) gUnit[oldHead].carriedBy = passenger;
  p.passenger = oldHead;
  p.carriedBy = carrier;
  c.passenger = passenger;
  // The passenger leaves the map hidden, and its order is cleared so it does nothing while
  // carried.
  gLoc[passenger].hidden = 1;
  RemoveObject(passenger);
  p.order = ORDER_NONE;
  gMoveUndo.unit = -1;
  RecordEvent(REC_UNIT, {carrier});
  RecordEvent(REC_UNIT, {passenger});
  if (IsUnitIndex(oldHead)) RecordEvent(REC_UNIT, {oldHead});
  // Success returns the carrier's index, which is never negative, so callers test success with >=
  // 0.
  return carrier;
}

int16_t UnloadCarrier(int16_t carrier, uint8_t updateSpotting, int16_t strength, int16_t value,
                      int16_t firer) {
  if (!IsUnitInPlay(carrier)) return UNLOAD_NONE;
  UnitRecord& c = gUnit[carrier];
  const HexRecord* hex = HexUnder(carrier);
  // Bridges always allow unloading. Off a bridge, once play has begun, deep water refuses every
  // carrier, and a helicopter cannot set down in trees, water or buildings.
  if (hex && gScenario.turn > 0 && !(hex->flags & kBridge)) {
    if (hex->height < -1) return UNLOAD_DEEP_WATER;
    if (IsHelicopterClass(c.unitClass) && (hex->flags & (HEX_TREES | HEX_WATER | kBuilding)))
      return UNLOAD_FORBIDDEN_GROUND;
  }
  if (c.aircraft) {
    c.flightState = 0;
    SetHelicopterAltitude(carrier, 0);
    // An aircraft that unloads spends all the moves it has left.
    if (c.movesUsed < c.speed) c.movesUsed = c.speed;
  }

  int16_t listed[kMaxListed];
  int listedCount = 0;
  int16_t last = UNLOAD_NONE;
  int16_t front = carrier;
  int16_t current = c.passenger;
  // The chain is detached before the walk, so the carrier ends empty and each unit is unlinked as
  // it is reached.
  c.passenger = -1;
  // A chain never holds more units than the table; a damaged one that loops
  // ends here too.
  for (int steps = 0; steps < kMaxUnits && IsUnitInPlay(current); ++steps) {
    UnitRecord& p = gUnit[current];
    const UnitRecord& f = gUnit[front];
    const int16_t next = p.passenger;
    p.passenger = -1;
    p.carriedBy = -1;
    gLoc[current].hidden = gLoc[front].hidden;  // before placing: the flag marker copies it
    PlaceObject(current, gLoc[front].x, gLoc[front].y);
    SetHelicopterAltitude(current, 0);
    CaptureObjectiveAtUnit(current);
    // Each unit takes the moves used by the unit in front of it (at least 1), capped at its own
    // speed or at 1 when it has none; front 4, own 2 and speed 5 gives 5.
    p.movesUsed = AddMoves(p.movesUsed, f.movesUsed == 0 ? 1 : f.movesUsed);
    const uint8_t cap = p.speed == 0 ? 1 : p.speed;
    if (p.movesUsed > cap) p.movesUsed = cap;
    // Hexes moved carries over only as 0 or 1.
    p.hexesMoved = std::min<uint8_t>(f.hexesMoved, 1);
    p.moveSignature = f.moveSignature;
    p.offMap = 0;
    p.dugIn = 0;
    if (!gEditorMode) p.unloadedMark = 1;
    // Each unit starts one point more shaken than the unit in front, up to 99, and the zero-amount
    // call then recomputes its status from that total.
    p.suppression = static_cast<uint8_t>(f.suppression >= 99 ? 99 : f.suppression + 1);
    AddSuppression(current, 0);
    p.reinforceTurn = 0;
    last = current;
    RecordEvent(REC_UNIT, {current});
    // A unit placed off the map is destroyed instead of listed, and only the first kMaxListed
    // survivors get the spotting update and the casualties.
    if (IsOffMap(gLoc[current].x, gLoc[current].y)) {
      DestroyUnit(current, 1, firer);
    } else if (listedCount < kMaxListed) {
      listed[listedCount++] = current;
    }
    front = current;
    current = next;
  }

  if (updateSpotting)
    for (int i = 0; i < listedCount; ++i) UpdateSpotting(listed[i], 1, 1);
  if (strength > 0) {
    for (int i = 0; i < listedCount; ++i) {
      int16_t chance = 150;
      // The chance is 150 unless the carrier's insideCarrier flag is set; then it is 100 when the
      // carrier's survivability is below a draw under 9, and 40 otherwise.
      if (c.insideCarrier) chance = c.survivability < RandomBelow(9) ? 100 : 40;
      InflictCasualties(listed[i], strength, value, chance, firer);
    }
  }
  gMoveUndo.unit = -1;
  // When no unit came off, only the carrier is recorded and UNLOAD_NONE is returned.
  if (last < 0) {
    RecordEvent(REC_UNIT, {carrier});
    return UNLOAD_NONE;
  }

  // A river boat is used up by the unload. The last unit off is marked as boat-carried, has its
  // hexes and moves spent and four rounds counted on every slot, and the boat's slot is freed.
  if (c.oobEntry == kRiverBoatEntry) {
    UnitRecord& l = gUnit[last];
    l.boatCarried = 1;
    l.hexesMoved = 3;
    CountShotsFired(last, 4, 4, 0);
    l.movesUsed = l.speed;
    FreeUnitSlot(carrier);
    RemoveObject(carrier);
    RecountUnits(-1);  // the boat may have been the highest unit
    RecordEvent(REC_UNIT, {last});
    RecordEvent(REC_UNIT, {carrier});
    return last;
  }
  // Any other carrier that still had moves pays a quarter of its speed.
  if (c.movesUsed < c.speed) c.movesUsed = AddMoves(c.movesUsed, c.speed / 4);
  RecordEvent(REC_UNIT, {carrier});
  return last;
}

namespace {

bool StrikeAircraft(uint8_t c) { return ClassIn(c, {44, 50, 62, 214, 215, 223, 253}); }

// Only foot units ride: they must be uncarried, unmotorised, not aircraft, on the map, already
// arrived and in action. formation -1 accepts any formation. On a beach, garrisons may ride but
// support units never do; elsewhere only ungarrisoned units ride.
bool MayRide(int16_t unit, int side, int formation, uint8_t leaveSupportOut) {
  const UnitRecord& u = gUnit[unit];
  if (!u.inUse || u.side != side || (formation >= 0 && u.formation != formation)) return false;
  if (u.carriedBy != -1 || u.motorised || u.status >= STATUS_ABANDONED || u.aircraft) return false;
  if (IsOffMap(gLoc[unit].x, gLoc[unit].y) || u.reinforceTurn > 0 || u.auxiliary == 2) return false;
  const uint8_t category = gClassCategory[u.unitClass];
  const bool support = u.unitClass == 55 || category == 3 || category == 5;
  if (leaveSupportOut &&
      (support || ClassIn(u.unitClass, {63, 229, 243, 45, 143, 147, 164, 235, 242, 249})))
    return false;
  if (gBeach) return !support;
  return u.garrison == 0;
}

// Carriers must be motorised, uncarried, on the map and in action, and strike aircraft never
// carry. airOnly narrows the choice to the air-carrier classes, and beach or wide-river scenarios
// admit only their listed classes or any unit that can swim.
bool MayCarry(int16_t unit, int side, int formation, uint8_t airOnly) {
  const UnitRecord& u = gUnit[unit];
  if (!u.inUse || u.side != side || (formation >= 0 && u.formation != formation)) return false;
  if (u.carriedBy != -1 || !u.motorised || u.status >= STATUS_ABANDONED) return false;
  if (IsOffMap(gLoc[unit].x, gLoc[unit].y) || u.auxiliary == 2 || StrikeAircraft(u.unitClass)) return false;
  const uint8_t c = u.unitClass;
  if (airOnly) return ClassIn(c, {47, 53, 60, 61, 204, 205});
  if (gBeach || gWideRiver) return ClassIn(c, {33, 34, 41, 42, 47, 53, 60, 61, 204, 205}) || u.swim > 0;
  return ClassIn(c, {23,  24,  25,  26,  27,  28,  32,  33,  34,  41,  42,  47,  53,  60,  120, 121,
                     122, 123, 124, 125, 126, 127, 136, 138, 167, 183, 204, 205, 217, 219, 220, 237,
                     238, 239, 245, 251});
}

// Each passenger in unit order tries the carriers nearest first (equal
// ranges: the higher unit number first) until one takes it.
void MountPass(int side, int formation, uint8_t leaveSupportOut, uint8_t airOnly) {
  // Loading frees nothing, but the count is read once and kept inside the
  // table so the bounds hold whatever a load changes.
  const int limit = UnitLoopBound();
  // Carriers are gathered once and then re-sorted for each passenger by their distance from it.
  int16_t carriers[kMaxUnits];
  int carrierCount = 0;
  for (int u = 0; u < limit; ++u)
    if (MayCarry(static_cast<int16_t>(u), side, formation, airOnly)) carriers[carrierCount++] = static_cast<int16_t>(u);
  if (carrierCount == 0) return;
  for (int u = 0; u < limit; ++u) {
    const int16_t passenger = static_cast<int16_t>(u);
    if (!MayRide(passenger, side, formation, leaveSupportOut)) continue;
    const MapObject& o = gLoc[passenger];
    std::sort(carriers, carriers + carrierCount, [&o](int16_t a, int16_t b) {
      const int16_t ra = HexDistance(o.x, o.y, gLoc[a].x, gLoc[a].y);
      const int16_t rb = HexDistance(o.x, o.y, gLoc[b].x, gLoc[b].y);
      return ra != rb ? ra < rb : a > b;
    });
    for (int i = 0; i < carrierCount; ++i)
      if (LoadPassenger(carriers[i], passenger) >= 0) break;
  }
}

bool MountsAutomatically(int side) {
  if (side < 0 || side > 1) return false;
  // A side whose mission is 2 or 3 never mounts automatically.
  const uint8_t mission = gScenario.mission[side];
  return mission != 2 && mission != 3;
}

}  // namespace

void MountFormation(int side, int formation, uint8_t leaveSupportOut) {
  if (formation < 0 || formation >= kMaxFormations) return;
  MountPass(side, formation, leaveSupportOut, 0);
}

void MountFormationsOfSide(int side, uint8_t leaveSupportOut) {
  if (!MountsAutomatically(side)) return;
  for (int f = 0; f < kMaxFormations; ++f)
    if (gForm[f].inUse && gForm[f].side == side) MountFormation(side, f, leaveSupportOut);
}

void MountUpSide(int side, uint8_t leaveSupportOut, uint8_t airOnly) {
  if (!MountsAutomatically(side)) return;
  // Each formation mounts within itself first; the final pass with formation -1 then puts leftover
  // riders into any of the side's carriers, and airOnly applies only to that pass.
  MountFormationsOfSide(side, leaveSupportOut);
  MountPass(side, -1, leaveSupportOut, airOnly);
}

int16_t MountHexIntoTransports(int side, int formation, int x, int y) {
  int16_t result = -1;
  const int limit = UnitLoopBound();
  for (int p = 0; p < limit; ++p) {
    const UnitRecord& u = gUnit[p];
    if (!u.inUse || u.side != side || u.formation != formation) continue;
    if (u.status >= STATUS_RETREATING || u.motorised || u.carriedBy != -1 || u.aircraft || u.reinforceTurn > 0)
      continue;
    const MapObject& po = gLoc[p];
    if (IsOffMap(po.x, po.y)) continue;
    // A negative x or y means each unit's own hex, so every foot unit of the formation can mount
    // where it stands.
    const int hx = (x < 0 || y < 0) ? po.x : x;
    const int hy = (x < 0 || y < 0) ? po.y : y;
    if (po.x != hx || po.y != hy) continue;
    for (int c = 0; c < limit; ++c) {
      const UnitRecord& v = gUnit[c];
      if (c == p || !v.inUse || !v.motorised || v.formation != formation || v.side != side) continue;
      if (v.status >= STATUS_RETREATING || gLoc[c].x != hx || gLoc[c].y != hy) continue;
      // These classes are never offered as transports here. Helicopter classes are offered only
      // when landed, and other vehicles by their class category.
      if (ClassIn(v.unitClass, {44, 47, 50, 60, 61, 62, 214, 215, 223, 253})) continue;
      bool offered = false;
      if (ClassIn(v.unitClass, {53, 204, 205})) {
        // Its flight level, not the map object's altitude: a landed
        // helicopter's altitude is the ground's height + 3, never 0.
        offered = v.flightState == 0;
      } else {
        const uint8_t category = gClassCategory[v.unitClass];
        offered = category == 1 || category == 2 || category == 6;
      }
      if (!offered) continue;
      // A successful load moves the cursor to the hex and records this carrier. Later passengers
      // overwrite it, so the last carrier used is returned.
      if (LoadPassenger(static_cast<int16_t>(c), static_cast<int16_t>(p)) >= 0) {
        gCursorX = static_cast<int16_t>(hx);
        gCursorY = static_cast<int16_t>(hy);
        result = static_cast<int16_t>(c);
        break;
      }
    }
  }
  return result;
}
