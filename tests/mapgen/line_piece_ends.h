// The ends of the line pieces as the tile files draw them, looked up from
// the tiles on the map, so that a test can follow a line from piece to
// piece: an end d of a piece joins the neighbour in direction (d + 3) mod 6,
// which must hold a piece of the same kind with an end d.
#pragma once
#include <cstdint>
#include <map>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "world/map_data.h"

namespace mapgentest {

// The ends of each road piece code.
inline const std::map<int, std::vector<int>> kRouteEnds = {
    {936, {0, 3}},       {937, {2, 5}},       {952, {1, 4}},       {940, {0, 2}},       {941, {0, 4}},
    {943, {1, 3}},       {945, {1, 5}},       {944, {2, 4}},       {942, {3, 5}},       {974, {0, 3}},
    {975, {2, 5}},       {976, {1, 4}},       {955, {1, 5}},       {954, {2, 4}},       {979, {1, 5}},
    {978, {2, 4}},       {946, {0, 1, 3}},    {947, {1, 2, 5}},    {948, {2, 3, 5}},    {949, {0, 3, 4}},
    {950, {1, 3, 5}},    {951, {0, 2, 4}},    {963, {1, 3, 4}},    {964, {0, 2, 5}},    {965, {0, 1, 4}},
    {966, {0, 3, 5}},    {967, {1, 2, 4}},    {968, {0, 2, 3}},    {969, {2, 4, 5}},    {985, {1, 4, 5}},
    {938, {0, 2, 3, 5}}, {939, {1, 2, 4, 5}}, {953, {0, 1, 3, 4}}, {960, {0, 2, 3, 4}}, {961, {0, 1, 3, 5}},
    {970, {1, 3, 4, 5}}, {971, {1, 2, 3, 5}}, {972, {0, 1, 2, 4}}, {973, {0, 2, 4, 5}}, {983, {0, 2, 3, 4}},
    {984, {0, 1, 3, 5}},
};
// Stream, hedgerow and trench pieces by frame.
inline const std::vector<std::vector<int>> kLineEnds = {
    {0, 3}, {1, 4}, {2, 4}, {1, 5}, {3, 5}, {0, 4}, {1, 3}, {0, 2}, {1, 2}, {4, 5}, {2, 3}, {0, 1},
    {3, 4}, {0, 5}, {2, 5}, {0, 3, 4}, {0, 2, 3}, {0, 1, 3}, {0, 3, 5}, {1, 4, 5}, {2, 4, 5}, {1, 2, 5}, {1, 2, 4}};

enum class Kind { Road, Paved, Railway, Tramline, Stream, Hedgerow, Trench };

inline uint8_t Mask(const std::vector<int>& ends) {
  uint8_t m = 0;
  for (int e : ends) m = static_cast<uint8_t>(m | (1 << e));
  return m;
}

// The ends of a tile if it is a piece of the kind, else 0.
inline uint8_t EndsOf(Kind k, int16_t tile) {
  if (tile < 0) return 0;
  if (k == Kind::Stream || k == Kind::Hedgerow || k == Kind::Trench) {
    const int16_t first = k == Kind::Stream ? StreamPieceTile(133)
                          : k == Kind::Hedgerow ? HedgerowPieceTile(133) : TrenchPieceTile(133);
    const int frame = tile - first;
    return frame >= 0 && frame < 23 ? Mask(kLineEnds[static_cast<size_t>(frame)]) : 0;
  }
  int frame = tile - RoutePieceTile(936);
  const bool rail = k == Kind::Railway || k == Kind::Tramline;
  if (rail) frame -= 8250;
  if (frame < 0 || frame > 101) return 0;
  const bool pavedHalf = frame >= 52;
  // Railway bridges are drawn from the paved half of the rail file and
  // tramline bridges from its road half.
  const bool otherHalfBridge = (k == Kind::Tramline && frame >= 38 && frame <= 40) ||
                               (k == Kind::Railway && frame >= 90 && frame <= 92);
  if (!otherHalfBridge && pavedHalf != (k == Kind::Paved || k == Kind::Tramline)) return 0;
  const auto it = kRouteEnds.find(936 + (pavedHalf ? frame - 52 : frame));
  return it == kRouteEnds.end() ? 0 : Mask(it->second);
}

// The ends of every piece of the kind the hex holds, in any of its layers.
inline uint8_t HexEnds(Kind k, int x, int y) {
  if (k == Kind::Stream || k == Kind::Hedgerow || k == Kind::Trench) return EndsOf(k, gRiver[x][y]);
  return EndsOf(k, gRoad[x][y]) | EndsOf(k, gPaved[x][y]) | EndsOf(k, gField[x][y]);
}

// The neighbour an end of a hex joins, and the end it needs there.
inline void EndNeighbour(int x, int y, int end, int16_t* nx, int16_t* ny, int* needed) {
  const int d = (end + 3) % 6;
  StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), nx, ny);
  *needed = d;
}

// True when the pieces of the kind join the start to the target: each step
// goes through an end of one hex into the matching end of the next.
inline bool Joined(Kind k, int x0, int y0, int x1, int y1) {
  std::set<std::pair<int, int>> seen{{x0, y0}};
  std::queue<std::pair<int, int>> open;
  open.push({x0, y0});
  while (!open.empty()) {
    const auto [x, y] = open.front();
    open.pop();
    if (x == x1 && y == y1) return true;
    const uint8_t ends = HexEnds(k, x, y);
    for (int e = 0; e < 6; ++e) {
      if (!(ends & (1 << e))) continue;
      int16_t nx, ny;
      int needed;
      EndNeighbour(x, y, e, &nx, &ny, &needed);
      if (!InMapStorage(nx, ny) || nx >= gMaxX || ny >= gMaxY) continue;
      if (!(HexEnds(k, nx, ny) & (1 << needed))) continue;
      if (seen.insert({nx, ny}).second) open.push({nx, ny});
    }
  }
  return false;
}

}  // namespace mapgentest
