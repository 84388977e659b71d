#include "ai/computer_turn.h"

#include <algorithm>
#include <initializer_list>

#include "ai/deployment_helpers.h"
#include "ai/fire_support.h"
#include "ai/goal_hexes.h"
#include "ai/move_decision.h"
#include "ai/obstacle_lines.h"
#include "ai/path_finder.h"
#include "ai/target_choice.h"
#include "ai/unit_facts.h"
#include "ai/unit_tactics.h"
#include "ai/way_points.h"
#include "battle/bombardment.h"
#include "battle/casualties.h"
#include "battle/close_assault.h"
#include "battle/computer_side.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/morale.h"
#include "battle/reinforcements.h"
#include "battle/spotting_runs.h"
#include "battle/suppression.h"
#include "battle/transport.h"
#include "battle/weapon_choice.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "save/recorder.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "platform/sal.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/map_state.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

using namespace aifacts;

enum Mission { kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3 };

constexpr int kMapPane = 0;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;
constexpr int kMaxPasses = 10;
constexpr int kMinPasses = 6;
// Held for the whole battle: no release touches it.
constexpr uint8_t kHeldForBattle = 98;
constexpr uint8_t kHeldUntilReleased = 99;
// A repeated movement decision normally ends when the unit's movement
// points run out. The turn counts no steps against a limit (only the stop
// conditions end the loops), so a step that reports a move without spending
// points must not keep a unit looping: no unit takes more decisions in one
// loop than a byte of movement points could pay for.
constexpr int kMaxDecisionsPerLoop = 255;
constexpr int kMaxRallies = 100;

struct TurnContext {
  int side;
  int mission;
  int length;           // as the scenario gives it
  int effectiveLength;  // 30 for an open-ended battle
  int turn;
  bool computerPlays;
};

bool IsAttacking(int mission) { return mission == kAssault || mission == kAdvance; }

bool IsLiveTarget(int order) { return IsTargetUnit(order) && IsUnitInPlay(order); }

bool IsHidden(int unit) { return gLoc[unit].hidden != 0; }
bool OnMapHex(int unit) { return InMapStorage(gLoc[unit].x, gLoc[unit].y); }
bool OnWater(int unit) {
  return OnMapHex(unit) && (gBlock[gLoc[unit].x][gLoc[unit].y].flags & HEX_WATER) != 0;
}
// The units the computer fires and moves for this side: its own, in
// formations it controls, standing on the map and not riding in a carrier.
bool EligibleForMovement(int unit) {
  const UnitRecord& u = gUnit[unit];
  return u.inUse && u.side == gCurrentSide && ComputerControls(unit) &&
         !ClassIn(u.unitClass, {44, 214, 215, 223}) && u.offMap == 0 && u.reinforceTurn == 0 &&
         !IsCarried(unit) && OnMapHex(unit);
}

bool EligibleForFire(int unit) {
  return EligibleForMovement(unit) && !ClassOf(unit, {47, 50, 60, 61}) &&
         gUnit[unit].order < 1001;
}

int16_t ShotsNow(int unit) { return ShotsAvailable(unit, 0, 0); }

void RallyWhile(int unit, int above) {
  for (int i = 0; i < kMaxRallies && gUnit[unit].suppression > above; ++i)
    if (!Rally(unit, 0)) break;
}

// Whether the weapon in the slot may fire: a weapon there, switched on and
// not knocked out, as every fire routine asks.
bool WeaponMayFire(int unit, int slot) {
  const UnitRecord& r = gUnit[unit];
  return IsWeaponIndex(r.weaponSlot[slot]) && r.weaponActive[slot] && !r.weaponDisabled[slot];
}

// The longest range among the weapons the unit can still fire; -1 without
// one.
int WeaponReach(int unit) {
  int reach = -1;
  for (int slot = 0; slot < 4; ++slot)
    if (WeaponMayFire(unit, slot))
      reach = std::max<int>(reach, gWeaponSlots[gUnit[unit].weaponSlot[slot]].range);
  return reach;
}

void PanelRedraw(const TurnContext& c) {
  if (gDrawMissionPanel) gDrawMissionPanel(c.side, c.mission);
}

// --- Preparation and holds -------------------------------------------------

void TakeWaitingUnitsOff() {
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (r.inUse && r.men > 0 && r.offMap == 0 && r.status <= STATUS_PINNED && r.reinforceTurn != 0)
      r.offMap = 1;
  }
}

void GiveHoldTurns(const TurnContext& c) {
  if (!(gScenario.scenarioBattle == 0 || gCampNum != 0) || c.turn != 1) return;
  for (int f = 0; f < kMaxFormations; ++f) {
    FormationRecord& form = gForm[f];
    if (!form.inUse || form.side != c.side || form.holdTurn != 0) continue;
    switch (c.mission) {
      case kDelay:
        form.holdTurn = static_cast<uint8_t>(DelayHoldTurn(c.length));
        break;
      case kDefend:
        form.holdTurn = kHeldUntilReleased;
        break;
      default:
        break;
    }
  }
}

bool IsScoutClass(int unit) {
  return ClassOf(unit, {2,   11,  12,  29,  32,  45,  58,  63,  82,  88,  94,  101, 108,
                        131, 132, 143, 147, 150, 164, 165, 168, 203, 204, 206, 207, 212,
                        213, 221, 222, 228, 229, 234, 235, 241, 242, 243, 248, 249});
}

void ReleaseHeldFormations(const TurnContext& c, int chanceOfRelease) {
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const int f = FormationOf(u);
    if (f < 0) continue;
    FormationRecord& form = gForm[f];
    const UnitRecord& r = gUnit[u];
    int chance = chanceOfRelease;
    const bool ownInUse = r.inUse && r.side == c.side;
    if (IsAttacking(c.mission) && ownInUse && r.reinforceTurn == 0 && form.holdTurn != 0 &&
        form.holdTurn != kHeldForBattle && IsScoutClass(u))
      form.holdTurn = 0;
    if (IsAttacking(c.mission) && c.turn < 13 && Category(u) == 1 &&
        form.holdTurn != kHeldForBattle && RandomBelow(100) > 50) {
      if (form.holdTurn == kHeldUntilReleased && c.turn < 4)
        chance = 10;
      else if (ClassOf(u, {11, 32}) && RandomBelow(99) > 60)
        chance = 80;
    }
    if (ownInUse && form.holdTurn != kHeldForBattle && form.holdTurn != 0 &&
        RandomBelow(100) < chance) {
      if (form.holdTurn < 90 || c.turn <= 0.75 * c.length)
        form.holdTurn = 0;
      else if (RandomBelow(100) < std::max(3, 110 - form.holdTurn))
        form.holdTurn = 0;
    }
  }
}

// --- Fire sweeps -----------------------------------------------------------

// The lowest-numbered enemy standing on the unit's hex with men.
int EnemyOnOwnHex(int unit) {
  const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
  for (int e = 0; e < UnitLoopBound(); ++e) {
    if (!gUnit[e].inUse || gUnit[e].side == gUnit[unit].side || gUnit[e].men == 0) continue;
    if (gLoc[e].x == x && gLoc[e].y == y) return e;
  }
  return ORDER_NONE;
}

bool Candidate(int unit, int e) {
  const UnitRecord& r = gUnit[e];
  return r.inUse && r.side != gUnit[unit].side && r.men > 0 && !IsHidden(e) && OnMapHex(e);
}

int DistanceTo(int unit, int e) {
  return HexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[e].x, gLoc[e].y);
}

// Items common to every sweep: the threat searches, rallying a shaken unit,
// dropping a target it lost and turning on an enemy in its own hex. Returns
// the shots the first weapon has left.
int16_t SweepPrepare(int u, int side) {
  // The threat search leaves its threat in gThreatUnit; the nearest-enemy
  // search would only clear it first, and its distance is not used here.
  CountSpottedEnemies(u);
  if (gUnit[u].suppression > 2) Rally(u, 0);
  if (gUnit[u].suppression > 2) Rally(u, 0);
  const int16_t order = gUnit[u].order;
  if (IsTargetUnit(order) &&
      (!IsUnitIndex(order) || gUnit[order].men == 0 || LosRange(u, order) > 98))
    gUnit[u].order = ORDER_NONE;
  if (CountVisibleEnemiesAt(gLoc[u].x, gLoc[u].y, static_cast<int16_t>(side)) > 0)
    gUnit[u].order = static_cast<int16_t>(EnemyOnOwnHex(u));
  return ShotsNow(u);
}

bool TryCloseAssault(int u, int target, int range) {
  const int targetCategory = gClassCategory[gUnit[target].unitClass];
  if (Category(u) == 4 && range < 2 && gUnit[u].status == STATUS_READY &&
      gUnit[u].suppression < 6 && (targetCategory == 1 || targetCategory == 2)) {
    CloseAssault(u, target, 0);
    return true;
  }
  return false;
}

// The shot of a sweep once the unit has decided to fire: soft targets and
// close ones with whatever reaches, armour only with a weapon in range.
void SweepShot(int u, int target, int range) {
  bool fire = IsSoftTarget(target) || range < 3;
  if (!fire) {
    const int w = BestWeaponAgainst(u, range, target);
    if (IsWeaponIndex(w)) {
      const int reach = gWeaponSlots[w].range;
      fire = (reach > 199 || range <= reach) && gUnit[target].specialMode != 1;
    }
  }
  if (!fire) return;
  FireAtTarget(u, -1);
  if (gFiredThisAction) UpdateSpotting(u, 2);
}

void OpeningSweep(const TurnContext& c) {
  PanelRedraw(c);
  for (int u = 0; u < UnitLoopBound(); ++u) {
    ComputerTurnProgress(u, c.side, c.mission);
    if (!EligibleForFire(u)) continue;
    BattleHotkeys();
    const int16_t shots = SweepPrepare(u, c.side);
    int found = SweepTarget(u, true);
    if (found < 0 || shots <= 0) continue;
    const int16_t weapon = gUnit[u].weaponSlot[0];
    const bool helicopter = IsHelicopterClass(gUnit[found].unitClass);
    const int16_t h = HitChance(u, weapon, found, DistanceTo(u, found), 0);
    const int r = UnitRange(u, found);
    const int best = (helicopter && h > 0) ? h : 0;
    if (TryCloseAssault(u, found, r)) continue;
    if (h >= 40 || (h >= 16 && r <= 20) || (helicopter && (best >= 10 || r <= 2)))
      SweepShot(u, found, r);
  }
}

void ClosingSweep(const TurnContext& c) {
  PanelRedraw(c);
  for (int u = 0; u < UnitLoopBound(); ++u) {
    ComputerTurnProgress(u, c.side, c.mission);
    if (!EligibleForFire(u)) continue;
    BattleHotkeys();
    const bool hadNoOrder = gUnit[u].order == ORDER_NONE;
    const int16_t shots = SweepPrepare(u, c.side);
    int target = gUnit[u].order;
    if (hadNoOrder) {
      const int found = SweepTarget(u, false);
      if (found >= 0) target = found;
    }
    if (!IsLiveTarget(target) || shots <= 0) continue;
    const int16_t h = HitChance(u, gUnit[u].weaponSlot[0], target, DistanceTo(u, target), 0);
    const int r = UnitRange(u, target);
    if (TryCloseAssault(u, target, r)) continue;
    if ((h > 15 && r < 21) || r < 3) SweepShot(u, target, r);
  }
}

// --- Movement passes -------------------------------------------------------

struct PassState {
  int pass = 0;
  int actions = 0;
  int moved = 0;
  int lastActor = -1;
};

// One unit's standing rules before its decision loop; false when the unit
// is done for this pass.
struct UnitView {
  int u;
  int d;          // nearest enemy in good order
  int n;          // enemies it sees
  int threat;     // the nearest of them, -1 none
  int hexCount;   // units on its hex
  int16_t startX, startY;
};

bool EngagementRowHolds(const UnitView& v, int order) {
  const int u = v.u;
  const bool target = IsLiveTarget(order);
  if (ClassOf(u, {4, 19, 29, 57, 144, 149, 176, 177, 193, 194, 254}) && target) return true;
  if (ClassOf(u, {30}) && target && order != 0) return true;
  const int cls = gUnit[u].unitClass;
  const bool armour = (cls >= 12 && cls <= 15) || (cls >= 23 && cls <= 25) ||
                      (cls >= 32 && cls <= 37) || cls == 59 || (cls >= 102 && cls <= 109) ||
                      (cls >= 120 && cls <= 127) ||
                      ClassIn(static_cast<uint8_t>(cls), {159, 217, 219, 220, 237, 238, 239, 245, 251});
  if (armour && target && v.d < 12) return true;
  if (ClassOf(u, {22, 52, 128, 167, 181}) && target && v.d < 20) return true;
  if (ClassOf(u, {17, 18, 26, 27, 28}) && target && v.d < 24) return true;
  if (ClassOf(u, {203, 221, 222}) && (target || v.d < 3)) return true;
  if (MoveKind(u) == 7 && target && v.d > 5 && UnitRange(u, order) < 15 && v.n > 0) return true;
  return false;
}

// Unloads the carrier's passengers; a carrier that let someone off pulls
// back and stays.
bool UnloadAndStay(int u) {
  if (UnloadCarrier(static_cast<int16_t>(u), 1, 0, 0, -1) < 0) return false;
  if ((Category(u) == 2 || Category(u) == 6) && gUnit[u].speed > 0) CarrierWithdraw(u, 1);
  Stay(u);
  return true;
}

bool StandingRules(const TurnContext& c, const PassState& p, const UnitView& v) {
  const int u = v.u;
  UnitRecord& r = gUnit[u];
  const int cat = Category(u);

  if (p.pass == 0 && ClassOf(u, {203, 221, 222}) && r.order == ORDER_NONE && r.flightState < 2 &&
      v.d > 15 && RollDie(6) == 1) {
    r.flightState = 2;
    SetHelicopterAltitude(static_cast<int16_t>(u), 1);
    if (gGameMode == 3) {
      CentreViewOn(gLoc[u].x, gLoc[u].y, 1, gViewSide);
      ClearMessagePane();
      PrintAt(16, 12, "%.15s performs a pop-up", r.name);
      PumpAndPresent();
      MessagePause();
    }
  }
  if (r.speed == 0 && HasPassengers(u) && r.unitClass != 41)
    UnloadCarrier(static_cast<int16_t>(u), 0, 0, 0, -1);
  if ((cat == 2 || cat == 6) && !HasPassengers(u) && v.d < 21) {
    bool armed = false;
    for (int k = 0; k < 4; ++k)
      if (IsWeaponIndex(r.weaponSlot[k])) armed = true;
    if (!armed) Stay(u);
  }
  if (cat == 1 && !gWideRiver && !gBeach && p.pass > 7 && r.shotsFired == 0 && MoveKind(u) != 7 &&
      !ClassOf(u, {16, 19, 21, 22, 29, 30, 38, 128, 130, 137, 181, 245}) && v.d < 99 && v.n > 0 &&
      IsUnitIndex(v.threat)) {
    r.order = static_cast<int16_t>(v.threat);
    if (gLosList[u][v.threat] == 1) FireAtTarget(u, -1);
    if (r.shotsFired > 0 && !OnWater(u)) Stay(u);
  }
  if (ClassOf(u, {19, 52, 57, 63, 129, 204, 229, 243}) && c.turn < RandomBelow(4) + 4) Stay(u);
  if (ClassOf(u, {11, 12, 32, 35, 108}) && IsAttacking(c.mission) && c.turn < 4) RushTowardsGoal(u);
  if (cat == 2 && !HasPassengers(u) && (RandomBelow(99) > 66 || r.hexesMoved > 2)) Stay(u);
  if (EngagementRowHolds(v, r.order)) {
    if (v.d < 10 && RandomBelow(3) == 0) UnloadAndStay(u);
    const bool tank = ClassOf(u, {13, 14, 17, 36, 37, 59, 102, 103, 105, 131, 132, 159});
    if (RandomBelow(100) < (tank ? 70 : 90)) Stay(u);
  }
  if (p.pass < 3 && r.suppression > 4 && (ComputerControls(u) || gPref[PREF_AUTO_RALLY] == 1))
    Rally(u, 0);
  if (IsFireMissionOrder(r.order) || r.status >= STATUS_RETREATING) return false;
  if (cat <= 2 && HasPassengers(u) && NearestMinefieldAhead(u) < 6) UnloadAndStay(u);
  if (r.carrierPartner < 0 && !gWideRiver && !gBeach && v.d > 20 && IsAttacking(c.mission))
    PairCarrierWithInfantry(u, c.side);
  if (p.pass % 2 == 0 && !Staying(u)) InfantryCharge(u);
  if (!Staying(u) && !gBeach) CarrierTeamOrders(u);
  return true;
}

// Repeats the movement decision while the unit keeps stepping and nothing
// interrupts it. Returns whether the last decision moved.
template <typename Stop>
bool RepeatDecisions(int u, bool chargesFire, Stop stopAfter) {
  gCombatOccurred = 0;
  bool moved = false;
  for (int i = 0; i < kMaxDecisionsPerLoop; ++i) {
    moved = UnitMoveDecision(u) != 0;
    if (chargesFire && gUnit[u].shotsFired < 255) ++gUnit[u].shotsFired;
    if (!moved || gCombatOccurred || Staying(u) || stopAfter()) break;
  }
  return moved;
}

void CountMove(PassState& p, int u) {
  ++p.actions;
  ++p.moved;
  p.lastActor = u;
}

// The general movement rule: whether this unit moves at all now, and then
// its repeated decisions.
void GeneralMove(const TurnContext& c, PassState& p, const UnitView& v, int d2) {
  const int u = v.u;
  UnitRecord& r = gUnit[u];
  const int cat = Category(u);
  const bool hidden = IsHidden(u);
  auto refuse = [&] { Stay(u); };

  bool may = r.speed > 0 && !Staying(u) && (ShotsNow(u) > 0 || d2 > 4) && !IsFireMissionOrder(r.order);
  may = may && (cat != 3 || v.hexCount > 1) && (cat != 2 || d2 > 3);
  if (may && ClassOf(u, {54})) may = d2 > 1;
  if (may && ClassOf(u, {137})) may = false;
  if (may && ClassOf(u, {245})) may = d2 > 10;
  if (may && ClassOf(u, {4, 29, 45, 143, 144, 147, 149, 164, 193, 194, 235, 242, 249, 254})) may = d2 > 5;
  if (may && ClassOf(u, {176, 177})) may = d2 > 8;
  if (may && ClassOf(u, {19, 52, 129})) may = d2 > 19 && p.pass < 7;
  if (may && ClassOf(u, {73, 77, 84, 95, 97, 113, 114, 116, 119, 192, 195, 227, 233})) may = d2 > 3;
  if (may && ClassOf(u, {21, 130}))
    may = !hidden && (r.hexesMoved >= RandomBelow(3) + 3 || d2 < 21);
  if (may && ClassOf(u, {38})) may = !hidden && (p.pass < 7 || d2 < 21);
  if (may && ClassOf(u, {133})) may = hidden ? (p.pass < 5 || d2 < 21) : p.pass < 7;
  if (may && ClassOf(u, {5}) && hidden) may = d2 < 21;
  if (may && ClassOf(u, {153, 200, 201, 202, 255})) may = !hidden;
  if (!may) return refuse();

  if (ClassOf(u, {22, 128, 181, 29}) && (c.turn % 2) != (u % 2)) return refuse();

  bool second = true;
  if (ClassOf(u, {30})) second = !hidden && p.pass < 5;
  if (second && ClassOf(u, {11, 32, 108})) second = d2 > 2;
  if (second && cat == 6) second = d2 > 2 || p.pass < 6;
  second = second && !Staying(u) && r.speed > 0 && (cat != 1 || p.pass >= 4);
  if (!second) return refuse();

  // Half the attacker's engaged units hold each turn, by unit-number parity.
  if (IsAttacking(c.mission) && !gWideRiver && c.turn < 0.65 * c.effectiveLength && v.n > 0 &&
      (c.turn % 2) == (u % 2))
    return refuse();

  const int f = FormationOf(u);
  const bool defending = c.mission == kDelay || c.mission == kDefend;
  bool hold = IsAttacking(c.mission) && r.shotsFired > 0 && c.turn < 0.65 * c.effectiveLength &&
              !gBeach && !gWideRiver && p.pass < 7;
  hold = hold || (defending && r.shotsFired > 0);
  hold = hold || (defending && r.suppression > RandomBelow(4) + 4);
  hold = hold || (c.mission == kAssault && InMapStorage(v.startX, v.startY) &&
                  gDragon[v.startX][v.startY] == 1 &&
                  ClassOf(u, {20, 140, 141, 145, 166, 170, 171, 174, 195, 250}));
  hold = hold || (cat == 2 && c.turn == 0);
  hold = hold || (f >= 0 && gForm[f].holdTurn > c.turn);
  if (hold) return refuse();

  if (!(r.movesUsed + 1 < r.speed && r.speed > 0)) return;
  const bool foot = cat == 4 || cat == 5;
  const bool moved = RepeatDecisions(u, true, [&] { return foot && d2 <= 12 && r.movesUsed > 3; });
  if (moved) CountMove(p, u);
}

// The decision loop: pick a target, unload, fire, or move.
void DecisionLoop(const TurnContext& c, PassState& p, const UnitView& v) {
  const int u = v.u;
  UnitRecord& r = gUnit[u];
  const int cat = Category(u);
  int tries = 0;
  // Whether the loop's last step was a refresh that changed nothing. Until
  // the next refresh asked for only the target choice runs, and it changes
  // nothing a refresh reads (it writes the order, draws numbers and notes
  // the nearest enemy seen): that refresh would change nothing either, and
  // is skipped. A target the refresh never clears (a routed or carried
  // enemy the table still marks seen) asks for one again and again.
  bool refreshChangedNothing = false;
  for (;;) {
    CountSpottedEnemies(u);
    int score = ChooseComputerTarget(u, p.pass);
    const int t = r.order;
    bool targetIsUnit = IsLiveTarget(t);
    int shots = 0;
    int range = 222;
    if (!targetIsUnit) {
      score = -1;
    } else {
      if (score >= 0 && LosRange(u, t) > 98 && tries < 15) {
        if (!refreshChangedNothing) refreshChangedNothing = !UpdateSpotting(u, SPOT_REFRESH);
        ++tries;
        continue;
      }
      shots = ShotsNow(u);
      range = UnitRange(u, t);
      if (IsHidden(u) && score < 30) {
        shots = 0;
        score = -1;
        targetIsUnit = false;
      }
      if (gUnit[t].men == 0) {
        r.order = ORDER_NONE;
        range = 222;
        score = 0;
      }
    }
    const int d2 = NearestEnemyDistance(u);

    if (((cat == 2 && d2 < 8) || (cat == 6 && d2 < 12)) && !ClassOf(u, {41, 42}) && c.computerPlays &&
        HasPassengers(u)) {
      UnloadAndStay(u);
      ++p.actions;
      return;
    }
    if (cat == 1 && !ClassOf(u, {41, 42}) && c.computerPlays && HasPassengers(u) &&
        (d2 <= 3 || r.suppression >= 6 || r.speed == 0)) {
      if (UnloadCarrier(static_cast<int16_t>(u), 1, 0, 0, -1) >= 0) Stay(u);
      ++p.actions;
      return;
    }
    if (r.hexesMoved > 5 && c.computerPlays && d2 < RandomBelow(6) + 20 && RandomBelow(10) > 3) {
      Stay(u);
      ++p.actions;
      return;
    }
    if (cat == 4 && targetIsUnit && range < 2 && r.status == STATUS_READY && r.suppression < 6 &&
        gUnit[t].aircraft == 0) {
      CloseAssault(u, t, 0);
      ++p.actions;
      TurnStepHook(6);
      return;
    }
    if (score >= 5 && shots >= 1 && p.pass % 2 == 0 && IsLiveTarget(r.order) && ReadyOrPinned(u)) {
      refreshChangedNothing = false;
      int left = 0;
      do {
        AreaFire(u);
        DrawMiniMap(gViewSide, 1);
        if (gFiredThisAction) UpdateSpotting(u, 2);
        ++p.actions;
        p.lastActor = u;
        left = ShotsNow(u);
        ++tries;
      } while (ReadyOrPinned(u) && left > 1 && score > 19 && ReadyOrPinned(t) && tries < 10 &&
               gUnit[t].suppression < 20);
      if (left < 2 || r.status >= STATUS_RETREATING || tries > 9) {
        TurnStepHook(7);
        return;
      }
      continue;
    }

    const int f = FormationOf(u);
    const bool oneMove =
        (WayPointSet(f, 0) && !c.computerPlays) || ClassOf(u, {41, 42, 48}) ||
        (cat <= 2 && (gWideRiver || gBeach) && !Staying(u) && r.boatCarried == 0 &&
         IsAttacking(c.mission) && !ClassOf(u, {21, 30, 38, 130, 137, 245})) ||
        (cat == 4 && !Staying(u) && r.status == STATUS_READY && IsAttacking(c.mission));
    if (oneMove) {
      if (UnitMoveDecision(u)) CountMove(p, u);
      return;
    }
    if (ClassOf(u, {53, 204, 205}) && !Staying(u)) {
      if (r.movesUsed + 1 < r.speed && r.speed > 0 && RepeatDecisions(u, false, [] { return false; }))
        CountMove(p, u);
      return;
    }
    GeneralMove(c, p, v, d2);
    return;
  }
}

void MovementPass(const TurnContext& c, PassState& p) {
  p.actions = 0;
  p.moved = 0;
  p.lastActor = -1;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    ComputerTurnProgress(u, c.side, c.mission);
    if (!EligibleForMovement(u)) continue;
    BattleHotkeys();
    UnitRecord& r = gUnit[u];
    UnitView v{};
    v.u = u;
    v.d = NearestEnemyDistance(u);
    v.n = CountSpottedEnemies(u);
    v.threat = gThreatUnit;
    v.startX = gLoc[u].x;
    v.startY = gLoc[u].y;
    v.hexCount = gHexUnitCount[v.startX][v.startY];
    const int t = r.order;
    // A unit without a live target decides afresh each pass; so does an
    // armed one whose target lies beyond the reach of every weapon it has,
    // which would otherwise hold it in place for the whole turn. A unit with
    // no weapon to fire (a truck) has no reach to measure: it keeps its
    // target, and the stay it drew for it, for the turn.
    const int reach = WeaponReach(u);
    if (t == ORDER_NONE || (IsTargetUnit(t) && (!IsUnitIndex(t) || gLosList[u][t] != 1 ||
                                                gUnit[t].status >= STATUS_ROUTED ||
                                                (reach >= 0 && UnitRange(u, t) > reach)))) {
      r.order = ORDER_NONE;
      r.stayThisTurn = 0;
    }
    if (!StandingRules(c, p, v)) continue;
    DecisionLoop(c, p, v);
  }
  if (p.moved > 0 && gGameMode == 3 && gPref[PREF_ANIMATION] == 1 && IsUnitIndex(p.lastActor)) {
    CentreViewOn(gLoc[p.lastActor].x, gLoc[p.lastActor].y, 1, gViewSide);
    DrawMiniMap(gViewSide, 2);
  }
}

void RallySide(int side, int above) {
  for (int u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse && gUnit[u].side == side && gUnit[u].status < STATUS_ABANDONED)
      RallyWhile(u, above);
}

void FireSupport(const TurnContext& c) {
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.men == 0 || r.offMap != 0 || r.reinforceTurn != 0 || IsCarried(u) ||
        r.side != c.side || !ComputerControls(u) || ClassOf(u, {44, 214, 215, 223}))
      continue;
    const int f = FormationOf(u);
    const bool leads = gForm[f].hqUnit == u || gForm[f].superiorHq == u;
    if (!(leads || ClassOf(u, {57, 63, 204, 229, 243}) || (ClassOf(u, {41}) && gBeach))) continue;
    if (IsAttacking(c.mission) && RollDie(4) == 1) {
      PlanFrontLineFire(u);
      RequestSmokeScreen(u);
    }
    PlanBombardment(u);
  }
  ShiftBombardTargets(c.side);
  PanelRedraw(c);
}

}  // namespace

int gComputerTurnPasses = 0;

int DelayHoldTurn(int length) {
  if (RandomBelow(99) <= 70) return kHeldUntilReleased;
  // A Delay side holds most of its formations back for good; the rest wait
  // a little past half the battle, never past three quarters of it.
  const int first = RandomBelow(4);
  const int second = RandomBelow(2);
  int h = static_cast<int>(0.555 * length + first - second);
  const int cap = static_cast<int>(0.75 * length);
  if (h > cap) h = cap;
  return h < 0 ? 0 : h;
}

namespace {

// The first enemy in sight within one hex; failing that, the first in
// sight within two hexes, or a helicopter a weapon that may fire can
// engage. One pass finds both: the distance and the class are asked before
// the sight trace, the dear part, which changes nothing, so no enemy that
// cannot be chosen is traced. Nothing the sweep asks changes a record, so
// the units in play and the unit's place are read once. Most units stand
// three rows off or more, and so at least as many hexes off wherever the
// distance does not wrap (a candidate stands on the map, and the unit's own
// place is tested once): only a helicopter there may be chosen, and the
// rest are passed over before their records are read.
template <bool kWithHelicopters>
int SweepTargetAmong(int unit) {
  int second = ORDER_NONE;
  const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
  const bool rowsBound = InDistanceWindow(ux, uy);
  const int bound = UnitLoopBound();
  for (int e = 0; e < bound; ++e) {
    const MapObject& o = gLoc[e];
    const bool farRows = rowsBound && static_cast<unsigned>(o.y - uy + 2) > 4u;
    if (farRows && !(kWithHelicopters && kHelicopterClasses[gUnit[e].unitClass])) continue;
    if (!Candidate(unit, e)) continue;
    const int d = HexDistance(ux, uy, o.x, o.y);
    if (d >= 3 && !(kWithHelicopters && kHelicopterClasses[gUnit[e].unitClass])) continue;
    // Once a second choice is found, only an adjacent enemy comes first.
    if (second != ORDER_NONE && d >= 2) continue;
    if (LosRange(unit, e) >= 98) continue;
    if (d < 2) {
      gUnit[unit].order = static_cast<int16_t>(e);
      return e;
    }
    if (second != ORDER_NONE) continue;
    if (d < 3) {
      second = e;
      continue;
    }
    // An empty place "engages" anything: only the weapons that may fire
    // count.
    bool engages = false;
    for (int slot = 0; slot < 4; ++slot)
      if (WeaponMayFire(unit, slot) && WeaponCanEngage(unit, e, slot)) engages = true;
    if (engages) second = e;
  }
  if (second != ORDER_NONE) gUnit[unit].order = static_cast<int16_t>(second);
  return second;
}

}  // namespace

int SweepTarget(int unit, bool withHelicopters) {
  return withHelicopters ? SweepTargetAmong<true>(unit) : SweepTargetAmong<false>(unit);
}

int ReleaseChance(int side) {
  int total = 0;
  int notHeld = 0;
  for (int i = 0; i < kObjectiveCount; ++i) {
    total += gScenario.objectiveValue[i];
    if (gScenario.objectiveOwner[i] != side) notHeld += gScenario.objectiveValue[i];
  }
  if (total < 1) total = 1;
  int m = notHeld * 100 / total;
  const int length = gScenario.gameLength;
  const int turn = gScenario.turn;
  if (m < 33 || m > 50 || turn < length / 3) {
    if (RandomBelow(100) < 5 && m > 50) {
      m = (turn > length / 2 && RandomBelow(100) <= 50) ? 100 : 33;
    } else if (m >= 75 && m <= 89 && RandomBelow(100) <= 24) {
      m = turn > length / 2 ? 100 : 50;
    } else {
      m = m < 90 ? 0 : m / 2;
    }
  } else if (RandomBelow(100) > 90) {
    m = 15;
  }
  return m;
}

void ComputerTurn(int side) {
  if (side != 0 && side != 1) return;
  // The turn's units search over the same ground again and again: what each
  // kind pays to enter each hex is kept for the length of the turn, and so
  // are the lists of each side's records the enemy searches read and the
  // sight lines traced.
  struct CostTablesForTheTurn {
    CostTablesForTheTurn() {
      KeepMoveCostTables(true);
      KeepSideLists(true);
      KeepHexUnitCount(true);
      KeepDdTankList(true);
      KeepSightLines(true);
    }
    ~CostTablesForTheTurn() {
      KeepMoveCostTables(false);
      KeepSideLists(false);
      KeepHexUnitCount(false);
      KeepDdTankList(false);
      KeepSightLines(false);
    }
  } costTables;
  TurnContext c{};
  c.side = side;
  c.mission = gScenario.mission[side] & 3;
  c.length = gScenario.gameLength;
  c.effectiveLength = c.length == 0 ? 30 : c.length;
  c.turn = gScenario.turn;
  c.computerPlays = ComputerPlaysSide(side);
  gComputerTurnPasses = 0;

  // A focus hex belongs to one map: on a battle's first turn the side
  // chooses it afresh, so no battle inherits the hex of the one before.
  if (c.turn <= 1) gFocusX[side] = gFocusY[side] = -1;
  if (gFocusX[side] < 1 || gFocusY[side] < 1) ChooseFocusHex(side);
  PoolCheck();
  StartRecording(side);
  if (gScenario.turn > 98) return;
  TakeWaitingUnitsOff();

  SetMouseCursor(2);
  LayoutScreenPanes(1);
  WipePaneRecorded(kMessageBar, 0);
  WipePaneRecorded(kRightPanel, 0);
  WipePaneRecorded(kTitleBar, 0);
  WipePaneRecorded(kMapPane, 0);
  PumpAndPresentPane(kMapPane);
  CentreViewOn(gMaxX / 2, gMaxY / 2, 1, gViewSide);
  PanelRedraw(c);
  StampRecorderTime();

  if (c.computerPlays) {
    GiveHoldTurns(c);
    ArriveReinforcements(side);
    RunSpottingRuns(side);
  }

  gChosenWeapon = 0;
  ComputerFacingCheck(side);

  // The mortars' smoke is planned with the release chance, before the
  // release itself draws its numbers.
  const int releaseChance = ReleaseChance(side);
  PlanMortarSmoke(side);
  ReleaseHeldFormations(c, releaseChance);

  SalServeMessages();
  ClearActiveMenus();
  ClearHelpTexts();
  LoadScreenShape("batbut.shp");
  PairInfantryWithCarriers(side);
  PairInfantryWithCarriers(side);
  ClearHexMarks();
  gCurrentSide = static_cast<int16_t>(side);
  gViewSide = static_cast<uint8_t>(gGameMode == side ? 1 - side : side);
  gCurrentPane = 5;
  for (int f = 0; f < kMaxFormations; ++f) {
    if (!gForm[f].inUse) continue;
    if ((gForm[f].side == 0 && (gGameMode == 0 || gGameMode == 3)) ||
        (gForm[f].side == 1 && (gGameMode == 1 || gGameMode == 3)))
      gFormCon[f] = 1;
  }
  PanelRedraw(c);
  gTakeOverRequest = 0;
  gCursorHidden = 1;

  OpeningSweep(c);
  OpeningSweep(c);

  LoadInfantryIntoCarriers(side, c.mission);
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const int cat = Category(u);
    if (EligibleForMovement(u) && (cat == 2 || cat == 6)) CarrierWithdraw(u, 0);
  }

  PassState p;
  do {
    MovementPass(c, p);
    ++p.pass;
    if (p.pass < kMinPasses) ++p.actions;
    TurnStepHook(10);
    PanelRedraw(c);
  } while (p.actions > 0 && p.pass < kMaxPasses);
  gComputerTurnPasses = p.pass;

  if (c.computerPlays) RallySide(side, 5);

  ClosingSweep(c);
  ClosingSweep(c);

  FireSupport(c);
  for (int f = 0; f < kMaxFormations; ++f) AdvanceWayPoints(f);
  if (gPref[PREF_AUTO_RALLY] != 0) RallySide(side, 1);

  PanelRedraw(c);
  gCursorHidden = 0;
  SetMouseCursor(0);
  PoolCheck();
}
