/*
 * Orders the computer's mortars and guns to fire high explosive on a hex. ComputerBombardHex
 * answers a given hex with dwindling odds per gun. FireOnObjectiveThreat finds the enemy unit
 * closest to a high-value objective and sends every gun in range at it. Both end in
 * OrderOwnBombardment, which makes each gun its own spotter and starts its countdown.
 */
#include "ai/computer_artillery.h"

#include "ai/fire_classes.h"
#include "ai/opening_fire.h"
#include "battle/bombardment.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// Only positive coordinates count as on the map.
bool OnMap(int unit) { return gLoc[unit].x > 0 && gLoc[unit].y > 0; }

bool HasHeRounds(int unit) { return gUnit[unit].ammo[0][AMMO_HE] > 0; }

// The unit fires on (x, y) as its own observer.
void OrderOwnBombardment(int unit, int x, int y) {
  UnitRecord& u = gUnit[unit];
  u.order = ORDER_BOMBARD;
  u.targetX = static_cast<uint8_t>(x);
  u.targetY = static_cast<uint8_t>(y);
  u.spotter = static_cast<int16_t>(unit);
  // The delay is computed with the unit as both firer and observer, and only its low byte is kept.
  u.missionCountdown = static_cast<uint8_t>(FireMissionDelay(unit, unit, 0) & 0xff);
}

}  // namespace

void ComputerBombardHex(int x, int y, int chance, int side) {
  // The guns belong to the side opposite `side`.
  const int firing = side == 0 ? 1 : 0;
  int n = chance;
  if (!ComputerPlaysSide(firing) || gScenario.turn < 1 || n <= 0) return;
  if (x < 1 || x > gMaxX - 2 || y < 1 || y > gMaxY - 2) return;
  // One roll gates the whole answer: with chance 30, any draw over 30 means no gun fires.
  if (RandomBelow(100) > n) return;
  // Low chances are raised to 33 about half the time for the per-gun rolls below.
  if (n < 33 && RandomBelow(99) > 50) n = 33;
  int fired = 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != firing || r.reinforceTurn != 0) continue;
    // This skips guns without HE rounds, guns whose order is already bombard or later, and guns
    // worse off than pinned.
    if (!HasHeRounds(u) || r.order >= ORDER_BOMBARD || r.status > STATUS_PINNED) continue;
    bool fires = false;
    if (IsMortarClass(u) || IsFieldArtilleryClass(u)) {
      const int w = PrimaryWeapon(u);
      // On-map mortars and field guns need a roll and a target strictly inside their weapon's
      // range.
      fires = OnMap(u) && w >= 0 && RandomBelow(100) <= n &&
              HexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), gLoc[u].x,
                          gLoc[u].y) < gWeaponSlots[w].range;
    } else if (IsOffMapArtilleryClass(u)) {
      fires = RandomBelow(100) <= n;
    }
    if (!fires) continue;
    OrderOwnBombardment(u, x, y);
    ++fired;
    // Each gun that answers makes the next less likely; never quite none.
    n -= 10;
    if (n < 1) n = 1;
    // Once four guns have answered, the odds never climb back above 20.
    if (fired > 3 && n > 20) n = 20;
  }
}

int NearValuableObjective(int side, int unit, int distance) {
  if (!IsUnitIndex(unit)) return 0;
  // The side's own units and hidden units never count as a threat.
  if (gUnit[unit].side == side || gLoc[unit].hidden) return 0;
  int nearest = -1;
  for (int o = 0; o < kObjectiveCount; ++o) {
    // Objectives valued under 50 are ignored.
    if (gScenario.objectiveValue[o] < 50) continue;
    const int d = HexDistance(gLoc[unit].x, gLoc[unit].y, gScenario.objectiveX[o],
                              gScenario.objectiveY[o]);
    if (nearest < 0 || d < nearest) nearest = d;
  }
  // The result is 0 when no objective qualifies or the nearest one lies beyond `distance`.
  return nearest >= 0 && nearest <= distance ? 1 : 0;
}

int FireOnObjectiveThreat(int side) {
  if (!ComputerPlaysSide(side) || gScenario.turn < 3) return 0;
  int threat = -1;
  // The search widens from 1 to 4 hexes. The first unit found, by lowest index at the smallest
  // distance, becomes the target. The inner break ends only the unit loop, and the outer loop
  // stops because threat is set.
  for (int distance = 1; distance <= 4 && threat < 0; ++distance)
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].side != side && NearValuableObjective(side, u, distance)) {
        threat = u;
        break;
      }
  if (threat < 0) return 0;
  const int tx = gLoc[threat].x, ty = gLoc[threat].y;
  int ordered = 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.reinforceTurn != 0) continue;
    if (!IsMortarClass(u) && !IsFieldArtilleryClass(u)) continue;
    const int w = PrimaryWeapon(u);
    if (w < 0 || !HasHeRounds(u)) continue;
    if (r.order == ORDER_SMOKE_MISSION || r.order == ORDER_BOMBARD) continue;
    // Guns worse than pinned, guns off the map, and guns with negative coordinates are left out.
    if (r.status > STATUS_PINNED || r.offMap != 0 || gLoc[u].x < 0 || gLoc[u].y < 0) continue;
    // Unlike ComputerBombardHex, a target exactly at weapon range still counts here.
    if (HexDistance(gLoc[u].x, gLoc[u].y, static_cast<int16_t>(tx), static_cast<int16_t>(ty)) >
        gWeaponSlots[w].range)
      continue;
    OrderOwnBombardment(u, tx, ty);
    ++ordered;
  }
  return ordered > 0 ? 1 : 0;
}
