#include "mapgen/road_network.h"

#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "world/map_data.h"

namespace {

// The sector kind of a road: a north-south road counts 1 in each block it
// marks, a west-east road 2.
constexpr int kNorthSouth = 1, kWestEast = 2;
constexpr int kTries = 99;

int Trunc(double v) { return static_cast<int>(v); }

uint8_t UseAt(int bx, int by) {
  if (bx < 0 || by < 0 || bx >= kSectorColumns || by >= kSectorRows) return 0;
  return gSectorUse[bx * kSectorRows + by];
}

void AddUse(int bx, int by, int amount) {
  if (bx < 0 || by < 0 || bx >= kSectorColumns || by >= kSectorRows) return;
  gSectorUse[bx * kSectorRows + by] = static_cast<uint8_t>(gSectorUse[bx * kSectorRows + by] + amount);
}

bool FreeFor(int bx, int by, int kind) {
  const int use = UseAt(bx, by);
  return use <= 2 && use != kind;
}

// An end of a road marks its block and the two beside it across the road.
void MarkEnd(int bx, int by, int kind) {
  AddUse(bx, by, kind);
  if (kind == kNorthSouth) {
    AddUse(bx + 1, by, kind);
    AddUse(bx - 1, by, kind);
  } else {
    AddUse(bx, by + 1, kind);
    AddUse(bx, by - 1, kind);
  }
}

void MarkMiddle(int bx, int by, int kind) {
  AddUse(bx, by, kind);
  AddUse(bx + 1, by, kind);
  AddUse(bx - 1, by, kind);
  AddUse(bx, by + 1, kind);
  AddUse(bx, by - 1, kind);
}

// Up to three die rolls choose form 0, 1 or 2; -1 when none came up.
int ChooseForm() {
  if (RollDie(3) == 1) return 0;
  if (RollDie(3) == 2) return 1;
  if (RollDie(3) == 3) return 2;
  return -1;
}

struct Candidate {
  int x, y, divisor;
};

// A start candidate somewhere inside the map; false when no form came up.
bool DrawCandidate(bool mainRoads, Candidate* c) {
  const int W = gMaxX, H = gMaxY;
  switch (ChooseForm()) {
    case 0: {
      const int rx = RandomBelow(static_cast<int16_t>(Trunc(0.75 * W)));
      c->x = Trunc(rx + 0.15 * W);
      const int ry = RandomBelow(static_cast<int16_t>(Trunc(0.75 * H)));
      c->y = Trunc(ry + 0.15 * H);
      c->divisor = 10;
      return true;
    }
    case 1: {
      if (mainRoads) {
        const int rx = RandomBelow(static_cast<int16_t>(Trunc(0.65 * W)));
        c->x = Trunc(rx + 0.2 * W);
        const int ry = RandomBelow(static_cast<int16_t>(Trunc(0.75 * H)));
        c->y = Trunc(ry + 0.25 * H);
      } else {
        const int rx = RandomBelow(static_cast<int16_t>(Trunc(0.75 * W)));
        c->x = Trunc(rx + 0.2 * W);
        const int ry = RandomBelow(static_cast<int16_t>(Trunc(0.65 * H)));
        c->y = Trunc(ry + 0.25 * H);
      }
      c->divisor = 15;
      return true;
    }
    case 2: {
      const int rx = RandomBelow(static_cast<int16_t>(Trunc(0.75 * W)));
      c->x = Trunc(rx + 0.25 * W);
      const int ry = RandomBelow(static_cast<int16_t>(Trunc(0.85 * H)));
      c->y = Trunc(ry + 0.2 * H);
      c->divisor = 20;
      return true;
    }
    default:
      return false;
  }
}

// An end candidate near the start, or off the map beyond it (where the
// line builder stops the road); the block divisor is chosen afresh.
bool DrawEndCandidate(int sx, int sy, Candidate* c) {
  const int W = gMaxX, H = gMaxY;
  switch (ChooseForm()) {
    case 0: {
      c->x = RandomBelow(static_cast<int16_t>(W / 3)) + sx - W / 6;
      c->y = RandomBelow(static_cast<int16_t>(H / 2)) + sy - H / 4;
      break;
    }
    case 1: {
      c->x = RandomBelow(static_cast<int16_t>(W / 5)) + sx + W;
      c->y = RandomBelow(static_cast<int16_t>(H / 4)) + sy + H;
      break;
    }
    case 2: {
      c->x = RandomBelow(static_cast<int16_t>(W / 4)) + sx - W;
      c->y = RandomBelow(static_cast<int16_t>(H / 3)) + sy - H;
      break;
    }
    default:
      return false;
  }
  switch (ChooseForm()) {
    case 0: c->divisor = 10; break;
    case 1: c->divisor = 5; break;
    case 2: c->divisor = 15; break;
    default: break;  // the previous divisor stays
  }
  return true;
}

int ObjectiveX() { return gScenario.objectiveX[0]; }
int ObjectiveY() { return gScenario.objectiveY[0]; }

struct Road {
  int sx = 0, sy = 0, ex = 0, ey = 0;
};

// The secondary roads' rule for a west-east row on a tall map: pushed down
// the map by chance, further on the second try, and back inside.
int PushRowDown(int row, int tries) {
  const int H = gMaxY;
  row += RandomBelow(static_cast<int16_t>(H - row));
  if (RollDie(3) == 1) row += H / 5;
  if (tries == 2) row += RandomBelow(15) + H / 4;
  if (row > H) row = H - RollDie(6);
  return row;
}

struct Block {
  int bx = 0, by = 0;
};
struct Point {
  int x = 0, y = 0;
};

// Pulls a middle point back two squares when it strays into the margin.
int KeepInside(int v, int low, int high) {
  if (v > high) return v - 2;
  if (v < low) return v + 2;
  return v;
}

// Places one road: its start, its end and a middle point, each drawn again
// until its block is free for this kind of road (or the tries run out) and
// then marked, so that later roads keep apart. The kind's own rules say
// where a drawn candidate puts the start and the end (returning the block
// to test) and where the middle goes on each try.
template <typename StartAt, typename EndAt, typename MiddleAt>
Road PlaceRoad(bool mainRoad, int kind, StartAt startAt, EndAt endAt, MiddleAt middleAt) {
  Road r;
  Block b;
  Candidate c{};
  for (int tries = 0; tries < kTries;) {
    if (!DrawCandidate(mainRoad, &c)) continue;
    ++tries;
    b = startAt(c, tries, r);
    if (FreeFor(b.bx, b.by, kind)) break;
  }
  MarkEnd(b.bx, b.by, kind);

  Candidate e{0, 0, 10};
  for (int tries = 0; tries < kTries;) {
    if (!DrawEndCandidate(r.sx, r.sy, &e)) continue;
    ++tries;
    b = endAt(e, tries, r);
    if (FreeFor(b.bx, b.by, kind)) break;
  }
  MarkEnd(b.bx, b.by, kind);

  for (int t = 0; t < kTries; ++t) {
    const Point m = middleAt(t, r);
    b = {m.x / 10, m.y / 10};
    if (FreeFor(b.bx, b.by, kind) && (t >= 9 || UseAt(b.bx, b.by) == 0)) break;
  }
  MarkMiddle(b.bx, b.by, kind);
  return r;
}

}  // namespace

void LayMainRoads(int16_t a) {
  const int W = gMaxX, H = gMaxY;
  int n = a - 2;
  if (n < 1) return;
  if (n > 2) n = (H > 80 && n > 3) ? 3 : 2;
  const int ox = ObjectiveX(), oy = ObjectiveY();
  for (int i = 0; i < n; ++i) {
    const int kind = i % 2 == 0 ? kWestEast : kNorthSouth;
    auto startAt = [&](const Candidate& c, int, Road& r) -> Block {
      if (kind == kWestEast) {
        r.sx = 0;
        if (i == 0)
          r.sy = oy < H / 2 ? RandomBelow(static_cast<int16_t>(H / 4)) + 10
                            : RandomBelow(static_cast<int16_t>(H / 3)) + H / 2 + 10;
        else
          r.sy = c.y;
        return {0, c.y / c.divisor};
      }
      r.sx = c.x, r.sy = 0;
      return {c.x / c.divisor, 0};
    };
    auto endAt = [&](const Candidate& e, int, Road& r) -> Block {
      if (r.sx == 0) {
        r.ex = W - 1;
        if (i == 0)
          r.ey = oy < H / 2 ? RandomBelow(static_cast<int16_t>(H / 4)) + H / 8
                            : Trunc(RandomBelow(static_cast<int16_t>(H / 4)) + 0.6 * H);
        else
          r.ey = e.y;
        return {(W - 1) / 10, r.ey / e.divisor};
      }
      r.ex = e.x, r.ey = H - 1;
      return {e.x / e.divisor, (H - 1) / 10};
    };
    auto middleAt = [&](int t, const Road& r) -> Point {
      const int rx = RandomBelow(static_cast<int16_t>(W / 3));
      int mx = (r.sx + r.ex) / 2 + W / 6 - rx;
      const int ry = RandomBelow(static_cast<int16_t>(H / 3));
      int my = (r.sy + r.ey) / 2 + H / 6 - ry;
      mx = KeepInside(mx, 3, W - 4);
      my = KeepInside(my, 3, H - 4);
      if (a > 3 && t < 9) {
        if (kind == kWestEast) my = my / 6 * 6;
        else mx = mx / 6 * 6 + 3;
      }
      if (i == 0) mx = ox, my = oy;
      return {mx, my};
    };
    const Road r = PlaceRoad(true, kind, startAt, endAt, middleAt);
    LayPavedRoad(static_cast<int16_t>(r.sx), static_cast<int16_t>(r.sy), static_cast<int16_t>(r.ex),
                 static_cast<int16_t>(r.ey), -1);
  }
}

void LaySecondaryRoads(int16_t a) {
  const int W = gMaxX, H = gMaxY;
  if (a == 0) return;
  int n = a + 1;
  if (n > 3) n = 3;
  if (H > 80) ++n;
  if (H > 50 && n > 2) n = 2;
  const int ox = ObjectiveX(), oy = ObjectiveY();
  const bool riverOrBeach = gWideRiver || gBeach;
  // Road 0 runs near the top or the bottom of the map by where the
  // objective lies and how built-up the map is.
  auto firstRow = [&]() {
    return ((oy < 40 && a < 3) || (oy >= 40 && a >= 3)) ? RandomBelow(20) + 10 : RandomBelow(20) + 50;
  };
  auto nearObjective = [&]() { return ox + RandomBelow(10) - 5; };
  for (int i = 0; i < n; ++i) {
    const int kind = i % 2 == 0 ? kWestEast : kNorthSouth;
    auto startAt = [&](const Candidate& c, int tries, Road& r) -> Block {
      if (kind == kWestEast) {
        r.sx = 0;
        r.sy = i == 0 ? firstRow() : c.y;
        if (H > 80) r.sy = PushRowDown(r.sy, tries);
        return {0, c.y / c.divisor};
      }
      r.sx = riverOrBeach ? nearObjective() : c.x;
      r.sy = 0;
      return {c.x / c.divisor, 0};
    };
    auto endAt = [&](const Candidate& e, int tries, Road& r) -> Block {
      if (r.sx == 0 || r.sx == 1) {
        r.ex = W - 1;
        r.ey = i == 0 ? firstRow() : e.y;
        if (H > 80) {
          if (RollDie(2) == 1) {
            const int up = RollDie(24);
            const int down = RollDie(24);
            r.ey = r.sy + up - down;
            if (r.ey < 1) r.ey += RollDie(4);
            else if (r.ey > H - 2) r.ey -= RollDie(4);
          } else {
            r.ey = PushRowDown(r.ey, tries);
          }
        }
        return {(W - 1) / 10, r.ey / e.divisor};
      }
      r.ex = riverOrBeach ? nearObjective() : e.x;
      r.ey = H - 1;
      return {e.x / e.divisor, (H - 1) / 10};
    };
    auto middleAt = [&](int t, const Road& r) -> Point {
      const int rx = RandomBelow(40);
      int mx = (r.sx + r.ex) / 2 + 20 - rx;
      const int ry = RandomBelow(30);
      int my = (r.sy + r.ey) / 2 + 15 - ry;
      if (riverOrBeach) mx = ox + RandomBelow(16) - 8;
      mx = KeepInside(mx, 1, W - 2);
      my = KeepInside(my, 1, H - 2);
      if (a > 3 && t < 9 && kind == kWestEast) {
        my = my / 6 * 6;
        mx = mx / 6 * 6;
      }
      if (i == 0 && a < 3) mx = ox, my = oy;
      return {mx, my};
    };
    const Road r = PlaceRoad(false, kind, startAt, endAt, middleAt);
    LaySecondaryRoad(static_cast<int16_t>(r.sx), static_cast<int16_t>(r.sy), static_cast<int16_t>(r.ex),
                     static_cast<int16_t>(r.ey), -1);
  }
}

void LayRailwayLine(int16_t a) {
  const int W = gMaxX, H = gMaxY;
  if (gRailwayChance <= 0 || gBeach == 1) return;
  if (a + gRailwayChance < RandomBelow(99)) return;
  int c = RollDie(3);
  const int d = RandomBelow(static_cast<int16_t>(W / 3));
  const int f = RandomBelow(static_cast<int16_t>(H / 3));
  int g;
  if (RandomBelow(99) <= 50) {
    g = W / 2 + RandomBelow(static_cast<int16_t>(H / 3)) + 3;
  } else {
    g = W / 2 - RandomBelow(static_cast<int16_t>(H / 3)) - 3;
  }
  if (gWideRiver && c == 1) c = 2;
  // A column a quarter of the way across, or three quarters, each with a
  // little drift.
  auto quarter = [&]() {
    const int a1 = RandomBelow(static_cast<int16_t>(W / 8));
    const int a2 = RandomBelow(static_cast<int16_t>(H / 8));
    return a1 + W / 4 - a2;
  };
  auto threeQuarters = [&]() {
    const int a1 = RandomBelow(static_cast<int16_t>(W / 8));
    const int a2 = RandomBelow(static_cast<int16_t>(H / 8));
    return Trunc(a1 + 0.75 * W - a2);
  };
  int sx, ex;
  if (c == 1) {
    sx = W / 2 + d - f;
    ex = g;
  } else if (c == 2) {
    sx = quarter();
    ex = threeQuarters();
  } else {
    sx = threeQuarters();
    ex = quarter();
  }
  RandomBelow(10);
  RandomBelow(20);
  LayRailway(static_cast<int16_t>(sx), 0, static_cast<int16_t>(ex), static_cast<int16_t>(H - 1), -1);
}
