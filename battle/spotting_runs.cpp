/*
 * Flies the spotting passes of aircraft and sends some aircraft off the map. SendAirUnitsOffMap
 * turns on-map aircraft of four classes, with their passenger chains, into off-map fire support.
 * RunSpottingRuns flies each class-50 bombard order of a side through SpottingRun, with
 * gAirRunActive set during the run, and then clears the order. SpottingRun brings the plane in
 * near a scattered aim point and flies it hex by hex. At each aim it turns one direction, for two
 * circuits of legs, updating spotting as it goes. It then leaves along AirExitDirection, unless it
 * goes down first.
 */
#include "battle/spotting_runs.h"

#include "battle/air_strikes.h"
#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr int kEngineSound = 203;
// Every hex of a spotting run is flown at this altitude.
constexpr int kPassAltitude = 250;
constexpr int kPassengerLinks = 12;

}  // namespace

void SendAirUnitsOffMap() {
  const int limit = UnitLoopBound();
  for (int n = 0; n < limit; ++n) {
    UnitRecord& u = gUnit[n];
    if (!u.inUse || !u.aircraft || u.offMap || !ClassIn(u.unitClass, {60, 50, 61, 47})) continue;
    u.fireSupport = 1;
    RemoveObject(static_cast<int16_t>(n));
    u.offMapClass = 1;
    u.offMap = 1;
    u.dugIn = 0;
    gLoc[n].hidden = 1;
    int16_t p = u.passenger;
    // The walk follows at most 12 links and stops at the first unit not in play.
    for (int links = 0; links < kPassengerLinks && IsUnitInPlay(p); ++links) {
      gUnit[p].offMap = 1;
      gUnit[p].dugIn = 0;
      p = gUnit[p].passenger;
    }
  }
}

void RunSpottingRuns(int side) {
  const int limit = UnitLoopBound();
  for (int n = 0; n < limit; ++n) {
    UnitRecord& u = gUnit[n];
    if (!u.inUse || u.side != side || u.order != ORDER_BOMBARD || u.unitClass != 50 ||
        u.missionCountdown >= 6)
      continue;
    u.missionCountdown = 0;
    gAirRunActive = 1;
    SpottingRun(n);
    gAirRunActive = 0;
    u.order = ORDER_NONE;
  }
}

void SpottingRun(int plane) {
  if (!IsUnitInPlay(plane)) return;
  UnitRecord& u = gUnit[plane];
  AirRunDelay delay(3);
  StartAirRun(plane);
  // A speed below 21 is class 1, below 90 class 2, and anything else class 3. First-circuit legs
  // are therefore 4, 8 or 12 hexes, and second-circuit legs are 3 longer.
  const int speedClass = u.speed < 21 ? 1 : u.speed < 90 ? 2 : 3;
  int leg = 4 * speedClass;
  if (leg > 24) leg = 24;
  // When the plane belongs to the side gGameMode names, the run is shown to the other side;
  // otherwise it is shown to its own side.
  gViewSide = static_cast<uint8_t>(u.side == gGameMode ? (u.side == 0 ? 1 : 0) : u.side);
  u.stabiliser = 10;

  int aimX = u.targetX + RandomSpread(5);
  int aimY = u.targetY + RandomSpread(5);
  bool aimBeyond = false;
  u.movesUsed = 4;
  u.hexesMoved = 4;
  // Once damage reaches the HE armour value, this drops by 10 per hex, so the plane crashes 12
  // hexes later.
  int crashAltitude = 120;

  ResetAirZones(plane);
  int16_t ex = 0, ey = 0;
  FindAirEntryHex(aimX, aimY, AirEntryDirection(plane), 60, &ex, &ey);
  int heading = HexDirection(ex, ey, aimX, aimY);
  gLoc[plane].facing = static_cast<int16_t>(heading);
  u.hullBearing = HexBearing(ex, ey, static_cast<int16_t>(aimX), static_cast<int16_t>(aimY));
  PlaceObject(static_cast<int16_t>(plane), ex, ey);
  gLoc[plane].hidden = 0;
  SetAircraftAltitude(plane, kPassAltitude);
  gCursorHidden = 1;
  gCursorX = ex;
  gCursorY = ey;
  if (gPane[5]) VfxWipePane(gPane[5], 0);
  DrawMiniMap(gViewSide, 0);
  CentreViewOn(ex, ey, 0, gViewSide);
  AirRunMessage(18, 4, "%.15s performing spotting run", u.name);
  PumpAndPresentPane(5);
  PlayRecordedSound(kEngineSound);
  RecordEvent(REC_UNIT, {plane});

  int legs = 0;
  bool secondCircuit = false, legsDone = false, down = false, crashed = false;
  int steps = 0, lastSpotting = 0, marks = 0;
  // Two circuits take at most 13 legs of at most 27 hexes; a pass whose
  // legs cannot be flown ends by this bound all the same.
  const int bound = 4 * (gMaxX + gMaxY) + 13 * 30;
  while (InsideAirMap(gLoc[plane].x, gLoc[plane].y) && !crashed && steps < bound) {
    FlyAircraftOneHex(plane, heading, kPassAltitude);
    ++steps;
    if (steps % 8 == 0) {
      ++marks;
      FollowAircraft(plane);
      if (marks % 4 == 0 && !down) PlayRecordedSound(kEngineSound);
    }
    Delay(50);
    // Spotting is refreshed once more than speedClass hexes have passed since the last refresh:
    // every 2 hexes at class 1 and every 4 at class 3.
    if (steps - lastSpotting > speedClass && u.status < STATUS_DESTROYED) {
      lastSpotting = steps;
      UpdateSpotting(plane, SPOT_MOVED, 0);
    }
    // A plane going down stops circling, because aimBeyond blocks any further turn. It flies
    // straight on until it leaves the air map or crashes.
    if (!down && u.damage >= u.armour[0][AMMO_HE]) {
      down = true;
      ShowGoingDown(plane, 0, true);
      aimBeyond = true;
    }
    SightAlongHeading(plane);
    gLoc[plane].hidden = 0;

    if (!aimBeyond && gLoc[plane].x == aimX && gLoc[plane].y == aimY) {
      // Reaching the aim ends the leg just flown: the second circuit is
      // done once its seventh leg has been flown, not when it is set.
      if (down || (secondCircuit && legs >= 7)) legsDone = true;
      if (!legsDone) {
        // Each turn moves the heading one direction, and the new aim lies leg hexes ahead. The
        // sixth turn starts the second circuit: legs restart at 0 and the following legs are 3
        // hexes longer, while the leg just set keeps the old length.
        heading = (heading + 1) % 6;
        ++legs;
        int16_t ax = 0, ay = 0;
        StepHex(heading, leg, gLoc[plane].x, gLoc[plane].y, &ax, &ay);
        aimX = ax;
        aimY = ay;
        PointAircraftAlong(plane, heading);
        if (legs == 6 && !secondCircuit) {
          secondCircuit = true;
          legs = 0;
          leg += 3;
        }
        UpdateSpotting(plane, SPOT_MOVED, 0);
      }
      if (legsDone) {
        AirRunMessage(18, 4, down ? "%.15s returns to base" : "%.15s completes spotting run",
                      u.name);
        PumpAndPresentPane(5);
        heading = AirExitDirection(plane);
        // A heading outside 0..5 from AirExitDirection falls back to 0.
        if (heading < 0 || heading > 5) heading = 0;
        PointAircraftAlong(plane, heading);
        aimBeyond = true;
      }
    }

    if (u.damage >= u.armour[0][AMMO_HE]) crashAltitude -= 10;
    if (crashAltitude < 1) {
      CrashAircraft(plane, 0, 180);
      crashed = true;
    }
  }

  EndAirRun(plane, delay);
}
