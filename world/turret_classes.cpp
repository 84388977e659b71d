#include "world/turret_classes.h"

#include "world/class_tables.h"
#include "world/map_objects.h"
#include "world/hexgeom.h"
#include "world/units.h"

namespace {

using Table = std::array<uint8_t, 256>;

// Turrets ride on the fighting vehicles (tracked, armoured wheeled and
// amphibious, categories 1 and 2). Casemate and open-mount vehicles turn
// the whole hull to aim: assault guns, self-propelled guns, howitzers and
// mortars, rocket carriers and the observer vehicle.
// The category and movement tables are constant-initialised, so they are
// ready when this table is built at start-up.
Table BuildTurrets() {
  Table t{};
  for (int c = 0; c < 256; ++c) {
    const uint8_t move = gClassMoveKind[c];
    const uint8_t category = gClassCategory[c];
    const bool armoured = move == 2 || move == 3 || move == 6;
    if (armoured && (category == 1 || category == 2)) t[c] = 1;
  }
  for (int c : {18, 21, 38, 39, 57, 130, 133, 137, 245}) t[c] = 0;
  return t;
}

// The hit chance asks these of every shot it weighs.
constexpr ClassSet kAttackAircraft = MakeClassSet({44, 223, 253, 62, 215, 214});
constexpr ClassSet kAirUnits = MakeClassSet({44, 223, 253, 62, 215, 214, 50, 60, 61, 47});
constexpr ClassSet kStrikeAircraft = MakeClassSet({44, 223, 214});
constexpr ClassSet kGuided = MakeClassSet({12, 13, 16, 17, 20, 21});
constexpr ClassSet kGuidedAntiTank = MakeClassSet({13, 20, 21});

}  // namespace

const std::array<uint8_t, 256> gClassTurret = BuildTurrets();

int AimBearing(int unit) {
  if (!IsUnitIndex(unit)) return 0;
  const UnitRecord& u = gUnit[unit];
  if (gClassTurret[u.unitClass] && gLoc[unit].turretIcon != -1) return u.turretBearing;
  return u.hullBearing;
}

bool InFacingArc(int unit, int x, int y) {
  if (unit < 0 || unit >= kMaxUnits) return false;
  const MapObject& o = gLoc[unit];
  const int bearing = HexBearing(o.x, o.y, static_cast<int16_t>(x), static_cast<int16_t>(y));
  // A unit whose class turns a turret of its own aims with the turret.
  return AngleDifference(AimBearing(unit), bearing) < 46;
}

namespace fireclass {
bool AttackAircraft(int c) { return InClassSet(kAttackAircraft, c); }
bool AirUnit(int c) { return InClassSet(kAirUnits, c); }
bool Helicopter(int c) { return InClassSet(kHelicopterClasses, c); }
bool StrikeAircraft(int c) { return InClassSet(kStrikeAircraft, c); }
bool GuidedWeapon(int c) { return InClassSet(kGuided, c); }
bool GuidedAntiTank(int c) { return InClassSet(kGuidedAntiTank, c); }
}  // namespace fireclass
