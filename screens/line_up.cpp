/*
 * Gives each side a home map edge from a table keyed by the scenario's two nations, lines the
 * units up at those edges before deployment, and keeps a one-step move undo. AssignHomeEdges has
 * to run before the line-up functions, which read homeEdge to pick each side's column and facing.
 * Both line-up functions walk every unit slot, place unplaced units one row at a time down their
 * side's column, then hide each unit and move non-swimmers out of water. RememberUndoState and
 * UndoLastMove share gUndoRecord and gMoveUndo.unit.
 */
#include "screens/line_up.h"

#include <cstring>
#include <initializer_list>

#include "ai/armour_reinforcements.h"
#include "ai/landing_craft.h"
#include "battle/destruction.h"
#include "battle/line_of_sight.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "battle/reinforcements.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

// Slot 0 holds -1 until a unit is recorded, so UndoLastMove does nothing before the first
// RememberUndoState.
int16_t gUndoRecord[8] = {-1, 0, 0, 0, 0, 0, 0, 0};

namespace {

constexpr int kDeepWaterTerrain = 40;

// What the key nation's edge is against a nation of no list.
enum class Otherwise : uint8_t { kEast, kWest };

// One rule of the home-edge table: the key nation takes the east edge
// against `east`, a random edge against `random`, the west edge against
// `west`, and `otherwise` against anyone else.
struct EdgeRule {
  int key;
  std::initializer_list<int> east;
  std::initializer_list<int> random;
  std::initializer_list<int> west;
  Otherwise otherwise;
};

bool In(int n, std::initializer_list<int> list) {
  for (int v : list)
    if (v == n) return true;
  return false;
}

// Tried in order; the first whose key nation fights decides.
const EdgeRule kEdgeRules[] = {
    {44,
     {6, 7, 12, 13, 19, 20, 27, 28, 30, 31, 33, 34, 48, 53, 59, 73, 75, 82, 83, 84, 85, 86},
     {},
     {},
     Otherwise::kWest},
    {17, {}, {}, {10}, Otherwise::kEast},
    {11, {}, {}, {5, 14, 19, 20}, Otherwise::kEast},
    {13, {}, {}, {}, Otherwise::kEast},
    {12, {}, {}, {}, Otherwise::kEast},
    {4,
     {1, 6, 7, 19, 27, 28, 30, 33, 34, 40, 47, 48, 49, 59, 82, 83, 84, 85, 86, 90},
     {8},
     {},
     Otherwise::kWest},
    {7,
     {1, 6, 14, 19, 20, 27, 28, 30, 33, 40, 48, 49, 59, 73, 75, 82, 83, 84, 85, 86},
     {8, 22, 23, 26, 50, 72, 88},
     {},
     Otherwise::kWest},
    {6,
     {30, 33, 45, 48, 59, 73, 82, 83, 84, 85, 86},
     {8, 22, 23, 26, 50, 72, 88},
     {},
     Otherwise::kWest},
    {2, {}, {}, {5, 14, 19, 20, 39, 43, 79, 87}, Otherwise::kEast},
    {36, {}, {}, {5, 14, 19, 38, 39, 43, 79, 87}, Otherwise::kEast},
    {37, {}, {}, {5, 14, 19, 39, 43, 79, 87}, Otherwise::kEast},
    {38, {}, {}, {5, 14, 19, 39, 43, 79, 87}, Otherwise::kEast},
    {39, {}, {}, {}, Otherwise::kWest},
    {87, {}, {}, {}, Otherwise::kWest},
    {79, {}, {}, {}, Otherwise::kWest},
    {5, {}, {}, {}, Otherwise::kEast},
    {66, {}, {}, {65}, Otherwise::kEast},
};

// The east list is checked first, then west, then random. A random match gives edge 1 when
// RandomBelow(100) returns above 50.
int EdgeAgainst(const EdgeRule& rule, int other) {
  if (In(other, rule.east)) return 1;
  if (In(other, rule.west)) return 0;
  if (In(other, rule.random)) return RandomBelow(100) > 50 ? 1 : 0;
  return rule.otherwise == Otherwise::kEast ? 1 : 0;
}

bool IsWaterHex(int x, int y) {
  return (gBlock[x][y].flags & HEX_WATER) || gTerId[x][y] == kDeepWaterTerrain;
}

void Place(int unit, int x, int y) {
  PlaceObject(static_cast<int16_t>(unit), static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void Face(int unit, int direction) {
  gLoc[unit].facing = static_cast<int16_t>(direction);
  gLoc[unit].turretFacing = static_cast<int16_t>(direction);
  gUnit[unit].hullBearing = DirectionBearing(direction);
  gUnit[unit].turretBearing = DirectionBearing(direction);
}

// Foot soldiers and most vehicles cross a wide river on rafts when side 0
// attacks over it; cavalry, motorcycles, pack animals and aircraft do not.
void RaftRule(int unit) {
  const UnitRecord& r = gUnit[unit];
  if (gWideRiver && gScenario.mission[0] <= 1 && r.squadFlag == 0 && !r.aircraft &&
      !ClassIn(r.unitClass, {3, 49, 150, 182, 187, 188}))
    gUnit[unit].boatCarried = 1;
}

// Hidden from the other side; a unit that cannot swim and lined up in water
// moves to the first dry row of its column.
void HideAndDry(int unit) {
  gLoc[unit].hidden = 1;
  const UnitRecord& r = gUnit[unit];
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  // Units off the map area or on dry ground are only hidden. Otherwise the search runs down rows
  // 1..gMaxY-2 of the same column and stops at the first dry hex; a column that is all water
  // leaves the unit where it is.
  if (!InMapInUse(x, y) || !IsWaterHex(x, y)) return;
  if (r.reinforceTurn != 0 || r.swim != 0 || r.carriedBy >= 0 || r.aircraft) return;
  for (int row = 1; row <= gMaxY - 2; ++row) {
    if (!IsWaterHex(x, row)) {
      Place(unit, x, row);
      return;
    }
  }
}

// The next row of a side's column: 1 again once past the map's last rows.
void NextRow(int* row) {
  ++*row;
  // Example: with gMaxY 30, row 28 becomes 1, so a long column wraps back to the top row instead
  // of running off the map.
  if (*row > gMaxY - 2) *row = 1;
}

void ClearWayPoints() {
  for (int f = 0; f < kMaxFormations; ++f)
    for (int p = 0; p < kWayPointsPerFormation; ++p) gWay[f][p][0] = gWay[f][p][1] = -1;
}

// Holds only for mission code 3 and for classes whose gClassMoveKind is 4 or less.
bool DigsIn(int m, const UnitRecord& r) { return m == 3 && gClassMoveKind[r.unitClass] <= 4; }

}  // namespace

void AssignHomeEdges() {
  if (gMapSidesLocked == 1) return;
  const int n0 = gScenario.nation[0], n1 = gScenario.nation[1];
  for (const EdgeRule& rule : kEdgeRules) {
    if (n0 != rule.key && n1 != rule.key) continue;
    const int keySide = n0 == rule.key ? 0 : 1;
    const int edge = EdgeAgainst(rule, keySide == 0 ? n1 : n0);
    gScenario.homeEdge[keySide] = static_cast<uint8_t>(edge);
    gScenario.homeEdge[1 - keySide] = static_cast<uint8_t>(1 - edge);
    return;
  }
  // When neither nation has a rule, side 1 takes the edge opposite side 0's stored edge.
  gScenario.homeEdge[1] = static_cast<uint8_t>(gScenario.homeEdge[0] ? 0 : 1);
}

void LineUpSides(int16_t side) {
  // Side 1 is offered landing craft before side 0. Outside the editor both sides are offered,
  // subject to mission 0 and a beach map.
  for (int s : {1, 0}) {
    const bool offered = !gEditorMode || side == -1 || side == s;
    if (offered && gScenario.mission[s] == 0 && gBeach == 1)
      BuyLandingCraft(static_cast<int16_t>(s));
  }
  const int m = gScenario.mission[0] == 0 ? 3 : gScenario.mission[0];
  const int e = gScenario.homeEdge[0] ? 1 : 0;
  // Example: with side 0 on edge 1 and gMaxX 40, side 0 lines up in column 38 facing direction 3
  // and side 1 in column 1 facing 0; edge 0 swaps them.
  const int column[2] = {e == 0 ? 1 : gMaxX - 2, e == 0 ? gMaxX - 2 : 1};
  const int direction[2] = {3 * e, 3 * (1 - e)};
  int row[2] = {1, 1};
  const bool keepFacings = gScenario.scenarioBattle && !gEditorMode;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    // Skipped: unused slots, units with no men, carried units, and units at STATUS_ABANDONED or
    // beyond.
    if (!r.inUse || r.men == 0 || r.carriedBy >= 0 || r.status >= STATUS_ABANDONED) continue;
    r.contact = 2;
    // A motorised core unit whose damage has reached half its cost, for example 50 against a cost
    // of 100, arrives unable to move or swim.
    if (r.coreUnit == 1 && r.damage > 0 && r.motorised && !r.offMapClass &&
        r.damage >= r.cost / 2) {
      r.speed = 0;
      r.swim = 0;
    }
    if (r.offMapClass || r.unitClass == 50) {
      r.offMap = 1;
      if (r.unitClass == 50) r.fireSupport = 1;
      if (r.unitClass == 44 || r.unitClass == 223) AssignUnitIcon(gLoc[u].side, u);
      gLoc[u].side = r.side;
    } else if (r.side == 0 || r.side == 1) {
      const int s = r.side;
      // Only units with no hex and no reinforcement turn are placed; units already on the map keep
      // their hex.
      if ((gLoc[u].x < 0 || gLoc[u].y < 0) && r.reinforceTurn == 0) {
        Place(u, column[s], row[s]);
        NextRow(&row[s]);
      }
      if (!keepFacings) Face(u, direction[s]);
      AssignUnitIcon(s, u);
      SetFootUnitIcon(static_cast<int16_t>(u));
      if (r.reinforceTurn == 0) r.offMap = 0;
      r.status = STATUS_READY;
      // Only side 1 can start dug in here.
      if (s == 1 && DigsIn(m, r)) r.dugIn = 1;
      RaftRule(u);
    }
    // Runs for every unit that passed the filter, off-map ones included.
    HideAndDry(u);
  }
  UpdateUnitFlagMarkers();
  RenumberFormations();
  if (!gScenario.scenarioBattle) ClearWayPoints();
}

void LineUpUserCampaignSides(int side) {
  if (side != 0 && side != 1) return;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    // First pass: every in-use unit of this side that is neither an off-map class nor a
    // reinforcement is marked as on the map before the placement pass.
    if (r.inUse && r.side == side && !r.offMapClass && r.reinforceTurn == 0) r.offMap = 0;
  }
  int m;
  // In campaign 3 the dig-in mission comes from side 1 and no landing craft are bought; otherwise
  // side 0's mission is used.
  if (gCampNum != 3) {
    for (int s : {1, 0})
      if (gScenario.mission[s] <= 1 && gBeach == 1) BuyLandingCraft(static_cast<int16_t>(s));
    m = gScenario.mission[0];
  } else {
    m = gScenario.mission[1];
  }
  if (m == 0) m = 3;
  // The column comes from this side's own home edge, and the facing from side 0's edge: side 0
  // faces 3*e0 and side 1 the opposite.
  const int column = gScenario.homeEdge[side] == 1 ? gMaxX - 2 : 1;
  const int e0 = gScenario.homeEdge[0] ? 1 : 0;
  const int direction = side == 0 ? 3 * e0 : 3 * (1 - e0);
  int row = 1;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side) continue;
    if (r.coreUnit == 1 && r.status >= STATUS_DESTROYED) {
      r.offMap = 1;
      continue;
    }
    // Only units with damage below cost, not carried and no worse than STATUS_ROUTED are placed;
    // the rest keep their state.
    if (!(r.damage < r.cost && r.carriedBy < 0 && r.status <= STATUS_ROUTED)) continue;
    r.contact = 2;
    if (ClassIn(r.unitClass, {10, 155, 156, 31, 44, 223, 16})) {
      r.offMap = 1;
      if (r.unitClass == 44 || r.unitClass == 223) AssignUnitIcon(gLoc[u].side, u);
      gLoc[u].side = r.side;
    } else {
      // Side 0 units with auxiliary 2 go to their stored arrival hex and keep their facing instead
      // of joining the column.
      if (side == 0 && r.auxiliary == 2) {
        // A stored hex off this map (an older file's 255,255, or a hex of
        // a larger map) would leave the unit nowhere.
        KeepArrivalHexOnTheMap(static_cast<int16_t>(u));
        Place(u, r.arrivalX, r.arrivalY);
      } else {
        Place(u, column, row);
        NextRow(&row);
        Face(u, direction);
      }
      AssignUnitIcon(side, u);
      SetFootUnitIcon(static_cast<int16_t>(u));
      r.offMap = 0;
      if (DigsIn(m, r)) {
        r.dugIn = 1;
      } else {
        r.status = STATUS_READY;
        // Side 1 units that do not dig in keep whatever dugIn they had.
        if (side == 0) r.dugIn = 0;
      }
      RaftRule(u);
    }
    HideAndDry(u);
  }
  UpdateUnitFlagMarkers();
  if (!gScenario.scenarioBattle) ClearWayPoints();
}

void RememberUndoState(int unit) {
  if (unit < 0 || unit >= UnitLoopBound()) return;
  const UnitRecord& r = gUnit[unit];
  gUndoRecord[0] = static_cast<int16_t>(unit);
  gUndoRecord[1] = gLoc[unit].x;
  gUndoRecord[2] = gLoc[unit].y;
  gUndoRecord[3] = r.movesUsed;
  gUndoRecord[4] = r.status;
  gUndoRecord[5] = r.hexesMoved;
  // Bearings are saved, but the gLoc facings are not, so the undo leaves the icon facings as they
  // are.
  gUndoRecord[6] = r.hullBearing;
  gUndoRecord[7] = r.turretBearing;
  // The deployment screen shows no spotting: nothing to refresh there.
  if (!gDeployScreenOpen) UpdateSpotting(unit, 3, 1);
  // Marks the record as current; UndoLastMove refuses to act once gMoveUndo.unit names another
  // unit.
  gMoveUndo.unit = static_cast<int16_t>(unit);
}

void UndoLastMove() {
  const int unit = gUndoRecord[0];
  if (unit < 0 || unit >= UnitLoopBound()) return;
  // The rules clear the move record whenever a step reveals something (a
  // hidden enemy seen, a shot fired, a wall collapsed), so an undo never
  // takes back what the player has learnt.
  if (gMoveUndo.unit != unit) return;
  const int16_t x = gUndoRecord[1], y = gUndoRecord[2];
  PlaceObject(static_cast<int16_t>(unit), x, y);
  UnitRecord& r = gUnit[unit];
  r.status = static_cast<uint8_t>(gUndoRecord[4]);
  r.movesUsed = static_cast<uint8_t>(gUndoRecord[3]);
  r.hexesMoved = static_cast<uint8_t>(gUndoRecord[5]);
  r.hullBearing = gUndoRecord[6];
  r.turretBearing = gUndoRecord[7];
  // The cursor moves to the restored hex, and reachable hexes are recomputed from there before the
  // view is centred.
  gCursorX = x;
  gCursorY = y;
  ReachableHexes(static_cast<int16_t>(unit));
  CentreViewOn(x, y, 0, gCurrentSide);
}
