// The hex of the natural-size (zoom 4) map: a 53 x 57 tile whose outline
// runs (26,0) (52,13) (52,44) (26,56) (0,44) (0,13); columns step 52 pixels,
// rows 44. Directions: 0 east, 1 south-east, 2 south-west, 3 west,
// 4 north-west, 5 north-east.
#pragma once
#include "sampledata/canvas.h"

namespace sampledata {

constexpr int kTileWidth = 53;
constexpr int kTileHeight = 57;
constexpr double kHexCentreX = 26.0, kHexCentreY = 28.0;

bool InsideHex(int x, int y);
// Midpoint of the side towards direction d, and the side's two corners.
Point SideMidpoint(int direction);
void SideCorners(int direction, Point* a, Point* b);
// Distance from a pixel to the side towards direction d.
double DistanceToSide(double x, double y, int direction);
// Lattice value noise in 0..1, the same for the same arguments everywhere.
double Noise(double x, double y, uint32_t seed);
// The colour of a dark-to-light ramp at t in 0..1, held to its ends.
uint8_t RampAt(const std::vector<uint8_t>& ramp, double t);

}  // namespace sampledata
