/*
 * Shapes the relief and water of the generator's hex grid. Hills are discs of falling height
 * painted along short ridge lines, low ridges and rough patches are random walks, and terraces add
 * stepped rings around hexes at height 20. StreamLayer walks streams from a map edge or an open
 * hex, picking each piece by entry direction and pending turn; it forks at most once per call and
 * ends a stream at the map edge or in a pool where it meets a line piece. The passes write the
 * shared hex records, class ids and line layers, and some random draws have unused results that
 * only advance the shared generator. LayWideRiverCourse lays stream legs from row 0 to the last
 * row, and WidenRiver then turns every stream hex into open water ringed by marsh or grass.
 */
#include "mapgen/hills_rivers.h"

#include <algorithm>

#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/brushes.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "world/map_data.h"
#include "mapgen/shore_heights.h"
#include "mapgen/stream_banks.h"

namespace {

// Class given to pool and river-water hexes; WidenRiver also writes it into gTerId for each hex of
// its inner disc.
constexpr int kWaterClass = 40;
// WidenRiver's bank pass leaves hexes of this class untouched.
constexpr int kIceClass = 431;

int W() { return MapColumnsInUse(); }
int H() { return MapRowsInUse(); }
bool OnRockDesert() { return IsRedDesertLocation(gScenario.locationId); }

// Blocks of 10 x 10 hexes; one outside the 10 x 8 grid is never planned
// and never marked.
int SectorIndex(int x, int y) {
  if (x < 0 || y < 0) return -1;
  const int bx = x / 10, by = y / 10;
  if (bx >= kSectorColumns || by >= kSectorRows) return -1;
  // Blocks are stored column by column: x 25, y 37 gives block (2, 3) and index 2 * kSectorRows +
  // 3.
  return bx * kSectorRows + by;
}
bool SectorPlanned(int x, int y) {
  const int i = SectorIndex(x, y);
  return i >= 0 && gSectorPlan[i] != 0;
}
void MarkSectorUse(int x, int y, uint8_t use) {
  const int i = SectorIndex(x, y);
  // The stream walk marks each block it passes through with 3.
  if (i >= 0) gSectorUse[i] = use;
}

// Rough classes of the rough walks and the terraces: the desert draw is
// made only away from the rock-desert locations.
int RoughClassOfWalks(int desertThreshold, bool strictlyAbove) {
  // With strictlyAbove the draw must exceed the threshold, otherwise reach it; in summer, 49
  // strict and 50 non-strict both mean r >= 50.
  auto pick = [&](int threshold) {
    const int r = RandomBelow(99);
    return strictlyAbove ? r > threshold : r >= threshold;
  };
  if (SummerBattle()) return pick(strictlyAbove ? 49 : 50) ? 366 : 5;
  // Winter and rock-desert locations return without a draw, so how many draws this takes depends
  // on season and location.
  if (WinterBattle()) return 22;
  if (OnRockDesert()) return 434;
  // ScatterRough passes 85 non-strict: a draw of 85 or more gives class 366, a lower draw gives
  // 32.
  return pick(desertThreshold) ? 366 : 32;
}

}  // namespace

StreamClasses SeasonStreamClasses() {
  // Winter months below 3 and above 10 have their own classes; every other case, other winter
  // months included, gets the default set.
  if (WinterBattle() && gScenario.month < 3) return {30, 153, 22};
  if (WinterBattle() && gScenario.month > 10) return {10, 383, 22};
  return {333, 399, 5};
}

// Each try picks a radius, a length and a direction, searches for a low start hex, then steps
// along the ridge painting a disc whose level falls with distance divided by base.
void RaiseHills(int16_t hills, int16_t maxLevel, int16_t baseArg) {
  const int w = W(), h = H();
  if (w < 3 || h < 3) return;
  // A base below 1 would divide by zero; the generator screen can set it.
  const int base = baseArg < 1 ? 1 : baseArg;
  const int ox = gScenario.objectiveX[0], oy = gScenario.objectiveY[0];
  int o = 0;
  // The result is unused; in summer and on non-rock desert the draw only advances the generator.
  if (SummerBattle() || (DesertBattle() && !OnRockDesert())) RandomBelow(99);
  const int a = RollDie(3);
  const int b = RollDie(3);
  // Dice of 2 and 3 with hills 4 give (2 + 3) * 4 * 3 = 60 tries; j counts tries and also grows
  // during the start search below.
  const int tries = (a + b) * hills * 3;
  for (int j = 0; j < tries;) {
    // The disc radius is kept between base and 30, and at most 12 after the sixth try.
    int r = RollDie(static_cast<int16_t>(maxLevel * base - 1)) + 1;
    if (r < base) r = base;
    if (r > 30) r = 30;
    if (j > 5 && r > 12) r = 12;
    int length = RollDie(3) * (hills / 2 + 1);
    int dir = RandomBelow(6);
    // The peak level is the radius over base: r 14 with base 3 gives 4. A peak above maxLevel or
    // 15 falls back to maxLevel.
    int top = r / base;
    if (top > maxLevel || top > 15) top = maxLevel;
    // On the second try the peak is drawn near maxLevel and never below 1; the start search below
    // tests the ground against it.
    if (j == 1) {
      top = maxLevel - RandomBelow(3);
      if (top < 2) top = 1;
    }
    int x = 0, y = 0, searchTries = 0;
    // Each pick uses IsLowGround with this peak. Every eleventh failed pick uses up one try, and
    // once the tries run out the last pick is taken whatever its ground.
    for (;;) {
      x = RandomBelow(static_cast<int16_t>(w));
      // On the second try the start row is counted up from the bottom by a die roll, a draw below
      // a third of the height, and 3 more.
      if (j == 1) {
        const int die = RollDie(5);
        y = h - (die + RandomBelow(static_cast<int16_t>(h / 3)) + 3);
      } else {
        y = RandomBelow(static_cast<int16_t>(h));
      }
      const bool low = InMapStorage(x, y) && IsLowGround(x, y, top);
      if (searchTries < 10) {
        ++searchTries;
      } else {
        searchTries = 0;
        ++j;
      }
      if (low || j >= tries) break;
    }
    // The first try lays a fixed hill five rows before objective 0, at x + 3 when dir is
    // DIR_SOUTH_WEST and at x - 3 otherwise; the RollDie(3) result is unused.
    if (j == 0) {
      length = 6 + RandomBelow(4);
      dir = RollDie(2);
      r = std::min(maxLevel * base, 50);
      top = maxLevel;
      RollDie(3);
      y = oy - 5;
      x = dir == DIR_SOUTH_WEST ? ox + 3 : ox - 3;
    } else if (j == 1 || j == 2) {
      if (j == 1 && y < h / 2) RandomBelow(static_cast<int16_t>(h / 3));
      length = 5 + RandomBelow(3);
      dir = RollDie(2);
      r = std::min(maxLevel * base, 45);
      if (j == 1) {
        top = maxLevel;
        y = std::max(oy - 25 + RandomBelow(12), 12);
      } else {
        top = std::min(r / base, static_cast<int>(maxLevel));
        y = std::min(oy + 25 - RandomBelow(12), 60);
      }
      x = ox < 50 ? ox - 5 + RandomBelow(20) : ox + 5 - RandomBelow(20);
    }
    int16_t endX, endY;
    // The ridge runs from the start towards the hex length steps away in dir. That end hex is
    // never painted, and leaving the map ends the ridge early.
    StepHex(dir, length, static_cast<int16_t>(x), static_cast<int16_t>(y), &endX, &endY);
    while (!(x == endX && y == endY) && x >= 0 && x < w && y >= 0 && y < h) {
      // Only the hexes inside the border ring are drawn for, so the square
      // is clipped to them first.
      const int x0 = std::max(x - r, 1), x1 = std::min(x + r, w - 2);
      const int y0 = std::max(y - r, 1), y1 = std::min(y + r, h - 2);
      for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy) {
          const int d = MapDistance(hx, hy, x, y);
          if (d > r) continue;
          // The level falls by one per base hexes of distance, plus a random extra hex: top 5,
          // base 3, d 7 and a draw of 1 give 5 - 8 / 3 = 3, which is height 30.
          const int v = top - (d + RandomBelow(2)) / base;
          HexRecord& hex = gBlock[hx][hy];
          // Painting only raises: a hex already at or above v * 10, or carrying a stream or water,
          // keeps its height and class.
          if (v >= 1 && hex.height < v * 10 && !(hex.flags & (HEX_STREAM | HEX_WATER))) {
            PaintHillHex(v - 1, hx, hy, hills);
            hex.height = static_cast<int16_t>(v * 10);
          }
          // On the first three tries, each hex of level 2 or more becomes an objective with
          // objective 0's owner. Slots fill from 0, so objective 0's position is replaced too,
          // since ox and oy were read earlier. The cap is 7 slots by try 0, 14 by try 1 and 21 by
          // try 2, never past kObjectiveCount.
          if (j < 3 && v >= 2 && o < kObjectiveCount && o < 7 * (j + 1)) {
            gScenario.objectiveX[o] = static_cast<uint8_t>(hx);
            gScenario.objectiveY[o] = static_cast<uint8_t>(hy);
            gScenario.objectiveOwner[o] = gScenario.objectiveOwner[0];
            ++o;
          }
        }
      MapStep(dir, x, y);
    }
    // Counts the try just laid; the search above may already have moved j further.
    ++j;
  }
}

// Walks raise level-0 hexes to height 10 in the ground class one above gGroundSet, clearing their
// obstacle and sight cost. Maps 140 or more rows tall with more than two hills get one extra walk.
void RaiseLowRidges(int16_t hills) {
  const int w = W(), h = H();
  int walks = hills;
  if (h >= 140 && hills > 2) ++walks;
  if (walks <= 0 || w < 9 || h < 9) return;
  int dir = -1;  // the first walk sets out in its base direction
  for (int walk = 0; walk < walks; ++walk) {
    int x = 4 + RandomBelow(static_cast<int16_t>(w - 8));
    int y = 4 + RandomBelow(static_cast<int16_t>(h - 8));
    const int base = RandomBelow(6);
    // Later walks keep the direction the previous walk ended in until their first turn, which then
    // swings within one of their own base direction.
    if (dir < 0) dir = base;
    // Each walk stops at 5 * walks steps or when it reaches the border ring.
    for (int steps = 0; x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2 && steps < 5 * walks;
         ++steps) {
      HexRecord& hex = gBlock[x][y];
      const int c = gTerId[x][y];
      // Hexes already raised or lowered are skipped, and so are classes 10, 30 and 333.
      if (hex.height == 0 && c != 10 && c != 30 && c != 333) {
        hex.height = 10;
        hex.obstacle = 0;
        hex.sightCost = 0;
        SetHexClass(x, y, gGroundSet + 1);
      }
      // A draw of 32 or less turns the walk to base - 1, base or base + 1.
      if (RandomBelow(99) <= 32)
        dir = WrapDirection(static_cast<int16_t>(base + RandomBelow(3) - 1));
      MapStep(dir, x, y);
    }
  }
}

void ScatterRough(int16_t hills) {
  const int w = W(), h = H();
  const int rough = RoughClassOfWalks(85, false);
  // Non-urban maps get twice as many walks. Each step roughens its hex with a chance of gGenRough
  // percent, and the walk drifts within one direction of its base.
  const int walks = gGenUrban == 0 ? hills * 2 : hills;
  if (walks <= 0 || w < 9 || h < 9) return;
  for (int walk = 0; walk < walks; ++walk) {
    int x = 4 + RandomBelow(static_cast<int16_t>(w - 8));
    int y = 4 + RandomBelow(static_cast<int16_t>(h - 8));
    const int base = RandomBelow(6);
    for (int steps = 0; x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2 && steps < 4 * walks;
         ++steps) {
      if (RandomBelow(100) < gGenRough) {
        HexRecord& hex = gBlock[x][y];
        // Hexes below ground are skipped. Ground up to height 5 is levelled to 2 and reclassed;
        // higher ground keeps its height and is painted by PaintRough.
        if (hex.height >= 0) {
          if (hex.height <= 5) {
            hex.height = 2;
            SetHexClass(x, y, rough);
          } else {
            PaintRough(x, y, rough);
          }
          hex.obstacle = 2;
          hex.sightCost = 20;
          hex.flags |= HEX_ROUGH;
        }
      }
      MapStep(WrapDirection(static_cast<int16_t>(base + RandomBelow(3) - 1)), x, y);
    }
  }
}

// Around every hex at height 20, three rings step the ground up. Each ring lifts the hexes inside
// its distance limit and height band to its own height and class, with a chance out of 50 of the
// rough variant.
void TerraceHills(int16_t hills) {
  const int w = W(), h = H();
  const int rough = RoughClassOfWalks(49, true);
  const int a = hills;
  struct Ring {
    int reach, limit, low, high, height, step, chance;
  };
  // For hills 6: ring 0 lifts heights 0..9 within distance 6 to 11, ring 1 lifts 10..11 within 3
  // to 21, and ring 2 lifts the centre's 20..21 to 30. Below 4 hills ring 1, and below 6 hills
  // ring 2, has a negative reach and draws nothing.
  const Ring rings[3] = {
      {a, a + 1, 0, 9, 11, 1, gGenHills * gGenRough / 100},
      {a - 4, a - 2, 10, 11, 21, 2, (gGenHills + 2) * gGenRough / 100},
      {a - 6, a - 4, 20, 21, 30, 3, (gGenHills + 4) * gGenRough / 100},
  };
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      // Odd heights 11 and 21 mark hexes lifted in this pass. They fail the height-20 test, so
      // lifted hexes never become centres, while ring 1 can still take a hex that ring 0 has just
      // lifted.
      if (gBlock[x][y].height != 20) continue;
      for (const Ring& ring : rings) {
        // Only the hexes inside the border ring are drawn for, so the
        // square is clipped to them first.
        const int x0 = std::max(x - ring.reach, 1), x1 = std::min(x + ring.reach, w - 2);
        const int y0 = std::max(y - ring.reach, 1), y1 = std::min(y + ring.reach, h - 2);
        for (int hx = x0; hx <= x1; ++hx)
          for (int hy = y0; hy <= y1; ++hy) {
            if (MapDistance(hx, hy, x, y) + RandomBelow(2) >= ring.limit) continue;
            HexRecord& hex = gBlock[hx][hy];
            if (hex.height < ring.low || hex.height > ring.high) continue;
            // A terraced hex loses every line piece and all its flags.
            gRiver[hx][hy] = gField[hx][hy] = gPaved[hx][hy] = gRoad[hx][hy] = -1;
            hex.obstacle = 0;
            hex.flags = 0;
            hex.height = static_cast<int16_t>(ring.height);
            SetHexClass(hx, hy, gGroundSet + ring.step);
            if (RandomBelow(50) < ring.chance) {
              SetHexClass(hx, hy, rough + ring.step);
              hex.flags |= HEX_ROUGH;
            }
          }
      }
    }
  // Clears bit 0 of every positive height, so 11 and 21 become 10 and 20, and any other odd height
  // drops by one, for example 5 to 4.
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y)
      if (gBlock[x][y].height > 0)
        gBlock[x][y].height = static_cast<int16_t>(gBlock[x][y].height & ~1);
}

namespace {

// Stream pieces by the direction a hex is entered in and the pending turn,
// and the fork pieces towards the direction before and after (-1 none).
constexpr int16_t kStreamPiece[6][3] = {{133, 140, 138}, {134, 139, 136}, {160, 135, 140},
                                        {133, 137, 139}, {134, 138, 135}, {160, 136, 137}};
// -1 marks a side with no fork piece. When the draw picks the before side and it has none, the
// after side is tried; the reverse never happens.
constexpr int16_t kForkBefore[6] = {162, -1, 166, 164, -1, 167};
constexpr int16_t kForkAfter[6] = {161, 165, -1, 163, 168, -1};

// Holds the state shared by every walk of one LayStreams call: the budget, the fork waiting for
// its branch, the last pool, the bank class and the drift of turns.
class StreamLayer {
 public:
  explicit StreamLayer(int streams) : streams_(streams), classes_(SeasonStreamClasses()) {
    bank_ = classes_.marsh;
  }

  void Run();

 private:
  void MakePool(int x, int y);
  void Walk(int x, int y, int dir);
  void ChangeBankClass();

  // Besides the stream count, this sets the fork chance per hex and the sizes of pools and marsh
  // patches; Walk zeroes it at the first fork.
  int streams_;
  StreamClasses classes_;
  int bank_;
  // The number of walks still allowed; Run sets it from streams_ and usually clears it after the
  // first walk.
  int budget_ = 0;
  // The home edge of the leading side. It becomes 10 or 11 while a random-river stream from edge 0
  // or 1 is walked, then 2.
  int edge_ = 0;
  // The number of hexes since the bank class last had a chance to change.
  int bankCount_ = 0;
  bool forkPending_ = false;
  // The hex and direction where the pending branch leaves the main stream.
  int forkX_ = 0, forkY_ = 0, forkDir_ = 0;
  int poolX_ = -1, poolY_ = -1;
  // The direction the walk set out in, the turn pending for the next hex (0 straight, 1 to d - 1,
  // 2 to d + 1), and the net number of turns towards d + 1.
  int firstDir_ = 0, turn_ = 0, drift_ = 0;
};

// Lays an outer disc of the pool-and-grass class sunk to -2 with a slope flag, then an inner disc
// of water at -3 whose flags are replaced by HEX_WATER.
void StreamLayer::MakePool(int x, int y) {
  const int w = W(), h = H();
  poolX_ = x;
  poolY_ = y;
  // In planned sectors the radius is 4, which leaves both discs empty (0 + 0 > 4 - 5), so only
  // stream hexes inside the inner square turn to water.
  const int p = SectorPlanned(x, y) ? 4 : RollDie(7) + streams_ / 2 + 3;
  // The pool keeps off the border columns and the last row.
  for (int hx = std::max(x - p, 1); hx <= std::min(x + p, w - 2); ++hx)
    for (int hy = std::max(y - p, 0); hy <= std::min(y + p, h - 2); ++hy) {
      if (MapDistance(hx, hy, x, y) + RandomBelow(2) > p - 5) continue;
      SetHexClass(hx, hy, classes_.grass);
      gBlock[hx][hy].height = -2;
      gBlock[hx][hy].flags |= HEX_SLOPE;
    }
  const int q = p - 2;
  for (int hx = std::max(x - q, 1); hx <= std::min(x + q, w - 2); ++hx)
    for (int hy = std::max(y - q, 0); hy <= std::min(y + q, h - 2); ++hy) {
      HexRecord& hex = gBlock[hx][hy];
      // Stream hexes in the inner square always turn to water. Other hexes need their distance
      // plus RandomBelow(4) to stay within q - 3: p 10 gives q 8 and a reach of 5.
      if (!(hex.flags & HEX_STREAM) && MapDistance(hx, hy, x, y) + RandomBelow(4) > q - 3) continue;
      SetHexClass(hx, hy, kWaterClass);
      gRiver[hx][hy] = -1;
      hex.height = -3;
      hex.flags = HEX_WATER;
    }
}

// Each call adds one in a thousand to the chance of a change, so after 50 hexes it is 50 in 1000.
// Marsh and rough always go back to grass. Grass turns rough with chance count/20, marsh with
// count/100, or stays grass. The count restarts whenever the first draw passes.
void StreamLayer::ChangeBankClass() {
  ++bankCount_;
  if (RandomBelow(1000) >= bankCount_) return;
  if (bank_ == classes_.marsh || bank_ == classes_.rough) {
    bank_ = classes_.grass;
  } else if (RandomBelow(20) < bankCount_) {
    bank_ = classes_.rough;
  } else if (RandomBelow(100) < bankCount_) {
    bank_ = classes_.marsh;
  }
  bankCount_ = 0;
}

// Lays one stream hex by hex, using the piece for the entry direction and pending turn, banking
// each hex, and drawing the next turn. The stream ends when it leaves the map or meets an earlier
// line piece.
void StreamLayer::Walk(int x, int y, int dir) {
  const int w = W(), h = H();
  // A stream ends where it meets itself; the cap only guards against a
  // course that keeps crossing the last pool's row and column.
  for (int steps = 0; x >= 0 && x <= w - 1 && y >= 0 && y <= h - 1 && steps < 4 * w * h; ++steps) {
    MarkSectorUse(x, y, 3);
    // Any line piece counts, not only this stream's, and both coordinates must differ from the
    // last pool's.
    if (gRiver[x][y] >= 0 && x != poolX_ && y != poolY_) {
      MakePool(x, y);
      return;
    }
    int16_t piece = kStreamPiece[dir][turn_];
    const bool forkChance = RandomBelow(10) < streams_;
    // A fork needs the streams_ draw to pass, zero drift, no pending fork, and at least ten hexes
    // from each edge.
    if (forkChance && drift_ == 0 && !forkPending_ && x >= 10 && x < w - 9 && y >= 10 &&
        y < h - 9) {
      bool forked = false;
      if (RandomBelow(2) == 0 && kForkBefore[dir] >= 0) {
        piece = kForkBefore[dir];
        forkDir_ = WrapDirection(static_cast<int16_t>(dir - 1));
        drift_ -= 2;
        forked = true;
      } else if (kForkAfter[dir] >= 0) {
        piece = kForkAfter[dir];
        forkDir_ = WrapDirection(static_cast<int16_t>(dir + 1));
        drift_ += 2;
        forked = true;
      }
      // A fork spends the stream count, so this layer never forks again. It sets budget_ to 1 so
      // Run makes one more pass for the branch, and moves drift_ by 2 as if the stream had turned
      // twice towards the branch.
      if (forked) {
        turn_ = 0;
        forkPending_ = true;
        forkX_ = x;
        forkY_ = y;
        streams_ = 0;
        budget_ = 1;
      }
    }
    gRiver[x][y] = StreamPieceTile(piece);
    HexRecord& hex = gBlock[x][y];
    hex.height = -2;
    hex.flags |= HEX_STREAM;
    ChangeBankClass();
    SetHexClass(x, y, bank_);
    if (bank_ == classes_.marsh) hex.flags |= HEX_SWAMP;
    // The pending turn is applied after the hex is laid, so the piece's exit matches the direction
    // of the next step.
    if (turn_ == 1) dir = WrapDirection(static_cast<int16_t>(dir - 1));
    if (turn_ == 2) dir = WrapDirection(static_cast<int16_t>(dir + 1));
    SprayBankClass(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(bank_),
                   static_cast<int16_t>(classes_.marsh), static_cast<int16_t>(classes_.rough));
    // A draw below gGenStreams out of 250 spreads a marsh patch of radius RollDie(4) + streams_ /
    // 3, except in planned sectors.
    if (RandomBelow(250) < gGenStreams && !SectorPlanned(x, y)) {
      const int m = RollDie(4) + streams_ / 3;
      for (int hx = std::max(x - m, 0); hx <= std::min(x + m, w - 1); ++hx)
        for (int hy = std::max(y - m, 0); hy <= std::min(y + m, h - 1); ++hy) {
          if (MapDistance(hx, hy, x, y) + RandomBelow(3) > m) continue;
          SetHexClass(hx, hy, classes_.marsh);
          gBlock[hx][hy].height = -2;
          gBlock[hx][hy].flags |= HEX_SWAMP;
        }
    }
    turn_ = 0;
    int mode;
    // A turn is drawn on every step in mode 2 (cases 0 and 1) and on about half the steps in mode
    // 3 (all three cases). Mode 0 draws none and forgets the drift. Mode 2 applies to a
    // random-river stream from a side edge, and without random rivers to an east or west course in
    // a planned sector or on a row that is a multiple of 6.
    if (gRandomRiver && edge_ >= 10) {
      mode = 2;
    } else if ((dir == DIR_EAST || dir == DIR_WEST) && !gRandomRiver &&
               (SectorPlanned(x, y) || y % 6 == 0)) {
      mode = 2;
    } else if (dir == firstDir_ && RandomBelow(99) < 50) {
      drift_ = 0;
      mode = 0;
    } else {
      mode = 3;
    }
    if ((RandomBelow(2) == 0 && mode != 0) || mode == 2) {
      switch (RandomBelow(static_cast<int16_t>(mode))) {
        case 0:
          // Case 0 turns to d + 1 unless drift is already 1, case 1 to d - 1 unless drift is
          // negative, and case 2 turns back towards zero. Turns alone keep drift between -1 and 1;
          // only a fork reaches 2.
          if (drift_ < 1) {
            turn_ = 2;
            ++drift_;
          }
          break;
        case 1:
          if (drift_ >= 0) {
            turn_ = 1;
            --drift_;
          }
          break;
        case 2:
          if (drift_ > 0) {
            turn_ = 1;
            --drift_;
          } else if (drift_ < 0) {
            turn_ = 2;
            ++drift_;
          }
          break;
      }
    }
    MapStep(dir, x, y);
  }
}

// Picks a start for each stream, from a map edge or from the pending fork, and walks it; budget_
// and forkPending_ decide whether another walk follows.
void StreamLayer::Run() {
  const int w = W(), h = H();
  if (w < 11 || h < 11) return;
  budget_ = 4 * streams_;
  // Side 1 leads in missions 2 and 3, side 0 otherwise; its home edge steers random rivers.
  const int lead = (gScenario.mission[0] == 2 || gScenario.mission[0] == 3) ? 1 : 0;
  edge_ = gScenario.homeEdge[lead];
  const int ox = gScenario.objectiveX[0];
  while (budget_ > 0) {
    // A pending fork always gets its turn. Otherwise a budget of 1 ends the loop when the draw is
    // 1.
    if (RandomBelow(2) >= budget_ && !forkPending_) break;
    // Unless random rivers start from edge 0 or 1, this walk uses up the budget, and only a fork
    // can grant another.
    if (!gRandomRiver || edge_ > 1) budget_ = 0;
    int x, y;
    do {
      x = 5 + RandomBelow(static_cast<int16_t>(w - 10));
      y = 5 + RandomBelow(static_cast<int16_t>(h - 10));
      if (y % 6 == 0) ++y;
    } while (SectorPlanned(x, y));
    // k picks the start edge: 0 is column 0, 1 the last column, 2 row 0 and 3 the last row. k 0
    // becomes 2 when ox is below 50, and k 1 becomes 3 when ox is above 50.
    int k = RandomBelow(4);
    if (k == 0 && ox < 50)
      k = 2;
    else if (k == 1 && ox > 50)
      k = 3;
    // With random rivers, an edge_ of 0 or 1 picks that side column and adds 10. The next stream,
    // at 10 or 11, takes the opposite column (1 - edge_ % 10) and leaves edge_ at 2.
    if (gRandomRiver) {
      if (edge_ < 2) {
        k = edge_;
        edge_ += 10;
      } else if (edge_ > 9) {
        k = 1 - edge_ % 10;
        edge_ = 2;
      }
    }
    int dir = 0;
    // Moves x out of the objective's half: with w 60 and ox 10, x 20 becomes 40; with ox 45, x 40
    // becomes 20. A start at exactly w / 2 stays put.
    auto moveAwayFromObjective = [&] {
      if (x > w / 2 && ox > w / 2)
        x = x / 2;
      else if (x < w / 2 && ox < w / 2)
        x = 2 * x;
    };
    switch (k) {
      case 0:
        x = 0;
        dir = WrapDirection(static_cast<int16_t>(5 + RandomBelow(3)));
        if ((dir == DIR_NORTH_EAST && y < h / 2) || (dir == DIR_SOUTH_EAST && y > h / 2))
          dir = DIR_EAST;
        break;
      case 1:
        x = w - 1;
        dir = 2 + RandomBelow(3);
        if ((dir == DIR_NORTH_WEST && y < h / 2) || (dir == DIR_SOUTH_WEST && y > h / 2))
          dir = DIR_WEST;
        break;
      case 2:
        y = 0;
        dir = 1 + RandomBelow(2);
        moveAwayFromObjective();
        // A row-0 start heads south-west when x > w / 2 and south-east when x < w / 2.
        if (dir == DIR_SOUTH_EAST && x > w / 2)
          dir = DIR_SOUTH_WEST;
        else if (dir == DIR_SOUTH_WEST && x < w / 2)
          dir = DIR_SOUTH_EAST;
        break;
      default:
        y = h - 1;
        dir = 4 + RandomBelow(2);
        moveAwayFromObjective();
        if (dir == DIR_NORTH_EAST && x > w / 2)
          dir = DIR_NORTH_WEST;
        else if (dir == DIR_NORTH_WEST && x < w / 2)
          dir = DIR_NORTH_EAST;
        break;
    }
    firstDir_ = dir;
    turn_ = 0;
    drift_ = 0;
    // This draw is made on every pass. With a fork pending, a draw above 49 walks the branch, from
    // the hex next to the fork hex in forkDir_, as the final walk; otherwise the fork hex becomes
    // a pool and the edge start just drawn goes unused.
    const int branch = RandomBelow(99);
    if (forkPending_) {
      if (branch > 49) {
        x = forkX_;
        y = forkY_;
        MapStep(forkDir_, x, y);
        firstDir_ = dir = forkDir_;
        budget_ = 0;
        forkPending_ = false;
      } else {
        MakePool(forkX_, forkY_);
        // The loop head then runs with whatever budget is left.
        continue;
      }
    }
    Walk(x, y, dir);
  }
}

}  // namespace

void LayStreams(int16_t streams) {
  // The results of this draw and the next are unused; they only advance the generator for desert
  // battles and for ground type 2.
  if (DesertBattle()) RandomBelow(99);
  if (gScenario.groundType == 2) RandomBelow(99);
  if (streams < 1) return;
  // Except on ground type 3, a call may lay no streams: below 3 streams on a RollDie(3) of 1,
  // otherwise when r = RandomBelow(streams) equals 1, or in deserts is below 2.
  if (gScenario.groundType != 3) {
    if (streams < 3) {
      if (RollDie(3) == 1) return;
    } else {
      const int r = RandomBelow(streams);
      if (DesertBattle() ? r < 2 : r == 1) return;
    }
  }
  StreamLayer(streams).Run();
}

// Lays the course as two stream legs: from column top on row 0 to a bend, then on to column bottom
// on the last row. With w 60 and h 80, draws of 3, 5, 4 and 12 give top 31, bottom 30, and the
// bend at column 31, row 37.
int LayWideRiverCourse() {
  const int w = W(), h = H();
  int top = w / 2;
  if (w > 40) top = top + 4 - RandomBelow(8);
  const int bottom = w <= 40 ? top - 2 + RandomBelow(2) : top - 6 + RandomBelow(12);
  const int e = RandomBelow(10);
  const int f = RandomBelow(20);
  int row = (h - 1) / 2 - f + 10;
  int column = (top + bottom) / 2 - e + 5;
  // A bend that lands on or beyond the border column or row is moved two hexes back inside.
  if (column > w - 2)
    column -= 2;
  else if (column <= 0)
    column += 2;
  if (row > h - 2)
    row -= 2;
  else if (row <= 0)
    row += 2;
  auto i16 = [](int v) { return static_cast<int16_t>(v); };
  // Returns the second leg's result, the direction it ended in; a first leg that returns -1 stops
  // before the second is laid.
  if (LayStream(i16(top), 0, i16(column), i16(row), -1) == -1) return -1;
  return LayStream(i16(column), i16(row), i16(bottom), i16(h - 1), -1);
}

// For every stream hex, stamps a square of bank out to about r and, inside it, a disc of water out
// to about r - 2. It then strips the remaining stream markings and recomputes heights.
void WidenRiver(int16_t width) {
  const int w = W(), h = H();
  const int r = width;
  const StreamClasses classes = SeasonStreamClasses();
  int bank = classes.marsh;
  int count = 0;
  if (DesertBattle() && !OnRockDesert()) RandomBelow(99);
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      if (!(gBlock[x][y].flags & HEX_STREAM)) continue;
      for (int nx = x - r; nx <= x + r; ++nx)
        for (int ny = y - r; ny <= y + r; ++ny) {
          // Every hex of the square counts, off-map ones too, and each adds one in a thousand to
          // the chance that the bank flips between marsh and grass.
          ++count;
          if (RandomBelow(1000) < count) {
            bank = bank == classes.marsh ? classes.grass : classes.marsh;
            count = 0;
          }
          if (nx <= 0 || nx >= w - 1 || ny <= 0 || ny >= h - 1) continue;
          if (MapDistance(nx, ny, x, y) + RandomBelow(2) > r) continue;
          HexRecord& hex = gBlock[nx][ny];
          if ((hex.flags & HEX_WATER) || gTerId[nx][ny] == kIceClass) continue;
          // Stream hexes keep their flags, adding swamp on a marsh bank, so the scan still finds
          // them as centres later; other hexes have their flags replaced.
          if (hex.flags & HEX_STREAM) {
            if (bank == classes.marsh) hex.flags |= HEX_SWAMP;
          } else {
            hex.flags = bank == classes.marsh ? HEX_SWAMP : HEX_SLOPE;
          }
          gRiver[nx][ny] = gField[nx][ny] = gPaved[nx][ny] = gRoad[nx][ny] = -1;
          hex.obstacle = 2;
          hex.height = static_cast<int16_t>(RollDie(1) - 2);
          SetHexClass(nx, ny, bank);
        }
      // Width 1 gives a reach of -1 and no water. Width 2 gives a reach of 0, so only the centre
      // becomes water, since 0 + 0 < 1.
      const int reach = r - 2;
      for (int nx = std::max(x - reach, 1); nx <= std::min(x + reach, w - 2); ++nx)
        for (int ny = std::max(y - reach, 1); ny <= std::min(y + reach, h - 2); ++ny) {
          const int d = MapDistance(nx, ny, x, y);
          if (d + RandomBelow(1) >= r - 1) continue;
          HexRecord& hex = gBlock[nx][ny];
          // Hexes that are already water keep their tile and flags but still get the water class
          // in gTerId. A stream hex other than the centre adds water to its stream flag and stays
          // a centre; the centre's flags become water alone.
          if (!(hex.flags & HEX_WATER)) {
            if ((hex.flags & HEX_STREAM) && d > 0)
              hex.flags |= HEX_WATER;
            else
              hex.flags = HEX_WATER;
            gRiver[nx][ny] = gField[nx][ny] = gPaved[nx][ny] = gRoad[nx][ny] = -1;
            hex.obstacle = 0;
            hex.height = -3;
            gTerrain[nx][ny] = RandomBaseTile(kWaterClass);
          }
          gTerId[nx][ny] = kWaterClass;
        }
    }
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      HexRecord& hex = gBlock[x][y];
      // Any stream hexes left lose their stream, swamp and rough flags and their stream piece.
      if (!(hex.flags & HEX_STREAM)) continue;
      hex.flags &= ~(HEX_SWAMP | HEX_ROUGH | HEX_STREAM);
      gRiver[x][y] = -1;
    }
  RecomputeHexHeights();
  // WaterCrossingTooLong reads this to charge 2 per class-40 hex instead of 1.
  gWideRiver = width == 1 ? 0 : 1;
}
