#include "ai/goal_hexes.h"

#include <algorithm>

#include "battle/computer_side.h"
#include "save/save_blocks.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

bool IsSide(int side) { return side == 0 || side == 1; }

// An objective slot that marks a hex of this map. Empty slots hold 0 or the
// unset marker (222), which lies off every map: neither may send a unit or a
// landing anywhere.
bool ObjectiveOnMap(int i) {
  const int x = gScenario.objectiveX[i];
  const int y = gScenario.objectiveY[i];
  return x != 0 && y != 0 && x < MapColumnsInUse() && y < MapRowsInUse();
}

bool ObjectiveOpenTo(int i, int side) {
  return ObjectiveOnMap(i) && gScenario.objectiveOwner[i] != side;
}

// Enemy air defence makes a landing point far worse.
bool IsAirDefenceClass(uint8_t cls) { return ClassIn(cls, {8, 16, 22, 29, 30, 128, 181}); }

// Classes quick or tough enough to go for an objective on their own.
bool IsFastOrArmouredClass(uint8_t cls) {
  return ClassIn(cls, {11,  12,  14,  15,  18,  32,  35,  45,  49,  58,  80,  81,  82,  88,  94,  101,
                       108, 131, 143, 147, 150, 164, 168, 172, 175, 178, 179, 187, 188, 189, 190});
}

void ClearAiGoal(UnitRecord& r) {
  r.aiGoalX = 0;
  r.aiGoalY = 0;
  r.aiGoalTurn = 0;
}

int FocusScore(int side, int x, int y) {
  int s = HexTerrainValue(x, y);
  for (int dir = 0; dir < 6; ++dir) {
    int16_t nx = 0, ny = 0;
    StepHex(dir, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    s += HexTerrainValue(nx, ny);
  }
  for (int j = 0; j < UnitLoopBound(); ++j) {
    const UnitRecord& e = gUnit[j];
    if (!e.inUse || e.side == side || IsOffMap(gLoc[j].x, gLoc[j].y)) continue;
    const int d = HexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), gLoc[j].x, gLoc[j].y);
    if (d >= 20) continue;
    s += d - 20 - static_cast<int>(e.cost);
    if (IsAirDefenceClass(e.unitClass)) s -= 100;
  }
  return s;
}

}  // namespace

int16_t HexTerrainValue(int x, int y) {
  // No ground to land on outside the map's storage.
  if (!InMapStorage(x, y)) return -200;
  const uint32_t flags = gBlock[x][y].flags;
  int v = 0;
  if (flags & HEX_TREES) v = -100;
  if (flags & HEX_STONE_BUILDING) v -= 10;
  if (flags & HEX_WOODEN_BUILDING) v -= 10;
  if (flags == HEX_WATER) v -= 200;
  if (flags & HEX_ROAD) v += 100;
  if (flags & HEX_PAVED_ROAD) v += 100;
  if (flags & HEX_WOOD_BRIDGE) v -= 100;
  if (flags & HEX_STONE_BRIDGE) v -= 100;
  if (flags & HEX_ROUGH) v -= 50;
  if (flags & HEX_FIELD) v += 50;
  if (flags & HEX_STREAM) v -= 50;
  if (flags & HEX_SWAMP) v -= 50;
  return static_cast<int16_t>(v);
}

bool IsRoamingHelicopterClass(int cls) { return ClassIn(static_cast<uint8_t>(cls), {203, 204, 221, 222}); }

void ChooseFocusHex(int side) {
  if (!IsSide(side)) return;
  const int maxX = MapColumnsInUse();
  const int maxY = MapRowsInUse();
  int focusX = maxX / 2;
  int focusY = maxY / 2;
  int best = -29999;

  bool objectiveMode = false;
  for (int i = 0; i < kObjectiveCount; ++i)
    if (ObjectiveOpenTo(i, side)) objectiveMode = true;
  if (gScenario.mission[0] == gScenario.mission[1] && RollDie(3) == 1) objectiveMode = false;
  if (RollDie(3) == 1) objectiveMode = false;

  int cx = 0, cy = 0;
  if (objectiveMode) {
    objectiveMode = false;
    for (int draw = 0; draw < 120; ++draw) {
      const int i = RandomBelow(kObjectiveCount);
      if (ObjectiveOpenTo(i, side)) {
        cx = gScenario.objectiveX[i];
        cy = gScenario.objectiveY[i];
        objectiveMode = true;
        break;
      }
    }
  }
  if (!objectiveMode) {
    cx = gScenario.homeEdge[side] == 0 ? maxX * 85 / 100 : maxX * 15 / 100;
    if (gBeach == 1 && gScenario.mission[side] != 0) {
      for (int i = 0; i < kObjectiveCount; ++i) {
        if (ObjectiveOnMap(i)) {
          cx = gScenario.objectiveX[i];
          break;
        }
      }
    }
    cy = maxY / 2 + RandomSpread(8);
  }
  cx = std::clamp(cx, 7, std::max(7, maxX - 7));
  cy = std::clamp(cy, 7, std::max(7, maxY - 7));

  for (int x = cx - 6; x < cx + 6; ++x) {
    if (x <= 3 || x >= maxX - 3) continue;
    for (int y = cy - 6; y < cy + 6; ++y) {
      if (y <= 3 || y >= maxY - 3) continue;
      if (HexTerrainValue(x, y) <= 49) continue;
      const int s = FocusScore(side, x, y);
      if (s > best) {
        best = s;
        focusX = x;
        focusY = y;
      }
    }
  }
  gFocusX[side] = static_cast<int16_t>(focusX);
  gFocusY[side] = static_cast<int16_t>(focusY);
}

int16_t NearestEnemyObjective(int unit) {
  if (!IsUnitIndex(unit)) return kNoObjective;
  UnitRecord& u = gUnit[unit];
  const int side = gLoc[unit].side;
  const int16_t ux = gLoc[unit].x;
  const int16_t uy = gLoc[unit].y;
  const int turn = gScenario.turn;

  int16_t nearest = kNoObjective;
  int dist = kNoObjective;
  for (int i = 0; i < kObjectiveCount; ++i) {
    if (!ObjectiveOpenTo(i, side) || gScenario.objectiveValue[i] <= 19) continue;
    const int d = HexDistance(ux, uy, gScenario.objectiveX[i], gScenario.objectiveY[i]);
    if (d < dist) {
      dist = d;
      nearest = static_cast<int16_t>(i);
    }
  }

  if (u.aiGoalX != 0 && u.aiGoalY != 0 && u.aiGoalTurn != 0 && gScenario.scenarioBattle == 0 &&
      gCamp != 3) {
    const int lim = RandomBelow(12) + 6;
    int16_t enemy = -1;
    const int vd = NearestVisibleEnemy(unit, &enemy);
    if (IsFastOrArmouredClass(u.unitClass) && (dist < lim || turn > gScenario.gameLength / 4)) {
      ClearAiGoal(u);
      return nearest;
    }
    if (dist < 7 || vd < 11) {
      ClearAiGoal(u);
      return nearest;
    }
    // The goal lies behind the unit, or the unit is already near the far
    // edge (five columns from it, on any width).
    const bool homeLow = IsSide(u.side) && gScenario.homeEdge[u.side] == 0;
    const bool passed = homeLow ? (u.aiGoalX <= ux || ux > MapColumnsInUse() - 5)
                                : (ux <= u.aiGoalX || ux < 6);
    if (passed) {
      ClearAiGoal(u);
      return nearest;
    }
    if (turn < u.aiGoalTurn && dist > 20) return kNoObjective;
    if (turn >= u.aiGoalTurn) {
      ClearAiGoal(u);
      return nearest;
    }
  }

  // Column 0 is no AI goal: a helicopter without one has nothing to wander
  // from and makes for an objective like any other unit.
  if (IsRoamingHelicopterClass(u.unitClass) && u.aiGoalX != 0) {
    // Kept two columns inside either edge on any width.
    const int gx = u.aiGoalX + RandomSpread(4);
    u.aiGoalX = static_cast<uint8_t>(std::clamp(gx, 2, std::max(2, MapColumnsInUse() - 2)));
    const int gy = u.aiGoalY + RandomSpread(4);
    u.aiGoalY = static_cast<uint8_t>(std::clamp(gy, 6, std::max(6, MapRowsInUse() - 7)));
    return kHeadForAiGoal;
  }

  // Attackers in a generated battle gather before they head for objectives.
  if (gScenario.scenarioBattle == 0 && IsSide(side) &&
      (gScenario.mission[side] == 0 || gScenario.mission[side] == 1)) {
    if (u.aircraft != 0 && turn < RandomBelow(2) + 1) return kNoObjective;
    if (turn < RandomBelow(4) + 6) return kNoObjective;
  }
  return nearest;
}
