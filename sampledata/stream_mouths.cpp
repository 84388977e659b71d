/*
 * Paints one hex tile of a stream mouth pixel by pixel. A pixel is water if it lies inside a noisy
 * circle about the centre or near a channel running from a side midpoint to the centre; otherwise
 * it is bank. Frozen water uses a pale ramp, while open water picks from entries 120..127, the
 * range cycle.dat rotates, in diagonal bands.
 */
#include "sampledata/stream_mouths.h"

#include <algorithm>
#include <cmath>

#include "sampledata/canvas.h"
#include "sampledata/hexgeom.h"
#include "sampledata/palette.h"

namespace sampledata {

namespace {

double DistanceToSegment(double x, double y, Point a, Point b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  // t is the projection onto the segment as a fraction of its length, clamped to the ends: a
  // (0,0), b (10,0) and point (15,3) give t 1.5, clamped to 1, and a distance of 5.83.
  double t = ((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy);
  t = std::clamp(t, 0.0, 1.0);
  const double px = a.x + vx * t - x, py = a.y + vy * t - y;
  return std::sqrt(px * px + py * py);
}

}  // namespace

bool IsStreamMouthFile(int file) { return file == 34 || file == 78; }

ShapeFrame StreamMouthPiece(const std::vector<int>& ends, bool frozen, uint32_t seed) {
  const std::vector<uint8_t> bank = frozen ? std::vector<uint8_t>{86, 78, 85, 77} : std::vector<uint8_t>{18, 16, 40, 17};
  const std::vector<uint8_t> water =
      frozen ? std::vector<uint8_t>{101, 100, 85, 84} : std::vector<uint8_t>{120, 121, 122, 123, 124, 125, 126, 127};
  const Point centre{kHexCentreX, kHexCentreY};
  Canvas c(kTileWidth, kTileHeight);
  for (int y = 0; y < kTileHeight; ++y)
    for (int x = 0; x < kTileWidth; ++x) {
      if (!InsideHex(x, y)) continue;
      const double n = Noise(x * 0.3, y * 0.3, seed);
      // Narrow where the stream comes in, wide at the pool.
      bool wet = std::hypot(x - centre.x, y - centre.y) < 12.0 + 3.0 * n;
      for (int e : ends) {
        const Point side = SideMidpoint((e + 3) % 6);
        // along is 0 at the side midpoint and 1 at the centre, so the channel widens from 3 to 9
        // pixels, plus noise.
        const double along = std::hypot(x - side.x, y - side.y) / std::hypot(centre.x - side.x, centre.y - side.y);
        if (DistanceToSegment(x, y, side, centre) < 3.0 + 6.0 * std::min(1.0, along) + 2.0 * n) wet = true;
      }
      if (!wet) {
        c.Set(x, y, RampAt(bank, 0.6 * n + 0.4 * Noise(x * 0.9, y * 0.9, seed + 7)));
      } else if (frozen) {
        c.Set(x, y, RampAt(water, 0.4 + 0.6 * n));
      } else {
        // Bands across the cycled blues, as on open water.
        const int count = static_cast<int>(water.size());
        const int band = static_cast<int>(std::floor((x + 2 * y) / 5.0 + 3 * n));
        // The double modulo maps negative bands into range: band -3 with 8 colours gives 5.
        c.Set(x, y, water[static_cast<size_t>(((band % count) + count) % count)]);
      }
    }
  return c.ToFrame();
}

}  // namespace sampledata
