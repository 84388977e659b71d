// Hex geometry on the offset map: odd rows lie half a hex to the east, rows
// grow downwards. Distances, directions, bearings and straight lines are
// worked out in doubled coordinates (X = 2x + (y & 1), Y = 2y), where a
// neighbour in the same row is 2 away in X and one in the next row 1 in X
// and 2 in Y.
#pragma once
#include <cstdint>

// Directions: 0 east, 1 south-east, 2 south-west, 3 west, 4 north-west,
// 5 north-east. Bearings are whole degrees from east, clockwise.
enum : int {
  DIR_EAST = 0,
  DIR_SOUTH_EAST = 1,
  DIR_SOUTH_WEST = 2,
  DIR_WEST = 3,
  DIR_NORTH_WEST = 4,
  DIR_NORTH_EAST = 5,
};

constexpr int kLinePointCount = 640;

// Points of the last TraceHexLine, [i][0] = x, [i][1] = y.
extern int16_t gLinePoints[kLinePointCount][2];

// The map's size (world/map_data.h).
extern int32_t gMaxX;
extern int32_t gMaxY;
// True outside the playable map: the outer ring of hexes and anything beyond
// (negative coordinates included).
inline bool IsOffMap(int x, int y) {
  const uint16_t ux = static_cast<uint16_t>(x);
  const uint16_t uy = static_cast<uint16_t>(y);
  return ux < 1 || uy < 1 || ux >= gMaxX - 1 || uy >= gMaxY - 1;
}

// Inline: the distance and the coordinates it rests on are asked for in the
// innermost loops of the computer's turn.
inline void ToDoubledCoords(int16_t x, int16_t y, int16_t* outX, int16_t* outY) {
  *outX = static_cast<int16_t>(2 * x + (y & 1));
  *outY = static_cast<int16_t>(2 * y);
}
void FromDoubledCoords(int32_t X, int32_t Y, int32_t* outX, int32_t* outY);
// Bounds are not tested; a direction outside 0..5 leaves the hex unchanged.
void StepHex(int direction, int count, int16_t x, int16_t y, int16_t* outX, int16_t* outY);
// Absolute then signed (end minus start) differences in doubled coordinates.
inline void HexDelta(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t* absX, int16_t* absY,
                     int16_t* dX, int16_t* dY) {
  int16_t X0, Y0, X1, Y1;
  ToDoubledCoords(x0, y0, &X0, &Y0);
  ToDoubledCoords(x1, y1, &X1, &Y1);
  *dX = static_cast<int16_t>(X1 - X0);
  *dY = static_cast<int16_t>(Y1 - Y0);
  *absX = static_cast<int16_t>(*dX < 0 ? -*dX : *dX);
  *absY = static_cast<int16_t>(*dY < 0 ? -*dY : *dY);
}
// A place whose distance to another such place HexDistance reckons without
// wrapping round: there no hex between the two lies nearer than the rows
// between, nor than the columns between, so either bounds a search.
inline bool InDistanceWindow(int x, int y) {
  return (static_cast<unsigned>(x + 8192) | static_cast<unsigned>(y + 8192)) < 16384u;
}
inline int16_t HexDistance(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  int16_t ax, ay, dx, dy;
  HexDelta(x0, y0, x1, y1, &ax, &ay, &dx, &dy);
  const int h = ay / 2;
  if (2 * ax < ay) return static_cast<int16_t>(h);
  return static_cast<int16_t>(h + (ax - h) / 2);
}
// The lowest direction in which the end lies; flags (six entries, may be
// null) get 1 for the one or two directions that apply.
// Direction 0..5 from one hex towards another.
int HexDirection(int x0, int y0, int x1, int y1);
int16_t HexDirections(int16_t* flags, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
int16_t WrapDirection(int16_t direction);
int WrapValue(int value, int n);
int WrapDifference(int start, int end, int n);
// 0..360: a bearing just below east rounds to 360.
int16_t HexBearing(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
int AngleDifference(int a, int b);
int NormaliseBearing(int bearing);
// 0, 63, 117, 180, 243, 297 for the six directions; 0 for anything else.
int16_t DirectionBearing(int direction);

// Walks the integer line from (x0, y0) to (x1, y1) and stores the points
// after the first `skip` into gLinePoints (at most kLinePointCount). Works
// on any integer plane: the shot animation passes pixels. Returns the step
// count.
uint16_t TraceHexLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t skip);
// Sight line from the eye at height h0 over (x0, y0) to height h1 over
// (x1, y1). Each hex between the ends is charged once: its smoke, and its
// sight cost when the line passes below the obstacle's top. Returns the
// budget left, or a negative value when the ground blocks the line or the
// budget is spent.
int TraceLineOfSight(int16_t x0, int16_t y0, int16_t h0, int16_t x1, int16_t y1, int16_t h1,
                     int budget, bool thermal);
// Both directions, each from the full budget; the line is clear only when
// the result is 0 or more.
int HexLineOfSight(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t h0, int16_t h1,
                   int budget, bool thermal);
// Whether the line is clear: HexLineOfSight's answer is 0 or more. Both
// directions are traced either way, so the line is clear both ways or
// neither, and while kept the answer of the line asked the other way is
// given for it too.
bool HexLineClear(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t h0, int16_t h1, int budget,
                  bool thermal);
// While kept, HexLineOfSight keeps each answer and gives it again for the
// same ends, eyes, budget and sight while the hex layers, the smoke around
// the line and the map's size stay as they were (gMapLayerChanges,
// gSmokeChanges, gMaxX and gMaxY): the computer's turn asks the same lines
// again and again. Keeping starts afresh and ending it forgets every answer.
void KeepSightLines(bool keep);
// For tests: every kept answer given is traced again; the answers so
// checked, and those a trace found wrong, are counted here.
extern bool gCheckKeptSightLines;
extern uint64_t gKeptSightLinesChecked, gKeptSightLinesWrong;
