#include "battle/line_of_sight.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/fire.h"
#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "world/turret_classes.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "world/preferences.h"
#include "world/random.h"
#include "save/recorder.h"
#include "world/scenario.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

uint8_t gSpottingSuspended = 0;
uint8_t gSpottingBusy = 0;
uint8_t gThermalSight = 0;
ReactionFireFn gReactionFire = DecideOpFire;

namespace {

constexpr int kNoSight = 999;

// Base concealment by size (rows) and cover (0 best cover .. 2 open).
constexpr int kBaseConcealment[7][3] = {
    {130, 120, 100}, {100, 75, 50}, {85, 65, 30}, {75, 55, 15},
    {65, 45, 8},     {50, 40, 5},   {45, 35, 4},
};
constexpr int kShotsDivisor[7] = {20, 100, 150, 200, 300, 500, 600};

constexpr uint32_t kCoverFlags =
    HEX_TREES | HEX_STREAM | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_ROUGH;

int Visibility() { return gScenario.visibility; }

// Spotting percentage of the side of the spotter's map object.
int SpotPercent(int spotter) { return gPref[gLoc[spotter].side == 1 ? PREF_SPOT1 : PREF_SPOT0]; }

bool OnMapColumn(int n) { return std::abs(gLoc[n].x) < kMapColumns; }

// Still a unit that can fire or be fired at.
bool InAction(int n) {
  const UnitRecord& u = gUnit[n];
  return u.inUse && u.status < STATUS_ABANDONED && u.men > 0;
}

int MoveKindOfClass(int n) { return gClassMoveKind[gUnit[n].unitClass]; }

bool IsVehicle(int n) { return gUnit[n].motorised != 0; }
bool IsAirborne(int n) { return gUnit[n].aircraft != 0; }

int Scaled(int v, double factor) { return static_cast<int>(v * factor); }
int64_t Scaled64(int64_t v, double factor) {
  return static_cast<int64_t>(static_cast<double>(v) * factor);
}

// Class sets as tables: the spotting pass asks them for every pair.
constexpr ClassSet kNarrowViewAircraft = MakeClassSet({44, 47, 50, 53, 60, 61, 62, 214, 215, 223, 253});
constexpr ClassSet kFixedWingAircraft = MakeClassSet({44, 60, 61, 62, 214, 223, 253});
constexpr ClassSet kHalfSightAircraft = MakeClassSet({47, 60, 61, 62, 214, 253});
constexpr ClassSet kSnipersAndObservers = MakeClassSet({45, 63, 143, 147, 164, 229, 235, 242, 243, 249});

uint8_t HexSmokeAt(int x, int y) { return InMapStorage(x, y) ? gBlock[x][y].smoke : 0; }
uint32_t HexFlagsAt(int x, int y) { return InMapStorage(x, y) ? gBlock[x][y].flags : 0; }

// The changes the spotting rules made to what they keep: entries of the
// spotting table, hidden flags, movement signatures, units destroyed. A
// refresh that leaves the count as it found it changed nothing.
uint32_t gSpottingChanges = 0;

void SetSeen(int spotter, int target, uint8_t seen) {
  uint8_t& entry = gLosList[spotter][target];
  if (entry == seen) return;
  entry = seen;
  ++gSpottingChanges;
}

// The most hexes the unit has moved this turn, which its movement
// signature remembers.
void RaiseMoveSignature(UnitRecord& u) {
  if (u.hexesMoved <= u.moveSignature) return;
  u.moveSignature = u.hexesMoved;
  ++gSpottingChanges;
}

void SetHidden(int object, uint8_t hidden, bool record) {
  if (gLoc[object].hidden == hidden) return;
  gLoc[object].hidden = hidden;
  ++gSpottingChanges;
  if (record) RecordEvent(REC_OBJECT, {object});
}

// The unit's object, flag marker and dug-in mark shown to the other side;
// the replay learns of the unit object and the dug-in mark.
void RevealUnit(int n) {
  SetHidden(n, 0, true);
  SetHidden(LOC_UNIT_FLAGS + n, 0, false);
  SetHidden(LOC_DUG_IN + n, 0, true);
}

// False only where LosRange is sure to give 999 without a trace: the target
// beyond the spotter's vision and not an aircraft its radar follows. The
// pass asks this first, so that the values and the trace are worked out
// only for pairs in range; it changes no result (the two values have no
// effect that a later call does not repeat before reading it).
// No hex lies nearer than the rows between them (on the map's rows, where
// the range's arithmetic does not wrap): most pairs are rows too far apart,
// and the range is worked out only for the others. Inlined, as Sees is:
// the pass asks both for every pair, and most pairs end at the rows.
__attribute__((always_inline)) inline bool InSightRange(int s, int t) {
  const MapObject& os = gLoc[s];
  const MapObject& ot = gLoc[t];
  const int reach = VisionRange(s);
  const bool rowsTooFar = os.y > -4096 && os.y < 4096 && ot.y > -4096 && ot.y < 4096 && std::abs(ot.y - os.y) > reach;
  if (!rowsTooFar && HexRange(os.x, os.y, ot.x, ot.y) <= reach) return true;
  return gUnit[t].inUse && IsAirborne(t) && gUnit[s].fireControl >= 100;
}

__attribute__((always_inline)) inline bool Sees(int spotter, int target) {
  return InSightRange(spotter, target) &&
         SpotValue(spotter, target) >= ConcealValue(spotter, target) &&
         LosRange(spotter, target) < kNoSight;
}

// Whether a unit and the mover stand rows apart beyond both their sights,
// where neither InSightRange(i, mover) nor InSightRange(mover, i) holds and
// the mover is no standoff attacker: the pass then only clears the two
// entries, as working the pair out in full would.
struct FarRows {
  int moverRow = 0, moverReach = 0;
  bool moverRowKnown = false;  // on the rows where the range does not wrap
  bool moverRadar = false;     // an aircraft the enemy's radar may follow
  bool moverFollows = false;   // the mover's radar follows aircraft
  bool standoff = false;
  void Read(int u) {
    const MapObject& o = gLoc[u];
    moverRow = o.y;
    moverRowKnown = o.y > -4096 && o.y < 4096;
    moverReach = VisionRange(u);
    moverRadar = gUnit[u].inUse && IsAirborne(u);
    moverFollows = gUnit[u].fireControl >= 100;
    standoff = kFixedWingAircraft[gUnit[u].unitClass] && gStandoffAttack;
  }
  bool Beyond(int i) const {
    if (!moverRowKnown) return false;
    const UnitRecord& ui = gUnit[i];
    const int row = gLoc[i].y;
    if (row <= -4096 || row >= 4096) return false;
    // Beyond both sights: the unit's, the larger of its vision and the
    // visibility, and the mover's, never less than the visibility.
    const int rows = std::abs(row - moverRow);
    if (rows <= ui.vision || rows <= moverReach) return false;
    // Radar, and the standoff attack, see past the rows.
    if (ui.fireControl >= 100 && (moverRadar || standoff)) return false;
    return !(moverFollows && ui.inUse && ui.aircraft != 0);
  }
};

// Units of the mover's side answer an enemy that just fired at the mover.
void ReturnFire(int mover, int enemy) {
  if (ClassIn(gUnit[mover].unitClass, {44, 223})) return;
  if (gKeepRounds && gUnit[mover].side != gGameMode && gGameMode != 3) return;
  const int side = gUnit[mover].side;
  for (int j = 0; j < UnitLoopBound(); ++j) {
    if (!InAction(enemy)) return;  // nobody fires at a destroyed unit
    const UnitRecord& uj = gUnit[j];
    if (!uj.inUse || uj.men == 0 || uj.side != side) continue;
    if (uj.status > STATUS_PINNED || !OnMapColumn(j)) continue;
    if (!Sees(j, enemy)) continue;
    RevealUnit(enemy);
    SetSeen(j, enemy, 1);
    if (j == mover) continue;
    if (gUnit[j].formation != gUnit[mover].formation && gUnit[j].unitClass != 46) continue;
    if (gReactionFire(static_cast<int16_t>(j), static_cast<int16_t>(enemy)) > 0) continue;
    if (gUnit[j].smokeAmmo > 0 && gShotRange > 5)
      SmokeTowardsEnemy(static_cast<int16_t>(j), static_cast<int16_t>(enemy));
  }
}

// Routed comes straight after Retreating: a pass that includes Routed units
// takes those up to Routed, any other those up to Retreating.
static_assert(STATUS_ROUTED == STATUS_RETREATING + 1);
bool TakesPart(int i, int includeRouted) {
  const UnitRecord& ui = gUnit[i];
  if (!ui.inUse || ui.carriedBy >= 0 || !OnMapColumn(i)) return false;
  return ui.status <= (includeRouted ? STATUS_ROUTED : STATUS_RETREATING);
}

// Who sees the mover: returns after the reaction of spotter i, true when
// the spotter was let react.
bool SpotMover(int u, int i, int mode) {
  bool reacted = false;
  int seen = 0;
  // An attacking aircraft is treated as seen by radar at any range.
  const bool standoff =
      kFixedWingAircraft[gUnit[u].unitClass] && gStandoffAttack && gUnit[i].fireControl > 99;
  if ((standoff || InSightRange(i, u)) && SpotValue(i, u) >= ConcealValue(i, u)) {
    int r = LosRange(i, u);
    if (standoff) r = 50;
    if (r < kNoSight) {
      RevealUnit(u);
      seen = 1;
      // A mover destroyed earlier in this pass draws no more fire.
      if (InAction(u)) {
        bool react = true;
        if (gNoAtgmReaction) {
          if (RandomBelow(100) > r)
            react = false;
          else if (RandomBelow(100) > gUnit[i].experience)
            react = false;
        }
        if (react) {
          reacted = true;
          const int fired = gReactionFire(static_cast<int16_t>(i), static_cast<int16_t>(u));
          if (fired > 0 && mode == SPOT_MOVED) ReturnFire(u, i);
        }
      }
    }
  }
  SetSeen(i, u, static_cast<uint8_t>(seen));
  return reacted;
}

// What the mover sees of enemy i.
void SpotFromMover(int u, int i) {
  int seen = 0;
  if (InAction(u) && Sees(u, i)) {
    if (gLoc[i].hidden) {
      SetHidden(i, 0, true);
      SetHidden(LOC_UNIT_FLAGS + i, 0, false);
      gMoveUndo.unit = -1;
    }
    SetHidden(LOC_DUG_IN + i, 0, true);
    seen = 1;
  }
  SetSeen(u, i, static_cast<uint8_t>(seen));
}

bool StillSeen(int u) {
  const int side = gUnit[u].side;
  for (int i = 0; i < UnitLoopBound(); ++i) {
    const UnitRecord& ui = gUnit[i];
    if (gLosList[i][u] == 1 && ui.inUse && ui.men > 0 && ui.side != side && OnMapColumn(i))
      return true;
  }
  return false;
}

// Refreshes asked for while a pass runs (a unit moved by reaction fire
// during another unit's pass, a missile launched by a reaction): run once
// the outer pass has ended, so that the unit's sight entries do not stay
// stale. Each runs as it was asked for: its own mode (a refresh after a
// shot must not turn into a move with return fire) and the guided-missile
// exclusion as it stood then, since the launch that set it has ended by the
// time the refresh runs.
struct DeferredRefresh {
  int unit, mode, includeRouted;
  uint8_t noAtgm;
};
// Up to the three modes, with and without Routed units and the exclusion,
// for every unit.
constexpr int kMaxDeferred = kMaxUnits * 12;
std::vector<DeferredRefresh> gDeferred;
bool gPassRunning = false;
bool gDraining = false;

void DeferRefresh(int u, int mode, int includeRouted) {
  const DeferredRefresh asked{u, mode, includeRouted ? 1 : 0, gNoAtgmReaction};
  for (const DeferredRefresh& d : gDeferred) {
    // The same refresh asked for twice runs once, on the state after the pass.
    if (d.unit == asked.unit && d.mode == asked.mode && d.includeRouted == asked.includeRouted &&
        d.noAtgm == asked.noAtgm)
      return;
  }
  if (static_cast<int>(gDeferred.size()) < kMaxDeferred) gDeferred.push_back(asked);
}

void RunDeferredRefreshes() {
  if (gDraining) return;
  gDraining = true;
  const uint8_t keptNoAtgm = gNoAtgmReaction;
  // Each deferred refresh may defer others in turn; the budget ends a chain
  // of units that keep moving one another.
  for (int budget = kMaxDeferred; !gDeferred.empty() && budget > 0; --budget) {
    const DeferredRefresh d = gDeferred.front();
    gDeferred.erase(gDeferred.begin());
    if (d.unit >= UnitLoopBound() || !gUnit[d.unit].inUse) continue;
    gNoAtgmReaction = d.noAtgm;
    // Counted as a change whatever it does: a refresh that asks who sees
    // its unit lets them fire.
    ++gSpottingChanges;
    UpdateSpotting(d.unit, d.mode, d.includeRouted);
  }
  gNoAtgmReaction = keptNoAtgm;
  gDeferred.clear();
  gDraining = false;
}

}  // namespace

bool UpdateSpotting(int u, int mode, int includeRouted) {
  if (gSpottingSuspended == 1 || u < 0) return true;
  if (u >= UnitLoopBound()) return true;
  if (gSpottingBusy) {
    if (gPassRunning) DeferRefresh(u, mode, includeRouted);
    return true;
  }
  gSpottingBusy = 1;
  gPassRunning = true;
  const uint32_t changesBefore = gSpottingChanges;

  const int side = gUnit[u].side;
  const bool whoSees = mode == SPOT_MOVED || mode == SPOT_FIRED;
  const bool whatSees = mode == SPOT_MOVED || mode == SPOT_REFRESH;
  // Most enemies stand rows beyond either unit's sight, where neither sees
  // the other and nothing is worked out: both entries are cleared at once.
  // What that asks of the mover, and how many units are in play, are read
  // again only after the work that may change them: a unit destroyed, or a
  // spotter let react to the mover (reaction and return fire, which may
  // move or destroy it). Clearing or setting entries, revealing units and
  // working out what each sees do not.
  FarRows far;
  far.Read(u);
  int bound = UnitLoopBound();
  for (int i = 0; i < bound; ++i) {
    if (!TakesPart(i, includeRouted)) {
      SetSeen(i, u, 0);
      continue;
    }
    if (gUnit[i].men == 0) {
      ++gSpottingChanges;
      DestroyUnit(static_cast<int16_t>(i), 1, -1);
      SetSeen(u, i, 0);
      far.Read(u);
      bound = UnitLoopBound();
      continue;
    }
    if (gUnit[i].side == side) continue;
    if (far.Beyond(i)) {
      if (whoSees) SetSeen(i, u, 0);
      if (whatSees) SetSeen(u, i, 0);
      continue;
    }
    const bool reacted = whoSees && SpotMover(u, i, mode);
    if (whatSees) SpotFromMover(u, i);
    if (reacted) {
      far.Read(u);
      bound = UnitLoopBound();
    }
  }

  if (whoSees) {
    const bool seen = StillSeen(u);
    // A unit destroyed during the pass stays in plain view.
    if (!seen && gUnit[u].status < STATUS_DESTROYED) {
      SetHidden(u, 1, true);
      SetHidden(LOC_UNIT_FLAGS + u, 1, false);
    }
    gCursorX = gLoc[u].x;
    gCursorY = gLoc[u].y;
    if (mode == SPOT_FIRED && seen) KeepCursorInView();
  }

  gSpottingBusy = 0;
  gPassRunning = false;
  PoolCheck();
  RunDeferredRefreshes();
  // Reaction fire, which the other modes start, changes what it likes.
  return mode != SPOT_REFRESH || gSpottingChanges != changesBefore;
}

int LosRange(int s, int t, int y) {
  if (!IsUnitRef(s)) return kNoSight;
  if (t >= kMaxUnits) return kNoSight;
  int budget = SightBudget(s);
  const int sx = gLoc[s].x, sy = gLoc[s].y;
  const bool hexTarget = t < 0;
  const int tx = hexTarget ? -t : gLoc[t].x;
  const int ty = hexTarget ? y : gLoc[t].y;
  const int d = HexRange(sx, sy, tx, ty);
  if (d == 0) return 0;
  if (d > VisionRange(s)) {
    if (hexTarget || !gUnit[t].inUse || !IsAirborne(t) || gUnit[s].fireControl < 100)
      return kNoSight;
    // Radar follows an aircraft beyond sight and through smoke; only the
    // ground can hide it.
    if (UnitEyeHeight(t) > 0) budget = 999;
  }
  const int eyeS = UnitEyeHeight(s);
  int eyeT;
  bool thermal;
  if (hexTarget) {
    eyeT = (InMapStorage(tx, ty) ? gBlock[tx][ty].height : 0) + 3;
    thermal = gUnit[s].vision >= 40;
  } else {
    eyeT = UnitEyeHeight(t);
    thermal = ThermalSight(s, t) != 0;
  }
  const bool clear = HexLineClear(static_cast<int16_t>(sx), static_cast<int16_t>(sy),
                                  static_cast<int16_t>(tx), static_cast<int16_t>(ty),
                                  static_cast<int16_t>(eyeS), static_cast<int16_t>(eyeT), budget,
                                  thermal);
  return clear ? d : kNoSight;
}

int RangePlace(int unit) {
  if (gUnit[unit].carriedBy < 0) return unit;
  const int carrier = UltimateCarrier(static_cast<int16_t>(unit));
  return carrier >= 0 ? carrier : unit;
}

int UnitRange(int a, int b) {
  if (!IsUnitRef(a) || !IsUnitRef(b)) return 0;
  return PlacesRange(gLoc[RangePlace(a)], gLoc[RangePlace(b)]);
}

int HexRange(int x1, int y1, int x2, int y2) {
  return HexDistance(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                     static_cast<int16_t>(y2));
}

int VisionRange(int unit) {
  const int visibility = Visibility();
  if (!IsUnitRef(unit)) return visibility;
  return gUnit[unit].vision > visibility ? gUnit[unit].vision : visibility;
}

int SightBudget(int unit) {
  int budget = Visibility() + 1;
  if (IsUnitRef(unit) && gUnit[unit].vision > budget) budget = gUnit[unit].vision;
  return budget > 30 ? 30 : budget;
}

int ThermalSight(int s, int t) {
  if (!IsUnitRef(s)) return 0;
  if (gUnit[s].vision >= 40) return 1;
  return gUnit[s].fireControl >= 100 && IsUnitRef(t) && IsAirborne(t) ? 1 : 0;
}

int UnitEyeHeight(int unit) {
  if (!InUnitRange(unit)) return 0;
  const MapObject& o = gLoc[unit];
  if (static_cast<uint16_t>(o.x) >= kMapColumns || static_cast<uint16_t>(o.y) >= kMapRows)
    return 0;
  if (IsAirborne(unit)) return o.altitude;
  return gBlock[o.x][o.y].height + 3;
}

int SpotValue(int s, int t) {
  if (!InUnitRange(s) || !InUnitRange(t)) return 0;
  UnitRecord& us = gUnit[s];
  const UnitRecord& ut = gUnit[t];
  if (us.status >= STATUS_RETREATING) return 0;
  gThermalSight = static_cast<uint8_t>(ThermalSight(s, t));
  // The range decides only two of the rules, and those seldom apply: it is
  // worked out when one asks for it.
  int range = -1;
  const auto rangeOf = [&] {
    if (range < 0) range = UnitRange(s, t);
    return range;
  };
  const int kind = MoveKindOfClass(s);

  int v = us.experience * 150;
  v = v * SpotPercent(s) / 100;
  if (kind != 0 && us.passenger < 0 && !IsAirborne(s)) v /= 2;
  if (us.status == STATUS_PINNED || us.specialMode == 4 || us.specialMode == 5) v /= 4;
  if (us.specialMode == 5) v /= 4;
  RaiseMoveSignature(us);
  const int m = us.moveSignature > 10 ? 20 : us.moveSignature;
  v = v * 10 / (m + 10);

  const int hull = us.hullBearing;
  int turret = hull;
  int turreted = 0;
  if (kind > 1 && gLoc[s].turretIcon != -1) {
    turret = us.turretBearing;
    turreted = gClassTurret[us.unitClass];
  }
  if (!gThermalSight) v = v * 50 / (HexSmokeAt(gLoc[s].x, gLoc[s].y) + 50);
  if (gThermalSight && rangeOf() < us.vision &&
      (us.hexesMoved <= 2 * us.stabiliser || IsAirborne(s)) && IsVehicle(t) && !IsAirborne(t))
    v = Scaled(v, 1.15);
  if (kHelicopterClasses[us.unitClass] && gLoc[s].altitude > 1 && gScenario.turn > 0 &&
      us.hexesMoved < 11 && ut.status == STATUS_READY)
    v = Scaled(v, 1.15);
  if (Visibility() >= 30 && IsVehicle(t) && rangeOf() <= 10 && !IsVehicle(s) &&
      ut.status == STATUS_READY)
    v = Scaled(v, 1.15);

  const int bearing = HexBearing(gLoc[s].x, gLoc[s].y, gLoc[t].x, gLoc[t].y);
  const int offTurret = AngleDifference(bearing, turret);
  const int offHull = AngleDifference(bearing, hull);
  if (turreted == 1) {
    if (offTurret > 30) v /= 2;
    if (offHull > 30 && offTurret > 30) v /= 2;
  } else if (kNarrowViewAircraft[us.unitClass] && offHull > 15) {
    v = 0;
  } else if (offHull > 30) {
    v /= kind > 1 ? 6 : 2;
  }
  if (kHalfSightAircraft[us.unitClass]) v /= 2;
  gThermalSight = 0;
  return v;
}

int ConcealValue(int s, int t) {
  if (!InUnitRange(s) || !InUnitRange(t)) return 0;
  if (!gLoc[t].hidden) return 0;
  const UnitRecord& us = gUnit[s];
  UnitRecord& ut = gUnit[t];
  gThermalSight = static_cast<uint8_t>(ThermalSight(s, t));
  const int range = UnitRange(s, t);
  const bool vehicle = IsVehicle(t);

  int size = ut.size > 6 ? 6 : ut.size;
  int cover = 2;
  bool covered = false;
  if (ut.dugIn) cover = 1;
  if ((HexFlagsAt(gLoc[t].x, gLoc[t].y) & kCoverFlags) || UnitEyeHeight(t) > UnitEyeHeight(s)) {
    cover -= 1;
    covered = true;
  }
  if (gThermalSight && range < us.vision && (cover == 2 || ut.hexesMoved > 0) && vehicle)
    size = 6;
  else if (gThermalSight && vehicle && range < us.vision)
    size = 2 * size + 1;
  else if (gThermalSight && !vehicle && range < us.vision / 2 && !covered)
    size += 1;
  if (size > 6) size = 6;
  if (ut.specialMode == 5) size = 1;
  if (size < 0) size = 0;

  // The products reach past 2^31 for far, experienced, moving targets.
  int64_t c = static_cast<int64_t>(kBaseConcealment[size][cover]) * ut.experience * range / 2;
  if (us.specialMode == 5)
    c = 999;
  else if (us.specialMode == 4)
    c = 2 * c;

  int k = ut.shotsFired;
  if (ut.hexesMoved > 0) k = ut.shotsFired - (ut.movesUsed - ut.fireMoves) / 2;
  if (k < 0) k = 0;
  if (k > 6) k = 6;
  if (size == 0 && k > 1) k = 1;
  if (gNoAtgmReaction) k = 6;
  c = c * 10 / kShotsDivisor[k];

  RaiseMoveSignature(ut);
  if (ut.moveSignature > 1 && size > 0)
    c /= ut.moveSignature;
  else if (ut.moveSignature == 1 && size > 0)
    c = Scaled64(c, 0.75);

  const int percent = SpotPercent(s);
  if (range < 2 && (percent >= 150 || (percent >= 125 && k > 0)))
    c = 0;
  else if (range == 0)
    c = Scaled64(c, 0.33);
  else
    c = (range + 15) * c / 10;
  if (gPref[PREF_HIDDEN_FIRE] == 0 && k > 0) c = 0;

  if (IsAirborne(t)) c /= ut.flightState > 1 ? 4 : 2;
  if (vehicle) {
    c = Scaled64(c, 0.75);
    if (gThermalSight && range < us.vision) c /= 2;
  }
  if (vehicle && ut.hexesMoved > 1) {
    c = Scaled64(c, 0.85);
    if (ut.hexesMoved > 3) c /= 2;
  }
  if (!vehicle && ut.hexesMoved > 3) c = Scaled64(c, 0.85);

  const int category = gClassCategory[ut.unitClass];
  const bool infantry = category == 4 || category == 5;
  if (range > Visibility() * 4.0 / 3.0) {
    if (!gThermalSight) c = Scaled64(c, 1.25) + 33;
    if (infantry && Visibility() <= 10) c = Scaled64(c, 1.25);
  }
  if (infantry && ut.hexesMoved == 0) c = Scaled64(c, 1.25);
  if (kSnipersAndObservers[ut.unitClass] && ut.hexesMoved < 2) c = Scaled64(c, 1.25);
  gThermalSight = 0;
  return c > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                             : static_cast<int>(c);
}
