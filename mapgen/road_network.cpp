#include "mapgen/road_network.h"

#include "core/random.h"
#include "core/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "mapgen/map_data.h"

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

}  // namespace

void LayMainRoads(int16_t a) {
  const int W = gMaxX, H = gMaxY;
  int n = a - 2;
  if (n < 1) return;
  if (n > 2) n = (H > 80 && n > 3) ? 3 : 2;
  const int ox = ObjectiveX(), oy = ObjectiveY();
  for (int i = 0; i < n; ++i) {
    const int kind = i % 2 == 0 ? kWestEast : kNorthSouth;
    Road r;
    int bx = 0, by = 0;
    Candidate c{};
    for (int tries = 0; tries < kTries;) {
      if (!DrawCandidate(true, &c)) continue;
      ++tries;
      if (kind == kWestEast) {
        r.sx = 0;
        if (i == 0)
          r.sy = oy < H / 2 ? RandomBelow(static_cast<int16_t>(H / 4)) + 10
                            : RandomBelow(static_cast<int16_t>(H / 3)) + H / 2 + 10;
        else
          r.sy = c.y;
        bx = 0, by = c.y / c.divisor;
      } else {
        r.sx = c.x, r.sy = 0;
        bx = c.x / c.divisor, by = 0;
      }
      if (FreeFor(bx, by, kind)) break;
    }
    MarkEnd(bx, by, kind);

    Candidate e{0, 0, 10};
    for (int tries = 0; tries < kTries;) {
      if (!DrawEndCandidate(r.sx, r.sy, &e)) continue;
      ++tries;
      if (r.sx == 0) {
        r.ex = W - 1;
        if (i == 0)
          r.ey = oy < H / 2 ? RandomBelow(static_cast<int16_t>(H / 4)) + H / 8
                            : Trunc(RandomBelow(static_cast<int16_t>(H / 4)) + 0.6 * H);
        else
          r.ey = e.y;
        bx = (W - 1) / 10, by = r.ey / e.divisor;
      } else {
        r.ex = e.x, r.ey = H - 1;
        bx = e.x / e.divisor, by = (H - 1) / 10;
      }
      if (FreeFor(bx, by, kind)) break;
    }
    MarkEnd(bx, by, kind);

    for (int t = 0; t < kTries; ++t) {
      const int rx = RandomBelow(static_cast<int16_t>(W / 3));
      int mx = (r.sx + r.ex) / 2 + W / 6 - rx;
      const int ry = RandomBelow(static_cast<int16_t>(H / 3));
      int my = (r.sy + r.ey) / 2 + H / 6 - ry;
      if (mx > W - 4) mx -= 2;
      else if (mx < 3) mx += 2;
      if (my > H - 4) my -= 2;
      else if (my < 3) my += 2;
      if (a > 3 && t < 9) {
        if (kind == kWestEast) my = my / 6 * 6;
        else mx = mx / 6 * 6 + 3;
      }
      if (i == 0) mx = ox, my = oy;
      bx = mx / 10, by = my / 10;
      if (FreeFor(bx, by, kind) && (t >= 9 || UseAt(bx, by) == 0)) break;
    }
    MarkMiddle(bx, by, kind);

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
    Road r;
    int bx = 0, by = 0;
    Candidate c{};
    for (int tries = 0; tries < kTries;) {
      if (!DrawCandidate(false, &c)) continue;
      ++tries;
      if (kind == kWestEast) {
        r.sx = 0;
        r.sy = i == 0 ? firstRow() : c.y;
        if (H > 80) r.sy = PushRowDown(r.sy, tries);
        bx = 0, by = c.y / c.divisor;
      } else {
        r.sx = riverOrBeach ? nearObjective() : c.x;
        r.sy = 0;
        bx = c.x / c.divisor, by = 0;
      }
      if (FreeFor(bx, by, kind)) break;
    }
    MarkEnd(bx, by, kind);

    Candidate e{0, 0, 10};
    for (int tries = 0; tries < kTries;) {
      if (!DrawEndCandidate(r.sx, r.sy, &e)) continue;
      ++tries;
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
        bx = (W - 1) / 10, by = r.ey / e.divisor;
      } else {
        r.ex = riverOrBeach ? nearObjective() : e.x;
        r.ey = H - 1;
        bx = e.x / e.divisor, by = (H - 1) / 10;
      }
      if (FreeFor(bx, by, kind)) break;
    }
    MarkEnd(bx, by, kind);

    for (int t = 0; t < kTries; ++t) {
      const int rx = RandomBelow(40);
      int mx = (r.sx + r.ex) / 2 + 20 - rx;
      const int ry = RandomBelow(30);
      int my = (r.sy + r.ey) / 2 + 15 - ry;
      if (riverOrBeach) mx = ox + RandomBelow(16) - 8;
      if (mx > W - 2) mx -= 2;
      else if (mx < 1) mx += 2;
      if (my > H - 2) my -= 2;
      else if (my < 1) my += 2;
      if (a > 3 && t < 9 && kind == kWestEast) {
        my = my / 6 * 6;
        mx = mx / 6 * 6;
      }
      if (i == 0 && a < 3) mx = ox, my = oy;
      bx = mx / 10, by = my / 10;
      if (FreeFor(bx, by, kind) && (t >= 9 || UseAt(bx, by) == 0)) break;
    }
    MarkMiddle(bx, by, kind);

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
