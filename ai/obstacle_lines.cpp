// Obstacle lines of a defending side. Columns and rows of the lines are the
// map's fractions, worked out in floating point and truncated; the draws
// come in the order written, so a seeded set-up lays the same obstacles.
// dir is the step towards the side's own edge: -1 for the west edge, +1 for
// the east.
#include "ai/obstacle_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "ai/goal_hexes.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kMarkFirst = LOC_MINE_MARKS, kMarkLast = LOC_MINE_MARKS + 999;
constexpr int kTeethFirst = LOC_WORKS, kTeethLast = LOC_WORKS + 199;
constexpr int16_t kWireIcon = 1491;
constexpr int16_t kMineIcon = 1426;  // 1426..1429 by strength
constexpr int16_t kMarkerFacing = 5;

int Trunc(double v) { return static_cast<int>(v); }
int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }
int16_t R(int n) { return RandomBelow(static_cast<int16_t>(n)); }

bool IsFreeSlot(const MapObject& o) { return o.x < 1 && o.y < 1; }
bool StandsOn(const MapObject& o, int x, int y) { return o.x == x && o.y == y; }

uint32_t Flags(int x, int y) { return InMapStorage(x, y) ? gBlock[x][y].flags : 0; }
bool HasUnit(int x, int y) { return InMapStorage(x, y) && gHexUnitCount[x][y] > 0; }
bool HasWire(int x, int y) { return InMapStorage(x, y) && gWire[x][y] != 0; }
bool IsWater(int x, int y) { return (Flags(x, y) & HEX_WATER) != 0; }
bool HasBridge(int x, int y) { return (Flags(x, y) & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE)) != 0; }
bool HasBuilding(int x, int y) { return (Flags(x, y) & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) != 0; }

void SetMarker(MapObject& o, int16_t icon, int16_t strength, uint8_t hidden) {
  o.icon = icon;
  o.strength = strength;
  o.hidden = hidden;
  o.facing = kMarkerFacing;
  o.side = gCurrentSide;
}

// One more minefield on the hex: its marker (or a free one) gains 10 of
// strength, at most 40. A wire marker on the hex is left to the wire, so
// that a minefield laid into a wire belt does not take its marker away.
// False when no marker slot was left.
bool LayMinefield(int x, int y) {
  if (!InMapStorage(x, y)) return false;
  int slot = -1;
  int16_t strength = 0;
  for (int n = kMarkFirst; n <= kMarkLast; ++n) {
    const MapObject& o = gLoc[n];
    const int16_t icon = o.icon;
    if (StandsOn(o, x, y) && icon != kWireIcon) {
      slot = n;
      const int16_t before = o.strength;
      strength = before < 30 ? before : 30;
      break;
    }
    if (IsFreeSlot(o)) slot = n;
  }
  if (slot < 0) return false;
  strength = static_cast<int16_t>(strength + 10);
  MapObject& o = gLoc[slot];
  SetMarker(o, static_cast<int16_t>(kMineIcon + Clamp(strength / 10 - 1, 0, 3)), strength, 1);
  o.turretIcon = -1;
  gMine[x][y] = 1;
  NoteHexLayerChange(x, y);
  PlaceObject(static_cast<int16_t>(slot), static_cast<int16_t>(x), static_cast<int16_t>(y));
  return true;
}

bool LayDragonsTeeth(int x, int y) {
  if (!InMapStorage(x, y)) return false;
  int slot = -1;
  int16_t strength = 0;
  for (int n = kTeethFirst; n <= kTeethLast; ++n) {
    const MapObject& o = gLoc[n];
    if (StandsOn(o, x, y)) {
      slot = n;
      strength = o.strength;
      break;
    }
    if (IsFreeSlot(o)) slot = n;
  }
  if (slot < 0) return false;
  strength = static_cast<int16_t>(strength + 10);
  const int16_t icon = static_cast<int16_t>((strength < 20 ? 1421 : 1423) + R(2));
  MapObject& o = gLoc[slot];
  SetMarker(o, icon, strength, 0);
  o.turretIcon = -1;
  gDragon[x][y] = 1;
  NoteHexLayerChange(x, y);
  PlaceObject(static_cast<int16_t>(slot), static_cast<int16_t>(x), static_cast<int16_t>(y));
  return true;
}

// The mine lines' state: the side, its edge and the obstacles laid so far.
struct Lines {
  int side;
  int dir;
  bool beach;
  int laid = 0;              // v: obstacles laid by the lines
  bool beachLaid = false;    // teeth laid by a beach line
};

// One lay step of a line at (x, y). Water is first crossed towards the home
// edge; a point that would leave the allowed columns stays where it was and
// lays nothing. Returns true when an obstacle was laid.
bool LineLayStep(Lines& L, int* x, int y, bool northern) {
  const int w = gMaxX;
  if (IsWater(*x, y)) {
    const int from = *x;
    while (IsWater(*x, y) && *x > 1 && *x < w - 2) *x += L.dir;
    const bool outside = northern ? (*x < 2 || *x > w - 2) : (*x < 1 || *x > w - 1);
    if (outside) {
      *x = from;
      return false;
    }
  }
  if (HasUnit(*x, y) || HasWire(*x, y)) return false;
  if (L.beach) {
    LayDragonsTeeth(*x, y);
    L.beachLaid = true;
  } else {
    LayMinefield(*x, y);
  }
  ++L.laid;
  return true;
}

// A line from row 1 southwards (northern) or from row H-2 northwards
// (southern), moving one column towards the home edge each time it runs
// off its end of the map, until `count` obstacles are laid or the column
// leaves 2..W-3. The wrap keeps to the rows inside the border ring.
void LayLine(Lines& L, int x, int count, bool northern) {
  const int w = gMaxX, h = gMaxY;
  int y = northern ? 1 : h - 2;
  while (count > 0 && x >= 2 && x <= w - 3) {
    if (LineLayStep(L, &x, y, northern)) --count;
    if (northern) {
      if (++y > h - 2) {
        y = 1;
        x += L.dir;
      }
    } else if (--y < 1) {
      // Held at the edge column the line would sweep that column for ever
      // when nothing can be laid there; it ends as the northern line does.
      y = h - 2;
      x += L.dir;
    }
  }
}

}  // namespace

bool HexFreeForObstacle(int x, int y) {
  if (!(x >= 1 && x < gMaxX - 1 && y >= 1 && y < gMaxY - 1) || !InMapStorage(x, y)) return false;
  if (gWire[x][y] != 0 || gMine[x][y] != 0 || gHexUnitCount[x][y] > 0) return false;
  const uint32_t flags = gBlock[x][y].flags;
  if (flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) return false;
  if (flags & HEX_WATER)
    return (flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE | HEX_PAVED_ROAD | HEX_ROAD)) != 0;
  return true;
}

bool LayWireAt(int x, int y) {
  if (!InMapStorage(x, y)) return false;
  int slot = -1;
  for (int n = kMarkFirst; n <= kMarkLast; ++n) {
    const MapObject& o = gLoc[n];
    if (StandsOn(o, x, y)) {
      const int16_t icon = o.icon;
      if (icon == kWireIcon || (icon >= kMineIcon && icon <= kMineIcon + 3)) return false;
      continue;
    }
    if (IsFreeSlot(o)) slot = n;
  }
  if (slot < 0) return false;
  MapObject& o = gLoc[slot];
  SetMarker(o, kWireIcon, R(99) > 80 ? 1005 : 1004, 0);
  gMine[x][y] = 0;
  gWire[x][y] = 1;
  NoteHexLayerChange(x, y);
  if (gCurrentSide == 0 || gCurrentSide == 1) --gMineBuy2[gCurrentSide];
  PlaceObject(static_cast<int16_t>(slot), static_cast<int16_t>(x), static_cast<int16_t>(y));
  return true;
}

bool TryLayWire(int x, int y) { return HexFreeForObstacle(x, y) && LayWireAt(x, y); }

void LayWireBelts(int side, int count, int homeEdge) {
  (void)side;  // the wire is laid for gCurrentSide
  const int w = gMaxX, h = gMaxY;
  const int dir = homeEdge == 0 ? -1 : 1;
  int a, b, c;
  if (count >= 27) {
    a = count / 3;
    b = count / 3;
    c = count - a - b;
  } else {
    a = b = count / 2;
    c = 0;
  }
  auto beltColumn = [&]() {
    const int die = RollDie(3);
    return w / 2 + dir * (die + R(w / 10 + 1));
  };
  auto tryRow = [&](int x, int row) {
    if (!TryLayWire(x, row)) TryLayWire(x + dir, row);
  };
  int x = beltColumn();
  for (int i = 0; i < a; ++i) tryRow(x, 1 + i);
  x = beltColumn();
  for (int i = 0; i < b; ++i) tryRow(x, h - 2 - i);
  if (c > 0) {
    x = w / 2 + dir * (RollDie(3) + R(2));
    const int top = h / 3 + 1 + R(h / 4);
    for (int i = 0; i < c; ++i) tryRow(x, top + i);
  }
}

void LayObstacleLines() {
  if (gEditorMode == 1) return;
  const int s = gCurrentSide;
  if (s != 0 && s != 1) return;
  const int w = gMaxX, h = gMaxY;
  RebuildHexUnitCount(s);
  if (gMineBuy2[s] <= 0) return;
  const int homeEdge = gScenario.homeEdge[s];
  const int dir = homeEdge == 0 ? -1 : 1;

  // Wire.
  int B = gMineBuy2[s];
  if (B >= 60 && R(99) > 50) {
    int count;
    if (B >= 100 && R(99) > 50)
      count = R(99) > 50 ? 50 + RandomSpread(8) : 40 + RandomSpread(8);
    else
      count = R(99) > 50 ? 25 + RandomSpread(6) : 12 + RandomSpread(4);
    LayWireBelts(s, count, homeEdge);
  }

  // Mine lines, then mines on bridges and roads from what the lines left.
  B = gMineBuy2[s];
  if (B >= 20) {
    Lines L{s, dir, gBeach == 1};
    const int p = B >= 60 ? 60 : (B >= 40 ? 40 : 20);
    const bool twin = R(100) > 50 && p > 20;
    const int rest = B - p;
    const int extra = rest <= 0 ? 0 : (rest <= 10 ? 5 : (rest >= 30 ? 15 : 10));
    gMineBuy2[s] = static_cast<int16_t>(gMineBuy2[s] - (p + extra));

    const int16_t w8 = static_cast<int16_t>(Trunc(0.08 * w));
    const int16_t w5 = static_cast<int16_t>(Trunc(0.05 * w));
    auto lineLength = [&](bool northern, bool second) {
      int count;
      if (twin)
        count = p / 2 + (northern ? 2 : 1) - R(4);
      else
        count = (northern ? 12 : 11) - R(3);
      if (second && p == 60) count += 10 - R(3);
      if (p - L.laid < count) count = p - L.laid - 1;
      return count;
    };
    auto firstColumn = [&](bool northern) {
      int x;
      if (homeEdge == 0)
        x = Trunc((twin ? 0.46 : 0.48) * w - R(w8) - 1);
      else
        x = Trunc((twin ? 0.54 : 0.52) * w + R(w8) + 1);
      return northern ? Clamp(x, 3, w - 3) : Clamp(x, 2, w - 2);
    };
    auto secondColumn = [&]() {
      return homeEdge == 0 ? std::max(Trunc(0.4 * w - R(w5)), 2) : std::min(Trunc(0.6 * w + R(w5)), w - 2);
    };
    for (bool northern : {true, false}) {
      int count = lineLength(northern, false);
      LayLine(L, firstColumn(northern), count, northern);
      if (p >= 40 && !twin) {
        count = lineLength(northern, true);
        LayLine(L, secondColumn(), count, northern);
      }
    }

    // Bridges: teeth now and then, and always a minefield.
    int C = (p - L.laid) + extra;
    bool laidSpecial = L.beachLaid;
    const int16_t w3 = static_cast<int16_t>(Trunc(0.03 * w));
    auto inBand = [&](int x) { return x > 0.2 * w && x < 0.8 * w; };
    if (C > 0) {
      int x = homeEdge == 0 ? std::max(Trunc(0.51 * w - R(w3)), 2) : std::min(Trunc(0.49 * w + R(w3)), w - 2);
      int y = 1;
      while (C > 0 && inBand(x)) {
        if (!HasUnit(x, y) && HasBridge(x, y) && !HasWire(x, y)) {
          if (R(2) == 1 && C >= 2) {
            LayDragonsTeeth(x, y);
            --C;
          }
          LayMinefield(x, y);
          --C;
          laidSpecial = true;
        }
        if (++y > h - 2) {
          y = 1;
          x = Clamp(x + dir, 1, w - 2);
        }
      }
    }

    // Roads, searched again from new start points while anything special
    // has been laid and points are left.
    for (int restarts = 0; restarts <= 30; ++restarts) {
      int x = homeEdge == 0 ? Trunc(0.49 * w - R(w3) - 1) : Trunc(0.51 * w + R(w3) + 1);
      x = Clamp(x, 2, w - 2);
      int y = 1;
      if (R(2) == 1 || x % 2 == 0) {
        const int plus = R(12);
        y = h / 2 + plus - R(10);
      }
      while (C > 0 && inBand(x)) {
        if (InMapStorage(x, y) && !HasUnit(x, y) && !HasWire(x, y)) {
          const uint32_t f = Flags(x, y);
          const bool paving = (f & HEX_CITY_PAVING) != 0;
          const bool building = HasBuilding(x, y);
          bool lay = false;
          if (f & (HEX_ROAD | HEX_PAVED_ROAD))
            lay = !(paving && building);
          else if (paving && R(2) == 1)
            lay = !building;
          if (!lay && HasBridge(x, y)) lay = true;
          if (lay) {
            LayMinefield(x, y);
            --C;
            laidSpecial = true;
          }
        }
        y += 1 + (R(4) == 1 ? 1 : 0);
        if (y > h - 2) {
          y = 1;
          x = Clamp(x + dir * (1 + (R(4) == 1 ? 1 : 0)), 1, w - 2);
        }
      }
      if (!(laidSpecial && C > 0)) break;
    }
    if (C > 0) gMineBuy2[s] = static_cast<int16_t>(gMineBuy2[s] + C);
  }

  // Minefields on and beside the objectives, two points each. Objective
  // slots not on the map are skipped.
  B = gMineBuy2[s];
  if (B > 30 && R(99) > 25) {
    int pass = 0;
    do {
      ++pass;
      const int draw = R(99);
      const int mode = (draw < 33 || h < 50) ? 0 : (draw >= 34 && draw <= 65 ? 1 : 2);
      for (int k = 0; k < kObjectiveCount; ++k) {
        int o = k;
        if (mode == 1)
          o = R(21);
        else if (mode == 2 && R(99) > 50)
          o = R(21);
        int16_t x = gScenario.objectiveX[o], y = gScenario.objectiveY[o];
        if (x >= gMaxX || y >= gMaxY) continue;
        if (R(99) > 50 - 5 * pass && !HasUnit(x, y) && !IsWater(x, y)) {
          const int steps = R(pass + 3) + 1;
          StepHex(R(6), steps, x, y, &x, &y);
        }
        // A step off the map is held on it, rows as well as columns.
        LayMinefield(Clamp(x, 1, w - 2), Clamp(y, 1, h - 2));
        gMineBuy2[s] = static_cast<int16_t>(gMineBuy2[s] - 2);
      }
    } while (gMineBuy2[s] >= 50 && pass < 3 && R(99) > 75);
  }

  // Mines scattered on the way to one objective.
  if (gMineBuy2[s] > 0) {
    int o = R(21);
    for (int i = 0; i < kObjectiveCount && gScenario.objectiveX[o] >= gMaxX; ++i) o = (o + 1) % kObjectiveCount;
    if (gScenario.objectiveX[o] < gMaxX && gScenario.objectiveY[o] < gMaxY) {
      int startX = gScenario.objectiveX[o];
      for (int i = 0; i < 3; ++i) startX += (w / 2 - startX) / 2;
      if (gBeach == 1) startX = homeEdge == 0 ? w / 2 - 2 : w / 2 + 2;
      startX = Clamp(startX, 2, w - 2);
      const int startY = gScenario.objectiveY[o];
      bool south = startY < h / 2;
      int16_t x = static_cast<int16_t>(startX), y = static_cast<int16_t>(startY);
      int run = 0;
      while (gMineBuy2[s] > 0) {
        const int direction = R(2) + (south ? 1 : 4);
        StepHex(direction, 1, x, y, &x, &y);
        if (x <= 2 || x == w / 2 || x >= w - 2 || y <= 0 || y > h - 2) {
          x = static_cast<int16_t>(startX);
          y = static_cast<int16_t>(startY);
          south = !south;
          run = 0;
          --gMineBuy2[s];
          continue;
        }
        if (HasUnit(x, y) || IsWater(x, y)) continue;
        LayMinefield(x, y);
        --gMineBuy2[s];
        if (++run > 3 + R(3)) {
          x = static_cast<int16_t>(x + 2 * dir);
          run = 0;
        }
      }
    }
  }
}

namespace {

// A marker as the search ahead reads it: where it stands.
struct StandingMark {
  int16_t x, y;
};

// The markers that stand on the map, the hidden apart from the seen, each
// kind filed by square of kCell by kCell hexes (in slot order within a
// square), listed from the slots as they were when last copied here. Any
// write to a slot (placing, lifting, a marker found or cleared) shows as a
// difference from the copy and lists them again, so the list is always
// what a scan of the slots would find.
struct StandingMarks {
  static constexpr int kCell = 8;
  static constexpr int kColumns = (kMapColumns + kCell - 1) / kCell;
  static constexpr int kRows = (kMapRows + kCell - 1) / kCell;
  bool listed = false;
  MapObject slots[kMarkLast - kMarkFirst + 1];
  std::vector<int> cellStart[2];  // [hidden]: kColumns * kRows + 1, where each square's markers begin
  std::vector<StandingMark> marks[2];
  int low[2][2], high[2][2];      // [hidden][column, row]: the squares that hold any
};

int CellOf(int x, int y) { return (x / StandingMarks::kCell) * StandingMarks::kRows + y / StandingMarks::kCell; }

const StandingMarks& MarksOnTheMap() {
  static StandingMarks kept;
  const MapObject* now = &gLoc[kMarkFirst];
  if (kept.listed && std::memcmp(kept.slots, now, sizeof kept.slots) == 0) return kept;
  std::memcpy(kept.slots, now, sizeof kept.slots);
  constexpr int kCells = StandingMarks::kColumns * StandingMarks::kRows;
  for (int hidden = 0; hidden < 2; ++hidden) {
    std::vector<int>& start = kept.cellStart[hidden];
    start.assign(kCells + 1, 0);
    for (const MapObject& o : kept.slots) {
      const int16_t mx = o.x, my = o.y;
      if (mx > 0 && mx < kMapColumns && my > 0 && my < kMapRows && (o.hidden != 0) == (hidden != 0))
        ++start[CellOf(mx, my) + 1];
    }
    kept.low[hidden][0] = kept.low[hidden][1] = INT32_MAX;
    kept.high[hidden][0] = kept.high[hidden][1] = -1;
    for (int c = 0; c < kCells; ++c) {
      if (start[c + 1] > 0) {
        const int square[2] = {c / StandingMarks::kRows, c % StandingMarks::kRows};
        for (int a = 0; a < 2; ++a) {
          kept.low[hidden][a] = std::min(kept.low[hidden][a], square[a]);
          kept.high[hidden][a] = std::max(kept.high[hidden][a], square[a]);
        }
      }
      start[c + 1] += start[c];
    }
    kept.marks[hidden].resize(static_cast<size_t>(start[kCells]));
    std::vector<int> next(start.begin(), start.end() - 1);
    for (const MapObject& o : kept.slots) {
      const int16_t mx = o.x, my = o.y;
      if (mx > 0 && mx < kMapColumns && my > 0 && my < kMapRows && (o.hidden != 0) == (hidden != 0))
        kept.marks[hidden][static_cast<size_t>(next[CellOf(mx, my)]++)] = {mx, my};
    }
  }
  kept.listed = true;
  return kept;
}

int FloorDiv(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

}  // namespace

int16_t NearestMinefieldAhead(int unit) {
  if (!IsUnitIndex(unit)) return 999;
  const int16_t g = NearestEnemyObjective(unit);
  const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
  // Without an objective the way ahead leads to the far edge along the
  // unit's row (not to the corner hex 0, 0, which lies behind a side at
  // home in the west).
  const int side = gLoc[unit].side;
  const bool homeEast = (side == 0 || side == 1) && gScenario.homeEdge[side] == 1;
  int16_t gx = homeEast ? 0 : static_cast<int16_t>(gMaxX - 1), gy = uy;
  if (g >= 0 && g < kObjectiveCount) {
    gx = gScenario.objectiveX[g];
    gy = gScenario.objectiveY[g];
  }
  const int16_t du = PointDistance(ux, uy, gx, gy);
  // A marker counts when its rounded distance to the goal is below du: the
  // rounded root of s is below du exactly when s is at most du * du - du.
  if (du < 1) return 999;
  const int64_t nearerThan = static_cast<int64_t>(du) * du - du;
  int16_t nearest = 999;
  // Below `nearest` the same way: a hidden marker's rounded distance d is
  // below it when the square is at most nearest * nearest - nearest, a seen
  // one's d / 2 when d is below twice it. Only a marker that may come
  // nearer has its root worked out.
  const auto below = [](int64_t d) { return d * d - d; };
  const StandingMarks& marks = MarksOnTheMap();
  // The squares are read from the unit's own outwards, ring by ring. A
  // marker r rings out stands at least (r - 1) * kCell + 1 rows or columns
  // away, and its rounded distance is no less: where that (halved, for a
  // seen one) is not below the nearest found, no marker further out is.
  constexpr int kCell = StandingMarks::kCell;
  const int cx = FloorDiv(ux, kCell), cy = FloorDiv(uy, kCell);
  for (const int hidden : {1, 0}) {
    if (marks.marks[hidden].empty()) continue;
    // No ring beyond the farthest square that holds a marker.
    const int* low = marks.low[hidden];
    const int* high = marks.high[hidden];
    const int rings = std::max(std::max(std::abs(cx - low[0]), std::abs(high[0] - cx)),
                               std::max(std::abs(cy - low[1]), std::abs(high[1] - cy)));
    const std::vector<int>& start = marks.cellStart[hidden];
    const StandingMark* filed = marks.marks[hidden].data();
    const auto cell = [&](int i, int j) {
      if (i < low[0] || i > high[0]) return;
      const int c = i * StandingMarks::kRows + j;
      for (int n = start[c]; n < start[c + 1]; ++n) {
        const int16_t mx = filed[n].x, my = filed[n].y;
        const int64_t dx = mx - gx, dy = my - gy;
        if (dx * dx + dy * dy > nearerThan) continue;
        const int64_t ex = mx - ux, ey = my - uy;
        if (ex * ex + ey * ey > below(hidden ? nearest : 2 * nearest)) continue;
        int16_t l = PointDistance(mx, my, ux, uy);
        if (!hidden) l = static_cast<int16_t>(l / 2);
        if (l < nearest) nearest = l;
      }
    };
    for (int ring = 0; ring <= rings; ++ring) {
      if (ring > 0 && ((ring - 1) * kCell + 1) / (hidden ? 1 : 2) >= nearest) break;
      const int iLow = std::max(cx - ring, low[0]), iHigh = std::min(cx + ring, high[0]);
      const int jLow = std::max(cy - ring, low[1]), jHigh = std::min(cy + ring, high[1]);
      for (int j = jLow; j <= jHigh; ++j) {
        if (j == cy - ring || j == cy + ring) {
          for (int i = iLow; i <= iHigh; ++i) cell(i, j);
        } else {
          cell(cx - ring, j);
          cell(cx + ring, j);
        }
      }
    }
  }
  return nearest;
}
