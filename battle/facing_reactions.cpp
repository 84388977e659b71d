#include "battle/facing_reactions.h"

#include <algorithm>
#include <initializer_list>

#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/smoke.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/units.h"

namespace {

// Sights that see through smoke: dischargers are no use against them.
constexpr int kThermalVision = 40;
constexpr int kMaxReactionThreshold = 60;

// Aircraft whose attacks a vehicle does not turn to meet; units on foot
// ignore SEAD aircraft too.
bool IgnoredByVehicles(uint8_t firerClass) {
  return ClassIn(firerClass, {44, 62, 215, 223, 253});
}
bool IgnoredOnFoot(uint8_t firerClass) { return IgnoredByVehicles(firerClass) || firerClass == 214; }

// Distance between the two units' hexes.
int Distance(int unit, int firer) {
  return HexRange(gLoc[unit].x, gLoc[unit].y, gLoc[firer].x, gLoc[firer].y);
}

// The chance to react falls with m and rises with experience, which stops
// counting at 120.
bool ReactionRoll(const UnitRecord& u, int m) {
  const int t = std::min(u.experience / 2, kMaxReactionThreshold);
  return RollDie(static_cast<int16_t>(m / 2 + 120)) < t;
}

// Hull (when it can turn) and turret towards the firer.
void TurnTowards(int unit, int firer) {
  const MapObject& from = gLoc[unit];
  const MapObject& to = gLoc[firer];
  const int16_t dir = HexDirections(nullptr, from.x, from.y, to.x, to.y);
  const int16_t bearing = HexBearing(from.x, from.y, to.x, to.y);
  UnitRecord& u = gUnit[unit];
  if (u.speed > 0) {
    gLoc[unit].facing = dir;
    u.hullBearing = bearing;
  }
  gLoc[unit].turretFacing = dir;
  u.turretBearing = bearing;
}

bool BothUnits(int unit, int firer) { return IsUnitIndex(unit) && IsUnitIndex(firer); }

// Whether the vehicle, once turned, thinks of smoke: each roll is made only
// when the ones before it failed.
bool ConsidersSmoke(const UnitRecord& u, bool firerHidden) {
  if (RollDie(10) > 7) return true;
  if (RollDie(3) < u.damage) return true;
  if (RollDie(5) > u.armour[0][AMMO_AP]) return true;
  if (u.status == STATUS_PINNED && RollDie(10) > 4) return true;
  return firerHidden && RollDie(3) > 1;
}

}  // namespace

void VehicleFaceFirer(int unit, int firer) {
  if (!BothUnits(unit, firer)) return;
  UnitRecord& u = gUnit[unit];
  const UnitRecord& f = gUnit[firer];
  if (u.status > STATUS_RETREATING || IgnoredByVehicles(f.unitClass) || u.unitClass == 0) return;
  const uint8_t category = gClassCategory[u.unitClass];
  if ((category != 1 && category != 2) || u.aircraft || u.specialMode == 4 || u.specialMode == 5)
    return;
  const bool firerHidden = gLoc[firer].hidden != 0;
  int m = std::max(Distance(unit, firer) - u.damage, 0);
  if (firerHidden && m > 1 && RollDie(8) == 1) m /= 2;
  if (!ReactionRoll(u, m) || u.status >= STATUS_RETREATING || m == 0) return;
  TurnTowards(unit, firer);

  if (u.smokeDischargers == 0 || m <= 1 || u.dischargersHeld) return;
  if (!ConsidersSmoke(u, firerHidden)) return;
  if (m > RandomBelow(15) + 40 || f.vision >= kThermalVision) return;
  FireSmokeDischargers(static_cast<int16_t>(unit));
  u.stayThisTurn = 1;
  gCombatOccurred = 1;  // a unit on the move stops behind its smoke
  gTargetSmoked = 1;
}

void UnitFaceFirer(int unit, int firer) {
  if (!BothUnits(unit, firer)) return;
  const UnitRecord& u = gUnit[unit];
  const UnitRecord& f = gUnit[firer];
  if (u.status > STATUS_RETREATING || IgnoredOnFoot(f.unitClass) || u.unitClass == 0) return;
  if (u.motorised || u.aircraft || u.specialMode > 0) return;
  if (u.status == STATUS_RETREATING && RandomBelow(99) > 10) return;
  if (RandomBelow(99) > 50) return;
  const int m = std::max(Distance(unit, firer), 0);
  // A soldier who sees who shot at him has no need to turn and look.
  if (!gLoc[firer].hidden || m <= 1 || RandomBelow(99) <= 50) return;
  if (ReactionRoll(u, m) && u.status < STATUS_RETREATING && m > 0) TurnTowards(unit, firer);
}
