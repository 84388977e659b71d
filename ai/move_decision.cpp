#include "ai/move_decision.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "ai/fire_support.h"
#include "ai/goal_hexes.h"
#include "ai/path_finder.h"
#include "ai/unit_tactics.h"
#include "ai/way_points.h"
#include "ai/unit_facts.h"
#include "battle/computer_side.h"
#include "battle/end_of_phase.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "battle/penetration.h"
#include "battle/suppression.h"
#include "battle/weapon_choice.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/hex_units.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/opfire_table.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

using aifacts::AreaFire;
using aifacts::WayPointSet;

// A crew that has bailed out of its vehicle carries this entry number.
constexpr int kCrewEntry = 249;
// A range that stands for "no usable unit target".
constexpr int kNoRange = 222;

// Classes that guard a spot and hold while an enemy is in sight: machine
// guns, snipers, observers, headquarters and the soft vehicles behind them.
bool IsWatchClass(int cls) {
  return ClassIn(cls, {4, 29, 45, 48, 54, 55, 56, 57, 63, 109, 143, 144, 147, 149, 164, 176, 177,
                       193, 194, 229, 235, 242, 243, 249, 254});
}

// Scouts and attack helicopters keep watch rather than close in.
bool IsScoutClass(int cls) {
  return ClassIn(cls, {19, 32, 58, 80, 81, 82, 94, 101, 168, 203, 221, 222, 228, 234, 241, 248});
}

// The helicopters that carry troops.
bool IsTransportHelicopterClass(int cls) { return cls == 53 || cls == 204 || cls == 205; }

bool HasPassengers(const UnitRecord& u) { return IsUnitInPlay(u.passenger); }

bool HasObstacle(int x, int y) {
  return InMapStorage(x, y) && (gMineDetect[x][y] == 1 || gWire[x][y] == 1 || gDragon[x][y] == 1);
}

// Turns the unit's hull and turret towards (x, y). Infantry has no turret
// to turn.
void FaceHex(int unit, int x, int y) {
  MapObject& at = gLoc[unit];
  const int16_t ux = at.x;
  const int16_t uy = at.y;
  const int dir = HexDirection(ux, uy, x, y);
  const int16_t bearing = HexBearing(ux, uy, static_cast<int16_t>(x), static_cast<int16_t>(y));
  at.facing = static_cast<int16_t>(dir);
  gUnit[unit].hullBearing = bearing;
  gUnit[unit].turretBearing = bearing;
  if (gClassCategory[gUnit[unit].unitClass] != 4) at.turretFacing = static_cast<int16_t>(dir);
}

// Several rules were laid out for a map of 100 columns; they scale to the
// current map so that narrow and wide maps keep them on the board. Columns
// near the west edge keep their number, those near the east edge count back
// from gMaxX.
int EastColumn(int fromEast) { return gMaxX - fromEast; }

// A goal or aim hex must lie strictly inside the map: the outer ring is off
// the map, and the path finder and the step rules index the map with it.
void KeepInsideMap(int* x, int* y) {
  *x = std::clamp<int>(*x, 1, std::max<int>(1, gMaxX - 2));
  *y = std::clamp<int>(*y, 1, std::max<int>(1, gMaxY - 2));
}

// The unit's way from (fromX, fromY) to (toX, toY) within the search's
// budget: its length in gPath (goal first), as FindPath gives it.
int SearchWay(int unit, int fromX, int fromY, int toX, int toY) {
  return FindPath(static_cast<int16_t>(unit), kPathBudget, static_cast<int16_t>(fromX),
                  static_cast<int16_t>(fromY), static_cast<int16_t>(toX),
                  static_cast<int16_t>(toY));
}

// The hex a step makes for to pass the way's first hex, which a friend
// holds, on to the second. Where the second lies straight beyond the first,
// the step aims at the second and goes through the first or turns aside as
// it always has. Where the way bends at the first hex, one hex lies beside
// both the unit and the second: the step makes for that. Aimed at the second,
// a step refused the friend's dear hex turns to a side it draws, and where
// the hex beside was dear too it took the one on the other side, behind,
// no nearer to the second, and the way from there led back. Where the hex
// beside is one a step never passes over (deep water, a crowd), the step
// can only make for the first hex itself: turned aside, the way from there
// would lead back through the first hex for ever.
PathStep HexPastFirst(int unit, PathStep first, PathStep second) {
  const int16_t ux = gLoc[unit].x;
  const int16_t uy = gLoc[unit].y;
  bool bends = false;
  for (int dir = 0; dir < 6; ++dir) {
    int16_t nx = 0, ny = 0;
    StepHex(dir, 1, ux, uy, &nx, &ny);
    if ((nx == first.x && ny == first.y) || HexDistance(nx, ny, second.x, second.y) != 1) continue;
    bends = true;
    if (MoveCost(nx, ny, static_cast<int16_t>(unit), 1) < kEnteredOnlyAsDestination) return {nx, ny};
  }
  return bends ? first : second;
}

// The hex the unit makes for along a way of m hexes the search found: the
// first, or where a unit of its own side holds the first, the hex past it
// that HexPastFirst gives.
PathStep FirstStepOfWay(int unit, int m) {
  const PathStep first = gPath[m - 1];
  const int there = UnitAtHex(first.x, first.y);
  if (m > 1 && IsUnitInPlay(there) && gUnit[there].side == gUnit[unit].side)
    return HexPastFirst(unit, first, gPath[m - 2]);
  return first;
}

// Whether a step that did not move the unit found the way blocked: it left
// the unit on (x, y) with nothing spent, though it could step elsewhere.
bool StepBlocked(int unit, int x, int y, uint8_t movesUsedBefore) {
  return gLoc[unit].x == x && gLoc[unit].y == y && gUnit[unit].movesUsed == movesUsedBefore &&
         !MoveUnitStepStandsStill(unit);
}

// One step along a way of m hexes the search found, aimed at `aim`: the
// way's first hex, a hex past it (FirstStepOfWay, a stride), or a
// headquarters' far goal. Where a step aimed elsewhere is blocked, the unit
// steps onto the first hex itself: a step aimed elsewhere tries only the
// hexes towards the one aimed at and will not pass through dear ground such
// as a crowded ford, which a step onto the hex itself enters; without it
// the unit would aim the same way every turn and never move. Only a unit
// that has not moved this turn takes it: one that has is mostly short of
// the points for that hex too, and a step refused for that tries the hexes
// beside it instead; it takes the step at the start of its next turn. 1
// when it moved.
uint8_t StepAlongWay(int unit, int m, PathStep aim, int tries) {
  const int ux = gLoc[unit].x;
  const int uy = gLoc[unit].y;
  const uint8_t usedBefore = gUnit[unit].movesUsed;
  const uint8_t moved = MoveUnitStep(aim.x, aim.y, unit, tries, 1, 0, 0);
  const PathStep first = gPath[m - 1];
  if (moved || gUnit[unit].hexesMoved != 0 || (aim.x == first.x && aim.y == first.y) ||
      !InMapStorage(first.x, first.y) || !StepBlocked(unit, ux, uy, usedBefore))
    return moved;
  return MoveUnitStep(first.x, first.y, unit, 1, 1, 0, 0);
}

// One step along a way of m hexes the search found, aimed as FirstStepOfWay
// says. 1 when it moved.
uint8_t StepAlongWay(int unit, int m) {
  const PathStep aim = FirstStepOfWay(unit, m);
  if (!InMapStorage(aim.x, aim.y)) return 0;
  return StepAlongWay(unit, m, aim, 1);
}

// A hex the search did not find a way to (on a large map it gives up long
// before a far one) is stepped for straight; where that step is blocked too,
// the unit would try the same step every turn. It makes instead for the
// farthest of the halves between it and that hex (x, y) that the search
// finds. 1 when it moved. Halving rounds down: above and left of the unit
// the halves stop one column and one row short of it, which on some rows is
// still two hexes off; the walk ends where the half no longer changes.
uint8_t StepTowardsNearerHex(int unit, int x, int y) {
  const int ux = gLoc[unit].x;
  const int uy = gLoc[unit].y;
  int lastX = x, lastY = y;
  for (x = (ux + x) / 2, y = (uy + y) / 2;
       (x != lastX || y != lastY) &&
       HexDistance(static_cast<int16_t>(ux), static_cast<int16_t>(uy), static_cast<int16_t>(x),
                   static_cast<int16_t>(y)) >= 2;
       lastX = x, lastY = y, x = (ux + x) / 2, y = (uy + y) / 2) {
    if (IsWaterHex(x, y)) continue;
    const int m = SearchWay(unit, ux, uy, x, y);
    if (m <= 0) continue;
    return StepAlongWay(unit, m);
  }
  return 0;
}

// One straight step at (x, y), a hex the search found no way to; where that
// step is blocked, the step towards a nearer hex on the way. 1 when it moved.
uint8_t StepStraightOrTowardsNearerHex(int unit, int x, int y) {
  const int ux = gLoc[unit].x;
  const int uy = gLoc[unit].y;
  const uint8_t usedBefore = gUnit[unit].movesUsed;
  KeepInsideMap(&x, &y);
  const uint8_t moved = MoveUnitStep(x, y, unit, 1, 1, 0, 0);
  if (moved || !StepBlocked(unit, ux, uy, usedBefore)) return moved;
  return StepTowardsNearerHex(unit, x, y);
}

// The unit's way to its goal (*gx, *gy): the search's length as SearchWay
// gives it. Where no way to the halfway hex of a far goal is found (a knoll
// ringed by water, a block of buildings), the goal itself (farX, farY; farX
// -1 when the goal is whole) is searched for, and becomes the goal when a
// way to it is found.
int SearchWayToGoal(int unit, int ux, int uy, int* gx, int* gy, int farX, int farY) {
  int m = SearchWay(unit, ux, uy, *gx, *gy);
  if (m < 0 && farX >= 0) {
    int fx = farX, fy = farY;
    KeepInsideMap(&fx, &fy);
    m = SearchWay(unit, ux, uy, fx, fy);
    if (m > 0) {
      *gx = fx;
      *gy = fy;
    }
  }
  return m;
}

// A unit on water steps straight at its goal; where that step is blocked,
// it looks for a way as on land: the first step of the way the search finds,
// or where it finds none, a step towards a nearer hex. 1 when it moved.
uint8_t StepFromWaterAlongAWay(int unit, int gx, int gy, int farX, int farY) {
  const int ux = gLoc[unit].x;
  const int uy = gLoc[unit].y;
  const int m = SearchWayToGoal(unit, ux, uy, &gx, &gy, farX, farY);
  if (m < 0) return StepTowardsNearerHex(unit, gx, gy);
  if (m == 0) return 0;
  return StepAlongWay(unit, m);
}

}  // namespace

uint8_t UnitMoveDecision(int unit) {
  if (!IsUnitInPlay(unit)) return 0;
  UnitRecord& u = gUnit[unit];
  const int side = gLoc[unit].side;
  if (side != 0 && side != 1) return 0;
  // A carried unit or one waiting off the map has no hex to move from.
  if (!InMapStorage(gLoc[unit].x, gLoc[unit].y)) return 0;
  const int homeEdge = gScenario.homeEdge[side] ? 1 : 0;
  const int cls = u.unitClass;
  const int moveKind = gClassMoveKind[cls];
  const int category = gClassCategory[cls];
  const bool crew = u.oobEntry == kCrewEntry;
  const int turn = gScenario.turn;
  const int length = gScenario.gameLength;
  const int effectiveLength = length == 0 ? 30 : length;
  const int formation = u.formation < kMaxFormations ? u.formation : -1;
  const int hq = formation >= 0 && IsUnitInPlay(gForm[formation].hqUnit) ? gForm[formation].hqUnit
                                                                         : -1;
  const bool isHq = hq == unit;

  // An expired AI goal is forgotten; a unit that cannot move or has a
  // fire mission decides nothing; a target of its own side is no target.
  if (u.aiGoalTurn <= turn) {
    u.aiGoalTurn = 0;
    u.aiGoalX = 0;
  }
  const bool onWater = IsWaterHex(gLoc[unit].x, gLoc[unit].y);
  if (u.speed == 0 && u.swim == 0) return 0;
  if (u.order > 1000) return 0;
  if (u.speed == 0 && !onWater) return 0;
  if (IsUnitInPlay(u.order) && gUnit[u.order].side == u.side) u.order = ORDER_NONE;

  const bool straight = StraightRouteOpen(unit) != 0;
  int hqRange = kNoRange;
  if (hq >= 0) {
    const int hqCarrier = gUnit[hq].carriedBy;
    hqRange = UnitRange(unit, IsUnitInPlay(hqCarrier) ? hqCarrier : hq);
  }
  const int t = IsUnitInPlay(u.order) ? u.order : -1;
  const int tShots = t >= 0 ? ShotsAvailable(t, 0, 0) : 0;
  int maxShots = 0;
  for (int w = 0; w < 4; ++w) maxShots = std::max<int>(maxShots, ShotsAvailable(unit, w, 0));
  const int n = CountSpottedEnemies(unit);
  // The nearest enemy the unit sees, as the count left it: the distance
  // search and the fire below overwrite gThreatUnit.
  const int nearestSeen = gThreatUnit;
  int16_t visibleEnemy = -1;
  int vd = 999;
  const int d = NearestEnemyAndVisible(unit, &vd, &visibleEnemy);
  if (gLoc[unit].hidden && d < 4) ++vd;
  int rT = kNoRange;
  if (t >= 0 && maxShots > 0 && !onWater && !ClassIn(cls, {41, 42, 48, 60})) rT = UnitRange(unit, t);

  // Holding: a unit with an enemy close may stay put this turn; it still
  // fires and faces, but takes no step at the end.
  if (maxShots < 2 && vd < 3 && RandomBelow(99) < 80) u.stayThisTurn = 1;
  if (IsWatchClass(cls) && vd < 6) {
    if (10 * turn <= 8 * length || RandomBelow(100) <= 50) u.stayThisTurn = 1;
  } else if (IsScoutClass(cls) && vd < 6) {
    if ((vd < 2 && RandomBelow(100) > 20) || n > 0) u.stayThisTurn = 1;
  } else if (vd < 4 && 10 * turn < 6 * length && RandomBelow(100) > 40) {
    u.stayThisTurn = 1;
  }

  // Engineers clear obstacles where they find them.
  if (IsEngineer(static_cast<int16_t>(unit))) {
    if (HasObstacle(gLoc[unit].x, gLoc[unit].y)) {
      u.stayThisTurn = 1;
      return 0;
    }
    if (!u.stayThisTurn) {
      for (int dir = 0; dir < 6; ++dir) {
        int16_t nx = 0;
        int16_t ny = 0;
        StepHex(dir, 1, gLoc[unit].x, gLoc[unit].y, &nx, &ny);
        if (!HasObstacle(nx, ny)) continue;
        FaceHex(unit, nx, ny);
        if (RandomBelow(99) <= 90) {
          u.stayThisTurn = 1;
          return 0;
        }
        break;
      }
    }
  }

  // A hidden headquarters near the enemy keeps its cover.
  if (cls == 55 && d < 21 && gLoc[unit].hidden) {
    u.stayThisTurn = 1;
    return 0;
  }

  // A usable target: smoke and fire on an armoured one that can be
  // penetrated, close fire on soft ones.
  if (rT < kNoRange) {
    const UnitRecord& target = gUnit[t];
    const int tCat = gClassCategory[target.unitClass];
    const int kind = tCat < 2 && u.ammo[0][AMMO_AP] > 0 ? AMMO_AP : AMMO_HE;
    if (tCat == 1 && !ClassIn(target.unitClass, {44, 214, 223}) && moveKind > 0 &&
        rT < 3 * u.fireControl + 10) {
      const int ux = gLoc[unit].x;
      const int uy = gLoc[unit].y;
      const int tx = gLoc[t].x;
      const int ty = gLoc[t].y;
      if (rT >= 10) AssignSmokeMission(unit, (tx + ux) / 2, (ty + uy) / 2);
      const int w = BestWeaponAgainst(unit, rT, t);
      const int pen = RollPenetration(w, rT, kind);
      const int toFirer = HexDirections(nullptr, static_cast<int16_t>(tx), static_cast<int16_t>(ty),
                                        static_cast<int16_t>(ux), static_cast<int16_t>(uy));
      // The armour of the face the target turns to u: hull front, a hull
      // side, or the hull rear (the armour's own order of faces).
      constexpr int kHullFront = 0, kHullSide = 1, kHullRear = 3;
      const int facing = gLoc[t].facing;
      int face = kHullSide;
      if (facing == toFirer)
        face = kHullFront;
      else if (facing == (toFirer + 3) % 6)
        face = kHullRear;
      if (target.armour[face][kind] < RandomBelow(5) + pen) {
        AreaFire(unit);
        u.stayThisTurn = 1;
        UpdateSpotting(unit, 2);
        if (u.hexesMoved > 0) return 0;
      }
    } else if ((category != 4 && rT <= 3 && tCat >= 4) || (category == 4 && rT < 4 && tCat >= 3)) {
      AreaFire(unit);
      if (gFiredThisAction) UpdateSpotting(unit, 2);
      // Close in only on a target that is beaten: one that can still fire
      // back in good order is fought from where u stands, and one that is not
      // the nearest enemy u sees is not worth walking past a nearer one.
      // The nearest seen enemy is taken before any fire, which would
      // overwrite it with the firer.
      if ((tShots > 0 && gUnit[t].suppression < 10) || t != nearestSeen) return 0;
    }
  }

  // Crews walk back to the vehicle they left while it is still only
  // abandoned; one whose vehicle is gone loses heart.
  int crewGoalX = -1;
  int crewGoalY = -1;
  if (crew) {
    const int vehicle = u.crewVehicle;
    if (!IsUnitInPlay(vehicle) || gUnit[vehicle].status != STATUS_ABANDONED ||
        !InMapStorage(gLoc[vehicle].x, gLoc[vehicle].y)) {
      AddSuppression(static_cast<int16_t>(unit), 99);
    } else {
      crewGoalX = gLoc[vehicle].x;
      crewGoalY = gLoc[vehicle].y;
    }
  }

  // The goal, by the first situation that applies.
  if (IsTransportHelicopterClass(cls) && HasPassengers(u)) HelicopterTransportRun(unit);
  if (!InMapStorage(gLoc[unit].x, gLoc[unit].y)) return 0;
  const int ux = gLoc[unit].x;
  const int uy = gLoc[unit].y;
  // Columns towards the far side and back to the home side.
  const int farEdgeColumn = homeEdge == 1 ? 1 : EastColumn(1);
  const int mission = gScenario.mission[side];
  int gx = -1;
  int gy = -1;
  // A far goal taken in halves: the goal itself, -1 while the goal is whole.
  int farX = -1;
  int farY = -1;
  // Neither the halfway hex nor the goal found: a blocked straight step
  // then tries a nearer hex on the way.
  bool searchFailed = false;
  // The length of the way found that the unit's step is aimed along, or
  // that it falls back on where its step at the goal is blocked; 0 when it
  // has none.
  int way = 0;
  const auto step = [&](int x, int y, int force) -> uint8_t {
    KeepInsideMap(&x, &y);
    return MoveUnitStep(x, y, unit, 1, 1, force, 0);
  };

  if (IsTransportHelicopterClass(cls) && !HasPassengers(u) && !IsAttackHelicopter(unit)) {
    gx = homeEdge == 0 ? 5 : EastColumn(5);
    gy = 5 + RandomBelow(static_cast<int16_t>(gMaxY - 10));
  } else if (gWideRiver == 1 && cls == 48 && u.boatCarried == 1) {
    const int stride = turn % 3 == 0 ? 6 : 1;
    return step(homeEdge == 0 ? ux + stride : ux - stride, uy, 1);
  } else if (gBeach == 1 && moveKind == 4 && !HasPassengers(u)) {
    if (homeEdge == 0)
      gx = cls == 46 ? 35 : 10;
    else
      gx = cls == 46 ? EastColumn(35) : EastColumn(10);
    gy = uy;
  } else if (gWideRiver == 1 &&
             ((moveKind == 4 && !HasPassengers(u)) || (cls == 48 && u.boatCarried == 0))) {
    gx = homeEdge == 0 ? 10 : EastColumn(10);
    gy = uy;
  } else if (formation >= 0 && WayPointSet(formation, 0) && rT > 3 && !onWater && !crew && d > 5) {
    // The formation's route: walk it several steps at a time.
    const int wx = gWay[formation][0][0];
    const int wy = gWay[formation][0][1];
    if (!InMapStorage(wx, wy)) return 0;
    int D = HexDistance(static_cast<int16_t>(ux), static_cast<int16_t>(uy), static_cast<int16_t>(wx),
                        static_cast<int16_t>(wy));
    if (D < 5) {
      if (WayPointSet(formation, 1) && cls != 0 && InMapStorage(gWay[formation][1][0], gWay[formation][1][1])) {
        FaceHex(unit, gWay[formation][1][0], gWay[formation][1][1]);
        AdvanceWayPoints(formation);
      }
      return 0;
    }
    int m = SearchWay(unit, ux, uy, wx, wy);
    if (m == 0) return 0;
    if (m < 0) {
      // No way found (the way-point too far for the search, or out in
      // water): as for a far goal, a straight step, or a nearer hex where
      // that is blocked, rather than the same failed search every turn.
      const uint8_t moved = StepStraightOrTowardsNearerHex(unit, wx, wy);
      if (moved) ResetOpFireFilter(unit);
      return moved;
    }
    gCombatOccurred = 0;
    bool moved = false;
    // The path is used up once m reaches 0; a walk that strays from it
    // stops there rather than read before the path's first entry.
    while (m > 0) {
      const bool stride = turn % 2 == 1 && m > 1;
      const PathStep to = gPath[stride ? m - 2 : m - 1];
      if (!InMapStorage(to.x, to.y)) break;
      const uint8_t stepped = StepAlongWay(unit, m, to, stride ? 2 : 1);
      --m;
      D = HexDistance(gLoc[unit].x, gLoc[unit].y, static_cast<int16_t>(wx), static_cast<int16_t>(wy));
      if (!stepped) break;
      moved = true;
      if (gCombatOccurred || D <= 1 || ClassIn(cls, {41, 42, 48})) break;
    }
    if (moved) ResetOpFireFilter(unit);
    return moved ? 1 : 0;
  } else if (gWideRiver == 1 && moveKind == 5 && HasPassengers(u)) {
    gx = farEdgeColumn;
    gy = uy;
    if (isHq) {
      int sx = homeEdge == 0 ? ux + 20 : ux - 20;
      int sy = uy;
      KeepInsideMap(&sx, &sy);
      AssignSmokeMission(unit, sx, sy);
    }
  } else if (onWater && u.swim > 0) {
    gx = farEdgeColumn;
    gy = uy;
  } else if (moveKind == 4 && HasPassengers(u)) {
    gx = farEdgeColumn;
    gy = uy;
  } else if (gWideRiver == 1 && !straight && mission <= 1 && (moveKind == 2 || moveKind == 3) &&
             u.swim == 0 && u.boatCarried == 0) {
    // Crossing a wide river: board a barge, or head for the bank.
    const int b = BoardBarge(unit);
    if (IsUnitInPlay(u.carriedBy)) return 0;
    const bool barge = b != 0 && IsUnitInPlay(b);
    if (barge && !(gUnit[b].unitClass == 48 && HasPassengers(gUnit[b]))) {
      if (gUnit[b].unitClass == 41 && !HasPassengers(gUnit[b]) &&
          InMapStorage(gLoc[b].x, gLoc[b].y))
        return step(gLoc[b].x, gLoc[b].y, 0);
      return 0;
    }
    const int o = NearestEnemyObjective(unit);
    if (o > 98 || o < 0 || o >= kObjectiveCount) return 0;
    const int ox = gScenario.objectiveX[o];
    return step(ux < ox ? ux + 3 : ux - 3, gScenario.objectiveY[o], 0);
  } else if (rT < 10 && u.contact != 0 && maxShots > 0 && moveKind != 4 && moveKind != 5 &&
             100 * turn < 65 * effectiveLength && gUnit[t].targetedCount == 0 &&
             gUnit[t].status < STATUS_ABANDONED && RollDie(6) > 3 && !crew) {
    // Pursuit of a close target nobody else is after.
    gx = gLoc[t].x;
    gy = gLoc[t].y;
  } else if (d >= 6 && hq >= 0 && !isHq && gUnit[hq].status <= STATUS_PINNED &&
             gUnit[hq].speed > 0 && u.speed > 0 && u.boatCarried < 2 && !crew && gWideRiver == 0 &&
             turn > 6 && 100 * turn < 65 * effectiveLength && moveKind != 4 && moveKind != 5 &&
             ((hqRange >= 5 && hqRange <= 98 && u.hexesMoved == 0 && u.radio == 0) ||
              (hqRange >= 10 && hqRange <= 98 && u.hexesMoved < 3))) {
    // Out of touch with its headquarters: close up on it.
    const int hqCarrier = gUnit[hq].carriedBy;
    const int at = IsUnitInPlay(hqCarrier) ? hqCarrier : hq;
    gx = gLoc[at].x;
    gy = gLoc[at].y;
    if (IsOffMap(gx, gy)) {
      gx = ux;
      gy = uy;
    }
  } else if (!crew && u.speed > 0 && u.status <= STATUS_PINNED) {
    const int o = NearestEnemyObjective(unit);
    if (o >= 0 && o < kObjectiveCount) {
      gx = gScenario.objectiveX[o];
      gy = gScenario.objectiveY[o];
    } else if (o == kNoObjective && IsRoamingHelicopterClass(cls) && u.aiGoalX == 0 && t >= 0 &&
               gUnit[t].side != u.side && InMapStorage(gLoc[t].x, gLoc[t].y)) {
      // A helicopter without a goal hex of its own hunts its target.
      gx = gLoc[t].x;
      gy = gLoc[t].y;
    } else {
      gx = homeEdge == 1 ? 3 : EastColumn(3);
      gy = uy;
      if (o == kHeadForAiGoal && u.aiGoalX != 0) {
        gx = u.aiGoalX;
        gy = u.aiGoalY;
      } else if (o == kNoObjective && u.aiGoalY != 0) {
        // Along the AI goal row while the unit has one; without one (row 0,
        // the off-map ring) it keeps its own row rather than turn for the
        // map's northern border.
        gy = u.aiGoalY;
      }
    }
    // A far goal is taken in halves, so that the unit re-judges its way on
    // the ground between; the halfway hex is kept off water, pushed on
    // towards the goal.
    if (std::abs(gx - ux) > 10) {
      const int firstX = gx;
      farX = gx;
      farY = gy;
      gx = (ux + gx) / 2;
      gy = uy;
      const int dir = firstX > gx ? 1 : -1;
      while (IsWaterHex(gx, gy) && gx != 3 && gx != gMaxX - 2 && gx > 0 && gx < gMaxX - 1) gx += dir;
    }
  } else if (crew && crewGoalX >= 0) {
    gx = crewGoalX;
    gy = crewGoalY;
  } else {
    return 0;
  }
  KeepInsideMap(&gx, &gy);

  // The goal is reached through the path finder where the ground allows,
  // else by stepping straight at it. A unit on water steps straight, and
  // looks for a way only where that step is blocked. One that cannot swim
  // stands on water only in a ford or on a bridge and finds its way there
  // as on land: where deep water lies ahead, its straight step turns aside,
  // mostly back onto the bank it came from, and its way leads it into the
  // water again the next turn.
  const bool searchesOnLand = moveKind != 4 && moveKind != 5 && cls != 48 &&
                              (gWideRiver == 0 || (category == 1 && u.boatCarried == 0));
  const bool wades = onWater && u.swim == 0;
  const bool usePathFinder = !straight && (!onWater || wades) && searchesOnLand;
  // A unit that cannot step anywhere now needs no path: whichever hex it
  // steps for, the step ends the same (a headquarters still lays its
  // formation's route from the path).
  const bool pathMatters =
      (isHq && formation >= 0) || (gx == ux && gy == uy) || !MoveUnitStepStandsStill(unit);
  if (usePathFinder && !pathMatters && HexDistance(static_cast<int16_t>(ux), static_cast<int16_t>(uy),
                                                   static_cast<int16_t>(gx), static_cast<int16_t>(gy)) > 1 &&
      !IsOffMap(ux, uy) && !IsOffMap(gx, gy)) {
    // What the search would have left: the hexes' unit counts rebuilt (a
    // staying unit takes no step that rebuilds them).
    RebuildHexUnitCount(gCurrentSide);
  }
  if (usePathFinder && pathMatters) {
    // A straight step at a halfway hex the search cannot reach would be the
    // same blocked step every turn: the goal itself is searched for then.
    const int m = SearchWayToGoal(unit, ux, uy, &gx, &gy, farX, farY);
    searchFailed = m < 0 && farX >= 0;
    if (m >= 16 && isHq && formation >= 0) {
      // A headquarters that finds a long way lays it out as its formation's
      // route, one way-point every ten hexes from the fifteenth on; the rest
      // of an older route no longer applies.
      int k = 0;
      for (const int back : {15, 25, 35}) {
        if (back > 15 && m <= back) break;
        const PathStep p = gPath[m - back];
        if (!InMapStorage(p.x, p.y)) break;
        gWay[formation][k][0] = p.x;
        gWay[formation][k][1] = p.y;
        ++k;
      }
      for (; k < kWayPointsPerFormation; ++k) gWay[formation][k][0] = gWay[formation][k][1] = -1;
      if (turn == 3 || turn == 5) return 0;
      // It still steps straight at its goal; where that step is blocked, it
      // walks the way it found. Its route alone would not carry it on: the
      // way-point is dropped at the end of the turn where no member is
      // quick enough to be waited for, and the same blocked step came again
      // every turn.
      way = m;
    } else if (m == 0) {
      return 0;
    } else if (m > 1) {
      const PathStep first = FirstStepOfWay(unit, m);
      if (InMapStorage(first.x, first.y)) {
        gx = first.x;
        gy = first.y;
        way = m;
      }
    }
  }
  if ((gx == gLoc[unit].x && gy == gLoc[unit].y) || u.stayThisTurn) return 0;
  const uint8_t usedBefore = u.movesUsed;
  const PathStep aim{static_cast<int16_t>(gx), static_cast<int16_t>(gy)};
  uint8_t moved =
      way > 0 ? StepAlongWay(unit, way, aim, 1) : MoveUnitStep(gx, gy, unit, 1, 1, 0, 0);
  // A way already stepped along is not searched for again.
  if (!moved && (searchFailed || (onWater && searchesOnLand && way == 0)) &&
      StepBlocked(unit, ux, uy, usedBefore)) {
    moved = searchFailed ? StepTowardsNearerHex(unit, gx, gy)
                         : StepFromWaterAlongAWay(unit, gx, gy, farX, farY);
  }
  if (moved) ResetOpFireFilter(unit);
  return moved;
}
