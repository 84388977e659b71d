#include "world/hexgeom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "world/map_data.h"

int16_t gLinePoints[kLinePointCount][2];

namespace {

// A line walker of three channels: 0 x, 1 y, 2 height. Each trace walks
// with one of its own, which the compiler keeps in registers: a shared one
// would be stored and read again around every hex record read.
struct Channel {
  int16_t sign;
  int16_t delta;
  int16_t accumulator;
  int16_t position;
};

struct LineWalker {
  Channel ch[3];
  uint16_t steps;

  void Start(int c, int16_t from, int16_t to) {
    Channel& k = ch[c];
    k.accumulator = 0;
    k.position = from;
    if (from == to) {
      k.sign = 1;
      k.delta = 0;
    } else if (to < from) {
      k.sign = -1;
      k.delta = static_cast<int16_t>(from - to);
    } else {
      k.sign = 1;
      k.delta = static_cast<int16_t>(to - from);
    }
  }
  // Call after the three channels are started.
  void Prime() {
    steps = static_cast<uint16_t>(ch[0].delta > ch[1].delta ? ch[0].delta : ch[1].delta);
    ch[0].accumulator = 0;
    ch[1].accumulator = 0;
    ch[2].accumulator = static_cast<int16_t>(steps / 2);
  }
  void StepChannel(Channel& k) {
    k.accumulator = static_cast<int16_t>(k.accumulator + k.delta);
    while (static_cast<uint16_t>(k.accumulator) >= steps) {
      k.position = static_cast<int16_t>(k.position + k.sign);
      k.accumulator = static_cast<int16_t>(k.accumulator - steps);
    }
  }
  void Step() {
    StepChannel(ch[0]);
    StepChannel(ch[1]);
    StepChannel(ch[2]);
  }
  // The same step where the walk is that of a line's two ends (channels 0
  // and 1, primed at 0): neither moves more than the steps, so each moves
  // at most one place a step.
  void StepAcross() {
    StepOnce(ch[0]);
    StepOnce(ch[1]);
    StepChannel(ch[2]);
  }
  void StepOnce(Channel& k) {
    k.accumulator = static_cast<int16_t>(k.accumulator + k.delta);
    if (static_cast<uint16_t>(k.accumulator) >= steps) {
      k.position = static_cast<int16_t>(k.position + k.sign);
      k.accumulator = static_cast<int16_t>(k.accumulator - steps);
    }
  }
};

constexpr int16_t kDirectionBearings[6] = {0, 63, 117, 180, 243, 297};

// End nudges of the sight trace by first direction: start X, start Y, end X,
// end Y. They keep the doubled line off hex corners so that the hexes it
// crosses come out the same from either end.
constexpr int8_t kSightNudge[6][4] = {
    {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1},
};

}  // namespace

void FromDoubledCoords(int32_t X, int32_t Y, int32_t* outX, int32_t* outY) {
  const int32_t y = Y / 2;
  *outY = y;
  *outX = (X - (y & 1)) / 2;
}

void StepHex(int direction, int count, int16_t x, int16_t y, int16_t* outX, int16_t* outY) {
  for (int i = 0; i < count; ++i) {
    switch (direction) {
      case DIR_EAST:
        x += 1;
        break;
      case DIR_SOUTH_EAST:
        x += y & 1;
        y += 1;
        break;
      case DIR_SOUTH_WEST:
        y += 1;
        x -= y & 1;
        break;
      case DIR_WEST:
        x -= 1;
        break;
      case DIR_NORTH_WEST:
        y -= 1;
        x -= y & 1;
        break;
      case DIR_NORTH_EAST:
        x += y & 1;
        y -= 1;
        break;
      default:
        break;
    }
  }
  *outX = x;
  *outY = y;
}

namespace {

// The one or two directions in which the end lies, from the doubled
// differences: the diagonal of the quarter the end lies in where the line
// is steeper than a hex side, east or west where it is flatter, and both on
// the boundary.
struct DirectionPair {
  int straight;  // DIR_EAST or DIR_WEST, or -1
  int diagonal;  // the quarter's diagonal, or -1
};
inline DirectionPair DirectionsOfDelta(int ax, int ay, int dx, int dy) {
  static constexpr int8_t kDiagonal[4] = {DIR_SOUTH_EAST, DIR_SOUTH_WEST, DIR_NORTH_EAST,
                                          DIR_NORTH_WEST};
  const int diagonal = kDiagonal[(dx < 0 ? 1 : 0) + (dy < 0 ? 2 : 0)];
  if (2 * ax < 3 * ay) return {-1, diagonal};
  return {dx >= 0 ? DIR_EAST : DIR_WEST, 2 * ax == 3 * ay ? diagonal : -1};
}

// HexDirections' answer without the flags: the lower of the two.
inline int FirstDirection(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  int16_t ax, ay, dx, dy;
  HexDelta(x0, y0, x1, y1, &ax, &ay, &dx, &dy);
  const DirectionPair p = DirectionsOfDelta(ax, ay, dx, dy);
  if (p.straight < 0) return p.diagonal;
  return p.diagonal < 0 || p.straight < p.diagonal ? p.straight : p.diagonal;
}

}  // namespace

int16_t HexDirections(int16_t* flags, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  if (flags) {
    int16_t ax, ay, dx, dy;
    HexDelta(x0, y0, x1, y1, &ax, &ay, &dx, &dy);
    const DirectionPair p = DirectionsOfDelta(ax, ay, dx, dy);
    for (int d = 0; d < 6; ++d) flags[d] = d == p.straight || d == p.diagonal ? 1 : 0;
  }
  return static_cast<int16_t>(FirstDirection(x0, y0, x1, y1));
}

int16_t WrapDirection(int16_t direction) { return static_cast<int16_t>(WrapValue(direction, 6)); }

int WrapValue(int value, int n) {
  if (value < 0) return value + n;
  if (value >= n) return value - n;
  return value;
}

int WrapDifference(int start, int end, int n) {
  int d = end - start;
  if (d > n / 2) {
    d -= n;
  } else if (d < -n / 2) {
    d += n;
  }
  return d;
}

namespace {

int16_t BearingOfDelta(int16_t dx, int16_t dy) {
  const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  if (length == 0.0) return 0;
  double angle = std::acos(dx / length) * 180.0 / 3.14159;
  if (dy < 0) angle = 360.0 - angle;
  return static_cast<int16_t>(angle + 0.5);
}

// Bearings kept by the doubled differences they rest on, one a slot: the
// spotting rules ask the bearing of every pair in sight, and finding a kept
// one costs less than the arc cosine. A bearing depends on nothing else.
struct KeptBearing {
  uint32_t delta = 0;
  int16_t bearing = 0;
  bool kept = false;
};
constexpr int kKeptBearingBits = 12;
KeptBearing gKeptBearings[1 << kKeptBearingBits];

}  // namespace

int16_t HexBearing(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  int16_t ax, ay, dx, dy;
  HexDelta(x0, y0, x1, y1, &ax, &ay, &dx, &dy);
  const uint32_t delta = static_cast<uint32_t>(static_cast<uint16_t>(dx)) << 16 | static_cast<uint16_t>(dy);
  KeptBearing& slot = gKeptBearings[(delta * 0x9E3779B1u) >> (32 - kKeptBearingBits)];
  if (!slot.kept || slot.delta != delta) slot = KeptBearing{delta, BearingOfDelta(dx, dy), true};
  return slot.bearing;
}

int AngleDifference(int a, int b) {
  int d = std::abs(a - b);
  if (d > 180) d = std::abs(d - 360);
  return d;
}

int NormaliseBearing(int bearing) { return WrapValue(bearing, 360); }

int16_t DirectionBearing(int direction) {
  if (direction < 0 || direction > 5) return 0;
  return kDirectionBearings[direction];
}

uint16_t TraceHexLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t skip) {
  if (x0 == x1 && y0 == y1) return 0;
  LineWalker walker;
  walker.Start(0, x0, x1);
  walker.Start(1, y0, y1);
  walker.Start(2, 0, 0);
  walker.Prime();
  const uint16_t n = walker.steps;
  for (int i = 0; i < n && i < skip + kLinePointCount; ++i) {
    walker.Step();
    if (i >= skip) {
      gLinePoints[i - skip][0] = walker.ch[0].position;
      gLinePoints[i - skip][1] = walker.ch[1].position;
    }
  }
  return n;
}

namespace {

// A hex record's bytes by its place, which counts records from the first
// column's first row in the order gBlock lays them out; its fields are read
// by value, and only those the line needs.
inline const unsigned char* RecordAtPlace(int place) {
  return reinterpret_cast<const unsigned char*>(gBlock) + static_cast<size_t>(place) * sizeof(HexRecord);
}
inline int16_t Int16At(const unsigned char* r, size_t offset) {
  int16_t v;
  std::memcpy(&v, r + offset, sizeof v);
  return v;
}

// Charges the line passing over the hex at its height: its smoke, and its
// sight cost where the line passes below the obstacle's top. False where
// the ground stands above the line.
__attribute__((always_inline)) inline bool ChargeHex(const unsigned char* hex, int lineHeight, bool thermal,
                                                     int& budget) {
  const int height = Int16At(hex, offsetof(HexRecord, height));
  if (lineHeight < height) return false;
  const int smoke = hex[offsetof(HexRecord, smoke)];
  if (!thermal) {
    budget -= smoke;
  } else if (smoke == 101) {
    budget -= 15;
  } else {
    budget -= smoke / 15;
  }
  if (height + Int16At(hex, offsetof(HexRecord, obstacle)) > lineHeight)
    budget -= Int16At(hex, offsetof(HexRecord, sightCost));
  return true;
}

// The sight trace's walk from the primed walker, inlined into the trace so
// that the walker stays in registers. kPositive: the ends' doubled
// coordinates are not negative (a map of up to 16383 columns and rows), so
// the walk between them is not either and FromDoubledCoords' halving is a
// shift.
template <bool kPositive>
__attribute__((always_inline)) inline int WalkSightLine(LineWalker& walker, int16_t x0, int16_t y0, int16_t x1,
                                                        int16_t y1, int budget, bool thermal) {
  int32_t lastX = x0, lastY = y0;
  const uint16_t n = walker.steps;
  for (int i = 0; i < n; ++i) {
    walker.StepAcross();
    int32_t hx, hy;
    if (kPositive) {
      hy = walker.ch[1].position >> 1;
      hx = (walker.ch[0].position - (hy & 1)) >> 1;
    } else {
      FromDoubledCoords(walker.ch[0].position, walker.ch[1].position, &hx, &hy);
    }
    if (hx == lastX && hy == lastY) continue;
    if (hx == x1 && hy == y1) break;
    lastX = hx;
    lastY = hy;
    // The nudges can carry the walk one step outside the ends' rows or
    // columns only at the map's far edges; such a hex has no record.
    if (hx < 0 || hy < 0 || hx >= kMapColumns || hy >= kMapRows) return -1;
    if (!ChargeHex(RecordAtPlace(hx * kMapRows + hy), walker.ch[2].position, thermal, budget)) return -1;
    if (budget < 0) break;
  }
  return budget;
}

// A sight line whose walk reads only hexes that have records (X from 1 and
// Y from 0 up to the tables' ends) and whose eyes differ by no more than a
// 16-bit difference holds: the same walk as WalkSightLine's, with no hex
// tested against the map and the channels in plain ints. No channel's sum
// then reaches 16 bits (each stays below the steps plus a difference of at
// most 32767), so the height moves from the one eye towards the other and
// never past it. The channel whose difference is the steps (kXMajor: x)
// moves every step, and the hex's row and its half-hex shift are worked out
// again only when y moves.
struct InsideWalk {
  int sx, sy, ex, ey;
  int h0, h1;
  int x0, y0, x1, y1;  // the ends' hexes
};

template <bool kThermal, bool kXMajor>
__attribute__((always_inline)) inline int WalkInside(const InsideWalk& w, int budget) {
  const int dX = std::abs(w.ex - w.sx), dY = std::abs(w.ey - w.sy);
  const int steps = dX > dY ? dX : dY;
  const int dMinor = kXMajor ? dY : dX;
  const int signX = w.ex < w.sx ? -1 : 1, signY = w.ey < w.sy ? -1 : 1;
  const int dH = std::abs(w.h1 - w.h0);
  const int signH = w.h1 < w.h0 ? -1 : 1;
  int X = w.sx, Y = w.sy, row = Y >> 1, shift = row & 1;
  int accMinor = 0, accH = steps / 2, lineHeight = w.h0;
  int lastColumn = w.x0, lastRow = w.y0;
  for (int i = steps; i > 0; --i) {
    if (kXMajor) {
      X += signX;
      accMinor += dMinor;
      if (accMinor >= steps) {
        Y += signY;
        accMinor -= steps;
        row = Y >> 1;
        shift = row & 1;
      }
    } else {
      Y += signY;
      row = Y >> 1;
      shift = row & 1;
      accMinor += dMinor;
      if (accMinor >= steps) {
        X += signX;
        accMinor -= steps;
      }
    }
    accH += dH;
    while (accH >= steps) {
      lineHeight += signH;
      accH -= steps;
    }
    const int column = (X - shift) >> 1;
    if (column == lastColumn && row == lastRow) continue;
    if (column == w.x1 && row == w.y1) break;
    lastColumn = column;
    lastRow = row;
    if (!ChargeHex(RecordAtPlace(column * kMapRows + row), lineHeight, kThermal, budget)) return -1;
    if (budget < 0) break;
  }
  return budget;
}

}  // namespace

int TraceLineOfSight(int16_t x0, int16_t y0, int16_t h0, int16_t x1, int16_t y1, int16_t h1,
                     int budget, bool thermal) {
  if (x0 < 1 || y0 < 1 || x1 < 1 || y1 < 1) return -1;
  if (x0 > gMaxX - 1 || x1 > gMaxX - 1 || y0 > gMaxY - 1 || y1 > gMaxY - 1) return -1;
  int16_t sx, sy, ex, ey;
  ToDoubledCoords(x0, y0, &sx, &sy);
  ToDoubledCoords(x1, y1, &ex, &ey);
  const int d = FirstDirection(x0, y0, x1, y1);
  sx = static_cast<int16_t>(sx + kSightNudge[d][0]);
  sy = static_cast<int16_t>(sy + kSightNudge[d][1]);
  ex = static_cast<int16_t>(ex + kSightNudge[d][2]);
  ey = static_cast<int16_t>(ey + kSightNudge[d][3]);

  // The walk stays within its ends' doubled rows and columns; where every
  // hex they hold has a record, no hex needs testing.
  if (std::min(sx, ex) >= 1 && std::min(sy, ey) >= 0 && (std::max(sx, ex) >> 1) < kMapColumns &&
      (std::max(sy, ey) >> 1) < kMapRows && std::abs(h1 - h0) <= 32767) {
    const InsideWalk w{sx, sy, ex, ey, h0, h1, x0, y0, x1, y1};
    if (std::abs(ex - sx) >= std::abs(ey - sy))
      return thermal ? WalkInside<true, true>(w, budget) : WalkInside<false, true>(w, budget);
    return thermal ? WalkInside<true, false>(w, budget) : WalkInside<false, false>(w, budget);
  }
  LineWalker walker;
  walker.Start(0, sx, ex);
  walker.Start(1, sy, ey);
  walker.Start(2, h0, h1);
  walker.Prime();
  if (sx >= 0 && sy >= 0 && ex >= 0 && ey >= 0)
    return WalkSightLine<true>(walker, x0, y0, x1, y1, budget, thermal);
  return WalkSightLine<false>(walker, x0, y0, x1, y1, budget, thermal);
}

bool gCheckKeptSightLines = false;
uint64_t gKeptSightLinesChecked = 0, gKeptSightLinesWrong = 0;

namespace {

int TraceBothWays(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t h0, int16_t h1, int budget,
                  bool thermal) {
  const int there = TraceLineOfSight(x0, y0, h0, x1, y1, h1, budget, thermal);
  if (there < 0) return there;
  return TraceLineOfSight(x1, y1, h1, x0, y0, h0, budget, thermal);
}

// Everything a line's answer depends on besides the hex records.
struct SightLine {
  int16_t x0, y0, x1, y1, h0, h1;
  int32_t budget;
  bool thermal;
  bool operator==(const SightLine&) const = default;
};
struct KeptSightLine {
  SightLine line{};
  int32_t answer = 0;
  uint32_t age = 0;    // 0: nothing kept
  uint32_t smoke = 0;  // the smoke changes around the line when traced
};

// One answer a slot, the slot chosen by the line: a line whose slot another
// took is traced again.
constexpr int kKeptSightSlotBits = 16;
struct KeptSightLines {
  bool keep = false;
  // The age of the answers that hold: a new one whenever keeping starts or
  // the layers the lines were traced over changed.
  uint32_t age = 0;
  uint32_t layers = 0;
  int32_t maxX = 0, maxY = 0;
  std::vector<KeptSightLine> slots;
};
KeptSightLines gKeptSights;

size_t SlotOf(const SightLine& l) {
  uint64_t k = static_cast<uint64_t>(static_cast<uint16_t>(l.x0)) |
               static_cast<uint64_t>(static_cast<uint16_t>(l.y0)) << 16 |
               static_cast<uint64_t>(static_cast<uint16_t>(l.x1)) << 32 |
               static_cast<uint64_t>(static_cast<uint16_t>(l.y1)) << 48;
  k ^= (static_cast<uint64_t>(static_cast<uint16_t>(l.h0)) | static_cast<uint64_t>(static_cast<uint16_t>(l.h1)) << 16 |
        static_cast<uint64_t>(static_cast<uint32_t>(l.budget)) << 32) *
       0x9E3779B97F4A7C15ull;
  k += l.thermal;
  k *= 0xBF58476D1CE4E5B9ull;
  return static_cast<size_t>(k >> (64 - kKeptSightSlotBits));
}

// The smoke changes noted in the blocks around the line: the trace reads
// hexes between its ends' rows and columns, or one step past them, and
// the counts only grow, so an equal sum means no smoke it read changed.
uint32_t SmokeChangesAround(const SightLine& l) {
  const auto block = [](int v, int last) { return std::clamp(v, 0, last) / kSmokeBlock; };
  const int x0 = block(std::min(l.x0, l.x1) - 2, kMapColumns - 1), x1 = block(std::max(l.x0, l.x1) + 2, kMapColumns - 1);
  const int y0 = block(std::min(l.y0, l.y1) - 2, kMapRows - 1), y1 = block(std::max(l.y0, l.y1) + 2, kMapRows - 1);
  uint32_t sum = 0;
  for (int bx = x0; bx <= x1; ++bx)
    for (int by = y0; by <= y1; ++by) sum += gSmokeChanges[bx][by];
  return sum;
}

}  // namespace

void KeepSightLines(bool keep) {
  KeptSightLines& k = gKeptSights;
  k.keep = keep;
  if (!keep) {
    // Nothing outlives the keeping: a map edited or loaded between two
    // turns notes no change.
    k.slots = std::vector<KeptSightLine>();
    return;
  }
  k.slots.assign(size_t{1} << kKeptSightSlotBits, KeptSightLine{});
  k.age = 1;
  k.layers = gMapLayerChanges;
  k.maxX = gMaxX;
  k.maxY = gMaxY;
}

namespace {

// The answers kept before the layers or the map's size last changed are
// given no more.
void AgeKeptSightLines() {
  KeptSightLines& k = gKeptSights;
  if (k.layers != gMapLayerChanges || k.maxX != gMaxX || k.maxY != gMaxY) {
    ++k.age;
    k.layers = gMapLayerChanges;
    k.maxX = gMaxX;
    k.maxY = gMaxY;
  }
}

// The slot that holds the line's answer as the battle stands, or null.
const KeptSightLine* HeldAnswer(const SightLine& line, uint32_t smoke) {
  const KeptSightLines& k = gKeptSights;
  const KeptSightLine& slot = k.slots[SlotOf(line)];
  return slot.age == k.age && slot.line == line && slot.smoke == smoke ? &slot : nullptr;
}

int Traced(const SightLine& l) {
  return TraceBothWays(l.x0, l.y0, l.x1, l.y1, l.h0, l.h1, l.budget, l.thermal);
}

// The line's answer, kept or traced and kept while kept. Where only whether
// the line is clear is asked (clearOnly), the answer kept for the line
// asked the other way serves too: both directions are traced either way,
// so it is clear exactly when the line is, though what it leaves of the
// budget may differ. The blocks around a line are those around it traced
// the other way.
int LineAnswer(const SightLine& line, bool clearOnly) {
  if (!gKeptSights.keep) return Traced(line);
  AgeKeptSightLines();
  const uint32_t smoke = SmokeChangesAround(line);
  const KeptSightLine* held = HeldAnswer(line, smoke);
  bool heldBack = false;
  if (!held && clearOnly) {
    const SightLine back{line.x1, line.y1, line.x0, line.y0,
                         line.h1, line.h0, line.budget, line.thermal};
    held = HeldAnswer(back, smoke);
    heldBack = held != nullptr;
  }
  if (held) {
    if (gCheckKeptSightLines) {
      ++gKeptSightLinesChecked;
      const int traced = Traced(line);
      if (heldBack ? (traced >= 0) != (held->answer >= 0) : traced != held->answer)
        ++gKeptSightLinesWrong;
    }
    return held->answer;
  }
  const int answer = Traced(line);
  gKeptSights.slots[SlotOf(line)] = KeptSightLine{line, answer, gKeptSights.age, smoke};
  return answer;
}

}  // namespace

int HexLineOfSight(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t h0, int16_t h1,
                   int budget, bool thermal) {
  return LineAnswer(SightLine{x0, y0, x1, y1, h0, h1, budget, thermal}, false);
}

bool HexLineClear(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t h0, int16_t h1, int budget,
                  bool thermal) {
  return LineAnswer(SightLine{x0, y0, x1, y1, h0, h1, budget, thermal}, true) >= 0;
}

int HexDirection(int x0, int y0, int x1, int y1) {
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x0), static_cast<int16_t>(y0), &nx, &ny);
    if (nx == x1 && ny == y1) return d;
  }
  const int dx = std::abs(x0 - x1);
  const int dy = std::abs(y0 - y1);
  const bool east = x0 < x1;
  if (dx * 0.67 >= dy) return east ? DIR_EAST : DIR_WEST;
  if (y1 < y0) return east ? DIR_NORTH_EAST : DIR_NORTH_WEST;
  return east ? DIR_SOUTH_EAST : DIR_SOUTH_WEST;
}
