/*
 * Plans the computer's smoke screens and bombardments, and re-aims them between turns.
 * RequestSmokeScreen scores the enemies a spotter sees and passes an aim point to
 * AssignSmokeMission, which gives the smoke order to the first unit of the side that passes its
 * chance and fitness tests. PlanBombardment takes a unit from BestBombardTarget, or ground from
 * ChooseGroundTarget. AssignBombardment then orders a random number of guns and aircraft, each
 * pulling in its formation's battery through ExtendToBattery. The plans share each unit's order,
 * target hex, spotter and countdown, and the target's targetedCount, which keeps a unit already
 * marked out of later searches; ShiftBombardTargets moves or cancels bombardments already ordered.
 */
#include "ai/fire_support.h"

#include <cstdint>
#include <vector>

#include "ai/fire_classes.h"
#include "ai/nearby_weights.h"
#include "battle/air_support.h"
#include "battle/bombardment.h"
#include "battle/line_of_sight.h"
#include "battle/suppression.h"
#include "mapgen/location_pickers.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/hex_units.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kMessagePane = 3;

// These are the three orders AssignBombardment treats as a mission already under way, so such a
// unit is not given a second one.
bool IsMission(int order) {
  return order == ORDER_BOMBARD || order == ORDER_SMOKE_MISSION || order == ORDER_CLUSTER_MISSION;
}

int MapSide(int unit) { return gLoc[unit].side; }

bool ControlledByComputer(const UnitRecord& u) {
  return u.formation < kMaxFormations && gFormCon[u.formation] == 1;
}

// A mission whose hex has fallen off the map (a smaller map loaded after
// it was plotted) can never be fired: it is dropped.
void DropStaleMission(UnitRecord& u) {
  // Only orders numbered above 1000 are checked, and a target on column gMaxX - 1 or row gMaxY - 1
  // is kept; only gMaxX, gMaxY and beyond drop it.
  if (u.order > 1000 && (u.targetX > gMaxX - 1 || u.targetY > gMaxY - 1)) u.order = ORDER_NONE;
}

// Distance from (x, y) to the unit, 99 for a unit with no place on the map.
int DistanceToUnit(int x, int y, int unit) {
  const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
  // Zero or negative coordinates mark a unit with no hex, so the caller's range test compares
  // against 99.
  if (ux <= 0 || uy <= 0) return 99;
  return HexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), ux, uy);
}

// The chance test every smoke candidate rolls: a third of the units, more
// in the first turns of an assault (most of all from the sea).
bool SmokeChance(int side) {
  // With RollDie(3) passing a third of the time, a side on mission 0 before turn 8 passes two
  // thirds of the time (1/3 plus half of the other 2/3); on a beach map before turn 5 it always
  // passes.
  if (RollDie(3) == 1) return true;
  const int mission = gScenario.mission[side];
  if (gBeach == 1 && mission == 0 && gScenario.turn < 5) return true;
  if (mission == 0 && gScenario.turn < 8) return RollDie(2) == 1;
  return false;
}

// Smoke called for a formation the computer runs for a person's side is
// shown to that person.
void ShowSmokeAssignment(int unit, int x, int y) {
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  CentreViewOn(x, y, 1, gCurrentSide);
  // The active pane is saved and put back before MessagePause, so later printing goes to whatever
  // pane the caller was using.
  const int pane = gCurrentPane;
  gCurrentPane = kMessagePane;
  WipePaneRecorded(kMessagePane, 0);
  PrintAt(12, 20, "%.15s \n", gUnit[unit].name);
  PrintAtCursor("assigned to FIRE SMOKE");
  PumpAndPresent();
  gCurrentPane = pane;
  MessagePause();
}

// Classes scored 25 times over as soft targets: headquarters, observers,
// anti-tank and anti-air teams, ammunition carriers.
bool IsKeySoftClass(uint8_t k) {
  return ClassIn(k, {2,   16,  19,  29,  30,  48,  55,  56,  57,  63,  129, 142,
                     146, 165, 204, 206, 207, 208, 209, 212, 213, 229, 243, 244});
}

bool IsInfantryTargetClass(uint8_t k) {
  if ((k >= 64 && k <= 101) || (k >= 109 && k <= 119) || (k >= 140 && k <= 147) ||
      (k >= 160 && k <= 166) || (k >= 168 && k <= 174) || (k >= 176 && k <= 179) ||
      (k >= 189 && k <= 195) || (k >= 224 && k <= 228) || (k >= 230 && k <= 234) ||
      (k >= 246 && k <= 250))
    return true;
  return ClassIn(k, {1, 3, 4, 6, 20, 40, 51, 149, 150, 185, 186, 218, 240, 241, 244, 254});
}

bool IsTransportTargetClass(uint8_t k) {
  if ((k >= 23 && k <= 28) || (k >= 120 && k <= 127)) return true;
  return ClassIn(k, {130, 136, 138, 167, 217, 219, 220, 237, 238, 239, 245, 251});
}

// Vehicles scored 6 times over: headquarters and observer vehicles,
// artillery, carriers and supply.
bool IsKeyVehicleClass(uint8_t k) {
  if ((k >= 23 && k <= 30) || (k >= 120 && k <= 130)) return true;
  return ClassIn(k, {2,   16,  19,  21,  22,  38,  48,  56,  57,  133, 136, 137, 138, 181, 204,
                     206, 207, 208, 209, 212, 213, 217, 219, 220, 237, 238, 239, 245, 251});
}

// 20 for every ground-attack aircraft of the side still free and unhurt.
int AirStrength(int side) {
  int a = 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    // An order below 0 is read as no order, so aircraft already sent on a mission add nothing; two
    // idle, unhurt aircraft give 40.
    if (r.inUse && MapSide(u) == side && ClassIn(r.unitClass, {44, 223, 215, 214}) &&
        r.order < 0 && r.damage == 0)
      a += 20;
  }
  return a;
}

// Ground to shell when no enemy is worth it: near an objective the side
// does not hold, or a band in front of a defender. False when no hex.
bool ChooseGroundTarget(int side, int* outX, int* outY) {
  const int turn = gScenario.turn;
  const int mission = gScenario.mission[side];
  const int home = gScenario.homeEdge[side];
  // The early turns of a side on mission 0 or 1, a scenario battle, and every RandomBelow(32)
  // value but 1 end the search with no hex, so ground fire stays rare.
  if (turn <= 1 && mission <= 1) return false;
  if (gScenario.scenarioBattle == 1) return false;
  if (RandomBelow(32) != 1) return false;

  const int half = gMaxX / 2;
  int candidate = -1;
  // candidate ends as the last objective the side does not hold unless a roll breaks out earlier:
  // an owner-2 objective in the half away from home stops the search before turn 6 or on a
  // one-in-six roll, and any other unheld objective stops it on a one-in-twelve roll.
  for (int o = 0; o < kObjectiveCount; ++o) {
    const int owner = gScenario.objectiveOwner[o];
    if (owner == side) continue;
    candidate = o;
    if (owner == 2) {
      const int ox = gScenario.objectiveX[o];
      // With gMaxX 100, half is 50; for home 0 an objective at x 70 is in the far half, and for
      // home 1 one at x 30 is.
      const bool farHalf = home == 0 ? ox > half : ox < half;
      if (farHalf && (RandomBelow(6) == 1 || turn < 6)) break;
    } else if (RandomBelow(12) == 1) {
      break;
    }
  }

  int x, y;
  if (candidate < 0) {
    // With no unheld objective, only a side on mission 2 or more, in turns 1 to 16, on a
    // one-in-three roll, gets a band.
    if (mission < 2 || turn < 1 || turn > 16 || RollDie(3) != 1) return false;
    // A band in front of the defender that falls back towards it.
    if (home == 1) {
      // The column is a share of the map width that moves as turns pass: home 1 goes from 33% to
      // 40% to 45%, and home 0 from 66% to 60% to 55%; with gMaxX 120 on turn 4, home 1 gives 48
      // plus 0 to 5.
      const int base = turn < 3 ? 33 : (turn <= 5 ? 40 : 45);
      x = gMaxX * base / 100 + RandomBelow(6);
    } else if (turn < 3) {
      x = gMaxX * 66 / 100 - RandomBelow(4);
    } else {
      x = gMaxX * (turn <= 5 ? 60 : 55) / 100 - RandomBelow(6);
    }
    // Averaging two draws below gMaxY - 20 favours the middle rows, and the +10 keeps y ten rows
    // from the top; with gMaxY 80 the row lies between 10 and 69.
    const int a = RandomBelow(static_cast<int16_t>(gMaxY - 20));
    const int b = RandomBelow(static_cast<int16_t>(gMaxY - 20));
    y = (a + b) / 2 + 10;
    // Half the time the row moves onto a road in that column when one exists; a negative result
    // means none.
    if (RollDie(2) != 1) {
      const int road = RandomRoadRowInColumn(static_cast<int16_t>(x));
      if (road >= 0) y = road;
    }
  } else {
    // An empty objective slot has no place on the map: nothing to shell.
    if (gScenario.objectiveX[candidate] == kObjectiveUnset) return false;
    x = gScenario.objectiveX[candidate];
    y = gScenario.objectiveY[candidate];
    // After this scatter and the shifts below, x and y may leave the map; AssignBombardment clamps
    // them.
    if (RandomBelow(3) == 2) {
      x += RandomSpread(12);
      y += RandomSpread(12);
    }
    // When both sides share a mission, x moves 0 to 7 columns, up for home 0 and down for home 1;
    // otherwise a one-in-three roll moves it 3 to 8 columns the other way.
    if (gScenario.mission[0] == gScenario.mission[1]) {
      const int shift = RandomBelow(8);
      x += home == 0 ? shift : -shift;
      if (RollDie(2) == 1) {
        const int road = RandomRoadRowInColumn(static_cast<int16_t>(x));
        if (road >= 0) y = road;
      }
    } else if (RandomBelow(3) == 1) {
      const int shift = 3 + RandomBelow(6);
      x += home == 0 ? -shift : shift;
    }
  }
  *outX = x;
  *outY = y;
  return true;
}

}  // namespace

void RequestSmokeScreen(int spotter) {
  if (!IsUnitIndex(spotter) || !gUnit[spotter].inUse) return;
  const int side = MapSide(spotter);
  if (side != 0 && side != 1) return;
  if (gScenario.mission[side] > 1) return;
  // The spotter's move kind picks the scoring: kind 0 or 1 weighs the enemy's HE kill, and any
  // other kind also weighs its AP penetration a hundred times.
  const int kind = gClassMoveKind[gUnit[spotter].unitClass];

  int64_t best = 1;
  int threat = -1;
  for (int r = 0; r < UnitLoopBound(); ++r) {
    const UnitRecord& u = gUnit[r];
    if (!u.inUse || MapSide(r) == side) continue;
    const int16_t x = gLoc[r].x;
    if (x <= 0 || x >= gMaxX || gLosList[spotter][r] != 1) continue;
    // Enemies within 9 hexes keep -1 and are never chosen, and an unarmed enemy scores 0; with
    // cost 30 and HE kill 2, a kind-1 spotter scores 30 + 200 = 230.
    int64_t score = -1;
    const int w = PrimaryWeapon(r);
    if (w < 0) {
      score = 0;
    } else if (UnitRange(spotter, r) > 9) {
      const WeaponSlot& ws = gWeaponSlots[w];
      score = u.cost;
      if (kind <= 1) {
        if (ws.kill[AMMO_HE] > 0) score += 100 * ws.kill[AMMO_HE];
      } else {
        score += ws.kill[AMMO_HE] + 100 * ws.penetration[AMMO_AP];
      }
    }
    if (score > best) {
      best = score;
      threat = r;
    }
  }
  // best starts at 1, so only a score above 1 wins, and anything below 8 is too weak to screen.
  if (threat < 0 || best < 8) return;
  const int tx = gLoc[threat].x, ty = gLoc[threat].y;
  const int sx = gLoc[spotter].x, sy = gLoc[spotter].y;
  // The aim lies three quarters of the way from spotter to threat: spotter (10,10) and threat
  // (30,18) give midpoint (20,14) and aim (25,16), with integer halving.
  const int mx = (tx + sx) / 2, my = (ty + sy) / 2;
  AssignSmokeMission(spotter, (tx + mx) / 2, (ty + my) / 2);
}

void AssignSmokeMission(int spotter, int x, int y) {
  if (!IsUnitIndex(spotter)) return;
  // The spotter's own target is set before the side test, so it records the hex even when no unit
  // is ordered.
  gUnit[spotter].targetX = static_cast<uint8_t>(x);
  gUnit[spotter].targetY = static_cast<uint8_t>(y);
  const int side = MapSide(spotter);
  if (side != 0 && side != 1) return;
  for (int j = 0; j < UnitLoopBound(); ++j) {
    UnitRecord& u = gUnit[j];
    if (!u.inUse || u.side != side || u.reinforceTurn != 0) continue;
    // The chance is rolled per unit before any other test, and DropStaleMission then runs on every
    // unit that passed it, whether fit for smoke or not.
    if (!SmokeChance(side)) continue;
    DropStaleMission(u);
    const int w = PrimaryWeapon(j);
    if (w < 0) continue;
    const int range = gWeaponSlots[w].range;
    const int d = DistanceToUnit(x, y, j);
    if (!IsSmokeClass(u.unitClass) || MapSide(j) != side || u.carriedBy >= 0 ||
        !ControlledByComputer(u) || d > range)
      continue;
    // Guns on the map need the aim 20 hexes or more away unless they are close-fire mortars, and
    // must not have moved this turn; off-map units skip both tests.
    if (d < 20 && u.offMap == 0 && !IsCloseFireMortarClass(u.unitClass)) continue;
    if (u.offMap == 0 && u.hexesMoved > 0) continue;
    if (u.smokeAmmo == 0 || u.order == ORDER_SMOKE_MISSION || u.order == ORDER_BOMBARD) continue;

    // A unit already aiming at this hex passes same = 1 to FireMissionDelay; only the low byte of
    // the delay is stored.
    const int same = (u.targetX == x && u.targetY == y) ? 1 : 0;
    const uint16_t countdown = FireMissionDelay(j, spotter, same);
    u.order = ORDER_SMOKE_MISSION;
    u.targetX = static_cast<uint8_t>(x);
    u.targetY = static_cast<uint8_t>(y);
    u.spotter = static_cast<int16_t>(spotter);
    u.missionCountdown = static_cast<uint8_t>(countdown & 0xff);
    if (gGameMode < 3 && gGameMode != gCurrentSide) ShowSmokeAssignment(j, x, y);
    // Only the first unit that passes every test is ordered, so each call raises at most one smoke
    // mission.
    return;
  }
}

int16_t BestBombardTarget(int spotter) {
  if (!IsUnitIndex(spotter)) return -1;
  const int side = MapSide(spotter);
  const int air = AirStrength(side);
  NearbyWeightGrid weights;
  weights.Build(gUnit[spotter].side);

  int64_t best = 0;
  int16_t target = -1;
  for (int t = 0; t < UnitLoopBound(); ++t) {
    const UnitRecord& u = gUnit[t];
    const MapObject& o = gLoc[t];
    if (!u.inUse || o.side == side) continue;
    // Only enemies strictly inside the border are weighed, and only those with status at most
    // STATUS_PINNED, fewer than 5 hexes moved, and no mark from an earlier plan in targetedCount.
    if (o.x <= 0 || o.x >= gMaxX - 1 || o.y <= 0 || o.y >= gMaxY - 1) continue;
    if (u.status > STATUS_PINNED || u.hexesMoved >= 5 || u.targetedCount != 0) continue;
    if (o.hidden && u.shotsFired == 0) continue;
    const int range = UnitRange(spotter, t);
    const uint8_t k = u.unitClass;
    const int kind = gClassMoveKind[k];
    const bool seen = gLosList[spotter][t] == 1;
    int64_t score = -1;
    // Soft targets beyond 2 hexes score by men, and the multipliers stack (class 244 is in both
    // the 25 and the 6 lists); 10 infantrymen, seen, with f 0 and e 3, give 10 × 6 × 6 × 4 × 7 =
    // 10080. When friends are near, e must exceed 2f or the target is dropped.
    if (kind <= 1 && range > 2 && k != 0) {
      const int f = weights.Weight(spotter, t, 1);
      const int e = weights.Weight(spotter, t, 0);
      score = u.men;
      if (IsKeySoftClass(k)) score *= 25;
      if (IsInfantryTargetClass(k)) score *= 6;
      if (IsTransportTargetClass(k) || u.fireControl > 4) score *= 3;
      if (k == 54) score = 1;
      if (seen) score *= 6;
      score *= 4;
      if (f == 0)
        score *= e + 4;
      else if (e > 2 * f)
        score *= e - f;
      else
        score = -1;
    } else if (kind >= 2 && kind != 7 && k != 0) {
      // Vehicles start at 2 for HE armour above 1, else 1 to 3; with air 40, base 2 unseen, e 3
      // and f 0: 2 + 3 = 5, 40 × (5 + 3) = 320, ×4 = 1280, and a key vehicle ×6 = 7680. Kind 7 and
      // class 0 keep -1.
      int64_t base = u.armour[6][AMMO_HE] > 1 ? 2 : 1 + RandomBelow(3);
      if (seen) base *= 4;
      const int f = weights.Weight(spotter, t, 1);
      const int e = weights.Weight(spotter, t, 0);
      score = base + e - f;
      if (air > 0) {
        score = air * (score + e - 10 * f);
        if (f == 0) score *= 4;
      }
      if (IsKeyVehicleClass(k)) score *= 6;
    }
    // best starts at 0, so scores of zero or below never win.
    if (score <= best) continue;
    // A hidden unit is known only by its fire; the guns answer it only
    // when it fires missions itself.
    if (o.hidden && u.fireSupport != 1) continue;
    best = score;
    target = static_cast<int16_t>(t);
  }
  return target;
}

void PlanBombardment(int spotter) {
  if (!IsUnitIndex(spotter) || !gUnit[spotter].inUse) return;
  const int side = MapSide(spotter);
  if (side != 0 && side != 1) return;
  const int16_t target = BestBombardTarget(spotter);
  int x, y;
  if (target >= 0) {
    UnitRecord& t = gUnit[target];
    // Adding 2, capped at 255, marks the unit so BestBombardTarget skips it; AssignBombardment
    // adds one more for each unit it orders onto that hex.
    t.targetedCount = static_cast<uint8_t>(t.targetedCount > 253 ? 255 : t.targetedCount + 2);
    x = gLoc[target].x;
    y = gLoc[target].y;
  } else if (!ChooseGroundTarget(side, &x, &y)) {
    return;
  }
  AssignBombardment(spotter, x, y);
}

void AssignBombardment(int spotter, int x, int y) {
  if (!IsUnitIndex(spotter)) return;
  // Clamping keeps the aim two hexes inside the edges, but on the right only to 98% of the width;
  // with gMaxX 150 the last allowed column is 147.
  if (x < 2) x = 2;
  if (y < 2) y = 2;
  if (x > gMaxX * 0.98) x = static_cast<int>(gMaxX * 0.98);
  if (y > gMaxY - 2) y = gMaxY - 2;
  UnitRecord& s = gUnit[spotter];
  s.targetX = static_cast<uint8_t>(x);
  s.targetY = static_cast<uint8_t>(y);
  const int side = MapSide(spotter);

  const int16_t hexUnit = UnitAtHex(x, y);
  // A unit on the hex with fireControl above 99 makes it a radar target; units with anti-radiation
  // missiles fire only at such hexes.
  const bool radarTarget = hexUnit >= 0 && gUnit[hexUnit].fireControl > 99;
  int wanted;
  // About 18 draws in 99 leave the number of units uncapped; otherwise one unit is ordered, or,
  // half the time, 1 to 4.
  if (RandomBelow(99) > 80) {
    wanted = kMaxUnits;
  } else {
    wanted = 1;
    if (RandomBelow(99) > 50) wanted = 1 + RandomBelow(4);
  }

  const int turn = gScenario.turn;
  int ordered = 0;
  for (int j = 0; j < UnitLoopBound() && ordered < wanted; ++j) {
    UnitRecord& u = gUnit[j];
    if (!u.inUse) continue;
    DropStaleMission(u);
    const int w = PrimaryWeapon(j);
    if (w < 0) continue;
    const int range = gWeaponSlots[w].range;
    const int d = DistanceToUnit(x, y, j);
    const uint8_t c = u.unitClass;
    if (!IsBombardmentClass(c)) continue;
    // Rockets wait for the battle to open.
    if (ClassIn(c, {137, 31, 151}) && turn < 3) continue;
    if (c == 236 && turn < 2) continue;
    if (u.carriedBy >= 0 || !ControlledByComputer(u)) continue;
    if (HasAntiRadiationMissile(j) && !radarTarget) continue;
    if (MapSide(j) != side || u.reinforceTurn != 0) continue;
    const bool strike = IsMissionStrikeAircraft(c);
    // Strike aircraft skip the range, minimum-distance, movement and ammunition tests below; only
    // damage keeps them back.
    if (strike ? u.damage > 0 : d > range) continue;
    if (!strike && d < 20 && !IsCloseFireMortarClass(c) && c != 43) continue;
    if (!strike && u.offMap == 0 && u.hexesMoved > 0) continue;
    if (!strike && u.ammo[0][AMMO_HE] == 0 && u.ammo[0][AMMO_AP] == 0) continue;
    if (IsMission(u.order)) continue;
    if (u.offMap != 0 && u.aircraft != 1 && u.offMapClass != 1) continue;

    // A unit already aimed at this hex gets a countdown of 1.
    const uint16_t countdown =
        (u.targetX == x && u.targetY == y) ? 1 : FireMissionDelay(j, spotter, 0);
    if (hexUnit >= 0) {
      UnitRecord& t = gUnit[hexUnit];
      if (t.targetedCount < 255) ++t.targetedCount;
    }
    u.order = ORDER_BOMBARD;
    u.targetX = s.targetX;
    u.targetY = s.targetY;
    u.spotter = static_cast<int16_t>(spotter);
    u.missionCountdown = static_cast<uint8_t>(countdown & 0xff);
    // Guns with cluster rounds fire them; aircraft drop what they carry.
    if (u.fireSupport == 1 && u.ammo[0][AMMO_AP] > 0 && !strike) u.order = ORDER_CLUSTER_MISSION;
    // Battery members brought in here do not count toward wanted.
    ExtendToBattery(j);
    SetAirEntryExit(j);
    ++ordered;
  }
}

void ExtendToBattery(int unit) {
  if (!IsUnitIndex(unit)) return;
  const UnitRecord& lead = gUnit[unit];
  const int formation = lead.formation;
  for (int k = 0; k < UnitLoopBound(); ++k) {
    if (k == unit) continue;
    UnitRecord& u = gUnit[k];
    if (!u.inUse || u.formation != formation || !IsBatteryClass(u.unitClass)) continue;
    if (IsMissionStrikeAircraft(u.unitClass) && u.damage > 0) continue;
    int16_t x = 0, y = 0;
    // Each member aims one hex from the lead's target, in the direction its member number wraps
    // to, which spreads the battery round the point. Spotter and countdown are copied so they fire
    // together, whatever the member's range, ammunition or current order.
    StepHex(WrapDirection(u.member), 1, lead.targetX, lead.targetY, &x, &y);
    u.order = ORDER_BOMBARD;
    u.targetX = static_cast<uint8_t>(x);
    u.targetY = static_cast<uint8_t>(y);
    u.spotter = lead.spotter;
    u.missionCountdown = lead.missionCountdown;
    SetAirEntryExit(k);
  }
}

void ShiftBombardTargets(int side) {
  if (!ComputerPlaysSide(side)) return;
  const int mission = gScenario.mission[side];
  NearbyWeightGrid weights;
  weights.Build(side);
  // E - F of each enemy as a new aim point: the same for every mission of
  // the side, since nothing here moves a unit or changes its state.
  std::vector<int> pull(kMaxUnits, 0);
  std::vector<uint8_t> known(kMaxUnits, 0);

  for (int i = 0; i < UnitLoopBound(); ++i) {
    UnitRecord& u = gUnit[i];
    // Only units of the side with status at most STATUS_PINNED and a bombard or cluster order are
    // re-aimed, and anti-radiation units keep their target.
    if (!u.inUse || u.side != side || u.status > STATUS_PINNED || MapSide(i) != side) continue;
    if (u.order != ORDER_BOMBARD && u.order != ORDER_CLUSTER_MISSION) continue;
    if (HasAntiRadiationMissile(i)) continue;
    const int16_t px = u.targetX, py = u.targetY;
    int best = -99, own = 0, enemy = 0;
    int16_t bx = px, by = py;
    for (int k = 0; k < UnitLoopBound(); ++k) {
      const UnitRecord& r = gUnit[k];
      const MapObject& o = gLoc[k];
      if (!r.inUse || r.status > STATUS_ROUTED || o.hidden) continue;
      const int d = HexDistance(px, py, o.x, o.y);
      if (o.side != side) {
        // Enemies 10 or more hexes from the aim are ignored; those within 4 weigh against
        // cancelling.
        if (d >= 10) continue;
        if (d < 4) ++enemy;
        if (!known[k]) {
          const int f = weights.Weight(i, k, 1);
          int e = weights.Weight(i, k, 0);
          // Sides on mission 2 or more double the weight of enemies on roads and bridges.
          if (mission >= 2 && InMapStorage(o.x, o.y) &&
              (gBlock[o.x][o.y].flags &
               (HEX_ROAD | HEX_PAVED_ROAD | HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE)))
            e *= 2;
          pull[k] = e - f;
          known[k] = 1;
        }
        const int score = pull[k];
        // The new aim must lie two hexes inside every edge.
        if (score > best && o.x >= 2 && o.x <= gMaxX - 3 && o.y >= 2 && o.y <= gMaxY - 3) {
          best = score;
          bx = o.x;
          by = o.y;
        }
      } else if (d < 4 && r.men > r.damage) {
        ++own;
      }
    }
    // Fighter-bombers sent against a bridge keep to it.
    if (ClassIn(u.unitClass, {44, 223}) && InMapStorage(px, py) &&
        (gBlock[px][py].flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE))) {
      enemy += 10;
      best = 0;
    }
    // A better enemy is followed only within 5 hexes and while the countdown is at most 4, which
    // then grows by half the move (a 5-hex shift adds 2). A shift refused for distance or
    // countdown also skips the cancel test.
    if (best > 0 && (bx != px || by != py)) {
      const int d = HexDistance(px, py, bx, by);
      if (d > 5 || u.missionCountdown > 4) continue;
      u.targetX = static_cast<uint8_t>(bx);
      u.targetY = static_cast<uint8_t>(by);
      u.missionCountdown = static_cast<uint8_t>(u.missionCountdown + d / 2);
    } else if (own > 2 * enemy && u.missionCountdown < 6) {
      u.order = ORDER_NONE;
      u.shotsFired = 0;
      u.firedMark = 0;
      for (int s = 0; s < 4; ++s) u.weaponShots[s] = 0;
      u.targetFireCount = 0;
    }
  }
}

// Gives 1 when any objective the side does not own lies at a distance below 6 from (x, y), else 0.
int NearUnheldObjective(int x, int y, int side) {
  for (int o = 0; o < kObjectiveCount; ++o) {
    if (gScenario.objectiveOwner[o] == side) continue;
    if (HexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), gScenario.objectiveX[o],
                    gScenario.objectiveY[o]) < 6)
      return 1;
  }
  return 0;
}
