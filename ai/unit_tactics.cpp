#include "ai/unit_tactics.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "ai/deployment_helpers.h"
#include "ai/goal_hexes.h"
#include "ai/obstacle_lines.h"
#include "ai/unit_facts.h"
#include "battle/bombardment.h"
#include "battle/computer_side.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/missile_fire.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "battle/suppression.h"
#include "battle/transport.h"
#include "battle/weapon_choice.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

using namespace aifacts;

constexpr int kDefend = 3;
constexpr int kNoRange = 999;
// A move repeated "while it moves" ends when the unit runs out of points;
// a step that reports a move without spending any must not loop for ever,
// so no repeat takes more steps than a byte of movement points could pay.
constexpr int kMaxRepeatedSteps = 255;
constexpr int kLandingBarge = 41;
constexpr int kBargeCarrier = 48;
// bargeLink is one byte.
constexpr int kHighestLinkableBarge = 255;

bool OnMap(int unit) { return gLoc[unit].x >= 1 && gLoc[unit].y >= 1 && InMapStorage(gLoc[unit].x, gLoc[unit].y); }
bool CanMove(int unit) { return gUnit[unit].speed > 0; }
bool MovesLeft(int unit) { return gUnit[unit].movesUsed < gUnit[unit].speed; }
// Unable to move now: immobilised or out of movement points. Being pinned
// holds only a unit on foot in place; a pinned vehicle still drives.
bool UnableToMove(int unit) {
  const bool heldOnFoot = MoveKind(unit) == 0 && gUnit[unit].status == STATUS_PINNED;
  return !CanMove(unit) || !MovesLeft(unit) || heldOnFoot;
}
int FormationHoldTurn(int unit) {
  const int f = gUnit[unit].formation;
  return f < kMaxFormations ? gForm[f].holdTurn : 0;
}

// A live enemy unit named by the unit's order, -1 when the order names none.
int EnemyTarget(int unit) {
  const int order = gUnit[unit].order;
  if (!IsTargetUnit(order) || !IsUnitInPlay(order) || gUnit[order].side == gUnit[unit].side) return -1;
  return order;
}

int TargetRange(int unit) {
  const int order = gUnit[unit].order;
  return IsTargetUnit(order) && IsUnitInPlay(order) ? UnitRange(order, unit) : kNoRange;
}

// Messages about the computer's own doings are shown only while it plays
// both sides: a person playing against it would learn too much.
void Announce(int unit, int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
void Announce(int unit, int x, int y, const char* format, ...) {
  if (gGameMode != 3) return;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  CentreViewOn(gLoc[unit].x, gLoc[unit].y, 1, gViewSide);
  ClearMessagePane();
  PrintAt(x, y, "%s", text);
  PumpAndPresent();
  MessagePause();
}

bool StandsOn(int unit, int x, int y) { return gLoc[unit].x == x && gLoc[unit].y == y; }

// MoveUnitStep repeated while the unit moves (and `more` allows); the steps
// taken. A step asked of a unit already on its goal leads it off again, so
// the walk ends on arrival.
template <typename More>
int StepWhileMoving(int x, int y, int unit, int ignoreHold, More more) {
  int steps = 0;
  while (steps < kMaxRepeatedSteps && !StandsOn(unit, x, y) && more(steps)) {
    if (!MoveUnitStep(x, y, unit, 1, 1, ignoreHold, 0)) break;
    ++steps;
  }
  return steps;
}
int StepWhileMoving(int x, int y, int unit, int ignoreHold) {
  return StepWhileMoving(x, y, unit, ignoreHold, [](int) { return true; });
}

// Hull (when the unit can move) and turret towards the hex.
void TurnTowards(int unit, int x, int y) {
  MapObject& at = gLoc[unit];
  const int16_t direction = HexDirections(nullptr, at.x, at.y, static_cast<int16_t>(x), static_cast<int16_t>(y));
  const int16_t bearing = HexBearing(at.x, at.y, static_cast<int16_t>(x), static_cast<int16_t>(y));
  if (CanMove(unit)) {
    at.facing = direction;
    gUnit[unit].hullBearing = bearing;
  }
  at.turretFacing = direction;
  gUnit[unit].turretBearing = bearing;
}

bool ObjectiveHex(int16_t objective, int* x, int* y) {
  if (objective < 0 || objective >= kObjectiveCount) return false;
  *x = gScenario.objectiveX[objective];
  *y = gScenario.objectiveY[objective];
  return true;
}

// The silent reverse of the orders screen's reverse move: one hex back from
// the hull's facing, at three times the cost, without turning. Only
// vehicles that can drive reverse.
void ReverseSilently(int unit, int side) {
  const UnitRecord& u = gUnit[unit];
  if (u.aircraft || !u.motorised || u.status > STATUS_PINNED || u.speed == 0) return;
  const int cat = Category(unit);
  if (cat == 3 || cat == 4 || cat == 5 || cat == 7) return;
  gCombatOccurred = 0;
  RebuildHexUnitCount(side);
  int16_t x, y;
  StepHex(WrapDirection(static_cast<int16_t>(gLoc[unit].facing + 3)), 1, gLoc[unit].x, gLoc[unit].y, &x, &y);
  if (x < 1 || x > gMaxX - 1 || y < 1 || y > gMaxY - 1) return;
  MoveUnitStep(x, y, unit, 1, 1, 1, 1);
}

bool IsCarrierClass(int unit) {
  return ClassOf(unit, {23, 24, 25, 26, 27, 28, 32, 33, 34, 41, 42, 47, 53, 60, 120, 121, 122, 123, 124,
                        125, 126, 127, 136, 138, 167, 183, 204, 205, 217, 219, 237, 238, 239, 245, 251});
}

// Foot classes that never ride: cavalry, heavy weapons teams and the like.
bool NeverRides(int unit) {
  return ClassOf(unit, {3, 45, 49, 63, 143, 147, 150, 164, 187, 188, 229, 235, 242, 243, 249});
}

bool LoadableBy(int carrier, int p) {
  const UnitRecord& c = gUnit[carrier];
  const UnitRecord& r = gUnit[p];
  if (p == carrier || !r.inUse || r.side != c.side || !OnMap(p) || r.unitClass == 55) return false;
  if (FormationHoldTurn(p) != 0 || HasPassengers(p) || IsCarried(p)) return false;
  const int cat = Category(p);
  if (cat != 4 && cat != 5) return false;
  if (!ReadyOrPinned(p)) return false;
  return HexDistance(gLoc[carrier].x, gLoc[carrier].y, gLoc[p].x, gLoc[p].y) < 20;
}

}  // namespace

void FaceUnit(int u, int o) {
  if (!IsUnitInPlay(u) || !IsUnitInPlay(o)) return;
  const UnitRecord& r = gUnit[u];
  if (!ReadyOrPinned(u) || r.unitClass == 0 || r.specialMode != 0) return;
  TurnTowards(u, gLoc[o].x, gLoc[o].y);
}

void ComputerFacingCheck(int side) {
  if (!ComputerPlaysSide(side)) return;
  // The side asked for, not gCurrentSide: the turn checks the facing before
  // it makes its side the current one.
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || !ComputerControls(u)) continue;
    if (ClassOf(u, {44, 47, 50, 60, 61, 214, 215, 223}) || !OnMap(u) || !ReadyOrPinned(u)) continue;
    if (IsCarried(u) || r.order >= ORDER_BOMBARD) continue;
    if (RandomBelow(105) >= r.suppression) continue;

    MapObject& at = gLoc[u];
    const int16_t facing = at.facing;
    const int16_t turretFacing = at.turretFacing;
    const int16_t order = r.order;

    if (RandomBelow(125) < r.experience && NearestEnemyDistance(u) < 7) {
      for (int16_t d = 0; d < 6; ++d) {
        at.facing = d;
        r.hullBearing = DirectionBearing(d);
        if (at.turretIcon != -1) {
          at.turretFacing = d;
          r.turretBearing = DirectionBearing(d);
        }
        UpdateSpotting(u, SPOT_REFRESH);
      }
    }
    int16_t enemy = -1;
    if (NearestVisibleEnemy(u, &enemy) < 50 && enemy >= 0) {
      FaceUnit(u, enemy);
      UpdateSpotting(u, SPOT_REFRESH);
      if (!IsTargetUnit(r.order) && LosRange(u, enemy) < kNoRange) r.order = enemy;
    }
    if (IsTargetUnit(r.order) && r.order != order && IsUnitInPlay(r.order)) {
      FaceUnit(u, r.order);
    } else {
      at.facing = facing;
      at.turretFacing = turretFacing;
      r.hullBearing = DirectionBearing(facing);
      r.turretBearing = DirectionBearing(turretFacing);
    }
  }
}

void RushTowardsGoal(int u) {
  if (!IsUnitInPlay(u)) return;
  UnitRecord& r = gUnit[u];
  if (r.status != STATUS_READY || Staying(u)) return;
  int x = 0, y = 0;
  const int target = EnemyTarget(u);
  if (target < 0) {
    if (!ObjectiveHex(NearestEnemyObjective(u), &x, &y)) return;
  } else {
    x = gLoc[target].x;
    y = gLoc[target].y;
    Announce(u, 16, 12, "%.15s moving towards TARGET", r.name);
  }
  StepWhileMoving(x, y, u, 1, [](int steps) { return steps < 3; });
  Stay(u);
}

void InfantryCharge(int u) {
  if (!IsUnitInPlay(u)) return;
  UnitRecord& r = gUnit[u];
  if (Category(u) != 4 || r.status != STATUS_READY || !CanMove(u) || Staying(u)) return;
  // Only a squad that has every shot of the turn still in hand charges: it
  // fired nothing yet. (Shots are counted in units, never near 99, so a
  // threshold on the count would stop every charge.)
  if (IsFireMissionOrder(r.order) || r.shotsFired != 0 || r.firedMark != 0 || ShotsAvailable(u, 0, 0) <= 0)
    return;
  const int d = NearestEnemyDistance(u);
  if (d >= 99 || CountSpottedEnemies(u) <= 0) return;
  const int e = gThreatUnit;
  if (!IsUnitInPlay(e)) return;
  // Guns and SAM units cannot turn their fire on infantry at their feet.
  const int shots = Category(e) == 3 || ClassOf(e, {16, 30}) ? 0 : ShotsAvailable(e, 0, 0);
  if (shots > 0 || d >= 5 || gLoc[e].hidden) return;
  int16_t gx = gLoc[e].x, gy = gLoc[e].y;
  if (Category(e) == 1) {
    // Round the back of a tank, where it is blind and thinly armoured; a
    // tank with its back to the border is charged head on.
    int16_t bx, by;
    StepHex(WrapDirection(static_cast<int16_t>(gLoc[e].facing + 3)), 1, gx, gy, &bx, &by);
    if (OnPlayableMap(bx, by)) {
      gx = bx;
      gy = by;
    }
  }
  Announce(u, 16, 12, "%.15s charging towards %.15s", r.name, gUnit[e].name);
  StepWhileMoving(gx, gy, u, 0);
  Stay(u);
  if (ReadyOrPinned(u)) {
    r.order = static_cast<int16_t>(e);
    AreaFire(u);
  }
}

void CarrierTeamOrders(int u) {
  if (!IsUnitInPlay(u) || NearestMinefieldAhead(u) <= 5) return;
  UnitRecord& r = gUnit[u];
  if (gGameMode == 3) gViewSide = r.side;
  const int p = r.carrierPartner;
  if (!IsUnitInPlay(p) || p == u) return;
  if (MoveKind(u) == 7 || MoveKind(p) == 7) return;
  if (gWideRiver && Category(u) == 2) return;
  if (!OnMap(u) || !OnMap(p) || !CanMove(u) || !CanMove(p)) return;
  if (r.suppression > 5 || gUnit[p].suppression > 5 || !ReadyOrPinned(u) || !ReadyOrPinned(p)) return;

  const int d = NearestEnemyDistance(u);
  const int rp = UnitRange(p, u);
  const int seen = CountSpottedEnemies(u);
  const int tr = TargetRange(u);

  if ((d < RandomBelow(9) + 4 || UnableToMove(u)) && HasPassengers(u)) {
    const int first = r.passenger;
    UnloadCarrier(static_cast<int16_t>(u), 0, 0, 0, -1);
    Announce(u, 16, 12, "%.15s unloads %.15s", r.name, gUnit[first].name);
    if (!UnableToMove(u)) CarrierWithdraw(u, 1);
    if (r.movesUsed < 255) ++r.movesUsed;
    return;
  }

  if ((Category(u) == 2 && d > 12 && HasPassengers(u) && gScenario.turn > 2) || ClassOf(u, {11, 12, 32}) ||
      (ClassOf(u, {108}) && seen == 0)) {
    int x = 0, y = gLoc[u].y;
    if (!ObjectiveHex(NearestEnemyObjective(u), &x, &y)) {
      // The far side's edge, kept clear of the border on any map width.
      x = gScenario.homeEdge[r.side] == 1 ? 3 : gMaxX - 3;
      y = gLoc[u].y;
    }
    StepWhileMoving(x, y, u, 0);
    Stay(u);
    return;
  }

  CountSpottedEnemies(p);
  const int ptr = TargetRange(p);
  UnitRecord& pr = gUnit[p];
  if (rp == 0 && d > 15 && ptr > 8 && tr > 8 && r.hexesMoved == 0 && pr.hexesMoved == 0) {
    if (Category(p) == 4 && !NeverRides(p) && !pr.garrison && IsCarrierClass(u) &&
        LoadPassenger(static_cast<int16_t>(u), static_cast<int16_t>(p)) >= 0) {
      Announce(u, 16, 12, "%.15s loads onto %.15s", pr.name, r.name);
    }
    return;
  }
  int ox = 0, oy = 0;
  if (!ObjectiveHex(NearestEnemyObjective(Category(p) == 4 ? p : u), &ox, &oy)) return;
  const int dp = HexDistance(gLoc[p].x, gLoc[p].y, static_cast<int16_t>(ox), static_cast<int16_t>(oy));
  const int du = HexDistance(gLoc[u].x, gLoc[u].y, static_cast<int16_t>(ox), static_cast<int16_t>(oy));
  const int length = gScenario.gameLength ? gScenario.gameLength : 30;
  if (Category(u) >= 3 || dp < du || gScenario.turn * 2 >= length || ClassOf(u, {60})) {
    // Infantry with its carrier ahead walks to it; any other unit goes its
    // own way this turn.
    if ((Category(u) == 4 && dp + 1 < du && r.hexesMoved == 0) || ClassOf(u, {60})) {
      Stay(p);
      Announce(u, 16, 12, "%.15s moving towards %.15s", r.name, pr.name);
      StepWhileMoving(gLoc[p].x, gLoc[p].y, u, 0);
    }
  } else {
    // A carrier nearer the objective than its infantry waits for it.
    Stay(u);
  }
}

uint8_t StraightRouteOpen(int u) {
  if (!IsUnitInPlay(u)) return 0;
  const int kind = MoveKind(u);
  if (kind == 4 || kind == 5) return 1;
  if (kind == 3 && gWideRiver) return 0;
  int ox = 0, oy = 0;
  if (!ObjectiveHex(NearestEnemyObjective(u), &ox, &oy)) return 0;
  const int ux = gLoc[u].x, uy = gLoc[u].y;
  // Fewer than five columns strictly between the two: too near to matter.
  if (std::abs(ox - ux) - 1 < 5) return 0;
  int allowance = 0;
  for (int x = std::min(ox, ux) + 1; x < std::max(ox, ux); ++x) {
    allowance = std::min(allowance + 1, 5);
    if (MoveCost(x, uy, static_cast<int16_t>(u), 0) > allowance + 3) return 0;
  }
  return 1;
}

int16_t BoardBarge(int u) {
  if (!IsUnitInPlay(u)) return 0;
  UnitRecord& r = gUnit[u];
  const int own = r.bargeLink;
  if (own > 0) {
    const bool fit = IsUnitInPlay(own) && gUnit[own].unitClass == kLandingBarge && ReadyOrPinned(own) &&
                     CanMove(own) && !HasPassengers(own);
    if (!fit) r.bargeLink = 0;
  }
  int best = 0;
  int bestScore = 0;
  for (int b = 0; b < UnitLoopBound(); ++b) {
    const UnitRecord& barge = gUnit[b];
    if (b == u || !barge.inUse || barge.side != r.side || barge.status >= STATUS_ROUTED) continue;
    const bool carrierWithBarge = barge.unitClass == kBargeCarrier && barge.boatCarried == 1;
    if (barge.unitClass != kLandingBarge && !carrierWithBarge) continue;
    int range = UnitRange(u, b);
    if (b == r.bargeLink) range = std::min(range, 2);
    if (carrierWithBarge) range += 25;
    if (!HasPassengers(b) && range < 2 &&
        LoadPassenger(static_cast<int16_t>(b), static_cast<int16_t>(u)) >= 0) {
      r.boatCarried = 2;
      Announce(u, 8, 8, "%.15s loads onto BARGE !!!", r.name);
      return 0;
    }
    const int score = range + barge.bargeLink;
    if (best == 0 || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (best > 0 && best != r.bargeLink) {
    if (best > kHighestLinkableBarge) {
      // The link would keep only the low byte and name another unit.
      Announce(u, 16, 12, "%.15s cannot head for barge %d", r.name, best);
      return 0;
    }
    if (gUnit[best].bargeLink < 255) ++gUnit[best].bargeLink;
    r.bargeLink = static_cast<uint8_t>(best);
  }
  return static_cast<int16_t>(best);
}

void HelicopterTransportRun(int u) {
  if (!IsUnitInPlay(u)) return;
  const UnitRecord& r = gUnit[u];
  const int side = r.side;
  if (side > 1 || !ComputerPlaysSide(side)) return;
  if (gFocusX[side] < 1) ChooseFocusHex(side);
  const bool loaded = HasPassengers(u);
  int gx, gy;
  if (!loaded) {
    gx = gScenario.homeEdge[side] == 0 ? 5 : gMaxX - 5;
    gy = 5 + RandomBelow(static_cast<int16_t>(gMaxY - 10));
  } else {
    constexpr uint32_t kNoLanding = 0x4 | 0x8 | 0x10 | 0x20 | HEX_WATER;
    gx = gFocusX[side];
    gy = gFocusY[side];
    for (int tries = 0; tries < 50; ++tries) {
      gx = std::clamp(gFocusX[side] + RandomBelow(6) - RandomBelow(6), 5, static_cast<int>(gMaxX) - 5);
      gy = std::clamp(gFocusY[side] + RandomBelow(6) - RandomBelow(6), 5, static_cast<int>(gMaxY) - 5);
      if (InMapStorage(gx, gy) && (gBlock[gx][gy].flags & kNoLanding) == 0) break;
    }
  }
  StepWhileMoving(gx, gy, u, 1);
  if (loaded && HexDistance(gLoc[u].x, gLoc[u].y, static_cast<int16_t>(gx), static_cast<int16_t>(gy)) <= 2) {
    const int16_t result = UnloadCarrier(static_cast<int16_t>(u), 1, 0, 0, -1);
    if (result != UNLOAD_FORBIDDEN_GROUND && !HasPassengers(u)) {
      if (gUnit[u].damage == 0 && !IsAttackHelicopter(u)) gUnit[u].damage = 1;
      TakeEvasiveAction(u);
    }
  }
}

void CarrierWithdraw(int u, int mode) {
  if (!IsUnitInPlay(u)) return;
  UnitRecord& r = gUnit[u];
  const int cat = Category(u);
  if ((cat != 2 && cat != 6) || r.side > 1 || !ComputerPlaysSide(r.side)) return;
  if (!CanMove(u) || !OnMap(u) || r.reinforceTurn != 0 || !MovesLeft(u) || HasPassengers(u)) return;
  if (mode == 0) {
    for (int w = 0; w < 4; ++w)
      if (r.weaponSlot[w] != -1) return;
  }
  const int allowed = mode == 0 ? 99 : 6;
  const int16_t keptAnimation = gPref[PREF_ANIMATION];
  const uint8_t keptEvasive = gEvasiveMove;
  gPref[PREF_ANIMATION] = 1;
  gEvasiveMove = 1;
  const bool west = gScenario.homeEdge[r.side] == 0;
  const int gx = west ? 0 : gMaxX - 1;
  const int gy = gLoc[u].y + RandomBelow(3) - RandomBelow(3);
  const int d = NearestEnemyDistance(u);
  if (mode == 1 && d <= 5 && r.speed - r.movesUsed >= 9) {
    ReverseSilently(u, r.side);
    UpdateSpotting(u, SPOT_MOVED);
  } else if (d < 21) {
    int steps = 0;
    while (steps < allowed && r.status < STATUS_ABANDONED && MovesLeft(u) && !StandsOn(u, gx, gy)) {
      if (!MoveUnitStep(gx, gy, u, 1, 1, 1, 0)) break;
      UpdateSpotting(u, SPOT_MOVED);
      ++steps;
    }
    if (ReadyOrPinned(u) && OnMap(u)) {
      TurnTowards(u, west ? gMaxX - 1 : 0, gLoc[u].y + RandomBelow(3) - RandomBelow(3));
    }
  }
  gPref[PREF_ANIMATION] = keptAnimation;
  gEvasiveMove = keptEvasive;
}

int16_t NearestLoadableInfantry(int c, int f) {
  if (!IsUnitInPlay(c)) return -1;
  // One nearest over both sweeps: the carrier's own formation is looked at
  // first, so of two as near its own infantry is taken.
  int best = -1;
  int bestDistance = 0;
  for (int sweep = 0; sweep < 2; ++sweep) {
    for (int p = 0; p < UnitLoopBound(); ++p) {
      if (sweep == 0 && gUnit[p].formation != f) continue;
      if (!LoadableBy(c, p)) continue;
      const int distance = HexDistance(gLoc[c].x, gLoc[c].y, gLoc[p].x, gLoc[p].y);
      if (best >= 0 && distance >= bestDistance) continue;
      if (PassengerLoadWeight(static_cast<int16_t>(c)) + UnitWeight(static_cast<int16_t>(p)) >
          LiftCapacity(static_cast<int16_t>(c)))
        continue;
      if (NearestEnemyDistance(p) <= 19) continue;
      best = p;
      bestDistance = distance;
    }
  }
  return static_cast<int16_t>(best);
}

void LoadInfantryIntoCarriers(int side, int mission) {
  (void)side;  // the units of the side whose phase runs are the ones loaded
  if (mission == kDefend) return;
  for (int c = 0; c < UnitLoopBound(); ++c) {
    UnitRecord& r = gUnit[c];
    if (!r.inUse || !ComputerControls(c) || r.side != gCurrentSide || !OnMap(c) || HasPassengers(c)) continue;
    if (FormationHoldTurn(c) != 0 && mission > 1) continue;
    if (r.garrison || !CanMove(c) || r.reinforceTurn != 0 || IsCarried(c)) continue;
    const int cat = Category(c);
    if (cat != 2 && cat != 6) continue;
    if (NearestEnemyDistance(c) <= 19) continue;
    const int p = NearestLoadableInfantry(c, r.formation);
    if (p < 0) continue;
    StepWhileMoving(gLoc[p].x, gLoc[p].y, c, 1,
                    [c](int) { return gUnit[c].status < STATUS_ABANDONED && MovesLeft(c); });
    if (!StandsOn(c, gLoc[p].x, gLoc[p].y)) continue;
    Stay(c);
    if (ReadyOrPinned(c) && ReadyOrPinned(p) &&
        LoadPassenger(static_cast<int16_t>(c), static_cast<int16_t>(p)) >= 0) {
      Announce(c, 16, 12, "%.15s loads onto %.15s", gUnit[p].name, r.name);
    }
  }
}
