// Objective layouts. Every column and row is worked out as the map's
// fraction in floating point and truncated when stored; the draws come in
// the order written, so that a seeded battle lays the same objectives under
// any compiler. Neighbour walks that once stopped at fixed columns of a
// 100-column map stop at the same distance from the edge of this map.
#include "ai/objectives.h"

#include <span>

#include "formats/oob.h"
#include "mapgen/locations.h"
#include "world/battle_state.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"
#include "runtime/settings.h"

namespace {

// Cap on draws when a centre is placed (for clustered layouts) or when a meeting-spread objective
// is redrawn; after the cap the last draw is kept even if the hex is blocked.
constexpr int kMaxTries = 999;
constexpr int kScatterRetries = 333;

// Truncates towards zero, so a negative value moves up: -2.7 becomes -2.
int Trunc(double v) { return static_cast<int>(v); }
int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// Water, or with `impassable` also an impassable hex. Outside the storage
// counts as neither, so a walk never reads beyond the tables.
bool Blocked(int x, int y, bool impassable) {
  // A hex outside the storage reads as open, so the walks in LayNeighbours stop there instead of
  // indexing gBlock out of range.
  if (!InMapStorage(x, y)) return false;
  const uint32_t flags = gBlock[x][y].flags;
  return (flags & HEX_WATER) != 0 || (impassable && (flags & HEX_IMPASSABLE) != 0);
}

// Both coordinates are stored as bytes, so a column or row only survives unchanged within 0..255.
void SetObjective(int i, int x, int y) {
  gScenario.objectiveX[i] = static_cast<uint8_t>(x);
  gScenario.objectiveY[i] = static_cast<uint8_t>(y);
}

// Resets every priority point of both sides to unset, so each layout starts from empty priority
// lists.
void ClearPriorityLists() {
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < kPriorityPoints; ++k) gPri[side][k] = PriorityPoint{0, 0, kObjectiveUnset, kObjectiveUnset};
}

// The six neighbours of the centre objective `centre` become objectives
// centre+1..centre+6; one on water or impassable ground walks along its row
// (step -1 west, +1 east) to the first hex that is neither, no further than
// `lastColumn` (and never from beyond it).
void LayNeighbours(int centre, int step, int lastColumn) {
  const int16_t cx = gScenario.objectiveX[centre];
  const int16_t cy = gScenario.objectiveY[centre];
  for (int k = 0; k < 6; ++k) {
    int16_t nx, ny;
    // StepHex fills nx, ny for direction k at distance 1 from the centre; the six directions give
    // objectives centre+1..centre+6 in order.
    StepHex(k, 1, cx, cy, &nx, &ny);
    int x = nx;
    // Example with step -1 and lastColumn 1: a neighbour at column 5 on water, 4 on water and 3
    // dry lands at column 3; a blocked neighbour already at column 1 or less is kept where it is.
    if (step < 0) {
      while (Blocked(x, ny, true) && x > lastColumn) --x;
    } else {
      while (Blocked(x, ny, true) && x < lastColumn) ++x;
    }
    SetObjective(centre + 1 + k, x, ny);
  }
}

struct Defender {
  int attacker, defender, edge;
  bool deeper;
};

Defender DefenderSides() {
  Defender d;
  // A mission of 0 or 1 for side 1 makes side 1 the attacker; any other value makes side 0 the
  // attacker.
  const int m1 = gScenario.mission[1];
  d.attacker = (m1 == 0 || m1 == 1) ? 1 : 0;
  d.defender = 1 - d.attacker;
  d.edge = gScenario.homeEdge[d.attacker] == 1 ? 1 : 0;
  // Pushed further back unless the computer attacks a person.
  d.deeper = gGameMode != static_cast<uint16_t>(d.attacker);
  return d;
}

// Every objective owned by the defender and worth at least the defender
// threshold; values already above it stay.
void DefenderValues(const Defender& d, int bonus) {
  // Mission 3 for the defender raises values below 150; any other mission raises only values below
  // 100. With the largest bonus of 45, the highest result is 245, which still fits the byte.
  const bool defend = gScenario.mission[d.defender] == 3;
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveOwner[i] = static_cast<uint8_t>(d.defender);
    const int value = gScenario.objectiveValue[i];
    if (defend) {
      if (value < 150) gScenario.objectiveValue[i] = static_cast<uint8_t>(bonus + (RollDie(4) == 1 ? 200 : 150));
    } else if (value < 100) {
      gScenario.objectiveValue[i] = static_cast<uint8_t>(bonus + (RollDie(5) == 1 ? 150 : 100));
    }
  }
}

// One defender cluster: the centre tried up to 999 times off the water,
// then its neighbours walked away from the attacker.
template <typename Draw>
void LayDefenderCluster(int centre, const Defender& d, Draw draw) {
  // Only water rejects a centre here, since impassable hexes are not tested. Each draw is clamped
  // to 4..w-4 and 4..h-4 before that test.
  const int w = gMaxX, h = gMaxY;
  int tries = 0, x = 0, y = 0;
  do {
    ++tries;
    draw(&x, &y);
    x = Clamp(x, 4, w - 4);
    y = Clamp(y, 4, h - 4);
  } while (Blocked(x, y, false) && tries < kMaxTries);
  SetObjective(centre, x, y);
  // An attacker home edge of 1 walks the neighbours west, down to column 1; any other edge walks
  // them east, up to column w-2.
  if (d.edge == 1)
    LayNeighbours(centre, -1, 1);
  else
    LayNeighbours(centre, +1, w - 2);
}

}  // namespace

int ObjectiveHeightBonus(int height) {
  static const int kBonus[19] = {0, 3, 5, 8, 10, 13, 15, 18, 20, 23, 25, 28, 30, 33, 35, 38, 40, 43, 45};
  // Only multiples of 10 from 20 to 200 earn a bonus. For a height of 100 the index is (100-20)/10
  // = 8, which gives 20; a height of 200 gives index 18, which is 45.
  if (height < 20 || height > 200 || height % 10 != 0) return 0;
  return kBonus[(height - 20) / 10];
}

void PlaceVictoryObjectives() {
  const int w = gMaxX, h = gMaxY;
  const int bonus = ObjectiveHeightBonus(h);
  // Every objective starts unset and owned by side 2. The layout chosen below then overwrites
  // positions, and DefenderValues overwrites owners.
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = kObjectiveUnset;
    gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveOwner[i] = 2;
  }
  ClearPriorityLists();
  if (gScenario.mission[0] == 1 && gScenario.mission[1] == 1) {
    PlaceMeetingObjectives();
    return;
  }
  // A strict comparison here, while PlaceMeetingObjectives tests the same setting with <=.
  if (RollDie(100) < gShotgunPercent) {
    ScatterObjectives();
    return;
  }

  const Defender d = DefenderSides();
  int c0;
  // With w = 100 and edge 1, c0 is 33; when deeper, it drops by 10 and by a further RandomBelow(5)
  // draw.
  if (d.edge == 1) {
    c0 = Trunc(0.33 * w);
    if (d.deeper) c0 = Trunc(c0 - (0.1 * w + RandomBelow(static_cast<int16_t>(Trunc(0.05 * w)))));
  } else {
    c0 = Trunc(0.66 * w);
    if (d.deeper) c0 = Trunc(c0 + 0.1 * w + RandomBelow(static_cast<int16_t>(Trunc(0.05 * w))));
  }
  // Values and owners are set before any position, so the three clusters share them.
  DefenderValues(d, bonus);

  LayDefenderCluster(0, d, [&](int* x, int* y) {
    *x = c0 + RandomSpread(static_cast<int16_t>(Trunc(0.14 * w)));
    *y = h / 2 + RandomSpread(20);
  });
  LayDefenderCluster(7, d, [&](int* x, int* y) {
    *x = c0 + RandomSpread(static_cast<int16_t>(Trunc(0.12 * w)));
    const int16_t quarter = static_cast<int16_t>(Trunc(0.25 * h));
    const int first = RandomBelow(quarter);
    // Sum of two quarter-height draws plus 2. For h = 120 the quarter is 30, and any row below
    // 0.333*120 (39.96) is raised to 39, which keeps centre 7 in the upper part.
    int row = first + RandomBelow(quarter) + 2;
    if (row < 0.333 * h) row = Trunc(0.333 * h);
    *y = row;
  });
  LayDefenderCluster(14, d, [&](int* x, int* y) {
    *x = c0 + RandomSpread(static_cast<int16_t>(Trunc(0.12 * w)));
    const int16_t fifth = static_cast<int16_t>(Trunc(0.2 * h));
    const int first = RandomBelow(fifth);
    // Mirror of centre 7: measured up from the bottom edge with fifth-height draws, and capped at
    // two thirds of h.
    int row = h - (first + RandomBelow(fifth) + 2);
    if (row > 0.666 * h) row = Trunc(0.666 * h);
    *y = row;
  });
}

void PlaceMeetingObjectives() {
  const int w = gMaxX, h = gMaxY;
  ClearPriorityLists();
  const int bonus = ObjectiveHeightBonus(h);
  // Every objective gets bonus + 45 first; the spread layout overwrites each value, while the
  // cluster layout keeps it.
  for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveValue[i] = static_cast<uint8_t>(bonus + 45);
  const uint8_t westSide = gScenario.homeEdge[0];
  const uint8_t eastSide = gScenario.homeEdge[1];

  if (RollDie(100) <= gShotgunPercent) {
    // Spread layout.
    const int rmin = Trunc(0.15 * h), rmax = Trunc(0.85 * h);
    const int16_t m11 = static_cast<int16_t>(Trunc(0.11 * w));
    const int16_t m5 = static_cast<int16_t>(Trunc(0.05 * w));
    for (int i = 0; i < kObjectiveCount; ++i) {
      int redraws = 0;
      for (;;) {
        int column, value, owner;
        // Objective 0 sits mid-map and unowned. Objectives 1–3 lie towards the west and are owned
        // by homeEdge[0], and 4–6 mirror them towards the east with homeEdge[1]. Objectives 7–14
        // lie right of centre and are owned by homeEdge[1] beyond two thirds of w; from 15 on they
        // lie left of centre and are owned by homeEdge[0] before one third.
        if (i == 0) {
          column = Trunc(0.5 * w + RandomSpread(2));
          value = bonus + 200;
          owner = 2;
        } else if (i <= 2) {
          column = Trunc(0.2 * w + RandomSpread(m11));
          value = bonus + 175;
          owner = westSide;
        } else if (i == 3) {
          column = Trunc(0.06 * w + RandomSpread(m5));
          value = bonus + 210;
          owner = westSide;
        } else if (i <= 5) {
          column = Trunc(0.8 * w + RandomSpread(m11));
          value = bonus + 175;
          owner = eastSide;
        } else if (i == 6) {
          column = Trunc(0.94 * w + RandomSpread(m5));
          value = bonus + 210;
          owner = eastSide;
        } else if (i <= 14) {
          column = Trunc(0.55 * w + RandomBelow(static_cast<int16_t>(Trunc(0.2 * w + 1))));
          value = bonus + (RollDie(6) == 1 ? 100 : 75);
          owner = static_cast<uint8_t>(column) > 0.6666 * w ? eastSide : 2;
        } else {
          column = Trunc(0.45 * w - RandomBelow(static_cast<int16_t>(Trunc(0.2 * w - 1))));
          value = bonus + (RollDie(6) == 1 ? 100 : 75);
          owner = static_cast<uint8_t>(column) < 0.3333 * w ? westSide : 2;
        }
        // Rows other than objective 0 start at RandomBelow(0.7h) + 15% of h + 1 and are then held
        // within 15%..85% of h and 2..h-2.
        int row = i == 0 ? Trunc(0.5 * h + RandomSpread(6))
                         : RandomBelow(static_cast<int16_t>(Trunc(0.7 * h))) + rmin + 1;
        row = Clamp(Clamp(row, rmin, rmax), 2, h - 2);
        // The byte cast comes before the clamp, so a column of -3 becomes 253 and then w-2.
        column = Clamp(static_cast<uint8_t>(column), 2, w - 2);
        SetObjective(i, column, row);
        gScenario.objectiveValue[i] = static_cast<uint8_t>(value);
        gScenario.objectiveOwner[i] = static_cast<uint8_t>(owner);
        // Water and impassable hexes both force a redraw of column, row, value and owner together.
        if (!Blocked(column, row, true) || redraws >= kMaxTries) break;
        ++redraws;
      }
    }
  } else {
    // Cluster layout, shifted towards the side the computer plays (not when
    // it plays both: neither side is favoured then).
    const int16_t m5 = static_cast<int16_t>(Trunc(0.05 * w));
    // q moves every centre by 5% of w towards the east when homeEdge[1] is 1, and towards the west
    // otherwise.
    const int q = eastSide == 1 ? m5 : -m5;
    int s = 0;
    if (gGameMode == 0 || gGameMode == 1) {
      s = Trunc(0.1 * w);
      if (gScenario.homeEdge[gGameMode] == 0) s = -s;
      // About one draw in three drops the computer-side shift.
      if (RandomBelow(999) > 666) s = 0;
    }
    const int16_t m15 = static_cast<int16_t>(Trunc(0.15 * w));
    // The count is captured by reference and never reset, so the 999-try cap is shared by all
    // three centres: once it is spent, a later centre keeps its first draw.
    int tries = 0;
    auto layCentre = [&](int centre, auto draw) {
      int x, y;
      do {
        ++tries;
        draw(&x, &y);
        // The first clamp sets the effective row range to 3..h-3; the later 1..h-2 clamp adds
        // nothing when h is at least 4.
        y = Clamp(y, 3, h - 3);
        x = Clamp(x, 1, w - 2);
        y = Clamp(y, 1, h - 2);
      } while (Blocked(x, y, true) && tries < kMaxTries);
      SetObjective(centre, x, y);
    };
    layCentre(0, [&](int* x, int* y) {
      *x = Trunc(0.5 * w + q + s) + RandomSpread(m15);
      *y = h / 2 + RandomSpread(12);
    });
    LayNeighbours(0, -1, 1);
    layCentre(7, [&](int* x, int* y) {
      *x = Trunc(0.5 * w + q + s) + RandomSpread(m15);
      *y = Trunc(0.25 * h) + RandomSpread(10);
    });
    LayNeighbours(7, +1, w - 3);
    // b starts near the middle column. It snaps to the exact middle when centre 7 ended more than
    // 5 columns off the middle and the RandomBelow(99) draw exceeds 50.
    int b = RandomBelow(2) == 1 ? Trunc(0.5 * w - RandomBelow(5)) : Trunc(0.5 * w + RandomBelow(5));
    const int centre2 = gScenario.objectiveX[7];
    if ((centre2 > 0.5 * w + 5 || centre2 < 0.5 * w - 5) && RandomBelow(99) > 50) b = Trunc(0.5 * w);
    const int16_t m10 = static_cast<int16_t>(Trunc(0.1 * w));
    layCentre(14, [&](int* x, int* y) {
      *x = b + q + s + RandomSpread(m10);
      *y = Trunc(0.85 * h) + RandomSpread(12);
    });
    LayNeighbours(14, +1, w - 3);
  }

  // Both layouts end here, pulling every stored objective into 1..w-2 by 1..h-2.
  for (int i = 0; i < kObjectiveCount; ++i)
    SetObjective(i, Clamp(gScenario.objectiveX[i], 1, w - 2), Clamp(gScenario.objectiveY[i], 1, h - 2));
}

void ScatterObjectives() {
  const int w = gMaxX, h = gMaxY;
  ClearPriorityLists();
  const int bonus = ObjectiveHeightBonus(h);
  const Defender d = DefenderSides();
  const bool defend = gScenario.mission[d.defender] == 3;
  int c;
  if (d.edge == 1)
    c = defend ? Trunc(0.28 * w) : Trunc(0.33 * w);
  else
    c = defend ? Trunc(0.72 * w) : Trunc(0.66 * w);
  DefenderValues(d, bonus);

  const int16_t m15 = static_cast<int16_t>(Trunc(0.15 * w));
  const int middle = Trunc(0.5 * w);
  for (int i = 0; i < kObjectiveCount; ++i) {
    int retries = 0;
    int x, y;
    for (;;) {
      const int minus = RandomBelow(m15);
      // Two 15%-of-w draws, one subtracted and one added, centre the column on c.
      x = Clamp(c - minus + RandomBelow(m15), 2, w - 2);
      // The exact middle column is nudged one or two columns west when the attacker's edge is 1,
      // and east otherwise.
      if (x == middle) {
        const int off = RandomBelow(2) + 1;
        x = d.edge == 1 ? x - off : x + off;
      }
      // For h = 120 this is RandomBelow(90) + 15. Rows are then held between 5 and h-5, and each
      // limit is moved inwards by another RandomBelow(2) draw.
      y = RandomBelow(static_cast<int16_t>(Trunc(0.75 * h))) + h / 8;
      if (y < 5) y = 5 + RandomBelow(2);
      if (y > h - 5) y = h - 5 - RandomBelow(2);
      if (!Blocked(x, y, true) || retries >= kScatterRetries) break;
      ++retries;
    }
    SetObjective(i, x, y);
  }
}

uint8_t IsRiverFrozen() { return gLastRiverFrozen; }

bool FormationTypeAvailable(int16_t type, int16_t side) {
  // A negative side is never available; otherwise the formation type indexes the from and to month
  // and year bytes of the loaded order-of-battle image.
  if (side < 0) return false;
  const std::span<const uint8_t> image(gOobBuffer, kOobFileSize);
  return InDateWindow(OobByte(image, kOobFormationFromMonth, type), OobByte(image, kOobFormationFromYear, type),
                      OobByte(image, kOobFormationToMonth, type), OobByte(image, kOobFormationToYear, type));
}
