/*
 * Flies three kinds of air support over the map, one hex per step: a diving attack run that may
 * first fire stand-off missiles, a bomb run that lays bombs along its heading, and a gunship that
 * circles a centre hex firing at it. Each run follows the same order. CommonSetUp prepares the
 * unit and picks the view side, and Enter places the aircraft at an entry hex found by walking out
 * from the aim. A loop then moves it with StepForward while a Flight record holds the aim,
 * altitude and going-down state, and EndAirRun takes it off the map and restores the delay
 * preference held by AirRunDelay. Target choice writes the unit's order and targetX/targetY, which
 * FireAtTarget then uses, and every loop stops when the aircraft reaches the outer ring, crashes,
 * or hits StepBound.
 */
#include "battle/air_strikes.h"

#include <cstdarg>
#include <cstdio>

#include "battle/air_support.h"
#include "battle/blast.h"
#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "world/units.h"
#include "world/map_data.h"
#include "world/hex_units.h"
#include "ui/map_resources.h"

// Maps a zone byte 0..7 to a hex direction 0..5. ZoneDirection masks the byte with 7, so any value
// lands in the table; for example zone 2 gives direction 0 and zone 6 gives 3.
const uint8_t gAirZoneHeading[8] = {4, 5, 0, 1, 1, 2, 3, 4};

namespace {

// Turret icon that ShowGoingDown puts on an aircraft that has been shot down.
constexpr int16_t kGoingDownSprite = 1480;
// Effect that CrashAircraft animates twice on the crash hex, first silently and then with impact
// sound 47.
constexpr int16_t kCrashEffect = 1526;
// Played when the gunship enters, and again every 32 steps while it has no damage (steps divisible
// by 8 whose eighth is divisible by 4).
constexpr int kGunshipEngine = 203;
// An aim point beyond the map: the aircraft flies on until it leaves.
constexpr int kBeyondMap = -99;

// Damage at or above this value counts as shot down for GoDownIfHit, AirAlive and SpotIfDue; it is
// read from the HE entry of the first armour row.
int Durability(const UnitRecord& u) { return u.armour[0][AMMO_HE]; }


// Only sides 0 and 1 swap; any other value maps to 0.
int OtherSide(int side) { return side == 0 ? 1 : 0; }

// Every run ends when the aircraft has left the map; the bound only
// guarantees that a heading that cannot be flown ends too.
int StepBound() { return 4 * (gMaxX + gMaxY) + 100; }

// A unit counts as seen by a side when its map object is not hidden or belongs to that side.
bool Visible(int unit, int side) { return !gLoc[unit].hidden || gLoc[unit].side == side; }

// The state a run keeps between its steps.
struct Flight {
  int unit = -1;
  int heading = 0;
  // Set once in Enter as (heading + 3) % 6 and kept even after the heading changes; only the
  // attack run's overshoot reads it.
  int reverse = 0;  // back along the way in
  // The hex the run flies toward; both are kBeyondMap once aimBeyond is set.
  int aimX = 0, aimY = 0;
  // While set, AtAim is never true, so the aircraft keeps its heading until it leaves
  // InsideAirMap.
  bool aimBeyond = false;
  // The run's working altitude. Each run decides the scale it stores: the bomb run writes five
  // times this value, the gunship writes it as is. Going down makes it fall, and the aircraft
  // crashes below 1.
  int altitude = 0;
  // Hexes flown so far; checked against StepBound and used to time the sounds and view updates
  // that come every 8 steps.
  int steps = 0;
  int lastSpotting = 0;
  // Set only by GoDownIfHit, and never cleared during a run.
  bool down = false;
  bool over = false;  // crashed
};

// The set-up every strike shares; viewOwn: the gunship's view side.
void CommonSetUp(int unit, bool viewOwn) {
  StartAirRun(unit);
  const int side = gUnit[unit].side;
  // With viewOwn set, an aircraft whose side equals gGameMode is shown from the other side and any
  // other aircraft from its own side. Otherwise turn 0 shows side 0, and later turns show the side
  // opposite the current side or opposite the aircraft.
  if (viewOwn) {
    gViewSide = static_cast<uint8_t>(side == gGameMode ? OtherSide(side) : side);
  } else if (gScenario.turn == 0) {
    gViewSide = 0;
  } else if (gCurrentSide == gGameMode) {
    gViewSide = static_cast<uint8_t>(OtherSide(gCurrentSide));
  } else {
    gViewSide = static_cast<uint8_t>(OtherSide(side));
  }
}

void ClearRunScreen() {
  // Pane 5 is wiped only when it exists; the runs later present it with PumpAndPresentPane(5).
  if (gPane[5]) VfxWipePane(gPane[5], 0);
}

void Enter(Flight& f, int maxSteps) {
  const int unit = f.unit;
  UnitRecord& u = gUnit[unit];
  // Runs before the entry direction is read, so zone bytes above 7 have already been set back to
  // the defaults.
  ResetAirZones(unit);
  int16_t ex = 0, ey = 0;
  // The entry hex lies out from the aim along the entry direction, so the heading worked out next
  // points from there back at the aim.
  FindAirEntryHex(f.aimX, f.aimY, AirEntryDirection(unit), maxSteps, &ex, &ey);
  f.heading = HexDirection(ex, ey, f.aimX, f.aimY);
  f.reverse = (f.heading + 3) % 6;
  gLoc[unit].facing = static_cast<int16_t>(f.heading);
  // The hull bearing is taken from the entry hex to the aim, which may differ from the six-way
  // facing.
  u.hullBearing = HexBearing(ex, ey, static_cast<int16_t>(f.aimX), static_cast<int16_t>(f.aimY));
  PlaceObject(static_cast<int16_t>(unit), ex, ey);
  gLoc[unit].hidden = 0;
  gCursorX = ex;
  gCursorY = ey;
  ClearRunScreen();
  DrawMiniMap(gViewSide, 0);
  CentreViewOn(ex, ey, 0, gViewSide);
  RecordEvent(REC_UNIT, {unit});
}

void StepForward(Flight& f, int storedAltitude) {
  // The altitude given is stored once the aircraft is on its new hex; the step count that follows
  // is what SpotIfDue and StepBound measure.
  FlyAircraftOneHex(f.unit, f.heading, storedAltitude);
  ++f.steps;
}

void SpotIfDue(Flight& f, int interval, bool alsoUndamaged) {
  const UnitRecord& u = gUnit[f.unit];
  // Spots at most once every interval + 1 steps: with speed 6 and the last spotting at step 0, the
  // next one is at step 7. Destroyed aircraft never spot.
  if (f.steps - f.lastSpotting <= interval || u.status >= STATUS_DESTROYED) return;
  // With alsoUndamaged set, an aircraft whose damage has reached Durability is skipped as well.
  if (alsoUndamaged && u.damage >= Durability(u)) return;
  f.lastSpotting = f.steps;
  UpdateSpotting(f.unit, SPOT_MOVED, 0);
}

bool AtAim(const Flight& f) {
  return !f.aimBeyond && gLoc[f.unit].x == f.aimX && gLoc[f.unit].y == f.aimY;
}

void AimBeyond(Flight& f) {
  f.aimBeyond = true;
  f.aimX = kBeyondMap;
  f.aimY = kBeyondMap;
}

void GoDownIfHit(Flight& f, bool withSound) {
  const UnitRecord& u = gUnit[f.unit];
  // Acts only the first time damage reaches Durability. It shows the going-down sprite and
  // message, with a wait of 40 and a sound when withSound is set, and sends the aim off the map.
  // From then on the run ends by leaving the map or by crashing.
  if (f.down || u.damage < Durability(u)) return;
  f.down = true;
  ShowGoingDown(f.unit, withSound ? 40 : 0, withSound);
  AimBeyond(f);
}

void MoveAim(Flight& f, int direction) {
  int16_t nx = 0, ny = 0;
  // Moves the aim one hex in the given direction; the runs use this to walk a stick of fire or a
  // gunship leg ahead of the aircraft.
  StepHex(direction, 1, static_cast<int16_t>(f.aimX), static_cast<int16_t>(f.aimY), &nx, &ny);
  f.aimX = nx;
  f.aimY = ny;
}

void SetTargetHex(int unit, int x, int y) {
  // Target coordinates are stored as bytes, and a negative coordinate is stored as 0.
  gUnit[unit].targetX = static_cast<uint8_t>(x < 0 ? 0 : x);
  gUnit[unit].targetY = static_cast<uint8_t>(y < 0 ? 0 : y);
}

bool HexHasBridge(int x, int y) {
  // A hex outside map storage counts as having no bridge.
  return InMapStorage(x, y) && (gBlock[x][y].flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE));
}

int MoveKind(int unit) { return gClassMoveKind[gUnit[unit].unitClass]; }

bool AirAlive(const UnitRecord& u) {
  // Alive means all three hold: status better than destroyed, damage below Durability, and at
  // least one man.
  return u.status < STATUS_DESTROYED && u.damage < Durability(u) && u.men > 0;
}

// The combat units NearbyUnitWeight counts, gathered once for a target
// choice that weighs every candidate: both weights of a candidate in one
// pass over short records instead of two passes over the unit table.
class CombatUnitWeights {
 public:
  CombatUnitWeights() {
    const int limit = UnitLoopBound();
    for (int j = 0; j < limit; ++j) {
      const UnitRecord& u = gUnit[j];
      // Only in-use units whose class has a category above 2 and that have a weighted hex (x >= 0)
      // are recorded; OwnMinusOther counts nothing else.
      if (!u.inUse || u.unitClass == 0 || gClassCategory[u.unitClass] <= 2) continue;
      int16_t x, y;
      WeightedUnitHex(j, &x, &y);
      if (x < 0) continue;
      entries_[count_++] = {x, y, u.side, u.status};
    }
  }
  // NearbyUnitWeight(unit, target, 1) - NearbyUnitWeight(unit, target, 0).
  int OwnMinusOther(int unit, int target) const {
    const int side = gUnit[unit].side;
    int16_t tx, ty;
    WeightedUnitHex(target, &tx, &ty);
    int weight = 0;
    for (int i = 0; i < count_; ++i) {
      const Entry& e = entries_[i];
      // Entries outside a box of 7 columns and 6 rows around the target are skipped before any
      // distance is worked out.
      if (e.x - tx > 7 || tx - e.x > 7 || e.y - ty > 6 || ty - e.y > 6) continue;
      int sign = 0;
      // Units on the aircraft's side add weight unless they are abandoned or worse. Units of other
      // sides subtract only when they are pinned or better.
      if (e.side == side) {
        if (e.status < STATUS_ABANDONED) sign = 1;
      } else if (e.status <= STATUS_PINNED) {
        sign = -1;
      }
      if (sign == 0) continue;
      const int d = HexDistance(e.x, e.y, tx, ty);
      // Weight by distance: 0-1 gives 3, 2-3 gives 2, 4-6 gives 1. Two own units at distance 1 and
      // an enemy at distance 3 give 3 + 3 - 2 = 4.
      const int w = d <= 1 ? 3 : d <= 3 ? 2 : d <= 6 ? 1 : 0;
      weight += sign * w;
    }
    return weight;
  }

 private:
  struct Entry {
    int16_t x, y;
    uint8_t side, status;
  };
  // One slot per unit, filled in unit-table order up to count_.
  Entry entries_[kMaxUnits];
  int count_ = 0;
};

int ExitDirectionOf(int unit) {
  const int d = AirExitDirection(unit);
  // A direction outside 0..5 is replaced by 0, so PointAircraftAlong always gets a valid heading.
  return d < 0 || d > 5 ? 0 : d;
}

}  // namespace

// --- Shared pieces ---

AirRunDelay::AirRunDelay(int16_t runValue) : kept_(gPref[PREF_DELAY]) {
  gPref[PREF_DELAY] = runValue;
}
AirRunDelay::~AirRunDelay() { Restore(); }
// restored_ makes Restore act only once. EndAirRun restores early, so the destructor will not
// overwrite a preference changed after that.
void AirRunDelay::Restore() {
  if (restored_) return;
  gPref[PREF_DELAY] = kept_;
  restored_ = true;
}

void SetAircraftAltitude(int unit, int altitude) {
  // Writes the same value to the unit record and to its map object so the two stay equal.
  gUnit[unit].flightState = static_cast<int16_t>(altitude);
  gLoc[unit].altitude = static_cast<int16_t>(altitude);
}

void PointAircraftAlong(int unit, int direction) {
  int16_t nx = 0, ny = 0;
  // The bearing is taken toward the next hex in that direction, and hull and turret both face it.
  StepHex(direction, 1, gLoc[unit].x, gLoc[unit].y, &nx, &ny);
  gLoc[unit].facing = static_cast<int16_t>(direction);
  gLoc[unit].turretFacing = static_cast<int16_t>(direction);
  const int16_t bearing = HexBearing(gLoc[unit].x, gLoc[unit].y, nx, ny);
  gUnit[unit].hullBearing = bearing;
  gUnit[unit].turretBearing = bearing;
}

void FlyAircraftOneHex(int unit, int heading, int altitude) {
  // Facing is set before moving so the object is placed already pointing along the heading.
  gLoc[unit].facing = static_cast<int16_t>(heading);
  int16_t nx = 0, ny = 0;
  StepHex(heading, 1, gLoc[unit].x, gLoc[unit].y, &nx, &ny);
  PlaceObject(static_cast<int16_t>(unit), nx, ny);
  KeepHexInView(nx, ny);
  SetAircraftAltitude(unit, altitude);
}

// Resets the aircraft to ready, on map and with no countdown. It also clears gStandoffAttack, so
// each run starts outside stand-off mode.
void StartAirRun(int unit) {
  UnitRecord& u = gUnit[unit];
  gTextBackground = 0;
  AssignUnitIcon(u.side, unit);
  u.order = ORDER_ATTACK_HEX;
  u.status = STATUS_READY;
  u.offMap = 0;
  u.missionCountdown = 0;
  gLoc[unit].side = u.side;
  gStandoffAttack = 0;
}

void EndAirRun(int unit, AirRunDelay& delay) {
  UnitRecord& u = gUnit[unit];
  RemoveObject(static_cast<int16_t>(unit));
  // A status of retreating is what ShowGoingDown sets. An aircraft that went down but left the map
  // before crashing is destroyed here, a living one goes off map, and a destroyed one is only
  // removed.
  if (u.status == STATUS_RETREATING)
    DestroyUnit(static_cast<int16_t>(unit), 1, -1);
  else if (u.status < STATUS_DESTROYED)
    u.offMap = 1;
  u.targetX = 0;
  u.order = ORDER_NONE;
  // The delay preference is restored here rather than only when the guard is destroyed, so
  // whatever follows in the caller runs with the old delay.
  delay.Restore();
  gCursorHidden = 0;
  RecordEvent(REC_UNIT, {unit});
}

void ResetAirZones(int unit) {
  if (!IsUnitRef(unit)) return;
  UnitRecord& u = gUnit[unit];
  // If either byte is above 7, both are set back to entry 1 and exit 4 together.
  if (u.airEntry > 7 || u.airExit > 7) {
    u.airEntry = 1;
    u.airExit = 4;
  }
}

namespace {

// A computer side's byte is a direction already; one that is not (planned
// before the computer took the side over) goes through the zone table.
int ZoneDirection(int unit, uint8_t zone) {
  const UnitRecord& u = gUnit[unit];
  const bool computer = u.side <= 1 && gPlayerComputer[u.side];
  // For a computer side, zone 3 is used as direction 3. A human side's zone 3 goes through the
  // table and gives direction 1.
  if (computer && zone <= 5) return zone;
  return gAirZoneHeading[zone & 7];
}

}  // namespace

int AirEntryDirection(int unit) {
  if (!IsUnitRef(unit)) return 0;
  const UnitRecord& u = gUnit[unit];
  // For computer sides, SetAirEntryExit is called before the entry byte is read.
  if (u.side <= 1 && gPlayerComputer[u.side]) SetAirEntryExit(unit);
  return ZoneDirection(unit, gUnit[unit].airEntry);
}

int AirExitDirection(int unit) {
  if (!IsUnitRef(unit)) return 0;
  return ZoneDirection(unit, gUnit[unit].airExit);
}

void FindAirEntryHex(int aimX, int aimY, int direction, int maxSteps, int16_t* x, int16_t* y) {
  int16_t cx = static_cast<int16_t>(aimX), cy = static_cast<int16_t>(aimY);
  // The edge band is the three outer rows and columns on each side; the walk stops at the first
  // hex inside it.
  const auto nearEdge = [](int hx, int hy) {
    return hx < 3 || hx >= gMaxX - 2 || hy < 3 || hy >= gMaxY - 2;
  };
  // The walk goes at most maxSteps hexes, so an aim far from the edge in that direction can enter
  // from inside the map.
  for (int steps = 0; steps < maxSteps && !nearEdge(cx, cy); ++steps)
    StepHex(direction, 1, cx, cy, &cx, &cy);
  // An aim already near the edge would be the entry hex itself, and an
  // aircraft that starts over its aim flies away from it and never arrives:
  // it comes in from the next hex instead, from the far side when that one
  // is off the map.
  if (cx == aimX && cy == aimY) {
    for (const int d : {direction, (direction + 3) % 6}) {
      int16_t nx = 0, ny = 0;
      StepHex(d, 1, static_cast<int16_t>(aimX), static_cast<int16_t>(aimY), &nx, &ny);
      if (InsideAirMap(nx, ny)) {
        cx = nx;
        cy = ny;
        break;
      }
    }
  }
  *x = cx;
  *y = cy;
}

// The outermost ring of hexes counts as outside, so every run loop ends once the aircraft reaches
// it.
bool InsideAirMap(int x, int y) { return x > 0 && x < gMaxX - 1 && y > 0 && y < gMaxY - 1; }

int AircraftSound(int unit, int base) {
  if (!IsUnitRef(unit)) return base;
  const UnitRecord& u = gUnit[unit];
  // Non-units and aircraft with speed below 9 keep the caller's base sound; faster ones get one of
  // two sounds chosen by size 5 or more.
  if (u.speed < 9) return base;
  return u.size >= 5 ? 201 : 84;
}

void AirRunMessage(int x, int y, const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  // Output is cut to 159 characters; callers also cap names at 15 with %.15s.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  ClearMessagePane();
  gCurrentPane = 3;
  gTextBackground = -1;
  // Prints in ink 14 on pane 3 and sets the ink back to 10 afterwards, so later messages use the
  // normal colour.
  SetMessageInk(14);
  PrintAt(x, y, "%s", line);
  PumpAndPresent();
  SetMessageInk(10);
}

void FollowAircraft(int unit) {
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  // Centres the view on the aircraft's hex, moves the cursor there and redraws the mini-map; runs
  // call this every 8 steps.
  CentreViewOn(x, y, 1, gViewSide);
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  DrawMiniMap(gViewSide, 1);
}

void ShowGoingDown(int unit, int waitMs, bool withSound) {
  if (!IsUnitRef(unit)) return;
  UnitRecord& u = gUnit[unit];
  MapObject& o = gLoc[unit];
  // Retreating status is the mark that EndAirRun turns into destruction if the aircraft never
  // reaches altitude 0.
  u.status = STATUS_RETREATING;
  o.turretIcon = kGoingDownSprite;
  // The turret slot now shows the going-down sprite, aligned with the hull.
  o.turretFacing = o.facing;
  u.turretBearing = u.hullBearing;
  o.hidden = 0;
  gCursorX = o.x;
  gCursorY = o.y;
  PlaceObject(static_cast<int16_t>(unit), o.x, o.y);
  KeepHexInView(o.x, o.y);
  if (waitMs > 0) Delay(static_cast<uint32_t>(waitMs));
  if (withSound) PlayRecordedSound(5);
  AirRunMessage(12, 4, "%.15s GOING DOWN ***", u.name);
  // Clearing the target and order keeps FireAtTarget from firing for this aircraft afterwards.
  u.targetX = 0;
  u.order = ORDER_NONE;
  RecordEvent(REC_UNIT, {unit});
}

void CrashAircraft(int unit, int waitBefore, int waitAfter) {
  if (!IsUnitRef(unit)) return;
  UnitRecord& u = gUnit[unit];
  const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
  gImpactSound = 0;
  // The first effect plays with gImpactSound cleared; the second plays after waitBefore with sound
  // 47.
  AnimateShot(x, y, x, y, 1, kCrashEffect, -1);
  RemoveObject(static_cast<int16_t>(unit));
  // Damage is set to the unit's cost before DestroyUnit is called.
  u.damage = static_cast<int16_t>(u.cost);
  DestroyUnit(static_cast<int16_t>(unit), 1, -1);
  ApplyHitToTerrain(x, y, kNoWeaponExplosion, 1);
  if (waitBefore > 0) Delay(static_cast<uint32_t>(waitBefore));
  gImpactSound = 47;
  AnimateShot(x, y, x, y, 1, kCrashEffect, -1);
  MoveCursorToHex(x, y);
  if (waitAfter > 0) Delay(static_cast<uint32_t>(waitAfter));
  PlayRecordedSound(4);
  MessagePause();
}

uint8_t HasAirToSurfaceMissile(int unit) { return CarriesWeaponClass(unit, 17); }

// --- Targets ---

uint8_t ChooseMissileTarget(int aircraft, int arm) {
  if (!IsUnitInPlay(aircraft)) return 0;
  UnitRecord& a = gUnit[aircraft];
  if (a.status >= STATUS_DESTROYED) return 0;
  const int limit = UnitLoopBound();
  int target = -1;
  if (arm) {
    if (!HasAntiRadiationMissile(aircraft)) return 0;
    int bestDraw = -1;
    for (int j = 0; j < limit; ++j) {
      const UnitRecord& t = gUnit[j];
      if (!t.inUse || t.side == a.side || t.status > STATUS_PINNED || t.offMapClass || t.offMap ||
          t.aircraft || t.fireControl < 100)
        continue;
      const int draw = RandomBelow(999);
      if (draw > bestDraw) {
        bestDraw = draw;
        target = j;
      }
    }
  } else {
    if (!HasAirToSurfaceMissile(aircraft)) return 0;
    int best = 0x7fffffff;
    for (int j = 0; j < limit; ++j) {
      const UnitRecord& t = gUnit[j];
      if (!t.inUse || t.status > STATUS_RETREATING || t.offMapClass || t.offMap || t.aircraft)
        continue;
      const int range = HexRange(gLoc[j].x, gLoc[j].y, a.targetX, a.targetY);
      if (range > 15) continue;
      int m = range;
      // Friendly units are usually pushed to 1250. With experience 50 the draw is below 149 and
      // passes 20 on most rolls.
      if (t.side == a.side && RandomBelow(static_cast<int16_t>(a.experience + 99)) > 20) m = 1250;
      if (!t.motorised) {
        if (a.unitClass == 223) {
          if (gClassCategory[t.unitClass] == 4 && RandomBelow(99) > 33) m = 1250;
        } else if (t.unitClass != 0) {
          if (RandomBelow(99) > (gClassCategory[t.unitClass] == 4 ? 10 : 25)) m = 1250;
        }
      }
      // Hidden units stay candidates only when RandomBelow(99) is 10 or less. Non-motorised ones
      // must also pass a second roll of 33 or less.
      if (gLoc[j].hidden) {
        bool keep = RandomBelow(99) <= 10;
        if (keep && !t.motorised) keep = RandomBelow(99) <= 33;
        if (!keep) continue;
      } else if (ClassIn(t.unitClass, {0, 8, 16, 22, 29, 30, 56, 57, 128, 181, 204})) {
        if (RandomBelow(99) > 50) m = 0;
      } else if (t.unitClass == 55) {
        if (RandomBelow(99) > 5) m = 0;
      }
      if (m <= best) {
        best = m;
        target = j;
      }
    }
  }
  if (target < 0) return 0;
  gLoc[target].hidden = 0;
  AirRunMessage(16, 16, arm ? "%.15s firing ARM at %.15s" : "%.15s firing PGM at %.15s", a.name,
                gUnit[target].name);
  Delay(500);
  MessagePause();
  // The target's index goes into the order so that FireAtTarget fires at that unit.
  // gFiredThisAction is cleared first so the return value reflects only this call.
  a.order = static_cast<int16_t>(target);
  a.targetFireCount = 0;
  gFiredThisAction = 0;
  FireAtTarget(aircraft, -1);
  const uint8_t fired = gFiredThisAction;
  if (!fired) {
    AirRunMessage(16, 16, "%.15s could not obtain missile lock-on to target %.15s! ", a.name,
                  gUnit[target].name);
    Delay(500);
    MessagePause();
  }
  return fired;
}

uint8_t StandOffAttack(int aircraft, uint8_t* armFired, uint8_t* pgmFired) {
  uint8_t arm = 0, pgm = 0;
  // Missiles are tried only for statuses up to abandoned, ARM first and then PGM. Either output
  // pointer may be null.
  if (IsUnitRef(aircraft) && gUnit[aircraft].status <= STATUS_ABANDONED) {
    arm = ChooseMissileTarget(aircraft, 1);
    pgm = ChooseMissileTarget(aircraft, 0);
  }
  if (armFired) *armFired = arm;
  if (pgmFired) *pgmFired = pgm;
  return arm || pgm;
}

void ChooseAirTarget(int aircraft) {
  if (!IsUnitInPlay(aircraft)) return;
  UnitRecord& a = gUnit[aircraft];
  const bool arm = HasAntiRadiationMissile(aircraft) != 0;
  const bool surfaceMissile = HasAirToSurfaceMissile(aircraft) != 0;
  // The search radius starts at 50 with an ARM and 15 without. When a RandomBelow(150) draw
  // exceeds experience, 5 plus RandomBelow(10) more is added.
  int radius = arm ? 50 : 15;
  if (RandomBelow(150) > a.experience) radius += 5 + RandomBelow(10);
  const int px = a.targetX, py = a.targetY;

  const int spotter = a.spotter;
  const bool spotterLive =
      spotter > 0 && IsUnitInPlay(spotter) && gUnit[spotter].status <= STATUS_PINNED;
  // The unit on the planned hex is a candidate only if it passes these checks. With an ARM its
  // fireControl must be at least 100, its status must be pinned or better, and its class category
  // must not be 4 or 5.
  int kept = UnitAtHex(px, py);
  if (kept >= 0) {
    const UnitRecord& k = gUnit[kept];
    const int category = gClassCategory[k.unitClass];
    if ((arm && k.fireControl < 100) || k.status > STATUS_PINNED || category == 4 || category == 5)
      kept = -1;
  }
  if (kept >= 0) {
    const UnitRecord& k = gUnit[kept];
    const int kind = gClassMoveKind[k.unitClass];
    const bool attackable = !(k.side == a.side && (kind == 4 || kind == 5 || kind == 6));
    // The unit on the planned hex is kept by an experience roll, or always in stand-off mode.
    // Failing that, a live spotter that has the aircraft within its vision range, passes its own
    // experience roll and can see the unit keeps it.
    bool keep = RandomBelow(100) < a.experience + 50 || gStandoffAttack;
    if (!keep && spotterLive &&
        LosRange(spotter, aircraft, VisionRange(spotter)) <= VisionRange(spotter) &&
        RandomBelow(100) <= gUnit[spotter].experience && Visible(kept, a.side) && attackable &&
        k.status <= STATUS_PINNED)
      keep = true;
    if (!keep) kept = -1;
  }

  const bool bridge = HexHasBridge(px, py);
  // Unless the planned hex has a bridge (and there is no ARM), every unit is scored and the lowest
  // score moves the target hex. At a bridge hex without an ARM, the order becomes either a hex
  // attack or an attack on the kept unit.
  if (!bridge || arm) {
    const int spotterExperience = spotterLive ? gUnit[spotter].experience : 0;
    // The radius doubles when the spotter's experience roll fails, or when there is no spotter and
    // a coin roll fails.
    if (RandomBelow(100) > spotterExperience || (spotter == 0 && RandomBelow(100) > 50))
      radius *= 2;
    const int limit = UnitLoopBound();
    const CombatUnitWeights weights;
    int best = 999, bestUnit = -1;
    for (int j = 0; j < limit; ++j) {
      const UnitRecord& t = gUnit[j];
      if (!t.inUse || t.offMapClass || gLoc[j].x < 0 || t.status >= STATUS_ABANDONED) continue;
      const bool friendly = t.side == a.side;
      const int kind = gClassMoveKind[t.unitClass];
      if (t.unitClass == 54) continue;
      if (friendly && (kind == 4 || kind == 5 || kind == 6) && RandomBelow(100) > 15) continue;
      if (kind == 5 && gStandoffAttack) continue;
      if (friendly && RandomBelow(static_cast<int16_t>(a.experience / 4 + 100)) > 15) continue;
      if (arm && (t.fireControl < 100 || friendly)) continue;
      if (gLoc[j].hidden && kind == 0) {
        if (a.unitClass == 223) {
          if (friendly) continue;
          if ((t.hexesMoved < 3 || RandomBelow(99) < 31) && RandomBelow(99) < 61) continue;
        } else if (RandomBelow(99) < 98 || friendly) {
          continue;
        }
      }
      const int distance =
          HexDistance(gLoc[j].x, gLoc[j].y, static_cast<int16_t>(px), static_cast<int16_t>(py));
      const int k = (t.size < 2 && a.unitClass != 223) ? 15 : 3;
      // A score within the radius is k times the distance: distance 4 for a size-1 target gives
      // 60. Anything beyond the radius scores 34463, so it cannot go below the starting best of
      // 999.
      int score = distance > radius ? 34463 : k * distance;
      // Beyond the radius no weight and no multiplier brings a score below
      // the 999 a choice needs, so the weights (a pass over every unit
      // each) are only worked out within it.
      if (distance <= radius) score += weights.OwnMinusOther(aircraft, j);
      // Scores are floored at 1. A class 0 target facing a surface missile is forced to 1, which
      // only an earlier unit with the same score can beat.
      if (score < 1) score = 1;
      if (t.unitClass == 0 && surfaceMissile) score = 1;
      // Up to five hexes past the radius, chance multipliers lower the score: 60 becomes 39 at
      // 666/1000. Fast movers can be cut twice, with 60 going to 39 and then 25.
      if (distance <= radius + 5) {
        const int category = gClassCategory[t.unitClass];
        if (a.unitClass == 223) {
          if ((category == 3 || category == 5 || ClassIn(t.unitClass, {16, 29, 56, 8})) &&
              RandomBelow(99) > 60)
            score = score * 666 / 1000;
        } else if (surfaceMissile) {
          if (ClassIn(t.unitClass, {16, 30, 22, 37, 8, 36, 48, 128, 181, 56})) {
            if (!(RandomBelow(99) < 71)) score = score * 666 / 1000;
          } else if (category == 6 && RandomBelow(99) > 90) {
            score = score * 666 / 1000;
          }
        }
        if (t.hexesMoved > 5 && RandomBelow(99) > 50) {
          score = score * 66 / 100;
          if (t.hexesMoved > 9) score = score * 66 / 100;
        }
      }
      if (score < best) {
        best = score;
        bestUnit = j;
      }
    }
    // Only the target hex changes here; the order set by StartAirRun or an earlier call stays.
    if (bestUnit >= 0) SetTargetHex(aircraft, gLoc[bestUnit].x, gLoc[bestUnit].y);
  } else if (kept < 0) {
    a.order = ORDER_ATTACK_HEX;
  } else {
    a.order = static_cast<int16_t>(kept);
    gLoc[kept].hidden = 0;
    gLosList[aircraft][kept] = 1;
  }
  // In stand-off mode the aircraft fires at once at the chosen target.
  if (gStandoffAttack) FireAtTarget(aircraft, -1);
}

// --- Attack run ---

void AirAttackRun(int aircraft) {
  if (!IsUnitInPlay(aircraft)) return;
  UnitRecord& u = gUnit[aircraft];
  // The delay preference stays at 1 until EndAirRun restores it.
  AirRunDelay delay(1);
  CommonSetUp(aircraft, false);
  if (u.stabiliser < 10) u.stabiliser = 10;
  ChooseAirTarget(aircraft);
  Flight f;
  f.unit = aircraft;
  f.aimX = u.targetX;
  f.aimY = u.targetY;
  // The working altitude is 100 plus RandomBelow(100); it is stored five times larger until the
  // first step of the loop.
  f.altitude = 100 + RandomBelow(100);
  u.movesUsed = 40;
  u.hexesMoved = 40;
  SetAircraftAltitude(aircraft, f.altitude * 5);
  Enter(f, StepBound());
  SetAircraftAltitude(aircraft, f.altitude * 5);
  AirRunMessage(18, 4, "%.15s diving in to attack", u.name);
  PumpAndPresentPane(5);

  // Stand-off mode stays on through the spotting update, the missile attempts and the second
  // ChooseAirTarget call.
  gStandoffAttack = 1;
  bool finished = false;
  if (AirAlive(u)) {
    UpdateSpotting(aircraft, SPOT_MOVED, 0);
    if (AirAlive(u)) {
      uint8_t arm = 0, pgm = 0;
      // The run ends after stand-off when the class is 214, when no ARM was fired, or when a PGM
      // was fired. If only an ARM was fired, the aircraft still flies in.
      if (StandOffAttack(aircraft, &arm, &pgm) && (u.unitClass == 214 || !arm || pgm)) {
        AirRunMessage(16, 16, "%.15s Completes Stand-Off Attack", u.name);
        MessagePause();
        Delay(1000);
        finished = true;
      }
    }
  }
  if (!finished) {
    // This call still runs in stand-off mode, so it always keeps a valid unit on the planned hex
    // and fires once before the run flies in.
    ChooseAirTarget(aircraft);
    f.aimX = u.targetX;
    f.aimY = u.targetY;
  }
  gStandoffAttack = 0;

  if (!finished) {
    // shots counts fire calls. limit is the distance below which the abort check runs: 6 at first,
    // 3 once a target is picked, 4 after a hex attack, 2 after firing at a unit.
    int shots = 0, limit = 6, target = -1;
    bool committed = false;
    int lastSound = 0;  // 1 flight, 2 dive
    int storedAltitude = f.altitude;
    const int bound = StepBound();
    while (InsideAirMap(gLoc[aircraft].x, gLoc[aircraft].y) && !f.over && f.steps < bound) {
      StepForward(f, storedAltitude);
      if (f.steps % 8 == 0) {
        if (lastSound != 1) {
          PlayRecordedSound(AircraftSound(aircraft, 7));
          lastSound = 1;
        }
        FollowAircraft(aircraft);
      }
      SpotIfDue(f, u.speed, false);
      // A shot-down aircraft drops its target so that no dive or fire follows.
      if (!f.down && u.damage >= Durability(u)) {
        GoDownIfHit(f, false);
        target = -1;
      }
      const int16_t ax = gLoc[aircraft].x, ay = gLoc[aircraft].y;
      // 99 stands for an aim off the map, which keeps every distance window below shut.
      int d = f.aimBeyond
                  ? 99
                  : HexDistance(ax, ay, static_cast<int16_t>(f.aimX), static_cast<int16_t>(f.aimY));

      // Looks for a target 4 to 15 hexes out, only while none is chosen, the run is not committed
      // and the aircraft is not down. Each unit in line of sight is rolled on, and the last one
      // that passes wins because the loop does not stop.
      if (d > 3 && d < 16 && target < 0 && !committed && !f.down) {
        SightAlongHeading(aircraft);
        gLoc[aircraft].hidden = 0;
        const int units = UnitLoopBound();
        bool scanned = false;
        int r = d;
        for (int j = 0; j < units; ++j) {
          const UnitRecord& t = gUnit[j];
          if (!t.inUse || j == aircraft || !gLosList[aircraft][j] || t.status >= STATUS_ABANDONED)
            continue;
          r = UnitRange(aircraft, j);
          scanned = true;
          const bool own = t.side == u.side;
          if (u.unitClass == 223) {
            if (MoveKind(j) != 0 && RollDie(4) > 2) r = 99;
            if (own && RollDie(100) > 30) r = 99;
          } else {
            if (MoveKind(j) == 0 && RollDie(4) > 1) r = 99;
            if (own && RollDie(100) > 50) r = 99;
          }
          // A busy own-side neighbourhood makes a pick less likely: a NearbyUnitWeight of 4 needs
          // RandomBelow(10) to reach 4.
          if (r > 3 && r < 16 && RandomBelow(10) >= NearbyUnitWeight(aircraft, j, 1)) {
            target = j;
            limit = 3;
            gLoc[j].hidden = 0;
            u.order = static_cast<int16_t>(j);
            f.aimX = gLoc[j].x;
            f.aimY = gLoc[j].y;
            SetTargetHex(aircraft, f.aimX, f.aimY);
            AirRunMessage(16, 16, "targeting %.15s", t.name);
          }
        }
        // d takes the range of the last unit scanned, which may not be the chosen target.
        if (scanned) d = r;
      }

      if (d < limit && !committed) {
        const bool abort = (target < 0 && RandomBelow(100) > u.experience + 8 * d) ||
                           RandomBelow(250) < u.suppression ||
                           (target < 0 && RandomBelow(100) > u.experience + 8 * d);
        // An abort sets the aim to the current hex, so AtAim below is true in this same step and
        // the strafing pass happens where the aircraft is.
        if (abort) {
          f.aimX = ax;
          f.aimY = ay;
          f.aimBeyond = false;
          d = 0;
          target = -1;
          committed = true;
        }
      }

      bool overshoot = false;
      // At 4 or 5 hexes from a chosen target, the dive sound and attack line play the first time
      // only. The aircraft fires when the unit range is 2 to 5.
      if (IsUnitRef(target) && d > 3 && d < 6) {
        if (lastSound == 1) {
          PlayRecordedSound(AircraftSound(aircraft, 5));
          lastSound = 2;
          ClearMessagePane();
          if (gPane[3]) VfxWipePane(gPane[3], 14);
          gCurrentPane = 3;
          gTextBackground = 14;
          PrintAt(2, 2, "%.15s attacking %.15s", u.name, gUnit[target].name);
          PumpAndPresent();
        }
        u.order = static_cast<int16_t>(target);
        gLoc[aircraft].hidden = 0;
        const int r = UnitRange(aircraft, target);
        if (r > 1 && r < 6) {
          FireAtTarget(aircraft, -1);
          ++shots;
          limit = 2;
        }
        // A friendly target may be given up, with a chance of experience / 3 in 100. At range 3,
        // failed experience, fire-control or suppression rolls, or a destroyed target, make the
        // aircraft overshoot.
        if (gUnit[target].side == u.side && RandomBelow(100) < u.experience / 3) {
          AimBeyond(f);
          target = -1;
        } else if ((r == 3 && !committed && RandomBelow(110) > u.experience) ||
                   (r == 3 && !committed && RandomBelow(15) > u.fireControl + 5) ||
                   (r == 3 && !committed && RandomBelow(100) < u.suppression) ||
                   gUnit[target].status >= STATUS_DESTROYED) {
          overshoot = true;
        }
      } else if (target < 0 && d > 3 && d < 6) {
        if (lastSound == 1) {
          PlayRecordedSound(AircraftSound(aircraft, 7));
          lastSound = 2;
        }
        u.order = ORDER_ATTACK_HEX;
        SetTargetHex(aircraft, f.aimX, f.aimY);
        FireAtTarget(aircraft, -1);
        ++shots;
        limit = 4;
        if (d == 4 && !committed &&
            (RandomBelow(100) > u.experience || RandomBelow(15) > u.fireControl + 1 ||
             RandomBelow(200) < u.suppression)) {
          overshoot = true;
        } else if (!HexHasBridge(f.aimX, f.aimY)) {
          if (shots > 0 && shots < 5 && !committed && UnitAtHex(f.aimX, f.aimY) < 0) {
            MoveAim(f, f.heading);
            SetTargetHex(aircraft, f.aimX, f.aimY);
          }
        } else {
          // Over a bridge, shots becomes 9, outside the 1..4 window, so the aim stays on the
          // bridge hex.
          shots = 9;
        }
      }
      if (overshoot) {
        // An overshoot moves the aim one hex forward or back along the run: forward with chance 33
        // against a unit and 50 against a hex. Committing stops later aborts and target scans.
        const int chance = IsUnitRef(target) ? 33 : 50;
        MoveAim(f, RandomBelow(99) < chance ? f.heading : f.reverse);
        SetTargetHex(aircraft, f.aimX, f.aimY);
        u.order = ORDER_ATTACK_HEX;
        committed = true;
      }

      if (AtAim(f)) {
        ClearMessagePane();
        for (int slot = 0; slot < 4; ++slot) u.weaponShots[slot] = 0;
        u.shotsFired = 0;
        int onHex = -1;
        // Without a target, the first enemy unit standing on the hex, abandoned or better, becomes
        // the order; otherwise the hex itself is attacked.
        if (target < 0 && !committed) {
          const int units = UnitLoopBound();
          for (int j = 0; j < units && onHex < 0; ++j)
            if (gUnit[j].inUse && gUnit[j].side != u.side && gUnit[j].status < STATUS_ABANDONED &&
                gLoc[j].x == ax && gLoc[j].y == ay)
              onHex = j;
        }
        u.order = static_cast<int16_t>(onHex >= 0 ? onHex : static_cast<int>(ORDER_ATTACK_HEX));
        SetTargetHex(aircraft, ax, ay);
        FireAtTarget(aircraft, -1);
        committed = true;
        // The strafing pass over the aim hex.
        for (int pass = 0; pass < 7; ++pass) {
          SetTargetHex(aircraft, ax, ay);
          u.order = ORDER_ATTACK_HEX;
          FireAtTarget(aircraft, -1);
        }
        // After the pass the aircraft aims off the map, halves its suppression and turns to its
        // exit direction.
        AimBeyond(f);
        target = -1;
        u.order = ORDER_NONE;
        u.suppression = static_cast<uint8_t>(u.suppression / 2);
        AirRunMessage(18, 4, "%.15s climbing away", u.name);
        Delay(500);
        lastSound = 2;
        f.heading = ExitDirectionOf(aircraft);
        PointAircraftAlong(aircraft, f.heading);
      }

      // Leaving climbs 4 per step. Diving at a target loses 6 per step while the altitude is 61 or
      // more, so 100 goes 94, 88, ... 58 and stops.
      if (f.aimBeyond && !f.down)
        f.altitude += 4;
      else if (target >= 0 && f.altitude >= 61 && !f.down)
        f.altitude -= 6;
      // Going down loses 4 per step, so from 150 the crash comes after 38 steps.
      if (f.down) f.altitude -= 4;
      storedAltitude = f.altitude;
      SetAircraftAltitude(aircraft, storedAltitude);
      if (f.down && f.altitude < 1) {
        CrashAircraft(aircraft, 0, 0);
        f.over = true;
      }
    }
  }

  EndAirRun(aircraft, delay);
  if (u.status >= STATUS_DESTROYED) return;
  // Rounds left for another sortie.
  const int spare = u.armour[8][AMMO_HEAT];
  int rounds = 0;
  for (int slot = 0; slot < 4; ++slot) {
    const int w = u.weaponSlot[slot];
    if (!IsWeaponIndex(w)) continue;
    const int warhead = gWeaponSlots[w].warhead;
    if (warhead > 1 || (warhead == 1 && spare > 0)) rounds += u.ammo[slot][AMMO_HE];
  }
  // A sortie is used up only when rounds remain. With no rounds left, damage is raised to at least
  // 1.
  if (rounds > 0 && spare > 0) u.armour[8][AMMO_HEAT] = static_cast<uint8_t>(spare - 1);
  if (rounds == 0 && u.damage == 0) u.damage = 1;
}

// --- Bomb run ---

uint8_t DropBombs(int aircraft, int x, int y) {
  if (!IsUnitInPlay(aircraft)) return 0;
  UnitRecord& u = gUnit[aircraft];
  // gKeepRounds and the ammo preference are forced to 0 and 1 for the drop and put back
  // afterwards.
  const uint8_t keepRounds = gKeepRounds;
  const int16_t ammoPref = gPref[PREF_AMMO];
  gKeepRounds = 0;
  gPref[PREF_AMMO] = 1;
  bool held = false;
  for (int slot = 0; slot < 4; ++slot)
    if (IsWeaponIndex(u.weaponSlot[slot]) && u.ammo[slot][AMMO_HE] > 0) held = true;
  // The result is whether any slot held HE ammo before firing, not whether anything was hit.
  if (held) {
    u.order = ORDER_BOMBARD;
    SetTargetHex(aircraft, x, y);
    FireAtTarget(aircraft, -1);
    u.order = ORDER_NONE;
  }
  gKeepRounds = keepRounds;
  gPref[PREF_AMMO] = ammoPref;
  return held ? 1 : 0;
}

void BombRun(int aircraft) {
  if (!IsUnitInPlay(aircraft)) return;
  UnitRecord& u = gUnit[aircraft];
  AirRunDelay delay(3);
  CommonSetUp(aircraft, false);
  u.offMapClass = 0;

  const int visibility = gScenario.visibility, year = gScenario.year;
  // The spread is 4 unless the roll falls below experience (capped at 95). Then it is 20 for
  // visibility under 10 before year 80, 12 for visibility under 20 before 60, or else 8.
  // Visibility 10 rolls RollDie(40).
  const int roll = RollDie(static_cast<int16_t>(2 * visibility + 20));
  const int e = u.experience > 95 ? 95 : u.experience;
  int n = 4;
  if (roll < e) n = (visibility < 10 && year < 80) ? 20 : (visibility < 20 && year < 60) ? 12 : 8;
  int nx = n, ny = n;
  // From year 95, an experienced crew has an even chance of a spread of 3 across and 4 down
  // instead.
  if (year >= 95 && u.experience >= 75 && RandomBelow(99) > 50) {
    nx = 3;
    ny = 4;
  }
  Flight f;
  f.unit = aircraft;
  f.aimX = u.targetX + RandomSpread(static_cast<int16_t>(nx));
  f.aimY = u.targetY + RandomSpread(static_cast<int16_t>(ny));
  // Kept to the hexes fire accepts, so that a stick reported dropped lands.
  if (f.aimX < 1) f.aimX = 1;
  if (f.aimX > gMaxX - 2) f.aimX = gMaxX - 2;
  if (f.aimY < 1) f.aimY = 1;
  if (f.aimY > gMaxY - 2) f.aimY = gMaxY - 2;

  // The bomb run flies at working altitude 500, stored as 2500.
  f.altitude = 500;
  u.movesUsed = 4;
  u.hexesMoved = 4;
  Enter(f, 60);
  SetAircraftAltitude(aircraft, f.altitude * 5);
  gCursorHidden = 1;
  u.aircraft = 1;
  AirRunMessage(18, 4, "%.15s begins bomb run for target hex %d:%d", u.name, f.aimX, f.aimY);
  PumpAndPresentPane(5);
  MessagePause();
  PlayRecordedSound(AircraftSound(aircraft, 7));
  gStandoffAttack = 1;
  UpdateSpotting(aircraft, SPOT_MOVED, 0);
  gStandoffAttack = 0;

  bool aborted = false;
  const int bound = StepBound();
  // Each step waits 20. Every 8th step plays the engine and follows the aircraft, and every 16th
  // step also sights along the heading.
  while (InsideAirMap(gLoc[aircraft].x, gLoc[aircraft].y) && !f.over && f.steps < bound) {
    StepForward(f, f.altitude * 5);
    Delay(20);
    if (f.steps % 8 == 0) {
      PlayRecordedSound(AircraftSound(aircraft, 7));
      FollowAircraft(aircraft);
      if (f.steps % 16 == 0) SightAlongHeading(aircraft);
    }
    SpotIfDue(f, u.speed, true);
    GoDownIfHit(f, true);
    // While not down, each step may abort with a chance that grows with damage. The aircraft then
    // clears its target and flies off the map.
    if (!f.down && !aborted && RollDie(4) <= u.damage) {
      AirRunMessage(12, 4, "%.15s aborts ", u.name);
      u.targetX = 0;
      u.order = ORDER_NONE;
      AimBeyond(f);
      aborted = true;
    }
    // An aborted aircraft sometimes drops a level, never below 3.
    if (aborted && !f.down && f.altitude > 3 && RollDie(4) == 1) --f.altitude;
    // Going down loses 10 per step, so from 500 the crash comes after 50 steps.
    if (f.down) f.altitude -= 10;
    SetAircraftAltitude(aircraft, f.altitude * 5);
    if (f.down && f.altitude < 1) {
      CrashAircraft(aircraft, 1000, 1000);
      f.over = true;
      break;
    }
    if (!aborted && AtAim(f)) {
      // After a drop the aim moves one hex on, so the next step drops again and lays a stick until
      // no slot has HE left. Then the aircraft turns for its exit direction.
      if (DropBombs(aircraft, f.aimX, f.aimY)) {
        MoveAim(f, f.heading);
      } else {
        PlayRecordedSound(AircraftSound(aircraft, 7));
        AirRunMessage(12, 4, "%.15s returns to base ", u.name);
        f.heading = ExitDirectionOf(aircraft);
        PointAircraftAlong(aircraft, f.heading);
        AimBeyond(f);
      }
    }
  }
  EndAirRun(aircraft, delay);
  // A crashed bomber is already destroyed. A surviving one is marked off map, with damage at least
  // 1.
  if (f.over) return;
  u.offMapClass = 1;
  u.offMap = 1;
  if (u.damage == 0) u.damage = 1;
}

// --- Gunship run ---

void GunshipRun(int aircraft) {
  if (!IsUnitInPlay(aircraft)) return;
  UnitRecord& u = gUnit[aircraft];
  AirRunDelay delay(3);
  // The gunship is shown from the view side CommonSetUp gives with viewOwn set.
  CommonSetUp(aircraft, true);
  u.stabiliser = 10;
  // Wait per step: 15 above speed 45, otherwise 60 minus speed, so speed 30 waits 30.
  const int wait = u.speed > 45 ? 15 : 60 - u.speed;

  const int px = u.targetX, py = u.targetY;
  int target = -1;
  const int units = UnitLoopBound();
  // Units within RandomBelow(4) + 6 hexes of the planned hex are rolled on. Friendly ones pass
  // less often and hidden ones mostly fail. A later passing unit replaces an earlier one, so the
  // last one wins.
  for (int j = 0; j < units; ++j) {
    const UnitRecord& t = gUnit[j];
    if (!t.inUse || t.offMapClass || t.status >= STATUS_ABANDONED || gLoc[j].x < 0) continue;
    const int reach = RandomBelow(4) + 6;
    if (HexRange(gLoc[j].x, gLoc[j].y, px, py) > reach) continue;
    if (t.side == u.side && !(RollDie(100) < 31)) continue;
    if (gLoc[j].hidden && RandomBelow(99) > 25) continue;
    if (RandomBelow(10) > 3) target = j;
  }
  int cx = px, cy = py;
  if (target >= 0) {
    cx = gLoc[target].x;
    cy = gLoc[target].y;
    gLoc[target].hidden = 0;
    u.order = static_cast<int16_t>(target);
  }
  Flight f;
  f.unit = aircraft;
  {
    int16_t wx = 0, wy = 0;
    // The first waypoint is 5 hexes south-west of the centre hex, and the circling legs start
    // there.
    StepHex(DIR_SOUTH_WEST, 5, static_cast<int16_t>(cx), static_cast<int16_t>(cy), &wx, &wy);
    f.aimX = wx;
    f.aimY = wy;
  }
  f.altitude = 120;
  u.movesUsed = 4;
  u.hexesMoved = 4;
  Enter(f, 60);
  SetAircraftAltitude(aircraft, f.altitude);
  AirRunMessage(18, 4, "%.15s performing run", u.name);
  if (target >= 0) {
    Delay(1000);
    AirRunMessage(16, 16, "targeting %.15s", gUnit[target].name);
  }
  PlayRecordedSound(kGunshipEngine);

  int waypoints = 0;
  bool breakOff = false, brokeOff = false, leaving = false;
  const int bound = StepBound();
  while (InsideAirMap(gLoc[aircraft].x, gLoc[aircraft].y) && !f.over && f.steps < bound) {
    StepForward(f, f.altitude);
    Delay(static_cast<uint32_t>(wait));
    if (f.steps % 8 == 0) {
      if ((f.steps / 8) % 4 == 0 && u.damage == 0) PlayRecordedSound(kGunshipEngine);
      FollowAircraft(aircraft);
    }
    SpotIfDue(f, u.speed, false);
    // Any damage breaks the run off once: it turns to the exit direction and the aim goes off the
    // map.
    if (u.damage > 0) breakOff = true;
    SightAlongHeading(aircraft);
    gLoc[aircraft].hidden = 0;
    if (breakOff && !brokeOff) {
      brokeOff = true;
      leaving = true;
      AirRunMessage(18, 4, "%.15s returns to base!", u.name);
      Delay(1000);
      f.heading = ExitDirectionOf(aircraft);
      PointAircraftAlong(aircraft, f.heading);
      AimBeyond(f);
    }
    GoDownIfHit(f, false);
    // At each waypoint the heading is north-west the first time, then turns one direction step.
    // The aim moves 5 hexes on, and the gunship fires at the centre hex, or on a chance roll at a
    // random neighbour.
    if (!leaving && u.damage == 0 && AtAim(f)) {
      f.heading = waypoints == 0 ? DIR_NORTH_WEST : (f.heading + 1) % 6;
      ++waypoints;
      MoveAim(f, f.heading);
      for (int i = 1; i < 5; ++i) MoveAim(f, f.heading);
      PointAircraftAlong(aircraft, f.heading);
      u.order = ORDER_ATTACK_HEX;
      int tx = cx, ty = cy;
      if (RandomBelow(99) > 80) {
        int16_t nx = 0, ny = 0;
        StepHex(RandomBelow(6), 1, static_cast<int16_t>(cx), static_cast<int16_t>(cy), &nx, &ny);
        tx = nx;
        ty = ny;
      }
      SetTargetHex(aircraft, tx, ty);
      // With no HE in slot 0 the run breaks off; the break-off block handles it on the next step.
      if (u.ammo[0][AMMO_HE] == 0)
        breakOff = true;
      else
        FireAtTarget(aircraft, -1);
      UpdateSpotting(aircraft, SPOT_MOVED, 0);
      // After 7 waypoints with no break-off the gunship turns for its exit and leaves.
      if (waypoints >= 7 && !breakOff) {
        AirRunMessage(18, 4, "%.15s completes run", u.name);
        f.heading = ExitDirectionOf(aircraft);
        PointAircraftAlong(aircraft, f.heading);
        AimBeyond(f);
        leaving = true;
      }
    }
    // Going down loses 10 per step, so from 120 the crash comes after 12 steps.
    if (f.down) f.altitude -= 10;
    SetAircraftAltitude(aircraft, f.altitude);
    if (f.down && f.altitude < 1) {
      CrashAircraft(aircraft, 0, 0);
      f.over = true;
    }
  }
  EndAirRun(aircraft, delay);
}
