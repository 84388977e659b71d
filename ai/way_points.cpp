#include "ai/way_points.h"

#include <cstdint>

#include "ai/unit_facts.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/battle_state.h"
#include "world/units.h"

namespace {

// Turns a way-point is held for a member that comes no nearer to it.
constexpr int kTurnsHeldWithoutProgress = 4;

// Whether the formation still waits at its way-point (wx, wy) for its
// farthest member, `far` hexes off: while that member comes nearer than it
// has come yet, and for a few turns after it last did. One stuck behind
// water, pinned far back or stepping back and forth would hold the others
// there for ever. The wait is kept with the formation; a look at another
// way-point, or one from a later battle's earlier turn, starts afresh.
bool StillWaitingFor(FormationRecord& form, int wx, int wy, int far) {
  const int turn = gScenario.turn;
  const uint8_t seen = static_cast<uint8_t>(far < UINT8_MAX ? far : UINT8_MAX);
  const bool sameWait =
      form.routeWaitX == wx && form.routeWaitY == wy && form.routeWaitTurn <= turn;
  if (!sameWait || seen < form.routeWaitFar) {
    form.routeWaitX = static_cast<uint8_t>(wx);
    form.routeWaitY = static_cast<uint8_t>(wy);
    form.routeWaitFar = seen;
    form.routeWaitTurn = static_cast<uint8_t>(turn);
  }
  return turn - form.routeWaitTurn < kTurnsHeldWithoutProgress;
}

}  // namespace

void AdvanceWayPoints(int f) {
  if (f < 0 || f >= kMaxFormations || !aifacts::WayPointSet(f, 0)) return;
  // Only routes the computer follows are advanced: a formation of the other
  // side has no unit counted here, and a person's route would shrink by one
  // way-point every time the computer ends a turn.
  if (gForm[f].side != gCurrentSide || gFormCon[f] != 1) return;
  const int16_t wx = gWay[f][0][0];
  const int16_t wy = gWay[f][0][1];
  int limit = 4;
  int far = 0;
  int onField = 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& unit = gUnit[u];
    if (!unit.inUse || unit.side != gCurrentSide || unit.formation != f) continue;
    const MapObject& at = gLoc[u];
    // Only members that can still come up count: a knocked-out or abandoned
    // vehicle, a crashed aircraft whose record stands off the map and a unit
    // riding or waiting off the map (a reinforcement is taken off where it
    // stands) would hold the way-point for ever.
    const bool onMap = !unit.offMap && InMapInUse(at.x, at.y);
    if (unit.status >= STATUS_ABANDONED || unit.speed <= 5 || !onMap) continue;
    const int d = HexDistance(wx, wy, at.x, at.y);
    if (d < 5) limit += 4;
    if (InMapStorage(at.x, at.y) && (gBlock[at.x][at.y].flags & HEX_FIELD)) ++onField;
    if (d > far) far = d;
  }
  if (far > limit && onField == 0 && StillWaitingFor(gForm[f], wx, wy, far)) return;
  for (int k = 0; k + 1 < kWayPointsPerFormation; ++k) {
    gWay[f][k][0] = gWay[f][k + 1][0];
    gWay[f][k][1] = gWay[f][k + 1][1];
  }
  gWay[f][kWayPointsPerFormation - 1][0] = -1;
  gWay[f][kWayPointsPerFormation - 1][1] = -1;
}
