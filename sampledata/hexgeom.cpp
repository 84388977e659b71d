/*
 * Provides geometry and noise helpers for painting the hex tiles. They test a pixel against the
 * hex outline, give the corners and midpoint of each side, and measure the distance from a pixel
 * to a side. They also make smooth value noise from an integer hash and look up a colour in a
 * ramp. The side functions all read the same corner table, so side d always lies between the same
 * two corners.
 */
#include "sampledata/hexgeom.h"

#include <algorithm>
#include <cmath>

namespace sampledata {

namespace {

// The corners run clockwise from the top vertex, in the order the header's outline gives.
const Point kCorners[6] = {{26, 0}, {52, 13}, {52, 44}, {26, 56}, {0, 44}, {0, 13}};
// Side of direction d runs between these corners.
const int kSideCorner[6][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 1}};

// Mixes the coordinates and the seed by multiply and xor-shift steps. Unsigned arithmetic wraps
// modulo 2^32, so negative or large coordinates are fine.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

}  // namespace

// dx is the distance from the centre column. The top edge falls half a pixel per column, and the
// bottom edge rises 12/26 per column. The ±0.5 lets edge pixels count as inside: at x=0 rows
// 13..44 pass.
bool InsideHex(int x, int y) {
  const double dx = std::fabs(x - 26.0);
  if (dx > 26.0) return false;
  return y >= dx / 2.0 - 0.5 && y <= 56.0 - dx * 12.0 / 26.0 + 0.5;
}

void SideCorners(int direction, Point* a, Point* b) {
  *a = kCorners[kSideCorner[direction][0]];
  *b = kCorners[kSideCorner[direction][1]];
}

Point SideMidpoint(int direction) {
  Point a, b;
  SideCorners(direction, &a, &b);
  return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

// Projects the pixel onto the side's segment and clamps the parameter to 0..1. A pixel beyond
// either end therefore measures to the nearer corner, not to the infinite line.
double DistanceToSide(double x, double y, int direction) {
  Point a, b;
  SideCorners(direction, &a, &b);
  const double vx = b.x - a.x, vy = b.y - a.y;
  double t = ((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy);
  t = std::clamp(t, 0.0, 1.0);
  const double px = a.x + vx * t - x, py = a.y + vy * t - y;
  return std::sqrt(px * px + py * py);
}

// Each lattice point takes a value in 0..1 from the low 16 bits of its hash. The four corners of
// the cell are blended with smoothstep weights, so at integer coordinates the result is exactly
// the lattice value.
double Noise(double x, double y, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  auto v = [&](int ix, int iy) { return (Hash(ix, iy, seed) & 0xFFFF) / 65535.0; };
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx;
  const double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Truncates t*n and holds it to 0..n-1: a four-colour ramp gives index 2 at t=0.5, and index 3 at
// t=1.0 (4 clamped).
uint8_t RampAt(const std::vector<uint8_t>& ramp, double t) {
  const int n = static_cast<int>(ramp.size());
  return ramp[static_cast<size_t>(std::clamp(static_cast<int>(t * n), 0, n - 1))];
}

}  // namespace sampledata
