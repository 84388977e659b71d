/*
 * Plans the computer side's fire missions for the start of a battle and its first turns.
 * PlanOpeningFireMissions clears the side's goals, may set far attack goals, then by the side's
 * mission orders an opening bombardment, or air strikes followed by the opening barrage. The
 * barrage and the bombardment share one pattern: a hex is drawn for each candidate unit, the
 * current formation headquarters is marked as its observer, and the rotation moves on, stopping
 * the plan when draws or observers run out. Mortar smoke and front-line fire are planned
 * separately in the early turns, reading the deployment rows kept in gDeployRowMin and
 * gDeployRowMax.
 */
#include "ai/opening_fire.h"

#include "ai/fire_classes.h"
#include "ai/fire_support.h"
#include "battle/air_support.h"
#include "battle/bombardment.h"
#include "mapgen/location_pickers.h"
#include "ui/map_draw.h"
#include "ui/panes.h"
#include "world/class_tables.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

int16_t gDeployRowMin[2] = {0, 0};
int16_t gDeployRowMax[2] = {0, 0};

namespace {

constexpr int kWholeScreenPane = 5;
// One cap serves two limits: the draws of target hexes across a whole plan, not per unit, and the
// steps of one walk through the formations.
constexpr int kMaxDraws = 1000;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A column or row of 0 counts as not on the map.
bool OnMap(int unit) { return gLoc[unit].x > 0 && gLoc[unit].y > 0; }

// A unit already holding a smoke or bombard order gets no second mission.
bool FreeForMission(const UnitRecord& u) {
  return u.order != ORDER_SMOKE_MISSION && u.order != ORDER_BOMBARD;
}

int RowMin(int side) { return gDeployRowMin[side] == 0 ? 5 : gDeployRowMin[side]; }
int RowMax(int side) { return gDeployRowMax[side] == 0 ? gMaxY - 5 : gDeployRowMax[side]; }

// The average hex of the other side's units still in the fight; false when
// it has none on the map.
bool EnemyCentre(int side, int* cx, int* cy) {
  long sx = 0, sy = 0, n = 0;
  // Averages the enemy positions with integer division, so units at columns 10 and 13 give a
  // centre column of 11.
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    const int16_t x = gLoc[u].x;
    if (!r.inUse || r.side == side || x < 1 || x > gMaxX - 1 || r.status >= STATUS_DESTROYED)
      continue;
    sx += x;
    sy += gLoc[u].y;
    ++n;
  }
  if (n == 0) return false;
  *cx = static_cast<int>(sx / n);
  *cy = static_cast<int>(sy / n);
  return true;
}

// The formation headquarters that observe the opening missions in turn.
class SpotterRotation {
 public:
  // Side 0 starts its walk at formation 1, side 1 at formation 21.
  explicit SpotterRotation(int side) : side_(side), formation_(side * 20 + 1) {}
  // The first observer: the headquarters of the side's second formation,
  // or the next one that can observe when it cannot.
  bool Start() {
    if (Usable(formation_)) {
      spotter_ = gForm[formation_].hqUnit;
      return true;
    }
    return Next();
  }
  bool Next() {
    // Always advances before testing and wraps at kMaxFormations, so the same headquarters can
    // come round again after a full lap.
    for (int step = 0; step < kMaxDraws; ++step) {
      formation_ = (formation_ + 1) % kMaxFormations;
      if (Usable(formation_)) {
        spotter_ = gForm[formation_].hqUnit;
        return true;
      }
    }
    return false;
  }
  int Spotter() const { return spotter_; }
  // The chosen hex is the observer's target before it is the unit's.
  void Mark(int x, int y) {
    // The target is stored as a byte, like every target hex this plan writes.
    gUnit[spotter_].targetX = static_cast<uint8_t>(x);
    gUnit[spotter_].targetY = static_cast<uint8_t>(y);
  }

 private:
  // An observer must be the side's own in-use formation whose headquarters unit is valid and
  // stands at column and row 1 or more.
  bool Usable(int f) const {
    const FormationRecord& form = gForm[f];
    const int hq = form.hqUnit;
    return form.inUse && form.side == side_ && IsUnitIndex(hq) && gLoc[hq].x >= 1 &&
           gLoc[hq].y >= 1;
  }
  int side_;
  int formation_;
  int spotter_ = -1;
};

void ClearWholeScreen() {
  if (gScreenWidth == 640)
    ClearPaneToBackground(kWholeScreenPane, 0, 0);
  else
    WipePaneRecorded(kWholeScreenPane, 0);
}

// The spread is a fifth of the map width, kept between 2 and 10: width 30 gives 6, and width 100
// gives 20, clamped to 10.
int SpreadOfMap() { return Clamp(static_cast<int>(gMaxX * 0.2), 2, 10); }

bool IsBarrageClass(uint8_t c) {
  return ClassIn(c, {5, 10, 31, 44, 137, 151, 152, 155, 156, 200, 201, 202, 210, 211, 214, 215,
                     223, 236, 255});
}
bool IsBarrageSmokeClass(uint8_t c) {
  return ClassIn(c, {5, 31, 38, 133, 137, 151, 152, 200, 201, 202, 236, 255});
}
bool IsOffMapSmokeClass(uint8_t c) { return ClassIn(c, {10, 155, 210, 211}); }
bool IsOpeningBombardmentClass(uint8_t c) {
  return ClassIn(c, {5, 10, 21, 31, 44, 130, 133, 152, 155, 156, 223});
}
bool IsOpeningAirStrikeClass(uint8_t c) {
  return ClassIn(c, {47, 50, 60, 61, 62, 214, 215, 253});
}

// Draws barrage hexes until one suits (false after the plan's 1000 draws).
bool DrawBarrageHex(int cx, int cy, int* draws, int* outX, int* outY) {
  const int half = gMaxX / 2;
  while (*draws < kMaxDraws) {
    ++*draws;
    // The column falls about a fifth of the map width either side of the enemy centre, and the row
    // about 20 either side of it.
    int x = static_cast<int>(gMaxX * 0.2 + cx - RandomBelow(static_cast<int16_t>(gMaxX * 0.4)));
    int y = cy + 20 - RandomBelow(40);
    // About one draw in three aims at a random objective instead.
    if (RandomBelow(99) < 33) {
      const int t = RandomBelow(kObjectiveCount);
      x = gScenario.objectiveX[t];
      y = gScenario.objectiveY[t];
    }
    // Hexes within 18 columns or 12 rows of an edge are rejected.
    if (x < 18 || x > gMaxX - 18 || y < 12 || y > gMaxY - 12) continue;
    // The hex must lie on the same half of the map as the enemy centre.
    if ((cx > half && x < half) || (cx < half && x > half)) continue;
    // A hex is rejected when its height is below a roll of RandomBelow(10), so higher ground
    // passes more often.
    if (!InMapStorage(x, y) || gBlock[x][y].height < RandomBelow(10)) continue;
    *outX = x;
    *outY = y;
    return true;
  }
  return false;
}

// The smoke hex of an opening barrage unit: a screen in front of the side.
void BarrageSmokeHex(int side, int spotter, int* outX, int* outY) {
  const int home = gScenario.homeEdge[side];
  int x;
  if (home == 0) {
    // With home edge 0 and no beach, the column is 0.4 of the width plus up to 0.12: on a
    // 100-column map, 40 plus RandomBelow(12). Home edge 1 mirrors this from 0.6.
    x = gBeach == 1 ? RandomBelow(static_cast<int16_t>(gMaxX * 0.06)) + static_cast<int>(gMaxX * 0.45)
                    : RandomBelow(static_cast<int16_t>(gMaxX * 0.12)) + static_cast<int>(gMaxX * 0.4);
  } else {
    x = gBeach == 1 ? static_cast<int>(gMaxX * 0.55) - RandomBelow(static_cast<int16_t>(gMaxX * 0.06))
                    : static_cast<int>(gMaxX * 0.6) - RandomBelow(static_cast<int16_t>(gMaxX * 0.12));
  }
  int y;
  if (gBeach == 1) {
    const int lo = RowMin(side);
    // On a beach the row can fall anywhere in the deployment band widened by 8 rows on each side.
    y = lo - 8 + RandomBelow(static_cast<int16_t>(RowMax(side) + 8 - lo));
  } else {
    y = gLoc[spotter].y + RandomSpread(6);
  }
  // The clamp keeps the screen at least 8 rows from the top and 9 from the bottom.
  if (y < 8) y = 8;
  if (y > gMaxY - 9) y = gMaxY - 9;
  *outX = x;
  *outY = y;
}

void OpeningBarrage(int side) {
  int cx, cy;
  if (!EnemyCentre(side, &cx, &cy)) return;
  SpotterRotation spotters(side);
  if (!spotters.Start()) return;
  int draws = 0;
  for (int k = 0; k < UnitLoopBound(); ++k) {
    UnitRecord& u = gUnit[k];
    if (!u.inUse || u.side != side || u.reinforceTurn != 0) continue;
    int x, y;
    // The hex is drawn before the unit is checked, so units that are later skipped still use up
    // draws. Running out of draws ends the whole barrage.
    if (!DrawBarrageHex(cx, cy, &draws, &x, &y)) return;
    const uint8_t c = u.unitClass;
    const bool arm = HasAntiRadiationMissile(k) != 0;
    if (!IsBarrageClass(c) && !arm) continue;
    // Classes 44, 223, 214 and 215 join only in a beach battle, unless the unit has an
    // anti-radiation missile.
    if (ClassIn(c, {44, 223, 214, 215}) && gBeach != 1 && !arm) continue;
    // Only off-map units whose location record belongs to the side fire the barrage.
    if (gLoc[k].side != side || u.offMap != 1) continue;
    if (HasClusterMinelets(k) && NearUnheldObjective(x, y, side)) continue;
    if (u.ammo[0][AMMO_HE] == 0 || !FreeForMission(u)) continue;

    bool smoke = false;
    // Smoke is tried three ways in turn: the smoke ammunition of a barrage-smoke class, one in
    // three for an off-map smoke class, then most beach-battle units.
    if (u.smokeAmmo > 0 && RollDie(3) > 1 && IsBarrageSmokeClass(c))
      smoke = true;
    else if (RollDie(3) == 1 && IsOffMapSmokeClass(c))
      smoke = true;
    else if (gBeach == 1 && RollDie(10) > 1)
      smoke = true;
    // The smoke hex replaces the drawn hex. Its row follows the current observer's row.
    if (smoke) BarrageSmokeHex(side, spotters.Spotter(), &x, &y);
    // The observer is marked with the final hex, whether smoke or shells.
    spotters.Mark(x, y);
    u.order = smoke ? ORDER_SMOKE_MISSION : ORDER_BOMBARD;
    u.targetX = static_cast<uint8_t>(x);
    u.targetY = static_cast<uint8_t>(y);
    u.spotter = static_cast<int16_t>(spotters.Spotter());
    // Shells first, then the smoke in the sixths that follow.
    u.missionCountdown = static_cast<uint8_t>(smoke ? 6 + 6 * RandomBelow(3) : 0);
    SetAirEntryExit(k);
    // Each ordered unit takes the next observer. When none is left, the remaining units get no
    // order.
    if (!spotters.Next()) return;
  }
}

}  // namespace

void PlanMortarSmoke(int side) {
  if (gScenario.scenarioBattle == 1 || !ComputerPlaysSide(side)) return;
  const int turn = gScenario.turn;
  // From turn 5, if any guns were ordered to defend objectives, no mortar smoke is planned that
  // turn.
  if (turn >= 5 && FireOnObjectiveThreat(side)) return;
  // Smoke is planned only in odd turns up to 9.
  if (turn > 9 || turn % 2 == 0) return;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.reinforceTurn != 0 || !IsMortarClass(u)) continue;
    // About half the eligible mortars sit out, as do those without smoke rounds.
    if (RandomBelow(99) <= 50 || r.smokeAmmo == 0 || !FreeForMission(r)) continue;
    if (r.status > STATUS_PINNED || r.offMap != 0 || !OnMap(u)) continue;
    const int a = RandomBelow(9);
    const int b = RandomBelow(9);
    // On a 60-column map the column is 30 plus RandomBelow(9) minus RandomBelow(9), within 8 of
    // the centre.
    int x = static_cast<int>(a + gMaxX * 0.5 - b);
    int y = gLoc[u].y + RandomSpread(6);
    if (RandomBelow(99) > 50) {
      const int t = RandomBelow(kObjectiveCount);
      x = gScenario.objectiveX[t] + RandomSpread(6);
      y = gScenario.objectiveY[t] + RandomSpread(6);
    }
    // An empty objective slot, or a spread past the edge, gives a hex the
    // end-of-phase pass cannot fire on.
    if (!OnPlayableMap(x, y) || x >= gMaxX - 1 || y >= gMaxY - 1) continue;
    r.order = ORDER_SMOKE_MISSION;
    r.targetX = static_cast<uint8_t>(x);
    r.targetY = static_cast<uint8_t>(y);
    // The mortar observes its own mission.
    r.spotter = static_cast<int16_t>(u);
    // Only the low byte of the delay is kept.
    r.missionCountdown = static_cast<uint8_t>(FireMissionDelay(u, u, 0) & 0xff);
  }
}

void SetAttackGoals(int side) {
  const int home = gScenario.homeEdge[side];
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side) continue;
    const int less = RandomBelow(3);
    // The goal turn is 0.6 of the battle length, moved by up to two either way: a length of 20
    // gives 10 to 14.
    const int more = RandomBelow(3);
    // An open-ended battle (length 0) would give a negative turn; as a byte
    // that is a goal kept for 250 turns.
    r.aiGoalTurn = static_cast<uint8_t>(
        Clamp(static_cast<int>(gScenario.gameLength * 0.6 - less + more), 0, 255));
    const int y = gLoc[u].y + RandomSpread(3);
    r.aiGoalY = static_cast<uint8_t>(Clamp(y, 5, gMaxY - 6));
    const int w = RandomBelow(static_cast<int16_t>(gMaxX * 0.05));
    // Infantry of category 4 that is not being carried gets a nearer goal. With home edge 0 on an
    // 80-column map, infantry aims at 52 plus w and everything else at 68 plus w.
    const bool infantry = gClassCategory[r.unitClass] == 4 && r.carriedBy < 0;
    double x;
    if (home == 0)
      x = gMaxX * (infantry ? 0.65 : 0.85) + w;
    else
      x = gMaxX * (infantry ? 0.35 : 0.15) - w;
    r.aiGoalX = static_cast<uint8_t>(Clamp(static_cast<int>(x), 2, gMaxX - 2));
  }
}

void PlanOpeningFireMissions(int side) {
  // Only sides 0 and 1 have plans.
  if (side != 0 && side != 1) return;
  // Only this side's goals start afresh: the plans run for one side after
  // the other, and the second must not wipe the first side's goals.
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (gUnit[u].side != side) continue;
    gUnit[u].aiGoalX = 0;
    gUnit[u].aiGoalY = 0;
    gUnit[u].aiGoalTurn = 0;
  }
  // The reset above runs even for a side the computer does not play.
  if (!ComputerPlaysSide(side) || gScenario.scenarioBattle == 1) return;
  if (RandomBelow(100) < 85) SetAttackGoals(side);
  const int mission = gScenario.mission[side];
  // A mission of 2 or more at most gets a bombardment, on a die roll of 1 and never on a beach,
  // and no air strikes or barrage.
  if (mission >= 2) {
    if (RollDie(2) == 1 && gBeach != 1) PlanOpeningBombardment(side);
    return;
  }
  if (mission == 1) {
    // When both sides have mission 1, a bombardment comes on one roll in three. Otherwise one roll
    // in six of a six-sided die cancels all opening fire.
    if (gScenario.mission[1 - side] == 1) {
      if (RollDie(3) == 1) PlanOpeningBombardment(side);
      return;
    }
    if (RollDie(6) == 6) return;
  }
  PlanOpeningAirStrikes(side);
  WipePaneRecorded(kWholeScreenPane, 0);
  OpeningBarrage(side);
}

void PlanOpeningBombardment(int side) {
  if (gScenario.scenarioBattle == 1) return;
  const int b = SpreadOfMap();
  // The recorder channel is reset before the side checks, so even a refused call changes it.
  gScenario.recorderChannel = -1;
  if (side != 0 && side != 1) return;
  if (!ComputerPlaysSide(side)) return;
  ClearWholeScreen();
  int cx, cy;
  if (!EnemyCentre(side, &cx, &cy)) return;
  SpotterRotation spotters(side);
  if (!spotters.Start()) return;
  const int home = gScenario.homeEdge[side];
  int draws = 0;
  for (int k = 0; k < UnitLoopBound(); ++k) {
    UnitRecord& u = gUnit[k];
    if (!u.inUse || u.side != side || u.reinforceTurn != 0) continue;
    int x = 0, y = 0;
    bool taken = false;
    while (!taken) {
      if (draws >= kMaxDraws) return;
      ++draws;
      // The column falls within the spread either side of the enemy centre, and the row within 10.
      x = cx + b - RandomBelow(static_cast<int16_t>(2 * b));
      y = cy + 10 - RandomBelow(20);
      // On a roll above 1 of three, the hex moves to any row from 10 and to a column near 0.8 of
      // the width (home edge 0) or 0.2.
      if (RollDie(3) > 1) {
        y = RandomBelow(static_cast<int16_t>(gMaxY - 20)) + 10;
        const int p = RandomBelow(static_cast<int16_t>(b));
        const int q = RandomBelow(static_cast<int16_t>(b));
        x = static_cast<int>(p + gMaxX * (home == 0 ? 0.8 : 0.2) - q);
      }
      // Unless the roll of a four-sided die is 1, the row snaps to a road in that column when one
      // exists.
      if (RollDie(4) != 1) {
        const int road = RandomRoadRowInColumn(static_cast<int16_t>(x));
        if (road >= 0) y = road;
      }
      x = Clamp(x, 2, gMaxX - 2);
      y = Clamp(y, 4, gMaxY - 6);
      // The clamp is wider than this test, so a clamped edge hex, such as column 2, fails and
      // forces another draw.
      taken = x >= 3 && x <= gMaxX - 3 && y >= 8 && y <= gMaxY - 8;
    }
    const uint8_t c = u.unitClass;
    // Classes 44 and 223 are skipped about three times in four, after their hex has already been
    // drawn.
    if (ClassIn(c, {44, 223}) && RandomBelow(99) > 25) continue;
    if (!IsOpeningBombardmentClass(c) || gLoc[k].side != side || u.offMap != 1) continue;
    if (u.ammo[0][AMMO_HE] == 0 || !FreeForMission(u)) continue;
    spotters.Mark(x, y);
    u.order = ORDER_BOMBARD;
    u.targetX = static_cast<uint8_t>(x);
    u.targetY = static_cast<uint8_t>(y);
    u.spotter = static_cast<int16_t>(spotters.Spotter());
    u.missionCountdown = 0;
    SetAirEntryExit(k);
    if (!spotters.Next()) return;
  }
}

void PlanOpeningAirStrikes(int side) {
  if (gScenario.scenarioBattle == 1) return;
  gScenario.recorderChannel = -1;
  if (side != 0 && side != 1) return;
  if (!ComputerPlaysSide(side)) return;
  // Class 44 units join in only on about one plan in five, and then with a 75 or 45 percent chance
  // each.
  const bool fightersFly = RandomBelow(99) > 80;
  int chance = 0;
  if (fightersFly) chance = RandomBelow(99) > 75 ? 75 : 45;
  ClearWholeScreen();
  // One base countdown of 1 to 3 is shared by every strike of the plan.
  const int c = 1 + RandomBelow(3);
  const int home = gScenario.homeEdge[side];
  // Strikes centre on the far side of the map, at 0.85 of the width for home edge 0, at
  // mid-height.
  const int cx = static_cast<int>(gMaxX * (home == 0 ? 0.85 : 0.15));
  const int cy = gMaxY / 2;
  const int s = SpreadOfMap();
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side) continue;
    const bool strikes = IsOpeningAirStrikeClass(r.unitClass) ||
                         (r.unitClass == 44 && fightersFly && RandomBelow(100) < chance);
    if (!strikes) continue;
    const int x = cx + s - RandomBelow(static_cast<int16_t>(2 * s));
    const int y = cy + 10 - RandomBelow(20);
    int countdown = c;
    // The listed classes arrive one step later. Class 44 arrives at the base countdown or one step
    // later.
    if (ClassIn(r.unitClass, {47, 50, 60, 61, 62, 215, 253})) countdown = c + 1;
    if (r.unitClass == 44) countdown = c + RandomBelow(2);
    r.order = ORDER_BOMBARD;
    r.targetX = static_cast<uint8_t>(x);
    r.targetY = static_cast<uint8_t>(y);
    // Air strikes use observer 0 rather than the headquarters rotation, and draw their hexes
    // without the shared cap.
    r.spotter = 0;
    r.missionCountdown = static_cast<uint8_t>(countdown);
    SetAirEntryExit(u);
  }
}

void PlanFrontLineFire(int spotter) {
  if (!IsUnitIndex(spotter) || !gUnit[spotter].inUse) return;
  const int side = gLoc[spotter].side;
  if (side != 0 && side != 1) return;
  const int rowMin = RowMin(side), rowMax = RowMax(side);
  // For nation 44 outside a beach battle, half of the calls do nothing.
  if (RollDie(2) == 1 && gScenario.nation[side] == 44 && gBeach != 1) return;
  if (gScenario.scenarioBattle == 1) return;
  const int turn = gScenario.turn;
  // Only a side with mission 0 fires here, and only up to turn 9.
  if (gScenario.mission[side] != 0 || turn > 9) return;
  // The row falls in the deployment band widened by 12 rows on each side, clamped to 5 through
  // gMaxY minus 5.
  const int row = Clamp(rowMin - 12 + RandomBelow(static_cast<int16_t>(rowMax + 12 - rowMin)), 5,
                        gMaxY - 5);
  const bool narrow = gMaxX < 40;
  const int home = gScenario.homeEdge[side];
  int m = narrow ? 2 : 4;
  // The line creeps one column per turn towards the enemy. With home edge 0, a 60-column map and
  // turn 3, x is 27 plus 3 plus RandomBelow(4).
  int x = home == 0 ? static_cast<int>(RandomBelow(static_cast<int16_t>(m)) + gMaxX * 0.45 + turn)
                    : static_cast<int>(gMaxX * 0.55 - (RandomBelow(static_cast<int16_t>(m)) + turn));
  int lo = 2;
  if (turn >= 5) {
    lo = 1;
    x = Clamp(x, lo, gMaxX - 2);
  }
  // On a ten-sided roll above 4, the spotter gets smoke at the line.
  if (RollDie(10) > 4) {
    AssignSmokeMission(spotter, x, row);
    return;
  }
  // Otherwise it gets a bombardment only on a roll above 6 before turn 5, or above 7 from turn 5.
  if (RollDie(10) <= (turn < 5 ? 6 : 7)) return;
  if (turn >= 5) m = narrow ? 3 : 6;
  // Bombardment lands beyond the line. On turn 6 on a wide map, the shift is 12 plus
  // RandomBelow(6), plus a six-sided die outside a beach battle.
  int shift = m + turn + RandomBelow(static_cast<int16_t>(m));
  if (gBeach != 1) shift += RollDie(static_cast<int16_t>(m));
  x += home == 0 ? shift : -shift;
  AssignBombardment(spotter, Clamp(x, lo, gMaxX - 2), row);
}
