/*
 * Sets a computer side on the map at the start of a battle. DeployComputerSide picks a base column
 * and row band from mission, home edge and map type. It then walks the side's formations in four
 * passes keyed on each HQ's class category. Rear-set formations go to PlaceFormationInRearZone.
 * Other formations get a target hex through gCursorX/gCursorY and are placed by
 * PlaceFormationAtTarget. Boat placement, carrier pairing, mounting, an outpost, dug-in positions,
 * reinforcement schedules, mine and edge escapes and a hold line follow in a fixed order.
 * Placement tests read gHexUnitCount, which CountOnHex and RebuildHexUnitCount keep current
 * between steps.
 */
#include "ai/computer_deploy.h"

#include <algorithm>

#include "ai/deployment_helpers.h"
#include "ai/formation_deploy.h"
#include "ai/obstacle_lines.h"
#include "ai/opening_fire.h"
#include "ai/path_finder.h"
#include "ai/armour_reinforcements.h"
#include "ai/landing_craft.h"
#include "battle/computer_side.h"
#include "battle/end_of_phase.h"
#include "battle/move_cost.h"
#include "battle/reinforcements.h"
#include "battle/transport.h"
#include "ui/map_view.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/hex_units.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kDeepWaterTerrain = 40;
constexpr uint8_t kRearZoneMark = 9;

int R(int n) { return RandomBelow(static_cast<int16_t>(n)); }
int D(int n) { return RollDie(static_cast<int16_t>(n)); }
// A fraction of the map's width or height, cut towards zero.
int Frac(double f, int size) { return static_cast<int>(f * size); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Category(int cls) { return gClassCategory[static_cast<uint8_t>(cls)]; }

// Missions 0 and 1 count as attacking. Only the low bit of the side is used.
bool Attacks(int side) { return gScenario.mission[side & 1] <= 1; }
int HomeEdge(int side) { return gScenario.homeEdge[side & 1] ? 1 : 0; }

void CountOnHex(int x, int y) {
  // The count stops at 255, and the change is noted even for a hex outside storage.
  if (InMapStorage(x, y) && gHexUnitCount[x][y] < 255) ++gHexUnitCount[x][y];
  NoteHexUnitCountChanged();
}

void Place(int unit, int x, int y) {
  PlaceObject(static_cast<int16_t>(unit), static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// A unit that may be set down at all: live, standing by, in its own right.
bool Placeable(int u) {
  const UnitRecord& r = gUnit[u];
  // Units up to routed status qualify. Carried or off-map units are left to their carrier or
  // schedule.
  return r.inUse && !r.offMap && r.carriedBy < 0 && r.status <= STATUS_ROUTED;
}

// Classes kept behind the front: guns, rockets and air defence.
bool InRearSet(int cls) {
  return ClassIn(static_cast<uint8_t>(cls),
                 {9, 16, 21, 30, 38, 130, 133, 137, 151, 184, 196, 236, 245});
}

// Machine-gun and fortification classes that never go to a flank.
bool InMachinegunSet(int cls) {
  return ClassIn(static_cast<uint8_t>(cls), {0, 4, 38, 144, 149, 176, 177, 193, 194, 254});
}

bool IsMortarClass(int cls) {
  return ClassIn(static_cast<uint8_t>(cls), {5, 152, 200, 201, 202, 255});
}

// Units a defender posts right at the front.
bool InDefenderFrontSet(int cls, int cat) {
  // Category 4 always qualifies, while classes 6 and category 1 only qualify on a die roll.
  if (cat == 4) return true;
  if (cls == 6 && D(5) > 1) return true;
  if (ClassIn(static_cast<uint8_t>(cls), {157, 2, 45, 235, 242, 249, 143, 147, 4, 176, 177, 144}))
    return true;
  if (cat == 1 && D(2) == 1) return true;
  return ClassIn(static_cast<uint8_t>(cls),
                 {206, 207, 208, 209, 194, 254, 149, 63, 229, 243, 58, 11, 213, 193, 0, 212});
}

// Of those, the ones that line the water's edge on a river or beach map.
bool InWaterFrontSet(int cls, int cat) {
  if (ClassIn(static_cast<uint8_t>(cls), {6, 157, 2, 206, 212, 213, 207, 208})) return true;
  if (cls == 209 && D(3) > 1) return true;
  if (ClassIn(static_cast<uint8_t>(cls), {45, 235, 242, 249, 143, 147, 164, 144})) return true;
  if (cat == 1 && D(2) == 1) return true;
  return ClassIn(static_cast<uint8_t>(cls),
                 {0, 193, 4, 194, 254, 149, 176, 177, 63, 229, 243, 58, 11});
}

// How far behind the base line (towards the home edge) a formation goes.
int BackFromBaseLine(int cls, int cat, int n, bool attacker) {
  int k;
  if (!attacker) {
    // n is the running count of the side's formations in this pass, so from the 80th on even
    // front-line defenders go deep.
    if (InDefenderFrontSet(cls, cat) && n < 80 && !IsMortarClass(cls)) {
      // On a wide river without an assault, or on a beach, water-front classes stand closer, at
      // R(5) + D(5), than other front units.
      if ((gWideRiver && !gRiverAssault) || gBeach)
        k = InWaterFrontSet(cls, cat) ? R(5) + D(5) : R(10) + D(8);
      else
        k = R(15) + R(15);
    } else {
      k = R(30) + R(10) + 8;
    }
  } else if (cat == 4 || cat == 5 ||
             ClassIn(static_cast<uint8_t>(cls),
                     {5, 153, 38, 200, 201, 202, 255, 152, 11, 32, 108})) {
    k = R(4) + R(4);
  } else if (cat == 2 ||
             ClassIn(static_cast<uint8_t>(cls), {19, 22, 30, 63, 229, 243, 57, 204, 128, 129})) {
    k = D(8) + R(8) + 12;
  } else if (cat == 1) {
    k = R(5) + R(5) + 4;
  } else {
    k = D(8) + R(8) + 6;
  }
  // This overrides every branch above: a category-4 formation early in the count, other than class
  // 55, stays within R(6) + R(6) of the line.
  if (cat == 4 && n < 60 && cls != 55) k = R(6) + R(6);
  return k;
}

// Anti-tank guns, flak and infantry SAMs keep to the middle of the map.
int LimitColumnByClass(int cls, int x) {
  const int W = gMaxX;
  if (ClassIn(static_cast<uint8_t>(cls), {6, 157, 158, 2, 244, 142, 146, 165}))
    return Clamp(x, Frac(0.25, W), Frac(0.75, W));
  if (cls == 8) return Clamp(x, Frac(0.15, W), Frac(0.85, W));
  if (cls == 29) return Clamp(x, Frac(0.3, W), Frac(0.7, W));
  return x;
}

// Headquarters stand near the home edge.
int HeadquartersColumn(int edge) {
  const int W = gMaxX;
  if (edge == 0) {
    const int x = static_cast<int>(0.06 * W + R(Frac(0.03, W)) + R(Frac(0.04, W)));
    // A result that falls off the left end or past the middle falls back to column 1. The mirror
    // below falls back to W - 1.
    return (x < 1 || x >= W / 2) ? 1 : x;
  }
  const int x = static_cast<int>(0.94 * W - R(Frac(0.03, W)) - R(Frac(0.04, W)));
  return (x > W - 1 || x <= W / 2) ? W - 1 : x;
}

// A defending garrison formation goes to one of three objectives and is
// held there for about two thirds of the battle. False when the chosen
// objective is not on the map: the formation keeps its ordinary target.
bool PostAtObjective(int formation, int* x, int* y) {
  static constexpr int kObjective[3] = {0, 7, 14};
  static constexpr int kRowSpread[3] = {10, 12, 10};
  // D(3) - 1 selects one of objectives 0, 7 and 14 and its row spread.
  const int pick = D(3) - 1;
  const int o = kObjective[pick];
  const int ox = gScenario.objectiveX[o], oy = gScenario.objectiveY[o];
  // On false, *x and *y are left as they were.
  if (ox == kObjectiveUnset || oy == kObjectiveUnset || !OnPlayableMap(ox, oy)) return false;
  *y = oy + R(kRowSpread[pick]) - R(kRowSpread[pick]);
  *x = ox + R(6) - R(6);
  // With a 40-turn battle the hold turn is 26 plus R(9) - R(9), truncated and kept within a byte.
  const int hold = static_cast<int>(R(9) - R(9) + 0.65 * gScenario.gameLength);
  gForm[formation].holdTurn = static_cast<uint8_t>(Clamp(hold, 0, 255));
  return true;
}

void ScheduleHelicopters(int side, bool attacker, int edge) {
  const int W = gMaxX, H = gMaxY;
  const int length = gScenario.gameLength;
  const int ax = edge == 0 ? 1 : W - 2;
  const int my = H / 2 + R(12) - R(12);
  // For a 30-turn game this is R(9) + 15 - R(6), held at most 20 and at least 2. The upper clamp
  // is applied first, so a short game still ends at 2.
  int t = static_cast<int>(R(9) + 0.5 * length - R(6));
  t = std::min(t, length - 10);
  t = std::max(t, 2);
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.status > STATUS_ROUTED) continue;
    // Arrival rows stay on the map: a byte cannot hold a row above it.
    const int ay = Clamp(my + R(12) - R(12), 1, H - 2);
    const uint8_t cls = r.unitClass;
    if (ClassIn(cls, {53, 204, 205})) {
      Place(u, ax, ay);
      // A unit of these classes with a passenger arrives on t. One without waits R(9) + 6 turns
      // more.
      SetReinforcementArrival(u, ax, ay, r.passenger >= 0 ? t : R(9) + t + 6);
    } else if (ClassIn(cls, {203, 221, 222})) {
      // An attacker leaves such a unit unscheduled whenever R(99) comes up 66 or less.
      if (attacker && R(99) <= 66) continue;
      Place(u, ax, ay);
      // t is shared and only lowered, so each later unit of these classes can arrive earlier
      // still. It never drops under 3 before the final minus one.
      if (gWideRiver || R(99) > 75) t = std::max(t - 3, 3);
      SetReinforcementArrival(u, ax, ay, t - 1);
    }
  }
}

bool MinedHex(int x, int y) { return InMapStorage(x, y) && gMine[x][y] == 1; }
bool WaterHex(int x, int y) { return InMapStorage(x, y) && (gBlock[x][y].flags & HEX_WATER); }

// Units on minefields, and units that may not stay in water, step towards
// their home edge one column per mined look.
void StepOffMines(int side, int dir) {
  const int mission = gScenario.mission[side];
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (r.offMap || !r.inUse || r.side != side || r.carriedBy >= 0 || r.aircraft) continue;
    int x = gLoc[u].x;
    const int y = gLoc[u].y;
    if (!InMapStorage(x, y)) continue;
    // Water only matters for non-swimmers or for a side whose mission is not 0.
    if (!MinedHex(x, y) && !(WaterHex(x, y) && (r.swim == 0 || mission != 0))) continue;
    for (int look = 0; look < 50; ++look) {
      // Only a mined hex moves the unit, one column towards `dir` per look. The walk ends on the
      // first clear dry hex.
      if (MinedHex(x, y)) {
        x += dir;
        Place(u, x, y);
      }
      if (!WaterHex(x, y) && !MinedHex(x, y)) break;
      // The map's last columns end the walk, whatever its width.
      if (x < 2 || x > gMaxX - 2) break;
    }
  }
}

}  // namespace

void SetReinforcementArrival(int unit, int x, int y, int turn) {
  if (!IsUnitIndex(unit)) return;
  UnitRecord& r = gUnit[unit];
  // Values are clamped into a byte. A chance of 100 makes the arrival certain.
  r.reinforceTurn = static_cast<uint8_t>(Clamp(turn, 0, 255));
  r.arrivalX = static_cast<uint8_t>(Clamp(x, 0, 255));
  r.arrivalY = static_cast<uint8_t>(Clamp(y, 0, 255));
  r.arrivalChance = 100;
}

bool CanDeployAt(int x, int y, int unit) {
  if (IsOffMap(x, y) || !InMapStorage(x, y)) return false;
  if (!IsUnitIndex(unit)) return false;
  const UnitRecord& r = gUnit[unit];
  // Aircraft may go on any stored hex that is not off the map.
  if (r.aircraft) return true;
  const uint32_t flags = gBlock[x][y].flags;
  const bool obstacle = gMine[x][y] == 1 || gWire[x][y] == 1 || gDragon[x][y] == 1;
  if (r.motorised) {
    if (flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_IMPASSABLE)) return false;
    if (obstacle) return false;
    // A swimming motorised unit of a side on mission 0 may start on water or a stream.
    const bool swimmingAssault = r.swim != 0 && gScenario.mission[r.side & 1] == 0;
    if (!swimmingAssault && (flags & (HEX_STREAM | HEX_WATER))) return false;
    return true;
  }
  // Units on foot may start in buildings but never on water, streams, mines, wire or dragon's
  // teeth.
  if (flags & (HEX_STREAM | HEX_WATER)) return false;
  return !obstacle;
}

void PlaceFormationInRearZone(int formation, int notRearStrip) {
  if (formation < 0 || formation >= kMaxFormations) return;
  const int hq = gForm[formation].hqUnit;
  if (!IsUnitIndex(hq)) return;
  const int side = gForm[formation].side & 1;
  const bool attacker = Attacks(side);
  const int edge = HomeEdge(side);
  // An assaulting side on a beach map keeps no rear zone.
  if (gBeach && gScenario.mission[side] == 0) return;
  gForm[formation].holdTurn = static_cast<uint8_t>(R(9));
  const int W = gMaxX, H = gMaxY;
  const uint8_t cls = gUnit[hq].unitClass;
  int zone;
  // HQs of rear-set classes, and class 22 when attacking, take zone 1. Others draw 0, 1 or 2.
  // Zones 0 and 2 are strips near the top and bottom rows, and zones 1 and 3 are strips along the
  // right and left edges.
  if (ClassIn(cls, {5,   9,   16,  21,  30,  31,  38,  130, 133, 137, 151, 152,
                    154, 181, 184, 196, 200, 201, 202, 236, 245, 252, 255}) ||
      (cls == 22 && attacker))
    zone = 1;
  else
    zone = R(3);
  // A left-edge side's edge strip is zone 3. notRearStrip sends a would-be zone 1 to the bottom
  // strip instead.
  if (zone == 1 && edge == 0) zone = 3;
  if (notRearStrip && zone == 1) zone = 2;
  int x0, x1, y0, y1;
  if (zone == 0 || zone == 2) {
    y0 = zone == 0 ? 1 : H - 10;
    y1 = zone == 0 ? 10 : H - 2;
    x0 = edge == 0 ? std::max(1, Frac(0.05, W)) : Frac(0.7, W);
    x1 = edge == 0 ? Frac(0.3, W) : Frac(0.94, W);
  } else {
    x0 = zone == 1 ? W - 7 : 1;
    x1 = zone == 1 ? W - 2 : Frac(0.06, W);
    y0 = 12;
    y1 = H - 12;
  }
  // This keeps the box inside the map's border columns and rows. It runs again after the HQ
  // narrows the box.
  auto limitBox = [&] {
    x0 = std::min(std::max(x0, 1), W - 2);
    x1 = std::min(std::max(x1, 2), W - 3);
    y0 = std::max(y0, 1);
    y1 = std::min(y1, H - 1);
  };
  limitBox();
  const bool artillery = ClassIn(cls, {5,   9,   16,  21,  30,  31,  38,  39,  130, 133,
                                       137, 151, 152, 184, 200, 201, 202, 236, 245, 255});
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (r.formation != formation || !r.inUse || r.men == 0 || r.offMap || r.offMapClass ||
        r.carriedBy >= 0 || r.status > STATUS_ROUTED)
      continue;
    // Starting at 98, a hex costing 98 or more, including the 222 used for unfit hexes, is never
    // chosen. An equal score replaces the pick only when R(300) < 2.
    int best = 98, bx = 0, by = 0;
    for (int x = x0; x < x1; ++x) {
      for (int y = y0; y < y1; ++y) {
        if (!InMapStorage(x, y) || gHexUnitCount[x][y] != 0 || gMine[x][y] != 0) continue;
        int score = MoveCost(x, y, static_cast<int16_t>(u), 0);
        const uint32_t flags = gBlock[x][y].flags;
        if ((artillery && score < 2) || (flags & (HEX_WATER | HEX_IMPASSABLE)) ||
            (r.motorised &&
             (flags & (HEX_STREAM | HEX_WATER | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING))))
          score = 222;
        if (score < best || (score == best && R(300) < 2)) {
          best = score;
          bx = x;
          by = y;
        }
      }
    }
    // When no hex qualifies, the unit stays where it was.
    if (bx > 0 && by > 0) {
      bx = std::min(bx, W - 1);
      by = std::min(by, H - 1);
      Place(u, bx, by);
      CountOnHex(bx, by);
      int facing = 3 * edge;
      // Top and bottom strips face diagonally towards the map's middle. Edge strips face straight
      // across.
      if (zone == 0) facing = edge == 0 ? 1 : 2;
      if (zone == 2) facing = edge == 0 ? 5 : 4;
      gLoc[u].facing = static_cast<int16_t>(facing);
      // Once the HQ is down, the box shrinks to three hexes either side of it along the strip, so
      // the rest cluster round it.
      if (u == hq) {
        if (zone == 0 || zone == 2) {
          x0 = bx - 3;
          x1 = bx + 3;
        } else {
          y0 = by - 3;
          y1 = by + 3;
        }
        limitBox();
      }
    }
  }
  // Attacking formations of these classes lose the R(9) hold turn set above.
  if (attacker && ClassIn(cls, {2,   11,  12,  29,  32,  45,  58,  63,  82,  88,  94,  101, 108,
                                131, 132, 143, 147, 150, 164, 165, 168, 203, 204, 206, 207, 212,
                                213, 221, 222, 228, 229, 234, 235, 241, 242, 243, 248, 249}))
    gForm[formation].holdTurn = 0;
}

void PlaceFormationAtTarget(int formation, int homeEdge, int baseX, int mission, int nation) {
  (void)homeEdge;  // the facing follows the HQ's own side
  if (formation < 0 || formation >= kMaxFormations) return;
  LoadOobFile(nation);
  const int W = gMaxX, H = gMaxY;
  // The cursor is kept off the border and then read as the formation's target.
  gCursorX = static_cast<int16_t>(Clamp(gCursorX, 1, W - 2));
  gCursorY = static_cast<int16_t>(Clamp(gCursorY, 1, H - 2));
  const int cx = gCursorX, cy = gCursorY;
  const int hq = gForm[formation].hqUnit;
  const int hqSide = IsUnitIndex(hq) ? (gUnit[hq].side & 1) : (gForm[formation].side & 1);
  const int edge = HomeEdge(hqSide);
  const int F = edge == 0 ? 0 : 3;
  const bool attacker = mission <= 1;

  int cls = 1, cat = 4;
  bool any = false;
  // cls and cat end as those of the first placeable unit not of an off-map class. If there is
  // none, they are those of the last placeable unit, or class 1, category 4 when nothing is
  // placeable.
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (gUnit[u].formation != formation || !Placeable(u)) continue;
    if (!any) {
      cls = gUnit[u].unitClass;
      cat = Category(cls);
    }
    if (!gUnit[u].offMapClass) {
      any = true;
      break;
    }
  }
  // Attackers other than categories 3 and 5, and a third of defending infantry, are set down by
  // DeployFormationAtCursor. Nothing is placed when every unit is off-map class.
  if ((attacker && cat != 3 && cat != 5) || (!attacker && cat == 1 && R(3) == 1)) {
    if (any) DeployFormationAtCursor(formation);
    return;
  }

  int placed = 0;
  // At most ten units are placed. The rest keep their old positions.
  for (int u = 0; u < UnitLoopBound() && placed < 10; ++u) {
    const UnitRecord& r = gUnit[u];
    if (r.formation != formation || !Placeable(u) || r.offMapClass) continue;
    const int ucls = r.unitClass;
    const int ucat = Category(ucls);
    int x = cx, y = cy;
    // The scatter grows with each attempt a, wider in rows for defenders. After 25 attempts the
    // terrain, mine and occupancy tests give way, but an off-map hex is always retried.
    for (int a = 0;;) {
      if (attacker) {
        x = cx + R(a + 2) - R(a + 2);
        y = cy + R(a + 3) - R(a + 3);
      } else {
        x = cx + R(a + 3) - R(a + 3);
        y = cy + R(a + 5) - R(a + 5);
      }
      // The first unit of the formation marks the spot; the rest start
      // a few hexes further back.
      if (placed == 0 && ucls != 55) x += edge == 0 ? -(D(3) + 1) : D(3) + 1;
      // Held on the map before the hex is looked at, so that no test reads
      // beyond the map's tables.
      x = Clamp(x, 1, W - 2);
      y = Clamp(y, 2, H - 4);
      const uint32_t flags = gBlock[x][y].flags;
      if (ucat != 4 && ucat != 5 && a < 25 &&
          ((flags & (HEX_WOODEN_BUILDING | HEX_IMPASSABLE | HEX_MUD | HEX_STONE_BUILDING)) ||
           (ucat == 1 && (flags & HEX_SWAMP)))) {
        ++a;
        continue;
      }
      if (gMine[x][y] == 1 && a < 25) {
        ++a;
        continue;
      }
      ++a;
      // A unit past the base line walks back one column at a time until it is behind baseX by a
      // margin drawn afresh each step.
      if (edge == 0) {
        if (x > baseX)
          while (x > baseX - R(3)) --x;
      } else if (x < baseX) {
        while (x < baseX + R(3)) ++x;
      }
      x = Clamp(x, 1, W - 2);
      // Whether the hex the unit would take is free, after the pull.
      const int occupant = UnitAtHex(x, y);
      // The unit's own hex counts as taken only if another unit shares it.
      const bool occupied = occupant >= 0 && (occupant != u || CountAllUnitsAtHex(x, y) > 1);
      if (occupied && a < 25) continue;
      if (IsOffMap(x, y)) continue;
      break;
    }
    Place(u, x, y);
    CountOnHex(x, y);
    gLoc[u].altitude = 0;
    int facing = F;
    // About one defender in four, other than infantry except class 0, faces one of the two
    // diagonals instead of straight ahead.
    if (!attacker && D(4) == 1 && (ucat != 1 || ucls == 0)) {
      if (D(2) == 1)
        facing = F == 3 ? 2 : 1;
      else
        facing = F == 3 ? 4 : 5;
    }
    gLoc[u].facing = static_cast<int16_t>(facing);
    gUnit[u].hullBearing = DirectionBearing(facing);
    // Category-4 units keep their turret facing.
    if (ucat != 4) gLoc[u].turretFacing = static_cast<int16_t>(F);
    ++placed;
  }
}

void PlaceBoatOnWater(int unit) {
  if (!IsUnitIndex(unit)) return;
  const int side = gUnit[unit].side & 1;
  const int edge = HomeEdge(side);
  const int W = gMaxX;
  // Only rows of the side's deploy band are tried.
  const int rowFrom = std::max<int>(gDeployRowMin[side], 0);
  const int rowTo = std::min<int>(gDeployRowMax[side], MapRowsInUse());
  for (int x = 1; x <= W - 2 && x < kMapColumns; ++x) {
    // A left-edge side looks from column 9 to under a quarter of the width. The mirror holds for
    // the right edge. The first free deep-water hex, column by column, takes the boat, and without
    // one the unit stays put.
    if (edge == 0 && !(x > 8 && x < 0.25 * W)) continue;
    if (edge == 1 && !(x < W - 8 && x > 0.75 * W)) continue;
    for (int y = rowFrom; y < rowTo; ++y) {
      if (gTerId[x][y] != kDeepWaterTerrain || UnitAtHex(x, y) != -1) continue;
      Place(unit, x, y);
      RebuildHexUnitCount(side);
      return;
    }
  }
}

void PlaceForwardOutpost() {
  const int side = gCurrentSide;
  if (side != 0 && side != 1) return;
  const int edge = HomeEdge(side);
  const int W = gMaxX;
  RebuildHexUnitCount(side);
  const int ox = gScenario.objectiveX[0], oy = gScenario.objectiveY[0];
  if (ox == kObjectiveUnset || oy == kObjectiveUnset || !OnPlayableMap(ox, oy)) return;
  // Any unit of the side gives the path its movement costs; the first one in
  // play is the one that surely exists.
  const int16_t walker = FirstUnitOfSide(side);
  if (walker < 0) return;
  const int tx = edge == 0 ? W - 2 : 2;
  // The path runs from objective 0 towards the far side's border column along the same row.
  const int16_t length =
      FindPath(walker, kPathBudget, static_cast<int16_t>(ox), static_cast<int16_t>(oy),
               static_cast<int16_t>(tx), static_cast<int16_t>(oy));
  if (length <= 0) return;
  // gPath holds the goal first: the hex k steps out is gPath[length - k]. A
  // path shorter than the chosen distance starts from its far end.
  int k = std::min<int>(R(9) + 9, length);
  auto beyond = [&](int step) {
    const int px = gPath[length - step].x;
    return edge == 0 ? px > 0.4 * W : px < 0.6 * W;
  };
  // The pick moves back towards the objective while its hex lies past 40% of the width (60% from
  // the right). It gives up once it reaches the first hex.
  while (beyond(k)) {
    --k;
    if (k <= 1) return;
  }
  const int px = gPath[length - k].x, py = gPath[length - k].y;

  // The formation NextFormationOfSide returns first is kept out as the command.
  const int16_t command = NextFormationOfSide(-1, side);
  int outpost = -1;
  for (int f = 0; f < kMaxFormations; ++f) {
    if (!gForm[f].inUse || gForm[f].side != side || f == command) continue;
    const int hq = gForm[f].hqUnit;
    // The first other formation whose HQ is category 4 becomes the outpost.
    if (IsUnitIndex(hq) && Category(gUnit[hq].unitClass) == 4) {
      outpost = f;
      break;
    }
  }
  if (outpost < 0) return;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (r.formation != outpost || !Placeable(u) || Category(r.unitClass) != 4) continue;
    bool done = false;
    for (int x = px - 1; x <= px + 1 && !done; ++x) {
      for (int y = py - 1; y <= py + 1 && !done; ++y) {
        if (!OnPlayableMap(x, y) || gHexUnitCount[x][y] != 0 || gMine[x][y] != 0) continue;
        const int cost = MoveCost(x, y, static_cast<int16_t>(u), 0);
        // Only hexes costing 2 to 19 to enter are used. Each category-4 unit takes the first such
        // empty hex in the 3×3 block.
        if (cost <= 1 || cost >= 20) continue;
        Place(u, x, y);
        CountOnHex(x, y);
        gLoc[u].facing = static_cast<int16_t>(3 * edge);
        gLoc[u].hidden = 1;
        done = true;
      }
    }
  }
}

void PlaceBattalionHqAndHoldLine(int side, int dir) {
  // Scenario battles keep their own set-up.
  if (gScenario.scenarioBattle) return;
  if (side != 0 && side != 1) return;
  const int W = gMaxX, H = gMaxY;
  const int u0 = FirstUnitOfSide(side);
  if (u0 < 0 || gUnit[u0].carriedBy >= 0) return;
  int x;
  // The HQ goes near the edge `dir` points to: from column 0.92·W outward, or from 0.08·W inward.
  if (dir > 0)
    x = std::min(static_cast<int>(0.92 * W + R(Frac(0.04, W))), W - 1);
  else
    x = std::max(static_cast<int>(0.08 * W - R(Frac(0.04, W))), 1);
  int y = H / 2 + R(12) - R(12);
  // Up to 50 nudges look for a deployable hex, with rows held between a third and two thirds of
  // the height. The HQ moves only if the last try passes.
  for (int tries = 0; tries < 50 && !CanDeployAt(x, y, u0); ++tries) {
    y += R(3) - R(3);
    if (R(3) == 1) x += R(2) + R(2);
    x = Clamp(x, 2, W - 2);
    if (dir > 0)
      x = std::max(x, Frac(0.85, W));
    else
      x = std::min(x, Frac(0.15, W));
    y = Clamp(y, H / 3, Frac(0.6667, H));
  }
  if (CanDeployAt(x, y, u0)) Place(u0, x, y);

  int line = W / 2;
  if (Attacks(side)) {
    const int shift = Frac(0.4, W / 2);
    line = dir > 0 ? line + shift : line - shift;
  }
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (u == u0) continue;
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.offMapClass || r.status > STATUS_ROUTED ||
        r.carriedBy >= 0 || r.offMap)
      continue;
    const int ux = gLoc[u].x, uy = gLoc[u].y;
    if (ux < 0 || uy < 0 || !InMapStorage(ux, uy)) continue;
    // Units already between the line and the home edge stay. Those forward of it, or on an off-map
    // hex, are pulled back to the line.
    if (!IsOffMap(ux, uy) && (dir > 0 ? ux > line : ux < line)) continue;
    int nx = dir > 0 ? std::min(line + 1, W - 1) : std::max(line - 1, 1);
    // The pulled unit steps further towards home until it may stand, up to 50 times.
    for (int step = 0; step < 50 && !CanDeployAt(nx, uy, u); ++step) nx = Clamp(nx + dir, 1, W - 1);
    Place(u, nx, uy);
  }
}

void NudgeOffEdgeRows(int unit, int dir) {
  if (!IsUnitIndex(unit)) return;
  const UnitRecord& r = gUnit[unit];
  const int ox = gLoc[unit].x, oy = gLoc[unit].y;
  if (ox < 0 || oy < 0 || r.offMap || r.reinforceTurn != 0 || r.offMapClass || r.carriedBy >= 0)
    return;
  int step = 0;
  // Rows 1 to 4 move downwards and rows past gMaxY - 5 move upwards. Other rows are left alone.
  if (oy <= 4)
    step = 1;
  else if (oy > gMaxY - 5)
    step = -1;
  if (step == 0) return;
  int x = ox, y = oy;
  bool passed = false;
  for (int i = 0; i < 33; ++i) {
    y += step * (R(3) + 1);
    if (R(3) == 1) x += dir;
    if (!InMapInUse(x, y)) break;
    // The unit is placed at each tried hex, so CanDeployAt sees it there.
    Place(unit, x, y);
    if (CanDeployAt(x, y, unit)) {
      passed = true;
      break;
    }
  }
  // When no deployable hex is found, or when R(99) > 66, the unit goes back to where it started.
  if (!passed || R(99) > 66) Place(unit, ox, oy);
}

void DeployComputerSide(int side) {
  if (side != 0 && side != 1) return;
  gCurrentSide = static_cast<int16_t>(side);
  RebuildHexUnitCount(side);
  TurnStepHook(2100);
  const int W = gMaxX, H = gMaxY;
  const int mission = gScenario.mission[side];
  const int edge = HomeEdge(side);
  const int nation = gScenario.nation[side];
  const bool attacker = mission <= 1;
  // The formation-type codes come from the side's own file image.
  LoadOobFile(nation);

  // Defenders centre on the middle column. Attackers sit a quarter in from their home edge, or 0.4
  // of the width on a wide river without an assault.
  int baseX = W / 2;
  if (attacker) {
    if (gWideRiver && !gRiverAssault)
      baseX = edge == 0 ? Frac(0.4, W) : Frac(0.6, W);
    else
      baseX = edge == 0 ? Frac(0.25, W) : Frac(0.75, W);
  }

  int first = 1, last = H - 1;
  // This band is 26 rows, placed at random.
  auto narrowBand = [&] {
    first = R(H - 26) + 1;
    last = std::min(first + 25, H - 1);
  };
  // Mission 0 takes a narrow band on beaches or one time in three, or else one half of the map one
  // time in three. Mission 1 changes its band only one time in four.
  if (mission == 0) {
    if (gBeach || D(3) == 1) {
      narrowBand();
    } else if (D(3) == 1) {
      if (D(2) == 1) {
        first = 2;
        last = static_cast<int>(0.5 * H - (R(8) + R(8)));
      } else {
        first = static_cast<int>(0.5 * H + R(8) + R(8));
        last = H - 2;
      }
    }
  } else if (mission == 1 && D(4) == 1) {
    if (D(3) == 1) {
      narrowBand();
    } else if (D(2) == 1) {
      first = 5;
      last = static_cast<int>(0.6 * H - (R(8) + R(8)));
    } else {
      first = static_cast<int>(0.4 * H + R(8) + R(8));
      last = H - 5;
    }
  }
  // On a short map the half-map bands can come out upside down.
  if (last < first) last = first;
  gDeployRowMin[side] = static_cast<int16_t>(first);
  gDeployRowMax[side] = static_cast<int16_t>(last);

  const int dir = edge == 0 ? -1 : 1;
  // A centred base line moves one column towards home.
  if (baseX == W / 2) baseX += dir;
  if ((gWideRiver || gBeach) && !attacker) {
    baseX += dir;
    // A beach defender's base line ends three columns away from the home edge. Other water maps
    // move it one column homewards.
    if (gBeach) baseX -= 4 * dir;
  }

  if (mission == 3) LayObstacleLines();

  // runningRow carries across formations and passes, so platoons line up near the row last drawn.
  int runningRow = 20;
  // Pass 0 takes categories 4 and 5 and classes 11 and 48, and pass 1 the other infantry. Passes 2
  // and 3 both take everything else, so those formations are placed again on pass 3.
  for (int pass = 0; pass < 4; ++pass) {
    int n = 0;
    for (int f = 0; f < kMaxFormations; ++f) {
      if (!gForm[f].inUse || gForm[f].side != side) continue;
      // n counts every formation of the side in use, skipped or not, and starts again each pass.
      ++n;
      const int hq = gForm[f].hqUnit;
      if (!IsUnitIndex(hq) || gUnit[hq].offMap) continue;
      const int cls = gUnit[hq].unitClass;
      const int cat = Category(cls);
      bool handled;
      if (pass == 0)
        handled = cat == 4 || cat == 5 || cls == 11 || cls == 48;
      else if (pass == 1)
        handled = cat == 1 && cls != 11;
      else
        handled = cat != 1 && cat != 4 && cat != 5;
      if (!handled) continue;

      const bool beachDefence = gBeach && mission == 3;
      // Core mark 9 records a rear-zone formation. The sweeps below skip it, and a later pass
      // sends it to the rear zone again.
      if (gForm[f].core == kRearZoneMark || InRearSet(cls) || (cls == 152 && D(8) > 2)) {
        if (!beachDefence) {
          PlaceFormationInRearZone(f, 0);
          gForm[f].core = kRearZoneMark;
        }
        continue;
      }
      const bool platoon = FormationTypeCode(static_cast<int16_t>(f)) == 1;
      if (R(100) < 15 && cat != 3 && cat != 4 && !InMachinegunSet(cls) && platoon) {
        if (!beachDefence) PlaceFormationInRearZone(f, 1);
        continue;
      }

      // With baseX 20, dir -1 and a distance of 7, the formation aims at column 13.
      int x = baseX + dir * BackFromBaseLine(cls, cat, n, attacker);
      x = LimitColumnByClass(cls, x);
      if (FormationTypeCode(static_cast<int16_t>(f)) == 2) x += dir * (R(3) + 3);
      if (cls == 55) x = HeadquartersColumn(edge);
      if (gWideRiver && attacker && pass >= 1 && !platoon) {
        if (cls == 48 || cat == 4 ||
            ClassIn(static_cast<uint8_t>(cls), {5, 200, 201, 202, 255, 153}))
          x += 10 * dir;
        else
          x += 3 * dir;
      }

      int y;
      bool freeOfBand = false;
      // Non-platoons, every tenth formation and class 8 draw a fresh row in the band. Other
      // platoons follow runningRow with a jitter, wider for defenders.
      if (!platoon || n % 10 == 0 || cls == 8) {
        runningRow = first + R(last - first);
        y = runningRow;
        // On pass 3 of a non-beach map with fewer than 24 formations, the row is drawn across the
        // map and held only to rows 5 to H - 5.
        if (!gBeach && n < 24 && pass == 3) {
          runningRow = y = R(H - 5) + 5;
          freeOfBand = true;
        }
      } else {
        if (ClassIn(static_cast<uint8_t>(cls), {152, 11, 32, 108, 48}) ||
            (cls == 6 && !attacker && D(3) > 1) ||
            ClassIn(static_cast<uint8_t>(cls), {21, 16, 9, 137, 245, 151, 236, 184}))
          runningRow += R(8) - R(8);
        y = attacker ? runningRow + R(8) - R(8) : runningRow + R(15) - R(15);
      }

      // Two in three garrison defenders aim at an objective instead. A false return leaves x and y
      // unchanged.
      if (!attacker && gUnit[hq].garrison && D(3) > 1) PostAtObjective(f, &x, &y);

      y = freeOfBand ? Clamp(y, 5, H - 5) : Clamp(y, first, last);
      x = Clamp(x, 1, W - 2);
      // PlaceFormationAtTarget reads its target from the cursor.
      gCursorX = static_cast<int16_t>(x);
      gCursorY = static_cast<int16_t>(y);
      PlaceFormationAtTarget(f, edge, baseX, mission, nation);
    }
  }

  SpreadStackedUnits(side);
  // Three sweeps set boats on deep water and let attackers pair carriers with infantry. Attackers
  // on a beach skip all three.
  for (int sweep = 0; sweep < 3; ++sweep) {
    if (attacker && gBeach) break;
    for (int u = 0; u < UnitLoopBound(); ++u) {
      const UnitRecord& r = gUnit[u];
      if (!r.inUse || r.side != side || r.carriedBy >= 0 || r.status > STATUS_ROUTED ||
          r.men == 0 || r.offMap || r.offMapClass)
        continue;
      const int f = r.formation;
      if (f < kMaxFormations && gForm[f].core == kRearZoneMark) continue;
      if (gClassMoveKind[r.unitClass] == 4)
        PlaceBoatOnWater(u);
      else if (attacker)
        PairCarrierWithInfantry(u, side);
    }
  }
  TurnStepHook(2101);
  if (attacker)
    MountUpSide(side, 1, 0);
  else
    MountUpSide(side, 0, 1);
  if (!attacker) PlaceForwardOutpost();
  DigInAtStart(side);
  SpreadStackedUnits(side);
  RebuildHexUnitCount(side);
  UpdateUnitFlagMarkers();

  // Only a computer side outside scenario battles gets helicopter and armour schedules. Any side
  // outside scenario battles steps off mines.
  if (!gScenario.scenarioBattle) {
    if (ComputerPlaysSide(side)) {
      ScheduleHelicopters(side, attacker, edge);
      ScheduleArmourReinforcements(side);
      ApplyReinforcementSchedule();
    }
    StepOffMines(side, dir);
  }
  // Every in-use unit of either side that is off the map, or of an off-map class, is taken off the
  // map display.
  for (int u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse && (gUnit[u].offMap || gUnit[u].offMapClass))
      RemoveObject(static_cast<int16_t>(u));
  // Edge nudges apply to every mission except 0.
  if (mission != 0) {
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].side == side && !gUnit[u].offMap) NudgeOffEdgeRows(u, dir);
  }
  MoveUnitsOffWater(side);
  PlaceBattalionHqAndHoldLine(side, dir);
  // Positions change after the first dig-in, so the side digs in again on its final hexes.
  DigInAtStart(side);
  TurnStepHook(2102);
}
